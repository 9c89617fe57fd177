/*
 * Checks the script reference against the running game, in both directions. The published names
 * come from a started game and the headings from docs/scripting.md. The differences go into three
 * lists that one expectation reports together, so that a single failure shows them all.
 */
#include "tests/game/support/Game.h"
#include "tests/game/support/Published.h"
#include "tests/support/Environment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace {

/// How many headings each name has in the script reference, taken from its headings alone.
std::map<std::string, int> readHeadings(const std::filesystem::path& path)
{
    // Takes three or four hashes and a name in backticks at the start of a line. What follows the
    // closing backtick is ignored, so a heading may go on with parameters, while one with two or
    // five hashes is passed over.
    static const std::regex kHeading("^#{3,4} `([A-Za-z_][A-Za-z0-9_.]*)`");
    std::map<std::string, int> headings;
    // A file that cannot be opened gives no lines and so an empty map; the test then lists each
    // published name as lacking a heading.
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        if (std::smatch match; std::regex_search(line, match, kHeading))
            ++headings[match[1]];
    }
    return headings;
}

std::string listNames(const std::vector<std::string>& names)
{
    std::string text;
    for (const std::string& name : names)
        text += "\n    " + name;
    return text.empty() ? " none" : text;
}

TEST(ScriptReferenceTest, NamesExactlyWhatTheMachinePublishes)
{
    test::Game game;
    game.start();
    const std::vector<std::string> published = test::listPublishedNames({"RootState", "Stage"});
    const std::filesystem::path path = test::getSourceFolder() / "docs/scripting.md";
    const std::map<std::string, int> headings = readHeadings(path);

    std::vector<std::string> undocumented;
    std::vector<std::string> unpublished;
    std::vector<std::string> repeated;
    const std::set<std::string> publishedSet(published.begin(), published.end());
    for (const std::string& name : published) {
        if (!headings.contains(name))
            undocumented.push_back(name);
    }
    for (const auto& [name, count] : headings) {
        if (!publishedSet.contains(name))
            unpublished.push_back(name);
        if (count > 1)
            repeated.push_back(name);
    }
    EXPECT_TRUE(undocumented.empty() && unpublished.empty() && repeated.empty())
        << path << (exists(path) ? "" : " does not exist")
        << ".\nPublished but without a heading:" << listNames(undocumented)
        << "\nWith a heading but not published:" << listNames(unpublished)
        << "\nWith more than one heading:" << listNames(repeated);
}

} // namespace
