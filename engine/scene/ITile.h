#pragma once

#include "engine/tools/Vector.h"
#include "engine/tools/WeakRef.h"

#include <cstdint>
#include <utility>

namespace kro::scene {

namespace layer {
template <class Cell>
class TileGrid;
}

namespace layer::policy {
class HexWalker;
}

/// The base of a map's tiles. The scene owns them and destroys them when it shrinks or is cleared, so whoever keeps a
/// tile across a script call keeps a WeakRef.
class ITile : public tools::Trackable {
public:
    ITile() = default;
    ITile(const ITile&) = delete;
    ITile& operator=(const ITile&) = delete;
    virtual ~ITile() = default;

    /// Column and axial row. They are not known yet while the tile is constructed.
    [[nodiscard]] vec2i getCoords() const { return m_coords; }

    [[nodiscard]] std::int32_t getLevel() const { return m_level; }
    void setLevel(std::int32_t level)
    {
        if (std::exchange(m_level, level) != level)
            onChanged();
    }

    [[nodiscard]] bool isDiscovered() const { return m_isDiscovered; }
    void setDiscovered(bool isDiscovered)
    {
        if (std::exchange(m_isDiscovered, isDiscovered) != isDiscovered)
            onChanged();
    }

    [[nodiscard]] bool isFogged() const { return m_isFogged; }
    void setFogged(bool isFogged) { m_isFogged = isFogged; }

protected:
    /// After a field that a map may keep a copy of has changed: here the level or the discovery, and whatever a derived
    /// tile adds.
    virtual void onChanged() {}

private:
    template <class Cell>
    friend class layer::TileGrid;
    friend layer::policy::HexWalker;

    struct WalkMarks {
        std::uint32_t visit = 0;
        /// A cone fill also passes through tiles that it does not stamp.
        std::uint32_t offer = 0;
    };

    vec2i m_coords{};
    std::int32_t m_level = 0;
    WalkMarks m_marks;
    bool m_isDiscovered = false;
    bool m_isFogged = true;
};

} // namespace kro::scene
