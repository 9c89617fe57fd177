#pragma once

#include "engine/io/FileManager.h"
#include "engine/render/RenderQueue.h"
#include "tests/render/support/FixedCamera.h"
#include "tests/scene/support/SceneWorld.h"
#include "tests/support/LogCapture.h"

namespace test {

/// For sprites and the entities that show them: a queue whose camera looks at the origin.
class SpriteFixture : public testing::Test, public SceneWorld {
protected:
    SpriteFixture() : SceneWorld(256, 256) { m_queue.setCamera(&m_camera); }

    void wait(int milliseconds) { step(std::chrono::milliseconds(milliseconds)); }

    /// Draws what is in the queue and empties it.
    kro::render::Image drawQueue()
    {
        kro::render::Image picture = capture([this] { getRenderer().renderQueue(m_queue); });
        m_queue.clear();
        return picture;
    }

    [[nodiscard]] static kro::io::FilePointer openScratchFile(kro::io::OpenMode mode)
    {
        return kro::io::FileManager::instance().openFile(mode, "scratch.bin");
    }

    LogCapture m_log;
    FixedCamera m_camera;
    kro::render::RenderQueue m_queue;
};

} // namespace test
