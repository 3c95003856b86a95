/*
 * Holds two process-wide flags that are set and never cleared: exit has begun, and the atexit hook
 * that notes it is registered.
 */
#include "ZelExitState.h"

#include <atomic>
#include <cstdlib>

namespace {

// Lock-free and trivially destructible: never destroyed itself.
std::atomic<bool> g_exitBegun{false};
std::atomic<bool> g_watching{false};

void NoteExitHook() { ZelNoteExitBegun(); }

}  // namespace

void ZelNoteExitBegun() noexcept { g_exitBegun.store(true); }

bool ZelHasExitBegun() noexcept { return g_exitBegun.load(); }

void ZelWatchForExit() {
    if (!g_watching.exchange(true)) std::atexit(&NoteExitHook);
}
