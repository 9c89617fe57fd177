#pragma once

// How the process ends when it cannot go on: after a critical error, with a message box and status 1; after a crash,
// with the log viewer and status 255.
//
// - A failure can strike any thread at any point, so no manager is destroyed and no script runs. Only the logs are
//   completed and the screen is given back.
// - Even that may hang or crash in a damaged process. So a thread that has stood by since start-up does it, and the
//   failing thread waits a limited time for it. What the failing thread does itself needs neither locks nor memory.
// - The first failure decides. Any other thread that fails later stops where it is.

namespace kro {

namespace io {
struct Folders;
}

constexpr int kCrashStatus = 255;

/// Takes over critical errors, hardware exceptions and uncaught exceptions. Call it once, on the main thread.
void installFailureHandlers(const io::Folders& folders);

/// The crash callback. Safe inside a signal handler.
[[noreturn]] void onCriticalException();

/// Does not return if another thread has failed, so that the game neither plays on nor ends as if all were well.
void haltIfFailing();

} // namespace kro
