// A stored layer of a saved map. The first byte chooses the kind of layer; a stream that loads must also draw.

#include "engine/render/RenderQueue.h"
#include "engine/scene/DamagedStream.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/layer/HexOverlayTileLayer.h"
#include "engine/scene/layer/HexTileLayer.h"
#include "engine/scene/layer/QuadTreeEntityLayer.h"
#include "engine/scene/layer/TileEntityLayer.h"
#include "engine/tools/CriticalError.h"
#include "tests/io/support/MemoryStream.h"
#include "tests/scene/support/HexMap.h"
#include "tests/support/Environment.h"

namespace {

using namespace kro;

constexpr std::uint64_t kLayers[] = {
    scene::layer::HexTileLayer::kClassKey, scene::layer::HexOverlayTileLayer::kClassKey,
    scene::layer::QuadTreeEntityLayer::kClassKey, scene::layer::TileEntityLayer::kClassKey};

/// Before the window and the audio device are opened.
struct Isolation {
    Isolation()
    {
        test::isolateProcess();
        test::requireDisplay();
    }
};

struct World {
    World()
    {
        // A critical error ends the process, which a fuzzer would take for a crash; for a stored layer it is a
        // refusal like any other.
        setCriticalErrorHandler([](std::string_view text) { throw scene::DamagedStream(std::string(text)); });
        target.resize(2, 2);
        target.getRenderQueue().setCamera(map.camera.get());
    }

    Isolation isolation;
    test::SceneWorld scene;
    test::HexMap map{scene, {2, 2}};
    scene::Scene target{[] { return std::make_unique<scene::ITile>(); }};
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static World world;
    if (size == 0)
        return 0;
    const std::uint64_t classKey = kLayers[data[0] % std::size(kLayers)];
    test::MemoryStream stream(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    try {
        const scene::layer::LayerPtr layer = world.scene.getSceneManager().createLayer(classKey, world.target);
        layer->deserialize(stream);
        layer->render(world.target.getRenderQueue(), world.map.camera->getViewRect());
    } catch (const tools::Exception&) {
    }
    return 0;
}
