/*
 * Connects the names that scripts use to the C++ of a map, its tiles, its camera and its entities.
 * Functions are bound directly where their signature suits a script; lambdas pack loose numbers
 * into vectors, narrow a MapTile to the map's own class or turn milliseconds into durations. A
 * script can get a tile from the map's table, step from it to others and pass it to the camera. No
 * state is kept here.
 */
#pragma once

// The script functions that both maps publish alike. They are templates because each map has script classes of its
// own, so that a tile or an entity of one map is never taken for one of the other.

#include "engine/script/binding/Binding.h"
#include "engine/tools/Math.h"
#include "game/map/CameraBridge.h"
#include "game/map/ColorJitter.h"
#include "game/map/MapScene.h"
#include "game/map/ScriptedEntity.h"
#include "game/map/TileTransitionBridge.h"

namespace game {

/// Everything of the map's table but "spawnEntity" and "getCamera".
template <std::derived_from<MapTile> Tile, std::derived_from<MapScene> Map>
void bindMapFunctions(kro::script::TableBinding<Map>& table)
{
    using kro::vec2i;
    table.overloads(
        "getTile",
        [](const MapScene& map, int x, int y) {
            // The map hands out its tiles as MapTile. This downcast is unchecked, so it holds only
            // if the map's createTile makes objects of class Tile.
            return static_cast<Tile*>(&map.getTile({x, y}));
        },
        [](const MapScene& map, vec2i coords) { return static_cast<Tile*>(&map.getTile(coords)); });
    // Unlike getTile, this needs no tile to exist: coordinates beyond the grid are converted too,
    // as fitCamera does for its margin.
    table.overloads("tileToWorld", &MapScene::tileToWorld, [](const MapScene& map, int x, int y) {
        return map.tileToWorld({x, y});
    });
    // Square coordinates shift the row by column: with a kGridStride of 2, column 5 and row 3
    // would mean the tile (5, 1), since 3 - 5 / 2 is 1.
    table.function("getTileSquare", [](const MapScene& map, int column, int row) {
        return static_cast<Tile*>(&map.getTileSquare(column, row));
    });
    // As update is virtual, a map's own override still runs. resizeScene and clearScene throw when
    // called while the map is creating a tile.
    table.function("isValidTile", &MapScene::isValidTile)
        .function("isValidTileSquare", &MapScene::isValidTileSquare)
        .function("worldToTile", &MapScene::worldToTile)
        .function("screenToTile", &MapScene::screenToTile)
        .function("setAmbientColor", &MapScene::setAmbientColor)
        .function("setTransitions", &MapScene::setTransitions)
        .function("resizeScene", &MapScene::resizeScene)
        .function("clearScene", &MapScene::clearScene)
        .function("update", &MapScene::update)
        .function("isVisible", &MapScene::isVisible)
        .function("setVisible", &MapScene::setVisible);
}

// Brush, colour and blend priority live in the terrain layer's drawable, not in the tile, so these
// members throw once the terrain has let go of the tile.
template <std::derived_from<MapTile> Tile>
void bindTileMembers(kro::script::Class<Tile>& tiles)
{
    tiles.function("setBrush", &MapTile::setBrush);
    // The form with three numbers replaces the whole tint, alpha included, with an opaque colour.
    tiles.overloads(
        "setColor", [](const Tile& tile, std::string_view text) { tile.getDrawable().tint.fromString(text); },
        [](const Tile& tile, float r, float g, float b) { tile.getDrawable().tint = colorFromFactors(r, g, b); });
    tiles.property(
        "BlendPriority", [](const Tile& tile) { return tile.getDrawable().blendPriority; },
        [](const Tile& tile, std::uint8_t priority) { tile.getDrawable().blendPriority = priority; });

    // The form with coordinates looks up no tile, so it also measures to places off the map.
    tiles.overloads(
        "getDistanceTo", [](const Tile& tile, const Tile& other) { return tile.getDistanceTo(other); },
        [](const Tile& tile, int x, int y) {
            return kro::scene::hex::distance(tile.getCoords(), {x, y});
        });
    // At the map's edge hasNextTile gives false and getNextTile throws, so a script can ask the
    // first before calling the second. A direction outside 0 to 5 throws in both. isSameTileAs
    // compares addresses, so two tiles with equal properties still differ.
    tiles.function("getDirectionTo", [](const Tile& tile, const Tile& other) { return tile.getDirectionTo(other); })
        .function("hasNextTile",
                  [](const Tile& tile, int direction) { return tile.getNeighbour(toDirection(direction)) != nullptr; })
        .function("getNextTile",
                  [](const Tile& tile, int direction) {
                      return static_cast<Tile*>(&tile.getNextTile(toDirection(direction)));
                  })
        .function("isSameTileAs", [](const Tile& tile, const Tile& other) { return &tile == &other; })
        .function("getPosBetweenThisAnd",
                  [](const Tile& tile, const Tile& other) { return tile.getPosBetweenThisAnd(other); })
        .function("getTileBetweenThisAnd", [](const Tile& tile, const Tile& other) {
            return static_cast<Tile*>(&tile.getTileBetweenThisAnd(other));
        });

    // X and Y are the parts of Coords, not of SquareCoords, which has the same x but a y larger by
    // x / kGridStride.
    tiles.readOnly("Properties", &MapTile::getProperties)
        .property("Level", &MapTile::getLevel, &MapTile::setLevel)
        .property("Type", &MapTile::getType, &MapTile::setType)
        .property("Subtype", &MapTile::subtype)
        .readOnly("IsDiscovered", &MapTile::isDiscovered)
        .readOnly("X", [](const Tile& tile) { return tile.getCoords().x; })
        .readOnly("Y", [](const Tile& tile) { return tile.getCoords().y; })
        .readOnly("Coords", &MapTile::getCoords)
        .readOnly("SquareCoords", &MapTile::getSquareCoords)
        .readOnly("Pos", &MapTile::getPos)
        .readOnly("ID", &MapTile::getId);
}

// Self is const, yet the lambdas can change the camera, because getCamera is a const function that
// returns a mutable reference. moveToTile and isInsideScreen are taken from Bridge, so a class
// without them does not compile here.
template <std::derived_from<MapTile> Tile, std::derived_from<CameraBridge> Bridge>
void bindCameraMembers(kro::script::Class<Bridge>& cameras)
{
    using kro::vec2f;
    using kro::vec2i;
    using Self = const CameraBridge&;
    cameras.overloads(
        "setPos", [](Self self, vec2f point) { self.getCamera().setPosition(point); },
        [](Self self, float x, float y) { self.getCamera().setPosition(vec2f(x, y)); });
    cameras.overloads("move", &CameraBridge::move, [](Self self, vec2f delta) { self.getCamera().moveBy(delta); });
    cameras.overloads("moveToPos", &CameraBridge::moveToPos,
                      [](CameraBridge& self, float x, float y) { self.moveToPos(vec2f(x, y)); });
    cameras.overloads(
        "screenToWorld", [](Self self, vec2i pixel) { return self.getCamera().screenToWorld(pixel); },
        [](Self self, int x, int y) { return self.getCamera().screenToWorld(vec2i(x, y)); });

    // getPos gives the rounded position, so a script that sets a fractional one may read back a
    // different value. climbBy changes the level by a difference, while the Level property sets it
    // outright.
    cameras.function("climbBy", [](Self self, int levels) { self.getCamera().changeLevel(levels); })
        .function("getPos", [](Self self) { return self.getCamera().getRoundedPosition(); })
        .function("moveToTile", &Bridge::moveToTile)
        .function("cancelMovement", [](Self self) { self.getCamera().cancelMovement(); })
        .function("worldToScreen", [](Self self, vec2f point) { return self.getCamera().worldToScreen(point); })
        .function("isInsideScreen", &Bridge::isInsideScreen)
        .function("isMovingToTile", [](Self self, const Tile& tile) { return self.isMovingToTile(tile); })
        .function("isCenteredOnTile", [](Self self, const Tile& tile) { return self.isCenteredOnTile(tile); })
        .function("isCenteredOnPos", &CameraBridge::isCenteredOnPos);

    // Resizing the map sets this back to false and resets the zoom, so a script sets both after
    // resizeScene, not before.
    cameras.property(
        "IsFlipped", [](Self self) { return self.getCamera().isFlipped(); },
        [](Self self, bool isFlipped) { self.getCamera().setFlipped(isFlipped); });
    cameras.property(
        "Level", [](Self self) { return self.getCamera().getLevel(); },
        [](Self self, int level) { self.getCamera().setLevel(level); });
    // A factor of the natural size, which is 1; buildScene sets the maximum to 8.
    cameras.property(
        "Zoom", [](Self self) { return self.getCamera().getZoom(); },
        [](Self self, float zoom) { self.getCamera().setZoom(zoom); });
}

/// "CppInstance" included. `Entity::getTile` returns the map's own kind of tile.
template <std::derived_from<ScriptedEntity> Entity>
void bindEntityFunctions(kro::script::TableBinding<Entity>& table)
{
    // Functions named through Entity are looked up in the map's own class first, so one declared
    // there hides an inherited one. Fade times come from scripts in milliseconds: 250 is a quarter
    // of a second.
    table.function("die", &Entity::kill)
        .function("getID", &Entity::getId)
        .function("getPos", &Entity::getWorldPosition)
        .function("setPos", &Entity::setPosition)
        .function("getTile", &Entity::getTile)
        .overloads("storeSpriteColors", &SpriteStack::storeSpriteColors)
        .overloads("restoreSpriteColors", &SpriteStack::restoreSpriteColors)
        .function("fadeTo",
                  [](Entity& self, kro::color target, double ms) { self.fadeTo(target, kro::tools::toDuration(ms)); })
        .function("fadeToStoredColors",
                  [](Entity& self, double ms) { self.fadeToStoredColors(kro::tools::toDuration(ms)); })
        .function("fadeIn", [](Entity& self, double ms) { self.fadeIn(kro::tools::toDuration(ms)); })
        .function("fadeOut", [](Entity& self, double ms) { self.fadeOut(kro::tools::toDuration(ms)); })
        .function("setFaction", &ScriptedEntity::setFaction)
        .function("addSprite", &SpriteStack::addSprite)
        .function("removeSprite", &SpriteStack::removeSprite)
        .function("getSprite", &SpriteStack::getSprite)
        .function("hasSprite", &SpriteStack::hasSprite)
        .function("setSpriteColorization", &SpriteStack::setSpriteColorization)
        .function("setSpriteOffset", &SpriteStack::setSpriteOffset)
        .function("moveSpriteOffset", &SpriteStack::moveSpriteOffset)
        .function("getSpriteOffset", &SpriteStack::getSpriteOffset)
        .overloads("setDiscovered", &ScriptedEntity::setDiscovered)
        .function("setVisibleInFogOfWar", &ScriptedEntity::setVisibleInFogOfWar)
        .function("setRenderCallbackEnabled", &ScriptedEntity::setRenderCallbackEnabled)
        .function("isDiscovered", &ScriptedEntity::isDiscovered)
        .function("isInitialized", &ScriptedEntity::isInitialized)
        .function("isStoringColor", &SpriteStack::isStoringColor)
        .cppInstance();
}

} // namespace game
