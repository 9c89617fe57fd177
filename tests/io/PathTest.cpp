/*
 * Checks how paths are split into folder, name and extension, with either slash as separator.
 */
#include "engine/io/Path.h"

#include <gtest/gtest.h>

namespace kro::io {

TEST(Path, SplitsAtEitherSlashAndTheLastDot)
{
    EXPECT_EQ(splitPath("a\\b/c.txt"), std::pair(std::string("a/b"), std::string("c.txt")));
    // Without a slash both halves are the whole name.
    EXPECT_EQ(splitPath("file"), std::pair(std::string("file"), std::string("file")));
    EXPECT_EQ(getFileNameWithoutExtension("x.y\\a.b.cur"), "a.b");
    EXPECT_EQ(getFileExtension("a.b.PNG"), "PNG");
    EXPECT_TRUE(hasFileExtension("x/y.zip"));
    // A dot in a folder's name or at the very end doesn't count.
    for (const char* path : {"../data/", "a.b/c", "a.", ""})
        EXPECT_FALSE(hasFileExtension(path)) << path;
}

} // namespace kro::io
