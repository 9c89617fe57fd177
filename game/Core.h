#pragma once

#include "engine/core/ICore.h"
#include "engine/log/ILogDevice.h"

namespace game {

/// The game's part in start-up and shut-down: the log files, the window, the settings and the root state.
class Core : public kro::ICore {
protected:
    void onPreInit(kro::IPlatform& platform) override;
    bool onInit() override;
    void onShutdown() override;

private:
    std::unique_ptr<kro::log::ILogDevice> m_htmlLog;
    std::unique_ptr<kro::log::ILogDevice> m_jsonLog;
};

/// The result is initialised.
[[nodiscard]] std::unique_ptr<kro::ICore> createCore(kro::IPlatform& platform);

} // namespace game
