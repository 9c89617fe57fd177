#include "engine/core/MainLoop.h"

#include "engine/core/Failure.h"
#include "engine/core/FramePacer.h"
#include "engine/core/ICore.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/os/Folders.h"
#include "engine/platform/os/Signals.h"
#include "engine/time/Clock.h"

#include <thread>

namespace kro {
namespace {

void runFrames(ICore& core, IPlatform& platform)
{
    const VideoMode& mode = platform.getVideoMode();
    const time::IClock& clock = platform.getClock();
    FramePacer pacer(mode.refreshRate);
    bool hasFocus = true;
    do {
        haltIfFailing();
        if (hasFocus != platform.hasFocus()) {
            hasFocus = !hasFocus;
            core.onFocusChanged(hasFocus);
        }
        std::this_thread::sleep_for(pacer.getSleep(mode, platform.getCursor().isEnabled(), hasFocus));

        const auto start = clock.getElapsed();
        if (!core.update())
            return;
        pacer.recordWork(mode, ceil<FramePacer::Milliseconds>(clock.getElapsed() - start));
        platform.display();
    } while (platform.isOpen());
}

} // namespace

int runMainLoop(tools::FunctionRef<std::unique_ptr<ICore>(IPlatform&)> createCore)
{
    const io::Folders folders = platform::os::findFolders();
    installFailureHandlers(folders);
    platform::os::catchQuitSignals();

    const time::SteadyClock clock;
    DesktopPlatform platform(folders, clock);
    const std::unique_ptr<ICore> core = createCore(platform);
    runFrames(*core, platform);

    haltIfFailing();
    core->shutdown();
    haltIfFailing();
    return 0;
}

} // namespace kro
