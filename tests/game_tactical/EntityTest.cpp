/*
 * Checks what an entity on the tactical map does: taking tiles, drawing and tinting its sprites,
 * hiding in fog or turning translucent, storing itself, showing an overlay and sitting for a
 * portrait. The fixture puts `unit` on kHome and `body` in global script slots, and each test
 * changes them by script or through entityAt. Results are read from one frame's pixels, counted
 * from the middle where lookAt has put the unit, or straight from the objects. Fades and slides
 * follow the virtual clock, so a frame's duration decides how far they get.
 */
#include "game/settings/Records.h"
#include "game/tactical/entity/EntityOverlay.h"
#include "tests/game_tactical/support/TacticalTest.h"
#include "tests/support/AllocationCounter.h"

namespace test {
namespace {

using namespace kro;
using namespace game::tactical;
using namespace std::chrono_literals;

/// `unit` stands in the middle of the picture with a red `body`, in full light.
class Entities : public TacticalTest {
protected:
    static constexpr vec2i kHome{5, 3};

    // takeEvents() comes last to drop what spawning has recorded, so that a test sees just the
    // events it causes.
    Entities()
    {
        runScript(R"(
            Tactical.fillVisibility(1, true)
            camera.Level = 1
            unit <- spawnActor(5, 3)
            body <- unit.addSprite("body")
            body.setBrush("red")
            takeEvents()
        )");
        lookAt(kHome);
    }

    // Runs the script first and then lets the time pass, so a fade started in `source` has aged by
    // `duration` in the frame. An empty source only advances the time.
    color centreAfter(std::string_view source, std::chrono::milliseconds duration = 16ms)
    {
        runScript(source);
        return pixelAt(world.frame(duration), 0, 0);
    }

    // The second argument is the entity's id and those after it name sprites to leave out; the
    // first has no effect on the picture. Gives nothing if the request is refused. Only the first
    // `size` bytes of the buffer are the picture.
    std::optional<render::Image> requestImage(std::vector<std::string> arguments)
    {
        std::uint32_t size = 0;
        if (!map->renderEntityImage(arguments, buffer, size))
            return std::nullopt;
        return render::Image::decode({buffer.data(), size});
    }

    tools::ByteBuffer buffer;
};

TEST_F(Entities, TheFirstOnATileIsItsOccupant)
{
    // Spawning on a taken tile is logged but goes through, and the first entity remains the
    // occupant. `second` then stands at 800 + 3 and 520 + 40 - 4 = 556, the 40 being one level of
    // height. Its tile becomes empty only when the unit moves away.
    runScript(R"(
        local second = Tactical.spawnEntity("scripts/actor", tile(5, 3).Coords)
        assertEqual(tile(5, 3).getEntity(), unit)
        tile(6, 3).Level = 1
        second.setTile(tile(6, 3))
        assert(tile(5, 3).getEntity() == unit && tile(6, 3).getEntity() == second)

        second.setPos(createVec(3, -4))
        assertVec(second.getRelativePos(), 3, -4)
        assertVec(second.getPos(), 803, 556)
        unit.setTile(tile(5, 4))
        assert(tile(5, 3).IsEmpty)
        second.setFaction(33)
    )");
    EXPECT_EQ(log.take("Spawned Entity at (5,3) although the tile is already occupied."), 1U);
    EXPECT_EQ(entityAt({6, 3}).getLevel(), 1);
    // Faction 33 wraps around the 32 bits of the mask: 33 - 32 = 1, and bit 1 is 2. An entity
    // without a faction has an empty mask.
    EXPECT_EQ(entityAt({6, 3}).getFactionMask(), 2U);
    EXPECT_EQ(entityAt({5, 4}).getFactionMask(), 0U);
    EXPECT_TRUE(map->getActorLayer().getEntities(kHome).empty());
    // The unit has moved up one row, which is 80 pixels, while the view has stayed.
    EXPECT_THAT(pixelAt(world.frame(), 0, 80), isColor(kRed));
}

TEST_F(Entities, DrawLaterSpritesOverEarlierOnesInEitherLayer)
{
    // Adding an id twice keeps the first sprite and returns it, so its brush is still red.
    // Removing a sprite that is gone is harmless, and ids are case-sensitive.
    runScript(R"(
        unit.addSprite("hat").setBrush("green")
        unit.setSpriteOffset("hat", createVec(0, 25))
        unit.addSprite("gone").setBrush("blue")
        unit.removeSprite("gone")
        unit.removeSprite("gone")
        assert(unit.hasSprite("hat") && !unit.hasSprite("Hat") && !unit.hasSprite("gone"))
        assertEqual(unit.addSprite("body").getBrush().Name, "red")
        assertEqual(unit.getSprite("gone"), null)
        assertVec(unit.getSpriteOffset("gone"), 0, 0)
        unit.setRenderCallbackEnabled(true)
    )");
    EXPECT_EQ(log.take(R"(Could not add Sprite with ID "body", because it already exists.)"), 1U);
    EXPECT_EQ(log.take(R"(Could not get Sprite with ID "gone", because it does not exist.)"), 2U);

    // Both layers are fetched before the loop begins, so the second is the unit's own layer
    // although the first pass moves it to the effects layer. Adding it there brings it back.
    for (scene::layer::IEntityLayer* layer : {&map->getEffectsLayer(), entityAt(kHome).getLayer()}) {
        layer->add(&entityAt(kHome));
        const render::Image picture = world.frame();
        EXPECT_THAT(pixelAt(picture, 0, 0), isColor(kRed));
        // The hat sits 25 higher, so 10 above the middle both sprites overlap, and the one added
        // later wins.
        EXPECT_THAT(pixelAt(picture, 0, 10), isColor(kGreen));
        EXPECT_EQ(evaluate<std::string>("takeEvents()"), "onRender");
    }
}

TEST_F(Entities, AreGreyOrUnseenInTheFog)
{
    EXPECT_THAT(centreAfter("Tactical.clearVisibility()"), isColor({135, 51, 51}));
    // Hidden in the fog, the entity still gets its render callback. The colour is compared with a
    // frame in which the body is invisible, to show that nothing of it was drawn.
    const color ground = centreAfter("unit.setVisibleInFogOfWar(false); unit.setRenderCallbackEnabled(true)");
    EXPECT_EQ(evaluate<std::string>("takeEvents()"), "onRender");
    EXPECT_EQ(centreAfter("body.Visible = false"), ground);
    // Being seen by faction 1 outweighs the setting that hides the entity in fog.
    EXPECT_THAT(centreAfter("body.Visible = true; tile(5, 3).addVisibilityForFaction(1)"), isColor(kRed));
}

TEST_F(Entities, TurnTranslucentForWhatLiesBehindThem)
{
    // One tile behind the obstacle at (5, 3), or in front of it for negative rows. `setUp` is
    // script that may use `there`, the tile in question.
    struct Case {
        int mode;
        int rowsBehind;
        int level;
        const char* setUp;
        bool isTranslucent;
    };
    // A unit turns what covers it translucent only if it asks for that. Items on the tile do so by
    // themselves, but not while the tile is in fog.
    const char* unitThere = "spawnActor(there.X, there.Y).setPreventOcclusion(true)";
    // The mode is how many rows back the obstacle looks: mode 2 reacts at two rows but not at
    // three. A tile high enough to show over it does not count: one row back level 1 is still
    // covered and level 2 is not, two rows back level 2 is and level 3 is not. A tile below the
    // obstacle's level does not count either. Flipping the view makes the row in front the one
    // behind.
    const Case cases[] = {
        {1, 1, 1, unitThere, true},
        {1, 1, 2, unitThere, false},
        {3, 1, -1, unitThere, false},
        {1, 1, 0, "spawnActor(there.X, there.Y)", false},
        {1, 1, 0, "there.IsContainingItems = true", true},
        {1, 1, 0, "there.IsContainingItems = true; Tactical.clearVisibility()", false},
        {1, 2, 0, unitThere, false},
        {2, 2, 2, unitThere, true},
        {2, 2, 3, unitThere, false},
        {2, 3, 0, unitThere, false},
        {3, 3, 0, unitThere, true},
        {3, 4, 0, unitThere, false},
        {3, -1, 0, unitThere, false},
        {1, -1, 0, "there.IsContainingItems = true; camera.IsFlipped = true", true},
    };
    for (const Case& given : cases) {
        // Each case starts from a new map. The odd alpha of 7 is neither expected result, so both
        // 92 and 255 must have been set by the frame.
        runScript(tools::concat("buildMap(12, 12); Tactical.fillVisibility(1, true)\n",
                                "body = spawnObstacle(5, 3).addSprite(\"body\"); body.Alpha = 7\n",
                                "tile(5, 3).getEntity().setSpriteOcclusion(\"body\", ", given.mode, ", 1, 0)\n",
                                "local there = tile(5, 3 + ", given.rowsBehind, "); there.Level = ", given.level, "\n",
                                given.setUp));
        world.frame();
        // `given` refers into the array, so the pointer difference is the case's index.
        EXPECT_EQ(evaluate<int>("body.Alpha"), given.isTranslucent ? 92 : 255) << "case " << &given - cases;
    }
}

TEST_F(Entities, KnowWhenACliffCoversThem)
{
    // A tile one row in front must rise by two levels to cover the unit; one level is not enough.
    // Flipped, that tile lies behind it. Tile (0, 0) has no tile in front at all, which must
    // simply count as not covered.
    runScript(R"(
        tile(5, 2).Level = 1
        assert(!unit.isOccludedByTerrain())
        tile(5, 2).Level = 2
        assert(unit.isOccludedByTerrain())
        camera.IsFlipped = true
        assert(!unit.isOccludedByTerrain())

        buildMap(12, 12)
        tile(5, 2).Level = 2
        assert(!spawnActor(5, 3).isOccludedByTerrain() && !spawnActor(0, 0).isOccludedByTerrain())
    )");
}

TEST_F(Entities, StoreAndFadeOnlyTheirColourableSprites)
{
    // `base` is taken out of colouring before anything is stored, so it is neither faded now nor
    // restored later. The red of 0x80 is 128, which makes the halfway value 64.
    runScript(R"(
        base_ <- unit.addSprite("base")
        unit.setSpriteColorization("base", false)
        body.Color = createColor("#800000")
        body.HighlightFactor = 0.0
        unit.storeSpriteColors()
        assert(unit.isStoringColor())
        unit.fadeTo(createColor("#000000"), 200)
        assert(body.Fading && !base_.Fading)
    )");
    EXPECT_THAT(centreAfter("", 100ms), isColor({64, 0, 0}));
    EXPECT_THAT(centreAfter("", 200ms), isColor(kBlack));
    // The default frame of 16 ms is longer than these fades of 10 ms, so a single frame completes
    // each.
    EXPECT_THAT(centreAfter("unit.fadeToStoredColors(10)"), isColor({128, 0, 0}));
    centreAfter("unit.fadeOut(10)");
    // Fading out leaves the sprite visible at alpha 0, so that fadeIn can bring it back without
    // touching the flag.
    EXPECT_TRUE(evaluate<bool>("body.Alpha == 0 && body.Visible"));
    EXPECT_THAT(centreAfter("unit.fadeIn(10)"), isColor({128, 0, 0}));

    // Restoring uses up the stored state: body gets its values back, and the second restore has
    // nothing to put back and leaves the saturation at 0.25.
    runScript(R"(
        foreach (sprite in [body, base_]) {
            sprite.Color = createColor("#0000ff")
            sprite.HighlightFactor = 0.5
            sprite.Saturation = 0.25
        }
        unit.restoreSpriteColors()
        assert(body.Color.R == 128 && body.HighlightFactor == 0 && body.Saturation == 1 && !unit.isStoringColor())
        assert(base_.Color.B == 255 && base_.HighlightFactor == 0.5)
        body.Saturation = 0.25
        unit.restoreSpriteColors()
        assertEqual(body.Saturation, 0.25)

        // A duration before now is over at once, as a sprite's own is.
        unit.fadeTo(createColor("#000000"), -1)
        assert(!body.Fading)
    )");
}

TEST_F(Entities, TintTheSpritesOfAMask)
{
    // `hat` and `cape` are used after another sprite is removed, so sprites must keep their place
    // in memory while the entity's list changes.
    Entity& entity = entityAt(kHome);
    scene::Sprite& hat = entity.addSprite("hat");
    scene::Sprite& cape = entity.addSprite("cape");
    const std::vector<std::string> ids{"hat", "nothing"};
    // Bits follow the order of the sprites: body is bit 0, hat bit 1 and cape bit 2. An unknown id
    // adds no bit.
    EXPECT_EQ(entity.getSpriteMask(ids), 2U);
    entity.removeSprite("body");
    // Removing body moves hat down to bit 0, so a mask taken before a removal names the wrong
    // sprites and has to be asked for again.
    const game::SpriteMask mask = entity.getSpriteMask(ids);
    EXPECT_EQ(mask, 1U);

    hat.setHighlightFactor(0.3F);
    entity.storeSpriteColorsByMask(mask);
    // A quarter of the way from white to black is 255 * 0.75 = 191. The highlight goes a quarter
    // towards 1 and the saturation a quarter from 1 towards 0. Cape, outside the mask, stays
    // white.
    entity.colorizeSpritesByMask(mask, kBlack, 0.25F);
    entity.lerpSpriteHighlightsByMask(0.25F, 1, mask, kGreen);
    entity.lerpSpriteSaturationsByMask(0.25F, 0, mask);
    EXPECT_THAT(hat.getColor(), isColor({191, 191, 191}, 1));
    EXPECT_EQ(hat.getHighlight(), kGreen);
    EXPECT_EQ(hat.getHighlightFactor(), 0.25F);
    EXPECT_EQ(hat.getSaturation(), 0.75F);
    EXPECT_EQ(cape.getColor(), kWhite);

    entity.restoreSpriteColorsByMask(mask);
    EXPECT_EQ(hat.getColor(), kWhite);
    // Restoring clears the highlight; it does not return to the 0.3 set before storing.
    EXPECT_EQ(hat.getHighlightFactor(), 0);

    hat.setAlpha(0);
    hat.fadeOutAndHide(100);
    // Stopping must also undo what the fade was to lead to: the order to hide at its end goes, and
    // the alpha returns to full.
    entity.stopSpriteFades();
    EXPECT_TRUE(!hat.isFading() && !hat.hasFlag(scene::SpriteFlag::HideWhenFaded) && hat.getAlpha() == 255);
}

TEST_F(Entities, SlideASpriteOnTheVirtualClock)
{
    // Moves the clock to 1 second, so that the starts below lie before, at and after the present.
    world.step(1s);
    // The share is (now - start) / duration: (1 - 0.5) / 2 = 0.25 gives (2.5, 5). A start in the
    // future gives (1 - 2) / 2 = -0.5, which runs backwards to (-5, -10). A duration of zero or
    // less counts as over. So does a slide of a sprite that does not exist, which keeps a caller
    // from waiting for it for ever.
    runScript(R"(
        // The duration, the start, whether it is over, and the offset.
        foreach (slide in [[2.0, 0.5, false, 2.5, 5], [2.0, 2.0, false, -5, -10], [0.5, 0.5, true, 10, 20],
                           [0.0, 1.0, true, 10, 20], [-1.0, 0.0, true, 10, 20]]) {
            unit.setSpriteOffset("body", createVec(0, 0))
            assertEqual(unit.moveSpriteOffset("body", createVec(0, 0), createVec(10, 20), slide[0], slide[1]), slide[2])
            assertVec(unit.getSpriteOffset("body"), slide[3], slide[4])
        }
        assert(unit.moveSpriteOffset("nothing", createVec(0, 0), createVec(1, 1), 5.0, 1.0))
    )");
}

TEST_F(Entities, WriteAndReadTheirSprites)
{
    using namespace std::string_literals;
    runScript(R"(body.Scale = 2.0; unit.addSprite("hat").Visible = false)");
    auto& files = io::FileManager::instance();
    // The file is closed at the end of this statement, before it is opened again for reading.
    entityAt(kHome).serialize(*files.openFile(io::OpenMode::Write, "unit.bin"));

    const io::FilePointer file = files.openFile(io::OpenMode::Read, "unit.bin");
    constexpr std::size_t kCommonRecord = 29;
    constexpr std::size_t kSpriteRecord = 29;
    const std::string bytes = file->readAll();
    // After the common part comes the number of sprites in one byte, then each id with its length
    // in two bytes, low byte first. The literal needs its `s`, since a plain string would end at
    // the zero.
    EXPECT_EQ(bytes.substr(kCommonRecord, 7), "\2\4\0body"s);
    // One byte for the count, 2 + 4 for "body", 2 + 3 for "hat", and a record of fixed size for
    // each sprite.
    EXPECT_EQ(bytes.size(), kCommonRecord + 1 + 6 + 5 + 2 * kSpriteRecord);

    file->rewind();
    auto copy = tools::makeIntrusive<Entity>();
    ASSERT_TRUE(copy->deserialize(*file, &map->getScene()));
    EXPECT_EQ(copy->getSprite("body")->getBrush()->getName(), "red");
    EXPECT_EQ(copy->getSprite("body")->getScale(), 2);
    EXPECT_FALSE(copy->getSprite("hat")->isVisible());

    // With body and hat this makes 256 sprites, one more than the single count byte can hold, so
    // writing must throw rather than store a count of 0.
    for (int i = 0; i < 254; ++i)
        copy->addSprite(tools::toString(i));
    EXPECT_THROW(copy->serialize(*files.openFile(io::OpenMode::Write, "crowd.bin")), tools::Exception);

    // The copy took the unit's id from the record; its end must leave the unit in the map.
    copy = nullptr;
    EXPECT_EQ(map->getEntityByID(entityAt(kHome).getId()), &entityAt(kHome));
}

TEST_F(Entities, ShowBarsInTwelveStepsAndIconsInRowsOfFour)
{
    runScript(R"(unit.setOverlayValues(0, 0, 0); unit.setOverlayIcons(["red"]); unit.createOverlay())");
    const EntityOverlay& overlay = *entityAt(kHome).getOverlay();
    const vec2f top = overlay.getBars()[0].getOffset();
    // A value is shown in twelfths, rounded to the nearest: 0.04 * 12 = 0.48 shows no bar, 0.0417
    // * 12 = 0.5004 shows step 1, and 0.3 * 12 = 3.6 shows step 4. Values above 1 stop at 12.
    // Negative ones and 0.0 / 0.0, which is not a number, hide the bar.
    const std::pair<const char*, const char*> cases[] = {{"1, 0.5, 0", "12 6 - "},
                                                         {"0.04, 0.0417, -1", "- 1 - "},
                                                         {"1.05, 1e38, 0.0 / 0.0", "12 12 - "},
                                                         {"0, 1, 0.3", "- 12 4 "}};
    for (const auto& [values, expected] : cases) {
        runScript(tools::concat("unit.setOverlayValues(", values, ")"));
        std::string shown;
        for (const scene::Sprite& bar : overlay.getBars())
            shown += (bar.isVisible() ? tools::eraseAll(bar.getBrush()->getName(), "entityoverlay_bar_") : "-") + " ";
        EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(overlay.getBars()[2].getOffset(), top - vec2f(0, 14));

    world.addBrush("dot", kYellow, {8, 8});
    // A dot has 8 * 8 = 64 pixels, so this is the number of icons wholly in sight.
    const auto countDots = [&] { return countPixels(world.frame(), kYellow) / 64; };
    // The second call passes a string, which must leave the five dots of the first in place. None
    // is seen until the setting below is on.
    runScript(R"(unit.setOverlayIcons(array(5, "dot")); unit.setOverlayIcons("no array"))");
    EXPECT_EQ(countDots(), 0U);
    game::settings::tempGameplay.showOverlayStats = true;
    for (const bool isFlipped : {false, true}) {
        map->getCamera().setFlipped(isFlipped);
        lookAt(kHome);
        const render::Image picture = world.frame();
        // The first and fourth icon of the upper row, then the fifth, which starts a new row 20
        // lower under the first. A flipped view keeps these places.
        for (const vec2i place : {vec2i(-30, 57), vec2i(30, 57), vec2i(-30, 77)})
            EXPECT_THAT(pixelAt(picture, place.x - 1, place.y + 55), isColor(kYellow));
    }
    runScript(R"(unit.setOverlayIcons(["dot", "dot"]))");
    EXPECT_EQ(countDots(), 2U);
}

TEST_F(Entities, SitForPortraits)
{
    // `tall` is half transparent, to show that a portrait keeps alpha. The offset of `quarters`
    // would push it far outside if it counted, and `wide` reaches beyond `tall` on both sides.
    world.addBrush("tall", render::Image({60, 90}, {0, 255, 0, 128}));
    world.addBrush("quarters", makeQuarters(20), 1, {.offset = {500, 500}});
    world.addBrush("wide", kBlue, {100, 10});
    runScript(R"(
        body.setBrush("tall")
        unit.addSprite("belt").setBrush("wide")
        unit.addSprite("face").setBrush("quarters")
        // None of this may show.
        unit.storeSpriteColors()
        unit.fadeTo(createColor("#000000"), 1)
        Tactical.clearVisibility()
        camera.IsFlipped = true
    )");
    // The frame lasts longer than the fade of 1 ms, so the body is black on the map by the time
    // the portraits are made.
    world.frame();
    const std::string id = tools::toString(entityAt(kHome).getId());

    // As wide as the widest sprite and as high as the highest, 100 by 90, with corners that no
    // sprite covers left clear. Fog, flip and tint do not show.
    const render::Image whole = requestImage({"x", id}).value();
    EXPECT_EQ(whole.getSize(), vec2i(100, 90));
    EXPECT_EQ(whole.at(0, 0), kClear);
    EXPECT_THAT(whole.at(50, 5), isColor({0, 255, 0, 128}));
    EXPECT_THAT(pixelAt(whole, 45, 0), isColor(kBlue));
    EXPECT_THAT(pixelAt(whole, -8, 8), isColor(kRed));
    // Sitting must not change the entity: the tint left out of the portrait is still on its
    // sprite.
    EXPECT_EQ(evaluate<color>("body.Color"), kBlack);

    // Without body and belt only the face of 20 by 20 is left. Names that are unknown or repeated
    // do no harm, but a request that leaves out every sprite gets no picture.
    EXPECT_EQ(requestImage({"x", id, "body", "belt", "nothing", "body"}).value().getSize(), vec2i(20, 20));
    EXPECT_FALSE(requestImage({"x", id, "body", "belt", "face"}));
    EXPECT_EQ(requestImage({"", id}).value().getSize(), whole.getSize());
    // Ids that are empty, of no entity, negative, too large for a number or not numeric are all
    // refused, not turned into some other entity's id.
    for (const char* other : {"", "0", "-1", "99999999999999999999", "unit"})
        EXPECT_FALSE(requestImage({"x", other}));
    EXPECT_FALSE(requestImage({id}));
}

TEST_F(Entities, AreDrawnWithoutAllocating)
{
    game::settings::tempGameplay.showOverlayStats = true;
    runScript(R"(unit.createOverlay(); unit.setSpriteOcclusion("body", 3, 1, 0); tile(5, 4).IsContainingItems = true)");
    // One frame runs ahead so that whatever is allocated once, on first use, is not counted.
    world.frame();

    // Counts from here on, so everything down to getCount() has to do without the heap. Overlay
    // and occlusion are switched on above so that their code is measured too.
    const AllocationCounter allocations;
    world.getSceneManager().updateScenes(0.016F);
    map->update();
    EXPECT_EQ(world.countDrawCalls([&] { world.getSceneManager().renderScenes(); }), 1U);
    EXPECT_EQ(allocations.getCount(), 0U);
}

} // namespace
} // namespace test
