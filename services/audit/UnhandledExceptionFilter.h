// The last word of a process that fails: a fatal signal (segmentation fault,
// bus error, illegal instruction, arithmetic fault, trap, abort) or a C++
// exception that nothing caught names the failure, sends the audit event
// "Unhandled Exception", closes the audit session, records the usage event
// "Error - Unhandled Exception Detected", ends the usage-monitor session and
// writes one line to the support log; then the process ends as it would have
// without the handler (the signal's default action, so a core dump and the
// exit status stay the same).
//
// The application installs the handlers once, in its constructor. The
// handler runs on the failing thread, whichever it is; it takes no locks of
// its own and runs at most once per process.
//
// Beside it: the priority of the application's main thread, which the SQL
// layer lowers while it waits for the database and restores afterwards.
#pragma once

#include "wintypes.h"

#include <csignal>

// The name of an exception code (0xC0000005 "Access Violation", ...);
// "Unknown Exception" for any other code.
const char* GetExceptionName(DWORD code);
// The exception code a fatal signal stands for; 0 (unknown) for signals
// without one (abort, an uncaught C++ exception).
DWORD ExceptionCodeOfSignal(int signal, const siginfo_t* info);

// Steps of the handler, for a failure named `name`.
void UnhandledExceptionAudit(const char* name);

// Installs the signal handlers (on an alternate stack, so that a stack
// overflow is still reported) and the terminate handler.
void InstallUnhandledExceptionFilter();

// Thread priorities as the SQL layer passes them: -2 lowest, -1 below
// normal, 0 normal, 1 above normal, 2 highest.
// RegisterAppMainThread: the calling thread is the application's main thread
// (the application object's constructor calls it). Without it Set answers
// FALSE and Get -1. Set answers FALSE when the system refuses the change
// (raising above the start priority needs a right ordinary users lack).
void RegisterAppMainThread();
void UnregisterAppMainThread();
BOOL SetAppThreadPriority(int priority);
int GetAppThreadPriority();
