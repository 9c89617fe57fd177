/*
 * Checks how the addresses a page requests are answered, either from files in the data folder or
 * from handlers registered by name for procedural images. First the splitting of a procedural path
 * is tested alone, then a page loads real resources, and last come requests that have to fail. A
 * failed request must both leave its line in the log and raise an error in the page, so that the
 * page is not left waiting.
 */
#include "engine/ui/UIDataSource.h"

#include "tests/ui/UITest.h"

namespace kro::ui {
namespace {

TEST(ProceduralRequestTest, SplitsNameAndArguments)
{
    // The arguments run from the first opening to the last closing parenthesis, so "x(f(1)).png"
    // gives "f(1)" and the ending is ignored. A missing closing parenthesis is tolerated, empty
    // arguments are dropped and blanks are kept. Without an opening one the whole rest is the
    // name, as in "a/b)".
    const std::tuple<std::string, std::string, Texts> cases[] = {
        {"Procedural/unit(1,2)", "unit", {"1", "2"}}, {"procedural\\Unit(a,,b)", "Unit", {"a", "b"}},
        {"procedural/x(a, b)", "x", {"a", " b"}},     {"procedural/x(1,2", "x", {"1", "2"}},
        {"procedural/x(f(1)).png", "x", {"f(1)"}},    {"procedural/a/b)", "a/b)", {}},
    };
    for (const auto& [path, handler, arguments] : cases) {
        const auto request = UIDataSource::parseProceduralRequest(path);
        ASSERT_TRUE(request) << path;
        EXPECT_EQ(request->handler, handler);
        EXPECT_EQ(request->arguments, arguments) << path;
    }
    for (const char* path : {"", "procedural", "ui/procedural/x", "procedurally/x"})
        EXPECT_FALSE(UIDataSource::parseProceduralRequest(path)) << path;
}

using DataSourceTest = UITest;

TEST_F(DataSourceTest, ServesFilesAndProceduralImages)
{
    UIDataSource& source = m_world.getUI().getDataSource();
    // A handler reserves room in the buffer, writes the encoded image there and reports its length
    // through `size`; true says that it succeeded.
    source.registerHandler("strip", [](const Texts& arguments, tools::ByteBuffer& buffer, std::uint32_t& size) {
        const auto png = render::Image({std::stoi(arguments.at(0)), 1}, test::kRed).encodePng();
        std::ranges::copy(png, buffer.reserve(png.size()));
        size = static_cast<std::uint32_t>(png.size());
        return true;
    });
    // A second handler under a name already in use must not replace the first: this one would
    // fail, yet the image below still loads.
    source.registerHandler("strip", [](auto&&...) { return false; });
    m_world.writeImage("ui/a picture.png", {{3, 3}, test::kRed});
    m_world.write("ui/style.css", "img { margin-left: 7px }");
    // Three MiB of blanks stand before the statement, so `large` is defined only if the file
    // arrives to its very end.
    m_world.write("large.js", std::string(3 << 20, ' ') + "const large = 'whole';");

    const std::string body = R"html(<link rel="stylesheet" href="style.css"><script src="../large.js"></script>
        <img src="a picture.png"><img src="asset://data/procedural/strip(5,x)">)html";
    m_world.load(body);
    EXPECT_EQ(m_world.evaluate("[large, getComputedStyle(document.images[0]).marginLeft]"), R"(["whole","7px"])");
    // 3 is the width of the file with a blank in its name, 5 the first argument of strip(5,x).
    EXPECT_EQ(m_world.evaluate("[...document.images].map(image => image.naturalWidth)"), "[3,5]");

    // The file changes under the same address, so a copy kept from the first load would show up as
    // "whole".
    m_world.write("large.js", "const large = 'changed';");
    m_world.load(body);
    EXPECT_EQ(m_world.evaluate("large"), R"("changed")");
}

TEST_F(DataSourceTest, FailedRequestsAreLoggedAndAnswered)
{
    UIDataSource& source = m_world.getUI().getDataSource();
    // Unregisters itself while it is running, so the source must cope with losing the handler in
    // the middle of its call.
    source.registerHandler("once", [&source](auto&&...) {
        source.unregisterHandler("once");
        return false;
    });
    source.registerHandler("greedy", [](auto&&...) -> bool { throw std::bad_alloc(); });
    m_world.writeImage("logo.PNG", {{1, 1}, test::kRed});
    // Object.assign sets the properties in order, so onerror is in place before `src` starts the
    // request.
    m_world.load(R"(<script>const request = path => Object.assign(new Image(), {
        onerror() { heard.push(path); }, src: "asset://data/" + path });</script>)");

    const std::string outside = (m_world.getDataFolder() / "../../outside.png").lexically_normal();
    const auto unknown = [](const std::string& path) {
        return "Unable to open file \"" + path + "\". Error: Unknown mime type.";
    };
    // The order matters: the first "once" request removes the handler, and the next finds none. A
    // procedural request that fails goes on to be treated as a file, which adds the line about the
    // mime type. The ending is matched by case, so "logo.PNG" is unknown although the file exists.
    const std::pair<std::string, Texts> cases[] = {
        {"logo.PNG", {unknown("logo.PNG")}},
        {"missing.png", {R"(Unable to open file "missing.png".)"}},
        {"..%2F..%2Foutside.png", {R"(Unable to open file "../../outside.png".)"}},
        {"..%5C..%5Coutside.png", {R"(Unable to open file "..\..\outside.png".)"}},
        {"link/outside.png", {R"(Unable to open file "link/outside.png".)"}},
        {outside, {"Unable to open file \"" + outside + "\"."}},
        {"logo.PNG%00.png", {R"(Unable to open file "logo.PNG%00.png".)"}},
        {"procedural/once(1)",
         {"Failed to load procedural content \"procedural/once(1)\".", unknown("procedural/once(1)")}},
        {"procedural/once", {R"(Failed to find procedural content handler "once".)", unknown("procedural/once")}},
        {"procedural/greedy",
         {R"(Unable to load procedural content for handler "greedy". Error: Out of memory.)",
          unknown("procedural/greedy")}},
    };
    // The image really exists outside the data folder, so those requests fail because of where
    // they lead and not because nothing is there.
    m_world.writeImage("../../outside.png", {{1, 1}, test::kRed});
    // The link target is relative to the data folder, so "link/outside.png" names the same image
    // without any dots in the request.
    std::filesystem::create_directory_symlink("../..", m_world.getDataFolder() / "link");
    for (const auto& [path, errors] : cases) {
        m_world.evaluate("void request('" + path + "')");
        // The path is noted by onerror, so this waits until the page has been told of the failure.
        ASSERT_TRUE(m_world.becomes("heard.at(-1)", '"' + path + '"'));
        // Lines that contain "Reason: " are taken out first; the lists above leave them out.
        m_log.take("Reason: ");
        EXPECT_EQ(m_log.takeProblems(), errors);
    }
}

} // namespace
} // namespace kro::ui
