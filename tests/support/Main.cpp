/*
 * Isolates the process before any test runs; death tests re-execute the program.
 */
#include "tests/support/Environment.h"

#include <gmock/gmock.h>

int main(int argc, char** argv)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing::InitGoogleMock(&argc, argv);
    test::isolateProcess();
    return RUN_ALL_TESTS();
}
