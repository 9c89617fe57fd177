#pragma once

#include <algorithm>
#include <deque>

namespace kro::resource {

class IResource;

/// The resources that wait for the loader, each at most once. Its owner locks it.
class LoadQueue {
public:
    enum class Position { Front, Back };

    /// A resource that is queued already only ever moves forward.
    void push(IResource& resource, Position position)
    {
        if (position == Position::Front) {
            remove(resource);
            m_entries.push_front(&resource);
        } else if (std::ranges::find(m_entries, &resource) == m_entries.end()) {
            m_entries.push_back(&resource);
        }
    }

    /// The queue must not be empty.
    IResource& pop()
    {
        IResource& resource = *m_entries.front();
        m_entries.pop_front();
        return resource;
    }

    void remove(IResource& resource) { std::erase(m_entries, &resource); }
    [[nodiscard]] bool isEmpty() const { return m_entries.empty(); }

private:
    std::deque<IResource*> m_entries;
};

} // namespace kro::resource
