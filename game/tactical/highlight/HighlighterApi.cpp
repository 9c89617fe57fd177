/*
 * Publishes the highlighter to scripts as TacticalHighlighter and turns script values into what
 * its methods take. A request without a faction mask, a verifying function or a user is dropped
 * silently, whereas an icon whose tile is not a class instance raises a script error.
 */
#include "engine/script/binding/Binding.h"
#include "game/tactical/FactionList.h"
#include "game/tactical/highlight/Highlighter.h"

namespace game::tactical {

using namespace kro;
using script::Object;

namespace {

void highlightAgainst(Highlighter& highlighter, FactionList allies)
{
    // Every faction outside the allied mask counts as hostile: allies on bits 0 and 1 leave all
    // other bits set. Having no mask at all differs from an empty one, which would make everybody
    // hostile.
    if (allies.mask)
        highlighter.highlightZoneOfControl(~*allies.mask);
}

void highlightSkill(Highlighter& highlighter, const Object& skill, Entity* user)
{
    const script::Table table(skill);
    const script::Function onVerifyTarget = table.getFunction("onVerifyTarget");
    if (!onVerifyTarget || !user)
        return;
    // The function comes from the skill's own table, but the ranges come from the table in its
    // slot "m". A range that has no value there counts as 0.
    const script::Table members(table.get("m"));
    highlighter.highlightRangeOfSkill({.onVerifyTarget = onVerifyTarget,
                                       .minRange = members.get("MinRange").valueOr(0),
                                       .maxRange = members.get("MaxRange").valueOr(0),
                                       .isRanged = members.get("IsRanged").isTrue()},
                                      *user);
}

/// Scripts name the icon's tile too, but only the position places it.
void addIcon(Highlighter& highlighter, std::string_view brushName, const Object& tile, float x, float y)
{
    if (tile.getType() != script::Type::Instance)
        script::throwError("the object is not a class instance");
    highlighter.addOverlayIcon(brushName, {x, y});
}

} // namespace

void Highlighter::registerScriptAPI()
{
    script::Class<Highlighter>("TacticalHighlighter")
        .publish()
        .function("highlightZoneOfControl", &highlightAgainst)
        .function("highlightRangeOfSkill", &highlightSkill)
        .function("addOverlayIcon", &addIcon)
        .function("clearHighlights", &Highlighter::clearHighlights)
        .function("clearOverlayIcons", &Highlighter::clearOverlayIcons)
        .function("clear", &Highlighter::clear);
}

} // namespace game::tactical
