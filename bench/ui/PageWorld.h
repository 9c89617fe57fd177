#pragma once

#include "tests/ui/support/UIWorld.h"

namespace bench {

/// One page for all of this program's benchmarks: a box that never changes, `page.echo(value)` and
/// `page.ask(count)`, which calls the script instance "host@1" that many times. The script has `host` and `screen`.
/// Lives until the process ends: the end of a web core would take the baseline's processes with it.
test::UIWorld& getPageWorld();

} // namespace bench
