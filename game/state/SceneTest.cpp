/*
 * Supplies the default behaviour beneath the script's states: a highlight on the hovered tile,
 * wheel zoom and a few keys. Updates rebuild the highlight, while input handlers act on the
 * tactical scene's camera and terrain or on the platform's video mode directly. The handlers
 * return true only for events they have used.
 */
#include "game/state/SceneTest.h"

#include "engine/input/InputManager.h"
#include "engine/platform/IPlatform.h"
#include "engine/time/TimeManager.h"
#include "engine/ui/UIManager.h"
#include "engine/ui/UIView.h"
#include "game/tactical/TacticalScene.h"

#include <algorithm>

namespace game {

using namespace kro;
using tactical::TacticalScene;

namespace {

constexpr color kHoverTint{0x33, 0x33, 0x33, 0xff};
constexpr float kZoomPerWheelStep = 0.3F;
/// Below this frame rate a step of the wheel zooms further.
constexpr std::int32_t kNominalFramesPerSecond = 60;

constexpr std::uint32_t kLargeWindowWidth = 1440;
constexpr std::uint32_t kLargeWindowHeight = 900;

void highlightHoveredTile()
{
    const TacticalScene& map = TacticalScene::instance();
    auto& highlights = map.getOverlayLayer().getAdditiveTiles();
    // Cleared before the early return, so that no tile stays lit while the pointer is over the UI.
    // At most one tile is added after this, and none outside the map or undiscovered.
    highlights.clear();
    if (ui::UIManager::instance().getView().isPointerOverUI())
        return;

    const vec2i pointer = input::InputManager::instance().getPointerPosition();
    const vec2i coords = map.screenToTile(pointer.x, pointer.y);
    if (const tactical::Tile* tile = map.findTile(coords); tile && tile->isDiscovered())
        highlights.push_back({coords, kHoverTint});
}

void toggleFullscreen()
{
    IPlatform& platform = IPlatform::instance();
    const VideoMode desktop = platform.getDesktopVideoMode();
    if (!platform.getVideoMode().fullscreen) {
        platform.setVideoMode({desktop.width, desktop.height, desktop.colorBits, true, false, true});
        return;
    }

    // Each side starts at its default and grows only if the desktop is strictly larger: 1920 x
    // 1080 gives 1440 x 900, while 1366 x 768 keeps both defaults.
    VideoMode window;
    if (desktop.width > kLargeWindowWidth)
        window.width = kLargeWindowWidth;
    if (desktop.height > kLargeWindowHeight)
        window.height = kLargeWindowHeight;
    platform.setVideoMode(window);
}

// Flips the terrain's flag alone, not the video mode's depthOfField, so the next mode that a
// script sets overrides it.
void toggleDepthOfField()
{
    constexpr auto kFlag = scene::layer::HexLayerFlag::DepthOfField;
    scene::layer::HexTileLayer& terrain = TacticalScene::instance().getTerrainLayer();
    terrain.setFlag(kFlag, !terrain.hasFlag(kFlag));
}

} // namespace

void SceneTest::onUpdate()
{
    // The list includes this state itself, so a size of 1 means that no sibling is left.
    if (getParent()->getChildren().size() == 1)
        finish();
    else if (IPlatform::instance().hasFocus())
        highlightHoveredTile();
}

bool SceneTest::onKeyInput(const input::Key::Event& event)
{
    using input::Key::Code;
    if (event.state == input::Key::State::Down)
        return false;

    scene::Camera& camera = TacticalScene::instance().getCamera();
    // Must come before the plain Return test, which would otherwise take Shift+Return as a change
    // of level.
    if (event.key == Code::Return && event.modifiers.has(input::Key::Modifier::Shift))
        toggleFullscreen();
    else if (event.key == Code::Return || event.key == Code::Add)
        camera.changeLevel(1);
    else if (event.key == Code::Subtract)
        camera.changeLevel(-1);
    else if (event.key == Code::F5)
        toggleDepthOfField();
    else
        return false;
    return true;
}

bool SceneTest::onMouseInput(const input::Pointer::Event& event)
{
    using input::Pointer::State;
    if (event.state != State::WheelUp && event.state != State::WheelDown)
        return false;

    const time::TimeManager& time = time::TimeManager::instance();
    // With a delta of 1/120 at 120 frames per second the step is 120 / 120 * 0.3 = 0.3. At 30
    // frames the rate is raised to 60, so the step is 60 / 30 * 0.3 = 0.6.
    const auto framesPerSecond = static_cast<float>(std::max(time.getFramesPerSecond(), kNominalFramesPerSecond));
    const float step = framesPerSecond * time.getDelta() * kZoomPerWheelStep;
    scene::Camera& camera = TacticalScene::instance().getCamera();
    // Adding to the target rather than to the zoom reached so far lets quick wheel steps add up.
    const float zoom = camera.getTargetZoom() + (event.state == State::WheelUp ? -step : step);
    // Written as min over max, so the camera's maximum wins should it lie below the minimum, a
    // case that std::clamp leaves undefined.
    camera.setTargetZoom(std::min(std::max(zoom, scene::Camera::kMinimumZoom), camera.getMaximumZoom()));
    return true;
}

} // namespace game
