#include "services/audit/UnhandledExceptionFilter.h"

#include "services/audit/ApplicationAudit.h"
#include "services/monitor/UsageMonitor.h"

#include "ZelProduct.h"
#include "platform/config/ZelExitState.h"
#include "platform/security/ZelAudit.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

struct ExceptionName {
    DWORD code;
    const char* name;
};

constexpr ExceptionName kExceptionNames[] = {
    {0x80000002u, "Datatype Misalignment"},
    {0x80000003u, "Breakpoint"},
    {0x80000004u, "Single Step"},
    {0xC0000005u, "Access Violation"},
    {0xC0000006u, "Page Error"},
    {0xC000001Du, "Invalid Instruction"},
    {0xC0000025u, "Non-continuable Exception"},
    {0xC0000026u, "Invalid Disposition"},
    {0xC000008Cu, "Array Bounds Exceeded"},
    {0xC000008Du, "Float Point Denormal Operand"},
    {0xC000008Eu, "Float Divide By Zero"},
    {0xC000008Fu, "Float Inexact Result"},
    {0xC0000090u, "Float Invalid Operation"},
    {0xC0000091u, "Float Overflow"},
    {0xC0000092u, "Float Stack Overflow or Underflow"},
    {0xC0000093u, "Float Underflow"},
    {0xC0000094u, "Integer Divide By Zero"},
    {0xC0000095u, "Integer Overflow"},
    {0xC0000096u, "Private Instruction"},
    {0xC00000FDu, "Stack Overflow"},
};

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};

std::atomic<bool> g_handled{false};
std::atomic<long> g_mainThread{0};
// Whether a failure is audited, decided when the handler is installed: the
// handler never reads the settings store, which may be gone by then.
std::atomic<bool> g_auditFailures{false};

// The handler's steps use the audit log, the usage log and the support log,
// statics that exit destroys: a failure after exit began (a leak checker's
// abort, a destructor that faults) only ends the process.
bool MayRecordFailure() { return !ZelHasExitBegun() && !g_handled.exchange(true); }

void OnFatalSignal(int signal, siginfo_t* info, void*) {
    if (MayRecordFailure()) UnhandledExceptionAudit(GetExceptionName(ExceptionCodeOfSignal(signal, info)));
    // The default action ends the process as the signal would have.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signal, &dfl, nullptr);
    raise(signal);
}

void OnTerminate() {
    // A C++ exception that nothing caught (or a call of terminate): no
    // system code names it.
    if (MayRecordFailure()) UnhandledExceptionAudit(GetExceptionName(0xE06D7363u));
    signal(SIGABRT, SIG_DFL);
    std::abort();
}

long CurrentThreadId() { return static_cast<long>(::syscall(SYS_gettid)); }

}  // namespace

const char* GetExceptionName(DWORD code) {
    for (const ExceptionName& entry : kExceptionNames)
        if (entry.code == code) return entry.name;
    return "Unknown Exception";
}

DWORD ExceptionCodeOfSignal(int signal, const siginfo_t* info) {
    const int why = info != nullptr ? info->si_code : 0;
    switch (signal) {
    case SIGSEGV:
        return 0xC0000005u;
    case SIGBUS:
        return why == BUS_ADRALN ? 0x80000002u : 0xC0000006u;
    case SIGILL:
        return why == ILL_PRVOPC || why == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
    case SIGTRAP:
        return why == TRAP_TRACE ? 0x80000004u : 0x80000003u;
    case SIGFPE:
        switch (why) {
        case FPE_INTDIV: return 0xC0000094u;
        case FPE_INTOVF: return 0xC0000095u;
        case FPE_FLTDIV: return 0xC000008Eu;
        case FPE_FLTOVF: return 0xC0000091u;
        case FPE_FLTUND: return 0xC0000093u;
        case FPE_FLTRES: return 0xC000008Fu;
        case FPE_FLTINV: return 0xC0000090u;
        case FPE_FLTSUB: return 0xC000008Cu;
        default: return 0xC0000090u;
        }
    default:
        return 0;
    }
}

void UnhandledExceptionAudit(const char* name) {
    if (g_auditFailures.load()) WriteUnhandledExceptionAudit(name);
    CloseApplicationAuditSession();
    {
        EventMonitor event(kMonitorEventUnhandledException, name);
        MonitorScope scope(&event);
    }
    GetMonitorLog().EndSession();
    ZelSupportLog((std::string("Unhandled exception: ") + name).c_str());
}

void InstallUnhandledExceptionFilter() {
    ZelWatchForExit();
    g_auditFailures.store(ZelAuditIsAuditingEnabled());
    // The handler's own stack: a stack overflow leaves none to run on. The
    // block lives as long as the process.
    static char* altStack = nullptr;
    if (altStack == nullptr) {
        const size_t size = 64 * 1024;
        altStack = static_cast<char*>(std::malloc(size));
        if (altStack != nullptr) {
            stack_t stack{};
            stack.ss_sp = altStack;
            stack.ss_size = size;
            sigaltstack(&stack, nullptr);
        }
    }
    struct sigaction action {};
    action.sa_sigaction = &OnFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int signal : kFatalSignals) sigaction(signal, &action, nullptr);
    std::set_terminate(&OnTerminate);
}

void RegisterAppMainThread() { g_mainThread = CurrentThreadId(); }
void UnregisterAppMainThread() { g_mainThread = 0; }

// The scheduler's niceness runs the other way: a higher priority is a lower
// nice value.
BOOL SetAppThreadPriority(int priority) {
    const long thread = g_mainThread;
    if (thread == 0) return FALSE;
    if (priority < -2) priority = -2;
    if (priority > 2) priority = 2;
    return ::setpriority(PRIO_PROCESS, static_cast<id_t>(thread), -priority) == 0 ? TRUE : FALSE;
}

int GetAppThreadPriority() {
    const long thread = g_mainThread;
    if (thread == 0) return -1;
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, static_cast<id_t>(thread));
    if (nice == -1 && errno != 0) return -1;
    return std::clamp(-nice, -2, 2);
}
