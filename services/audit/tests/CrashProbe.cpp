// A program that fails on purpose, for the tests of the crash handler:
//   crash_probe FOLDER segv|throw|exit
// It opens an audit session, writes its usage log into FOLDER, installs the
// handler and then fails as asked; "exit" returns from main and aborts at the
// very end of the exit, after the statics were destroyed, as a leak checker
// does when it finds a leak.
#include "services/audit/ApplicationAudit.h"
#include "services/audit/UnhandledExceptionFilter.h"
#include "services/monitor/UsageMonitor.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace {

__attribute__((no_sanitize("address", "undefined"))) void WriteThroughNull() {
    volatile int* p = nullptr;
    *p = 1;
}

bool g_abortAtTheEnd = false;

// Destructor functions run after the destructors of statics and exit hooks.
__attribute__((destructor)) void AbortAtTheEnd() {
    if (g_abortAtTheEnd) std::raise(SIGABRT);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: crash_probe FOLDER segv|throw|exit\n");
        return 2;
    }
    MonitorEnvironment env = DefaultMonitorEnvironment();
    env.tempFolder = argv[1];
    env.readSettings = [] { return std::string("MonitorWantLogFile"); };
    InstallMonitorLog(std::make_unique<MonitorLog>(env));
    if (!OpenApplicationAuditSession("Zelvorant", "6.0", "probe")) {
        std::fprintf(stderr, "crash_probe: no audit session\n");
        return 3;
    }
    InstallUnhandledExceptionFilter();
    if (std::strcmp(argv[2], "segv") == 0) WriteThroughNull();
    if (std::strcmp(argv[2], "throw") == 0) throw std::runtime_error("nobody catches this");
    if (std::strcmp(argv[2], "exit") == 0) {
        g_abortAtTheEnd = true;
        return 0;
    }
    return 4;
}
