// A source may include headers of its own module and of modules to its left, never of one to its right: the order
// that the targets' links state. tactical and strategic stand side by side and know nothing of each other.

#include "tests/support/Environment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Module {
    std::string name;
    // Compared only by size, so a gap between ranks means nothing; two modules with equal rank are
    // siblings that may not include each other.
    int rank;
};

// The index of a name is its rank: "tools" is 0, "io" is 1 and "core" is 14. Inserting or moving a
// name therefore shifts the ranks after it and changes which includes pass.
constexpr std::array kEngineOrder = {"tools", "io",     "log",   "input",   "time",   "platform", "resource", "sound",
                                     "state", "render", "scene", "browser", "script", "ui",       "core"};
// The game comes after the whole engine. Files straight in game/ are its core and main.
constexpr int kGameRank = static_cast<int>(kEngineOrder.size());
// The ranks here are added to kGameRank, which is 15, so "settings" becomes 15, "tactical" and
// "strategic" both 17, and the empty name 19. The empty name stands for files without a folder
// below game/.
constexpr std::array<std::pair<std::string_view, int>, 6> kGameOrder = {
    {{"settings", 0}, {"map", 1}, {"tactical", 2}, {"strategic", 2}, {"state", 3}, {"", 4}}};

/// The module of a path below the source root, such as "engine/io/File.h"; nothing outside engine/ and game/, or in
/// a folder that has no place in the order.
std::optional<Module> findModule(std::string_view path)
{
    const auto slash = path.find('/');
    const std::string_view top = path.substr(0, slash);
    // Without a slash the rest is empty, so a plain name such as "vector" ends up with no folder
    // and matches neither top folder.
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    const auto next = rest.find('/');
    // Just the first folder counts: "engine/ui/detail/View.cpp" gives "ui". For "game/Core.cpp"
    // the rest is "Core.cpp", which has no further slash, so the folder is empty and matches the
    // last entry of kGameOrder.
    const std::string_view folder = next == std::string_view::npos ? "" : rest.substr(0, next);

    if (top == "engine") {
        const auto* place = std::find(kEngineOrder.begin(), kEngineOrder.end(), folder);
        // A file straight in engine/ has an empty folder, which is not in kEngineOrder, so unlike
        // its counterpart in game/ it belongs to no module.
        if (place != kEngineOrder.end())
            return Module{"engine/" + std::string(folder), static_cast<int>(place - kEngineOrder.begin())};
    } else if (top == "game") {
        for (const auto& [name, rank] : kGameOrder) {
            if (name == folder)
                return Module{"game/" + std::string(folder), kGameRank + rank};
        }
    }
    return std::nullopt;
}

/// Empty when `source` may include `header`, else why not.
std::string checkInclude(std::string_view source, std::string_view header)
{
    const std::optional<Module> from = findModule(source);
    const std::optional<Module> to = findModule(header);
    // The source is judged before the header, so a file in a folder missing from the order is
    // reported even for a standard header. A new folder has to be given a place first.
    if (!from)
        return "the source lies in no module of the order";
    // Headers outside both trees, such as "gtest/gtest.h", are no concern of the order and pass.
    // One below engine/ or game/ with an unknown folder is refused, so that a new module can't
    // slip by unranked.
    if (!to)
        return header.starts_with("engine/") || header.starts_with("game/")
                   ? "the header lies in no module of the order"
                   : "";
    // The names are compared as well as the ranks, because tactical and strategic share rank 17: a
    // tactical file may include its own headers, but equal rank alone is not enough.
    if (to->name == from->name || to->rank < from->rank)
        return "";
    return to->rank == from->rank ? "a sibling module" : "a module further right";
}

TEST(ModuleOrder, IncludesGoOnlyLeftward)
{
    // Checks the rule itself on made-up paths, which need not exist. Without it, a checkInclude
    // that accepted everything would let the walk over the tree pass.
    const struct {
        std::string_view source;
        std::string_view header;
        bool isAllowed;
    } cases[] = {
        {"engine/io/File.cpp", "engine/io/Path.h", true},
        {"engine/io/File.cpp", "engine/tools/String.h", true},
        {"engine/ui/detail/View.cpp", "engine/browser/Page.h", true},
        {"engine/tools/String.h", "engine/io/Path.h", false},
        {"engine/render/Context.cpp", "engine/scene/Camera.h", false},
        {"engine/core/Core.cpp", "game/Core.h", false},
        {"engine/core/Core.cpp", "engine/nowhere/Thing.h", false},
        {"game/settings/Records.cpp", "engine/core/Core.h", true},
        {"game/map/Coords.cpp", "game/settings/Records.h", true},
        {"game/map/Coords.cpp", "game/tactical/Unit.h", false},
        {"game/tactical/Unit.cpp", "game/strategic/Party.h", false},
        {"game/strategic/Party.cpp", "game/tactical/Unit.h", false},
        {"game/state/Battle.cpp", "game/tactical/Unit.h", true},
        {"game/Core.cpp", "game/state/Battle.h", true},
        {"game/state/Battle.cpp", "game/Core.h", false},
        {"game/tactical/Unit.cpp", "tests/support/Environment.h", true},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(checkInclude(each.source, each.header).empty(), each.isAllowed)
            << each.source << " includes " << each.header;
    }
}

TEST(ModuleOrder, TreeFollowsIt)
{
    namespace fs = std::filesystem;
    const fs::path root = test::getSourceFolder();
    // Group 1 is the path between the quotes or angle brackets. The anchor at the line start lets
    // blanks precede the hash but keeps out an include behind a line comment.
    const std::regex include(R"(^\s*#\s*include\s*["<]([^">]+)[">])");

    // Collected rather than asserted one by one, so that a single run names the broken includes
    // together.
    std::vector<std::string> faults;
    std::size_t sourceCount = 0;
    for (const char* top : {"engine", "game"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() || (file.extension() != ".cpp" && file.extension() != ".h"))
                continue;
            ++sourceCount;
            // The generic form has forward slashes on every platform, which findModule needs to
            // split the path.
            const std::string source = file.lexically_relative(root).generic_string();
            std::ifstream stream(file);
            std::smatch match;
            for (std::string line; std::getline(stream, line);) {
                if (!std::regex_search(line, match, include))
                    continue;
                if (const std::string reason = checkInclude(source, match[1].str()); !reason.empty())
                    faults.push_back(source + " includes " + match[1].str() + ": " + reason);
            }
        }
    }

    // An empty walk would find no faults and pass, so the number of sources read is checked too.
    EXPECT_GT(sourceCount, 100U) << "the sources were not found below " << root;
    EXPECT_TRUE(faults.empty()) << testing::PrintToString(faults);
}

} // namespace
