// Whether the process has begun to end: exit() was called (or main returned)
// and the destructors of statics may already have run.
//
// Code that may run at any moment, a fatal-signal handler above all, asks
// this before it touches a static with a destructor (the settings store, the
// usage log, the support log). A leak checker or a failing destructor can
// raise a signal long after those statics are gone; reading one then is a
// use of freed memory inside the handler, which the address checker answers
// with a report that raises the signal again.
//
// The flag is a plain atomic, constant-initialised, so it is valid from the
// first instruction to the last. It is set by an exit hook (ZelWatchForExit)
// and, in case that hook runs later than some destructors, by the settings
// store's own statics as they are destroyed.
#pragma once

// Notes that exit-time destruction has begun; safe in any context.
void ZelNoteExitBegun() noexcept;
// TRUE once ZelNoteExitBegun was called; async-signal-safe.
bool ZelHasExitBegun() noexcept;
// Registers (once) an exit hook that notes the exit. Call it at start-up, as
// early as can be: the hook runs before the destructors of statics made
// before the call.
void ZelWatchForExit();
