#pragma once

#include "tests/game_tactical/support/TacticalTest.h"

namespace test {

/// The tactical map with `unit`, a red actor of faction 0 at (4, 0), and `navigator`, `settings` and `shaker`.
///
/// Scripts also get `setUp()` to start over, `spawnGuard(x, y)` for an actor of faction 2 with a zone of control,
/// `findPathTo(x, y, range = 0)`, `wait(ms)`, `walk(actionPoints = 99, fatigue = 99)`, which travels to the end,
/// `settle()`, which lets jumps and shakes end, and the checks `assertAt(entity, x, y)`, `assertNear(vector, x, y)`
/// and `assertIdle()`.
class NavigationTest : public TacticalTest {
protected:
    NavigationTest();

private:
    struct Clock : kro::tools::Trackable {
        explicit Clock(MapWorld& stepped) : world(stepped) {}

        MapWorld& world;
    };

    Clock m_clock{world};
};

} // namespace test
