// "config.cfg" in the writable folder, which the player may have edited or a crash may have cut short.

#include "engine/platform/IPlatform.h"
#include "engine/resource/ResourceManager.h"
#include "engine/sound/SoundManager.h"
#include "game/settings/SettingsFile.h"
#include "tests/io/support/TempFileSystem.h"
#include "tests/support/Environment.h"

#include <cstdlib>
#include <fstream>

namespace {

using namespace kro;

/// Takes the video mode that the file asks for; nothing else of the platform is used.
class ModeTaker final : public IPlatform {
public:
    explicit ModeTaker(const io::Folders& folders) : m_folders(folders) {}

    void processEvents() override {}
    void display() override {}
    [[nodiscard]] bool hasFocus() const override { return true; }
    [[nodiscard]] bool isOpen() const override { return true; }
    void destroyWindow() override {}
    [[nodiscard]] const std::string& getTitle() const override { return m_title; }
    void setTitle(std::string_view title) override { m_title = title; }
    [[nodiscard]] const io::Folders& getFolders() const override { return m_folders; }
    [[nodiscard]] const VideoMode& getVideoMode() const override { return m_mode; }
    [[nodiscard]] VideoMode getDesktopVideoMode() const override { return m_mode; }
    void queryVideoModes(std::vector<VideoMode>&, std::uint32_t, std::uint32_t, std::uint32_t) const override {}
    void setVideoMode(const VideoMode& mode) override
    {
        // Makes an unusable size from the file a crash that the fuzzer reports, so loading has to
        // reject or correct it before it gets here.
        if (!mode.hasUsableSize())
            std::abort();
        m_mode = mode;
    }
    void setWindowRecreatedCallback(std::function<void()>) override {}
    // Loading settings has no need of a clock or a cursor; a call to either ends the process and
    // so shows up as a finding.
    [[nodiscard]] const time::IClock& getClock() const override { std::abort(); }
    void setGameInfo(std::unique_ptr<IGameInfo>) override {}
    [[nodiscard]] IGameInfo* getGameInfo() const override { return nullptr; }
    [[nodiscard]] platform::ICursor& getCursor() override { std::abort(); }

private:
    io::Folders m_folders;
    std::string m_title;
    VideoMode m_mode;
};

/// Before the audio device is opened.
struct Isolation {
    Isolation() { test::isolateProcess(); }
};

// Members are built in the order they are declared: the isolation comes before anything that
// touches the system, and the files before the platform that takes its folders from them.
struct World {
    Isolation isolation;
    test::TempFileSystem files;
    ModeTaker platform{files.getFolders()};
    resource::ResourceManager resources;
    sound::SoundManager sounds;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Built on the first input and kept for all later ones, so a video mode set by one input is
    // still there for the next.
    static World world;
    // The stream is a temporary, closed at the end of this statement, so the whole input is on
    // disk before it is loaded. Truncating removes what the previous input left.
    std::ofstream(world.files.getWritableFolder() / "config.cfg", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // The same file is loaded with both values of the flag. Nothing is caught here, so an
    // exception that leaves either call ends the process.
    game::settings::load(true);
    game::settings::load(false);
    return 0;
}
