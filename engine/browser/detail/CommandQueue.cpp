/*
 * Keeps commands as ready-made JSON texts whose serial numbers follow from their place in the
 * queue, so add() must be the one place that raises the last serial.
 */
#include "engine/browser/detail/CommandQueue.h"

#include "engine/browser/detail/Json.h"
#include "engine/browser/detail/RemoteObject.h"
#include "engine/browser/detail/Wire.h"
#include "engine/tools/String.h"

namespace kro::browser::detail {

int CommandQueue::addCall(const RemoteObject& object, std::string_view method, const JSArray& arguments,
                          bool wantsResult)
{
    std::string command = tools::concat("[", m_lastSerial + 1, ",", object.lease->number, ",", object.slot, ",");
    appendJsonString(command, method);
    command += ',';
    appendArray(command, arguments);
    command += wantsResult ? ",true]" : ",false]";
    add(std::move(command));
    return m_lastSerial;
}

void CommandQueue::addRelease(int lease)
{
    add(tools::concat("[", m_lastSerial + 1, ",", lease, "]"));
}

std::string CommandQueue::takeUnsent()
{
    // With last serial 7 and 4 sent before, the exchange yields 4, and the last three commands, 5
    // to 7, are joined.
    return joinLast(m_lastSerial - std::exchange(m_lastSent, m_lastSerial));
}

std::string CommandQueue::takeAll()
{
    std::string json = joinLast(std::ssize(m_commands));
    m_lastSent = m_lastSerial;
    acknowledge(m_lastSerial);
    return json;
}

void CommandQueue::acknowledge(int serial)
{
    // With last serial 7, acknowledging 5 leaves two commands, 6 and 7. A late receipt for an
    // older serial removes nothing, which matters after takeAll() has emptied the queue.
    while (std::ssize(m_commands) > m_lastSerial - serial) {
        m_bytes -= m_commands.front().size();
        m_commands.pop_front();
    }
}

void CommandQueue::add(std::string command)
{
    m_bytes += command.size();
    m_commands.push_back(std::move(command));
    ++m_lastSerial;
}

std::string CommandQueue::joinLast(std::ptrdiff_t count) const
{
    std::string json = "[";
    for (auto command = m_commands.end() - count; command != m_commands.end(); ++command)
        json.append(json.size() > 1 ? "," : "").append(*command);
    json += ']';
    return json;
}

} // namespace kro::browser::detail
