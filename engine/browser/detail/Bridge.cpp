/*
 * Carries calls both ways between the program and the current page, and keeps the state that ends
 * with that page in one Document. Outgoing calls are queued as commands and leave with flush(), or
 * at once when invoke() waits for a result. Incoming calls are queued by enqueue() and served
 * either by a deferred event or, when they hold up a waiting invoke(), from within awaitResult().
 * Handlers may call back into the bridge or bring the document to an end, so code that runs after
 * one checks the document number again.
 */
#include "engine/browser/detail/Bridge.h"

#include "engine/browser/detail/Json.h"
#include "engine/browser/detail/RemoteObject.h"
#include "engine/browser/detail/Scripts.h"
#include "engine/browser/detail/Wire.h"
#include "engine/tools/Log.h"
#include "engine/tools/ScopeExit.h"

#include <random>

namespace kro::browser::detail {

namespace {

// A handler served inside awaitResult() may call invoke() again, and each such level stays on the
// stack until the inner one returns.
constexpr int kMaxInvokeDepth = 32;
/// What is kept for a hung page, in case it recovers.
constexpr std::size_t kMaxBacklogBytes = 16 * 1024 * 1024;

std::string makeSecret()
{
    std::random_device random;
    return tools::concat(random(), "-", random(), "-", random(), "-", random(), ":");
}

// Other errors pass silently here: an object that is gone or a method that failed is for the
// caller to deal with.
void logFailedCall(std::string_view method, Error error)
{
    if (error == Error::TimedOut || error == Error::ConnectionGone) {
        tools::logError("UI", "Failed to call page method \"", method, "\". Error: ",
                        error == Error::TimedOut ? "The page does not respond." : "The page's process has ended.");
    }
}

} // namespace

Lease::~Lease()
{
    if (const auto owner = bridge.lock())
        owner->release(*this);
}

// Called for questions and receipts, but not for posts. It also lifts the hung state, so calls
// work again once a slow page recovers.
void Bridge::Document::noteSignOfLife()
{
    silence.restart();
    hung = false;
}

Bridge::Bridge(IBridgeHost& host, Clock::duration hangTimeout)
    : m_host(host)
    , m_hangTimeout(hangTimeout)
    , m_secret(makeSecret())
{
}

// The secret consists of digits, hyphens and a colon, so it can stand between quotes without
// escaping.
std::string Bridge::getPageScript() const
{
    return tools::concat("(", kBridgeScript, ")('", m_secret, "',", kMaxValueDepth, ");");
}

// The lease names no particular document, so obstacleTo() lets the object through on whichever
// page is connected. Its number 0 means that nothing is released when the last copy goes.
JSObject Bridge::getGlobalObject(const std::string& name)
{
    auto remote = std::make_shared<RemoteObject>();
    remote->lease = std::make_shared<Lease>(m_self, Lease::kAnyDocument, 0);
    remote->slot = m_globals.slotOf(name);
    remote->id = GlobalObjects::idOfSlot(remote->slot);
    return JSObject(std::move(remote));
}

// ---- Documents

void Bridge::connect()
{
    m_disconnectReason = Error::ObjectGone;
    m_document = std::make_unique<Document>();
    m_document->number = ++m_lastDocument;
    // The highest id is kept in the bridge and not in the document, so a new page does not start
    // the numbering over.
    m_host.answerQuestion(tools::concat("[", m_lastDocument, ",", m_highestId + 1, ",", m_globals.toJson(), "]"));
}

void Bridge::disconnect(Error reason)
{
    // The document is moved out before anything else happens. Leases that die with its queued
    // calls then find no current document in release() and add no commands. A question still open
    // is turned away, so that the page does not stay blocked.
    m_disconnectReason = reason;
    if (const auto document = std::move(m_document); document && document->question)
        m_host.answerQuestion({});
}

Error Bridge::obstacleTo(const Lease& lease) const
{
    return isCurrent(lease.document) || lease.document == Lease::kAnyDocument ? Error::None : m_disconnectReason;
}

// A lease can outlive its page. Its number means nothing to a later document, so it is dropped
// here unless the documents match.
void Bridge::release(const Lease& lease)
{
    if (lease.number != 0 && isCurrent(lease.document))
        m_document->commands.addRelease(lease.number);
}

// ---- What the page sends

JSValue Bridge::parseMessage(std::string_view text) const
{
    return isFromBridge(text) ? parseJson(text.substr(m_secret.size())) : JSValue();
}

std::shared_ptr<const Lease> Bridge::getLease(int number)
{
    if (number != 0)
        return std::make_shared<const Lease>(m_self, m_document->number, number);
    // Most values hold no object of the page, and all of those share one lease that needs no release.
    if (!m_document->emptyLease)
        m_document->emptyLease = std::make_shared<const Lease>(m_self, m_document->number, 0);
    return m_document->emptyLease;
}

JSValue Bridge::readValue(FieldReader& fields)
{
    const auto lease = getLease(fields.nextInteger());
    return decodeValue(fields.next(), lease, m_highestId);
}

MethodCall Bridge::readCall(FieldReader& fields, bool hasResult)
{
    // Elements of a braced list are evaluated from left to right, which is what reads object and
    // method in the order of the message. The same holds where a Question is built.
    MethodCall call{static_cast<RemoteId>(fields.nextInteger()), std::string(fields.nextString()), {}, hasResult};
    const auto lease = getLease(fields.nextInteger());
    call.arguments = decodeElements(fields.next(), lease, m_highestId);
    return call;
}

/// `object, method, lease, arguments` up to the end of the message; the document must be current.
std::optional<MethodCall> Bridge::readPlainCall(PlainFieldReader& fields, bool hasResult)
{
    const auto object = static_cast<RemoteId>(fields.nextInteger());
    const std::string_view method = fields.nextString();
    const int lease = fields.nextInteger();
    // The arguments are a field of the message, as deep as the full parse would find them.
    std::optional<JSArray> arguments = parseJsonArray(fields.takeLast(), 1);
    // This check must come before getLease(). A lease made for a message that is then given to the
    // full parse would release the page's objects on its destruction, while the second lease of
    // the same number still stands for them.
    if (fields.hasFailed() || !arguments)
        return std::nullopt;
    return MethodCall{object, std::string(method), decodeElements(std::move(*arguments), getLease(lease), m_highestId),
                      hasResult};
}

bool Bridge::readPlainQuestion(std::string_view message)
{
    PlainFieldReader fields(message);
    const int document = fields.nextInteger();
    if (fields.nextString() != "call")
        return false;
    Question question{fields.nextInteger(), fields.nextInteger(), {}};
    const bool byCommand = fields.nextBoolean();
    if (fields.hasFailed())
        return false;
    if (!isCurrent(document)) {
        // What is malformed beyond here would turn the question away as well.
        m_host.answerQuestion({});
        return true;
    }
    // Nothing has been changed up to here, so on failure the caller can read the same message
    // again from its start.
    std::optional<MethodCall> call = readPlainCall(fields, true);
    if (!call)
        return false;
    question.newCall = IncomingCall{.call = std::move(*call), .number = question.call, .byCommand = byCommand};
    takeQuestion(std::move(question));
    return true;
}

bool Bridge::readPlainNotification(std::string_view message)
{
    PlainFieldReader fields(message);
    const int document = fields.nextInteger();
    if (fields.nextString() != "notify" || fields.hasFailed())
        return false;
    if (!isCurrent(document))
        return true;
    std::optional<MethodCall> call = readPlainCall(fields, false);
    if (!call)
        return false;
    // The call is queued before the post is counted. A question that waited for this post may then
    // queue its own call, which has to come after this one.
    enqueue({.call = std::move(*call)});
    ++m_document->postCount;
    attendToQuestion();
    return true;
}

void Bridge::readResults(const JSValue& results)
{
    for (FieldReader list(results); !list.atEnd();) {
        FieldReader fields(list.next());
        const auto found = m_document->results.find(fields.nextInteger());
        // A result can come twice: in a receipt and in a question that overtook it.
        if (found == m_document->results.end() || found->second.outcome)
            continue;
        // The lease is made only from here on. A repeated result was skipped above, so its objects
        // are not released twice.
        const bool succeeded = fields.nextBoolean();
        const JSValue value = readValue(fields);
        found->second.outcome = succeeded ? Outcome{value} : Outcome{{}, Error::Generic};
        // The waiting caller has given up, but its entry was kept so that the late value is still
        // read and its lease released.
        if (found->second.abandoned)
            m_document->results.erase(found);
    }
}

void Bridge::onQuestion(std::string_view text)
{
    if (isFromBridge(text) && readPlainQuestion(text.substr(m_secret.size())))
        return;
    const JSValue message = parseMessage(text);
    FieldReader fields(message);
    const int document = fields.nextInteger();
    const std::string_view kind = fields.nextString();
    // A page learns its document number from the answer to this question, so the number cannot be
    // checked before.
    if (kind == "hello")
        return connect();
    if (!isCurrent(document))
        return m_host.answerQuestion({});

    Question question{fields.nextInteger(), fields.nextInteger(), {}};
    if (kind == "call") {
        const bool byCommand = fields.nextBoolean();
        question.newCall =
            IncomingCall{.call = readCall(fields, true), .number = question.call, .byCommand = byCommand};
    } else {
        readResults(fields.next());
    }
    takeQuestion(std::move(question));
}

void Bridge::takeQuestion(Question question)
{
    m_document->question = std::move(question);
    m_document->noteSignOfLife();
    attendToQuestion();
}

void Bridge::onPost(std::string_view text)
{
    if (!isFromBridge(text) || readPlainNotification(text.substr(m_secret.size())))
        return;
    const JSValue message = parseMessage(text);
    FieldReader fields(message);
    const bool current = isCurrent(fields.nextInteger());
    const std::string_view kind = fields.nextString();
    if (kind == "console") {
        const std::string output(fields.nextString());
        const int line = fields.nextInteger();
        m_host.reportConsoleMessage(output, line, std::string(fields.nextString()));
    }
    // Console output is reported even from a page that is no longer connected. All that follows,
    // the count included, concerns the current document alone.
    if (!current)
        return;
    if (kind == "notify")
        enqueue({.call = readCall(fields, false)});
    else if (kind == "blocking")
        m_document->blockingUrl = fields.nextString();
    else if (kind == "finished")
        m_document->callerRunning = false;
    // Posts of each kind count, as the page counts them too. A question with postsBefore 3 stays
    // untouched while postCount is 2 and is attended to with the next post.
    ++m_document->postCount;
    attendToQuestion();
}

void Bridge::onReceipt(int document, int lastSerial, std::string_view text)
{
    if (!isCurrent(document))
        return;
    // Without a proper receipt the page has gone elsewhere, and the news is still on its way.
    if (!isFromBridge(text))
        return disconnect(Error::ObjectGone);
    const JSValue message = parseMessage(text);
    if (message.isArray() && !message.asArray().empty())
        readResults(message.asArray().back());
    // With no receipt due, flush() may send again. The commands up to lastSerial are forgotten,
    // since the page has evidently had them.
    --m_document->receiptsDue;
    m_document->commands.acknowledge(lastSerial);
    m_document->noteSignOfLife();
}

// ---- The page's calls

void Bridge::enqueue(IncomingCall call)
{
    call.arrival = ++m_document->lastArrival;
    // The event may find its call served already by a waiting invoke(). The arrival number takes
    // care of that: if call 4 is gone and call 5 is in front, the event for 4 serves nothing.
    m_host.defer(
        [this, document = m_document->number, arrival = call.arrival] { serveCallsThrough(document, arrival); });
    m_document->calls.push_back(std::move(call));
}

void Bridge::attendToQuestion()
{
    if (!m_document->awaitsAnswer())
        return;
    Question& question = *m_document->question;
    auto& answers = m_document->answers;
    if (question.newCall) {
        // Taking the new call out makes sure that it is queued once. The question itself stays
        // open, and later visits look for an answer to its call number.
        enqueue(*std::exchange(question.newCall, std::nullopt));
    } else if (const auto ready = std::ranges::find(answers, question.call, &std::pair<int, Answer>::first);
               ready != answers.end()) {
        const Answer reply = std::move(ready->second);
        answers.erase(ready);
        ++m_answerCount;
        m_document->callerRunning = true;
        // Commands that came by their own message make a script whose promise jobs run before the receipt leaves.
        m_document->callerJobs = reply.byCommand && m_document->receiptsDue > 0 ? Jobs::InReceipt : Jobs::Unknown;
        answer(reply.text);
    }
}

bool Bridge::isCallerRunning() const
{
    return m_document &&
           (m_document->callerRunning || (m_document->callerJobs == Jobs::InReceipt && m_document->receiptsDue > 0));
}

std::optional<Clock::time_point> Bridge::getLastSendToBusyPage() const
{
    if (!m_document || (m_document->receiptsDue == 0 && !isCallerRunning()))
        return std::nullopt;
    return m_document->lastSend;
}

void Bridge::answer(const std::string& text)
{
    // The question is closed before the host is told, so it cannot be answered a second time.
    m_document->question.reset();
    m_document->silence.restart();
    m_document->lastSend = Clock::now();
    m_host.answerQuestion(text);
}

void Bridge::serveCallsThrough(int document, int arrival)
{
    // Each handler may load another page or serve further calls itself, so document and queue are
    // examined afresh for every call.
    while (isCurrent(document) && !m_document->calls.empty() && m_document->calls.front().arrival <= arrival)
        serve(m_document->calls.begin());
}

/// Serves one call that holds up our commands, or first one of the calls without result that were made before it.
bool Bridge::serveCallByCommand()
{
    auto& calls = m_document->calls;
    if (!m_document->question || calls.empty() || !calls.back().byCommand)
        return false;
    // Take a queue of A, a call with result from the page's own script, then B without result,
    // then C by command. B is served first and C on the next round, while A waits for its deferred
    // event. The search cannot fail, because the last call is known to be by command.
    serve(std::ranges::find_if(calls, [](const IncomingCall& each) { return each.byCommand || !each.call.hasResult; }));
    return true;
}

void Bridge::serve(const std::deque<IncomingCall>::iterator& position)
{
    // The call leaves the queue before its handler runs. A nested invoke() may change the queue,
    // which would invalidate the position, or serve the same call again.
    const IncomingCall incoming = std::move(*position);
    m_document->calls.erase(position);

    JSValue result;
    // The page is let go even when the handler throws.
    const tools::ScopeExit respond([&, document = m_document->number] {
        if (!incoming.call.hasResult || !isCurrent(document))
            return;
        auto& answers = m_document->answers;
        auto entry = std::ranges::find(answers, incoming.number, &std::pair<int, Answer>::first);
        if (entry == answers.end())
            entry = answers.emplace(answers.end(), incoming.number, Answer{});
        entry->second = {"r", incoming.byCommand};
        appendValue(entry->second.text, result);
        attendToQuestion();
    });
    result = m_host.callMethod(incoming.call);
}

// ---- The program's calls

Bridge::Outcome Bridge::invoke(const RemoteObject& object, std::string_view method, const JSArray& arguments)
{
    Outcome outcome{{}, m_document ? obstacleTo(*object.lease) : m_disconnectReason};
    // A page known to hang fails at once, so that a series of calls does not wait out the timeout
    // each time.
    if (outcome.error == Error::None && isHung()) {
        outcome.error = Error::TimedOut;
    } else if (m_invokeDepth == kMaxInvokeDepth) {
        tools::logError("UI", "Failed to call page method \"", method, "\". Error: Calls are nested too deeply.");
        outcome.error = Error::Generic;
    } else if (outcome.error == Error::None) {
        ++m_invokeDepth;
        const tools::ScopeExit leave([this] { --m_invokeDepth; });
        outcome = awaitResult(m_document->commands.addCall(object, method, arguments, true));
    }
    logFailedCall(method, outcome.error);
    return outcome;
}

Bridge::Outcome Bridge::awaitResult(int serial)
{
    const int document = m_document->number;
    // The entry must exist before the command is sent, because readResults() ignores serial
    // numbers it does not find. Map iterators survive the insertions and removals made by nested
    // calls.
    const auto result = m_document->results.try_emplace(serial).first;
    // Only the page's time counts, not what the method handler takes.
    for (Clock::duration patience = m_hangTimeout; isCurrent(document);) {
        if (result->second.outcome)
            return std::move(*m_document->results.extract(result).mapped().outcome);
        // A nested call may have declared the page hung already, in which case waiting on here
        // would be pointless.
        if (patience <= Clock::duration::zero() || m_document->hung) {
            result->second.abandoned = true;
            declareHung();
            return {{}, Error::TimedOut};
        }
        if (serveCallByCommand())
            continue;
        // The URL is copied because serving the request may change or end the document that holds
        // it.
        if (!m_document->blockingUrl.empty() && m_host.serveRequestNow(std::string(m_document->blockingUrl)))
            continue;

        // A blocked page takes commands only as the answer to its question, so it gets all that
        // are not acknowledged, even those already sent.
        if (m_document->awaitsAnswer())
            answer(tools::concat("c", m_document->commands.takeAll()));
        else
            sendUnsent();
        const auto start = Clock::now();
        awaitEvent(start + patience);
        // With a timeout of 5 seconds and a first wait of 2, 3 seconds remain, even if a handler
        // then runs for 10.
        patience -= Clock::now() - start;
    }
    return {{}, m_disconnectReason};
}

Error Bridge::invokeAsync(const RemoteObject& object, std::string_view method, const JSArray& arguments)
{
    if (const Error obstacle = m_document ? obstacleTo(*object.lease) : m_disconnectReason; obstacle != Error::None)
        return obstacle;
    // A responsive page has no limit here. Only a hung one is refused, once its backlog exceeds 16
    // MiB.
    if (isHung() && m_document->commands.getSizeInBytes() > kMaxBacklogBytes)
        return Error::TimedOut;
    m_document->commands.addCall(object, method, arguments, false);
    return Error::None;
}

void Bridge::sendUnsent()
{
    CommandQueue& commands = m_document->commands;
    if (!commands.hasUnsent())
        return;
    // The clock restarts only if no receipt was due. Otherwise further commands would keep hiding
    // that the page has not replied to earlier ones.
    if (m_document->receiptsDue++ == 0)
        m_document->silence.restart();
    m_document->lastSend = Clock::now();
    m_host.sendCommands(m_document->number, commands.getLastSerial(), commands.takeUnsent());
}

void Bridge::flush()
{
    if (!m_document)
        return;
    // One batch is under way at a time from here, and newer commands gather until its receipt. A
    // page with an open question is waiting for the program, so its silence is not held against
    // it.
    if (m_document->receiptsDue == 0)
        sendUnsent();
    else if (!m_document->question && m_document->silence.tick() > m_hangTimeout)
        declareHung();
}

void Bridge::declareHung()
{
    // Logged once for each spell, until noteSignOfLife() clears the flag.
    if (!std::exchange(m_document->hung, true))
        tools::logError("UI", "The page has stopped responding.");
}

} // namespace kro::browser::detail
