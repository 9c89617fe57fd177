/*
 * Searches up to three rows behind a tile for the nearest visible content, then decides for each
 * sprite whether it hides that find.
 */
#include "game/tactical/entity/Occlusion.h"

#include "game/tactical/TacticalScene.h"

namespace game::tactical {

namespace {

constexpr std::int32_t kMaxRowsBehind = 3;
/// Beyond the first row, what stands higher than this shows above any sprite.
constexpr std::int64_t kMaxFarLevels = 2;

} // namespace

Occlusion::Occlusion(const Tile& front)
{
    namespace hex = kro::scene::hex;
    const hex::Direction away = TacticalScene::instance().getCamera().isFlipped() ? hex::South : hex::North;
    const Tile* tile = front.getNeighbour(away);
    // A row that does not qualify is passed over, not the end of the search; the map's edge is.
    for (std::int32_t row = 1; tile && row <= kMaxRowsBehind; ++row, tile = tile->getNeighbour(away)) {
        const std::int64_t levels = tile->getLevelsAbove(front);
        if (tile->isVisibleForPlayer() && tile->hasVisibleContent() && (row == 1 || levels <= kMaxFarLevels)) {
            m_rowsBehind = row;
            m_levelsHigher = levels;
            return;
        }
    }
}

bool Occlusion::affects(const SpriteOcclusion& sprite) const
{
    // The next row is judged by height alone, farther ones by mode: mode 2 reaches row 2 but not
    // row 3.
    if (m_rowsBehind == 1)
        return sprite.minimum <= m_levelsHigher && m_levelsHigher <= sprite.maximum;
    return m_rowsBehind != 0 && sprite.mode >= m_rowsBehind;
}

} // namespace game::tactical
