/*
 * Gives native types and functions the names under which scripts reach them. One helper per topic
 * describes its classes member by member, and free functions go into the script root table. Small
 * adapters stand in between where a native function returns a new value instead of changing its
 * argument, or where scripts pass plain milliseconds or a slot number. Apart from the one tile
 * transition record, no state is kept here.
 */
#include "game/map/ScriptApi.h"

#include "engine/core/ICore.h"
#include "engine/scene/Sprite.h"
#include "engine/script/binding/Binding.h"
#include "engine/tools/Math.h"
#include "game/map/ColorJitter.h"
#include "game/map/TileTransitionBridge.h"

#include <cmath>

namespace game {

using namespace kro;
using scene::Brush;
using scene::Sprite;

namespace {

color createColor(std::string_view text)
{
    color parsed;
    parsed.fromString(text);
    return parsed;
}

void registerColor()
{
    // "RGBA" has no field behind it: reading it packs the four channels into one number, and
    // writing it replaces all four. The free varyRGB returns a new colour, so the script function
    // assigns the result back to change the script's colour in place.
    script::Class<color>("color")
        .publish()
        .constructor()
        .property("R", &color::r)
        .property("G", &color::g)
        .property("B", &color::b)
        .property("A", &color::a)
        .property("RGBA", &color::toPacked, [](color& self, std::uint32_t packed) { self = color::fromPacked(packed); })
        .function("varyRGB", [](color& self, float r, float g, float b) { self = varyRGB(self, r, g, b); });

    script::bind(script::rootTable()).function("createColor", createColor).function("createColorRGB", colorFromFactors);
}

void registerVectors()
{
    script::Class<vec2i>("vec2i").publish().constructor().property("X", &vec2i::x).property("Y", &vec2i::y);
    script::Class<vec2f>("vec2f").publish().constructor().property("X", &vec2f::x).property("Y", &vec2f::y);

    // "createVec" makes a vec2f even from whole numbers. The distance is the straight line, so (0,
    // 0) and (3, 4) are 5 apart.
    script::bind(script::rootTable())
        .function("createVec", [](float x, float y) { return vec2f(x, y); })
        .function("getVecDistance", [](vec2f a, vec2f b) { return std::hypot(a.x - b.x, a.y - b.y); });
}

// Starts from the colour the sprite has now, so repeated calls add up instead of varying around
// one base colour. The two functions below work the same way.
void varyColor(Sprite& sprite, float red, float green, float blue)
{
    sprite.setColor(varyRGB(sprite.getColor(), red, green, blue));
}

void varyBrightness(Sprite& sprite, float factor)
{
    sprite.setColor(jitterColor(sprite.getColor(), factor));
}

void varySaturation(Sprite& sprite, float factor)
{
    sprite.setSaturation(jitterSaturation(sprite.getSaturation(), factor));
}

void registerSprites()
{
    script::Class<Brush>("brush").readOnly("Name", &Brush::getName).readOnly("ID", &Brush::getId);

    // Scripts give the fade times as plain numbers of milliseconds, and the lambdas turn them into
    // the duration type that Sprite takes.
    script::Class<Sprite>("sprite")
        .property("Color", &Sprite::getColor, &Sprite::setColor)
        .property("Highlight", &Sprite::getHighlight, &Sprite::setHighlight)
        .property("HighlightFactor", &Sprite::getHighlightFactor, &Sprite::setHighlightFactor)
        .property("Alpha", &Sprite::getAlpha, &Sprite::setAlpha)
        .property("Visible", &Sprite::isVisible, &Sprite::setVisible)
        .readOnly("Finished", &Sprite::isFinished)
        .readOnly("Fading", &Sprite::isFading)
        .property("Scale", &Sprite::getScale, &Sprite::setScale)
        .property("Saturation", &Sprite::getSaturation, &Sprite::setSaturation)
        .property("Rotation", &Sprite::getRotation, &Sprite::setRotation)
        .function("play", &Sprite::play)
        .function("stop", &Sprite::stop)
        .function("finish", &Sprite::finish)
        .function("fade", [](Sprite& self, color target, double ms) { self.fade(target, tools::toDuration(ms)); })
        .function("fadeOut", [](Sprite& self, double ms) { self.fadeOut(tools::toDuration(ms)); })
        .function("fadeOutAndHide", [](Sprite& self, double ms) { self.fadeOutAndHide(tools::toDuration(ms)); })
        .function("fadeIn", [](Sprite& self, double ms) { self.fadeIn(tools::toDuration(ms)); })
        .function("varyColor", varyColor)
        .function("varyBrightness", varyBrightness)
        .function("varySaturation", varySaturation)
        .function("setBrush", &Sprite::setBrushByName)
        .function("getBrush", &Sprite::getBrush)
        .function("setHorizontalFlipping", &Sprite::setHorizontalFlipping);
}

/// All instances show the one record.
TileTransitionBridge& createTileTransition()
{
    static TileTransitionBridge s_record;
    // Every call puts the record back to empty names and blending on. A script that still holds
    // the result of an earlier call sees that reset too, so it has to finish with one terrain
    // before it starts the next.
    return s_record = TileTransitionBridge();
}

void setTransitionBrush(TileTransitionBridge& record, int slot, std::string brushName)
{
    // With six slots, 0 to 5 pass, while -1 and 6 raise a script error before the array is
    // touched. std::ssize is signed, so a negative slot is not turned into a huge unsigned number
    // in the comparison.
    if (slot < 0 || slot >= std::ssize(record.brushNames))
        script::throwError("the transition slot ", slot, " is out of range");
    record.brushNames[slot] = std::move(brushName);
}

void registerTileTransitions()
{
    script::Class<TileTransitionBridge>("tile transition")
        .function("setBrush", setTransitionBrush)
        .function("setBlendIntoSockets", [](TileTransitionBridge& self, bool on) { self.blendIntoSockets = on; });

    script::bind(script::rootTable()).function("createTileTransition", createTileTransition);
}

void reloadTextures()
{
    // Without a core there are no graphics to reset, and the call does nothing.
    if (ICore* core = ICore::find())
        core->resetGraphics();
}

} // namespace

void registerScriptAPI()
{
    registerColor();
    registerVectors();
    registerSprites();
    registerTileTransitions();
    script::bind(script::rootTable()).function("reloadTextures", reloadTextures);
}

} // namespace game
