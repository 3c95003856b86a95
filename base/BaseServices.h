// The base layer's forms of its process-wide services for a run without
// windows: the application context (interactive, the product's names, the
// archive marks of each thread), the message pump (no message is ever
// waiting), the status bar (shows nothing, never cancelled) and the
// document services (no active report, every file dialog cancelled).
//
// Nothing falls back to these by itself: a getter with nothing installed
// raises the not-installed error. InstallProductServices installs them for
// the program, the sample job and the benchmarks, the test main for every
// test program that links the object base, and each fuzzer for itself. The
// program's application object and its windows install their own over them
// and put them back when they go (each install answers the one before).
#pragma once

// Installs each of the four that is not installed yet. Idempotent; for the
// user-interface thread before other threads start.
void InstallBaseServices();
