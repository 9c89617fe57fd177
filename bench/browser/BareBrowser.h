#pragma once

// The baselines of the browser rows: round trips to and from a page with nothing of ours in between.

namespace bench {

/// Has the page echo a number.
void callIntoBarePage();
/// Has the page run a loop of `calls` prompts, each of which this process answers.
void serveBarePageCalls(int calls);

} // namespace bench
