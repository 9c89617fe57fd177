#include "engine/ui/UIManager.h"
#include "engine/ui/UIView.h"
#include "tests/game/support/Game.h"

namespace {

using namespace kro;

struct LogViewerTest : testing::Test, test::Game {
    /// Opens the viewer from disk beside a log with these contents. Such a page has no bridge, so it signals by its
    /// colour that the condition on its `text` holds.
    [[nodiscard]] bool shows(const std::string& log, const std::string& condition)
    {
        const color signal{++viewings, 0, 0, 255};
        const std::string probe =
            tools::concat("<script>setInterval(() => { const text = document.body.innerText; if (", condition,
                          ") document.body.style.background = 'rgb(", int{signal.r}, ",0,0)' }, 20)</script>");
        const test::TempFolder folder;
        folder.write("log.json", log);
        const auto page = folder.write(kViewer, test::readFile(getWritableFolder() / kViewer) + probe);
        ui::UIManager::instance().getView().loadURL("file://" + page.string());
        return runUntil([&] { return takeScreenshot().at(1, 1) == signal; });
    }

    static constexpr const char* kViewer = "logviewer/log_viewer.html";
    std::uint8_t viewings = 100;
};

TEST_F(LogViewerTest, ShowsAWholeLogAndOneThatEndsEarly)
{
    start();
    tools::logInfo("Test", "<i>\"odd\"}</i>\n\1");
    stop();
    const std::string log = test::readFile(getWritableFolder() / "log.json");

    start();
    const std::string hasLines = "text.includes('<i>\"odd\"}</i>') && text.includes('Initializing UI Manager')";
    EXPECT_TRUE(shows(log, hasLines + " && text.includes('Random Seed')"));
    EXPECT_TRUE(shows(log.substr(0, log.find("Shutting down")), hasLines + " && text.includes('ends early')"));
}

} // namespace
