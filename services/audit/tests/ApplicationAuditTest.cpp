/*
 * Checks audit event names, statistics events and the crash handler by reading back the log files
 * they leave. AuditFixture starts a test with no audit log and with auditing switched on, and
 * afterwards shuts the log down, switches auditing off and deletes the file. CrashProbe builds on
 * it: Run starts a separate program that fails as told, since such a failure would end the test
 * process too, and ExpectOneRecordOf then reads the usage, support and audit logs that program
 * wrote. The two processes share nothing but files and stored settings, so old logs must be gone
 * before the probe starts.
 */
#include "services/audit/ApplicationAudit.h"
#include "services/audit/UnhandledExceptionFilter.h"

#include "platform/config/ZelRegistry.h"
#include "platform/security/ZelAudit.h"
#include "ZelProduct.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A missing file reads as an empty string, so a test may compare the log with "" whether or not it
// was ever created.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The match is case-sensitive and a line counts once however often it holds the text. getline
// drops "\n" but keeps a "\r" before it.
std::vector<std::string> LinesWith(const std::string& text, const std::string& what) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(what) != std::string::npos) found.push_back(line);
    return found;
}

class AuditFixture : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(ZelAuditLogPath());
        SetSwitch("Auditing", "true");
    }
    // The log is shut down before its file is removed, and the switch cache is reset after the
    // switches are written, so that a cached "true" does not reach the next test.
    void TearDown() override {
        ZelAuditLogShutdown();
        SetSwitch("Auditing", "false");
        SetSwitch("WriteSQL", "false");
        ZelAuditResetSwitchCache();
        fs::remove(ZelAuditLogPath());
    }
    // ASSERT_TRUE returns from SetSwitch alone; the calling test is marked failed but runs on.
    static void SetSwitch(const char* name, const char* value) {
        ASSERT_TRUE(
            ZelRegWriteString(HKEY_LOCAL_MACHINE, ZelGetProductFullRegistryKey() + "\\Audit", name, value));
    }
    static std::string Log() { return ReadAll(ZelAuditLogPath()); }
};

TEST_F(AuditFixture, StatisticsAreOneEventPerFigureAndPlansGoDepthFirst) {
    SetSwitch("WriteSQL", "true");
    ZelAuditResetSwitchCache();
    EXPECT_EQ(QueryTraceEventName("sales,by,region"), "Query Trace,sales_by_region");
    EXPECT_EQ(QueryTraceEventName(""), "");
    ASSERT_TRUE(OpenApplicationAuditSession("Zelvorant", "6.0", "test"));
    PrepareStatistics prepare;
    prepare.prepares.push_back({"sales", "SELECT 1", 16, 0.5});
    // The tree tells the two orders apart: ITEMS is a child of LINES, and CUSTOMERS is the second
    // child of ORDERS. Depth first gives ORDERS, LINES, ITEMS, CUSTOMERS; breadth first would put
    // CUSTOMERS before ITEMS.
    QueryPlanNode root{1, "ORDERS", {"ID"}, {}};
    QueryPlanNode first{2, "LINES", {}, {{3, "ITEMS", {}, {}}}};
    root.children = {first, {4, "CUSTOMERS", {}, {}}};
    prepare.plans.push_back(root);
    WritePrepareStatisticsAudit("q1", prepare);
    const std::string log = Log();
    // The terms add up to 24 lines for this one query; an event added to or dropped from the
    // statistics changes the sum.
    EXPECT_EQ(LinesWith(log, "Query Trace,q1").size(), 1u + 4 + 2 + 4 + 1 + 4 * 3);
    EXPECT_EQ(LinesWith(log, "<BRN Prepare Time=0.500000/>").size(), 1u);
    std::vector<std::string> tables = LinesWith(log, "BRN Query Plan Table");
    ASSERT_EQ(tables.size(), 4u);
    const char* order[] = {"ORDERS", "LINES", "ITEMS", "CUSTOMERS"};
    for (size_t i = 0; i < 4; ++i) EXPECT_NE(tables[i].find(order[i]), std::string::npos) << tables[i];
    // The tabs on both sides make 0 and 1 whole fields, so a value such as 10 does not match.
    for (const std::string& line : tables) EXPECT_NE(line.find("\t0\t1\t"), std::string::npos) << "flags 0, 1";
}

TEST_F(AuditFixture, WithoutASessionOrWithAuditingOffNothingIsSent) {
    // Auditing is on here but no session is open, so the missing session alone must keep the log
    // empty.
    WriteExecuteStatisticsAudit("q", 1.0);
    EXPECT_EQ(Log(), "");
    SetSwitch("Auditing", "false");
    EXPECT_EQ(DatabaseLayerAuditCallback(), nullptr);
    EXPECT_FALSE(OpenApplicationAuditSession("Zelvorant", "6.0", "test"));
    SetSwitch("Auditing", "true");
    // Stops the test on null, because the pointer is called below.
    ASSERT_NE(DatabaseLayerAuditCallback(), nullptr);
    ASSERT_TRUE(OpenApplicationAuditSession("Zelvorant", "6.0", "test"));
    DatabaseLayerAuditCallback()("BRN Execute Time", 42);
    EXPECT_TRUE(WriteApplicationStartAudit(1234));
    const std::string log = Log();
    // Found by its event name: the time stamps of the lines may hold "42" too.
    const auto executeLines = LinesWith(log, "BRN Execute Time");
    ASSERT_EQ(executeLines.size(), 1u);
    EXPECT_NE(executeLines[0].find("42"), std::string::npos);
    EXPECT_EQ(LinesWith(log, "Application Start").size(), 1u);
    EXPECT_NE(log.find("1234"), std::string::npos);
}

TEST(UnhandledException, NamesOfCodesAndSignals) {
    EXPECT_STREQ(GetExceptionName(0xC0000005u), "Access Violation");
    EXPECT_STREQ(GetExceptionName(0xC00000FDu), "Stack Overflow");
    EXPECT_STREQ(GetExceptionName(0xE06D7363u), "Unknown Exception");
    siginfo_t info{};
    // SIGFPE covers several arithmetic faults; si_code picks the one that is named.
    info.si_code = FPE_INTDIV;
    EXPECT_STREQ(GetExceptionName(ExceptionCodeOfSignal(SIGFPE, &info)), "Integer Divide By Zero");
    EXPECT_STREQ(GetExceptionName(ExceptionCodeOfSignal(SIGSEGV, nullptr)), "Access Violation");
    EXPECT_STREQ(GetExceptionName(ExceptionCodeOfSignal(SIGABRT, nullptr)), "Unknown Exception");
}

TEST(UnhandledException, ThreadPriorityNeedsTheMainThread) {
    UnregisterAppMainThread();
    // The FALSE from Set matters here: the -1 that Get answers without a main thread is also the
    // value of "below normal".
    EXPECT_FALSE(SetAppThreadPriority(-1));
    EXPECT_EQ(GetAppThreadPriority(), -1);
    RegisterAppMainThread();
    const int start = GetAppThreadPriority();
    ASSERT_TRUE(SetAppThreadPriority(-2));  // lowering is always allowed
    EXPECT_EQ(GetAppThreadPriority(), -2);
    // Has to come before the unregistering, after which Set would refuse any change.
    SetAppThreadPriority(start);  // may be refused without the right to raise
    UnregisterAppMainThread();
}

class CrashProbe : public AuditFixture {
protected:
    // Runs the probe; answers how it ended (the wait status).
    int Run(const char* how) {
        // Process id and mode make the name, as in zel-crash-4711-segv. A leftover folder of that
        // name is emptied first, since process ids are reused.
        folder = fs::temp_directory_path() / ("zel-crash-" + std::to_string(::getpid()) + "-" + how);
        fs::remove_all(folder);
        fs::create_directories(folder);
        // ExpectOneRecordOf wants exactly one line, so a record from an earlier run would break
        // the count.
        fs::remove(ZelGetSupportLogPath());
        const std::string probe = ZEL_CRASH_PROBE;
        const pid_t child = ::fork();
        // If execl fails, the child leaves through _exit, which skips the exit hooks and stream
        // flushing inherited from the test program. Its code 127 is a normal exit, so the callers'
        // WIFSIGNALED check fails.
        if (child == 0) {
            // No core file of a failure made on purpose.
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
            ::execl(probe.c_str(), probe.c_str(), folder.c_str(), how, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // A handler that loops (it once did, reading freed statics at exit)
        // must fail the test, not hang it.
        int status = 0;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // waitpid answers 0 while the probe still runs. An error (-1) also ends the loop, leaving
        // status 0, which reads as a normal exit.
        while (::waitpid(child, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(child, SIGKILL);
                ::waitpid(child, &status, 0);
                ADD_FAILURE() << "the probe did not end within 60 seconds";
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return status;
    }
    void TearDown() override {
        fs::remove_all(folder);
        AuditFixture::TearDown();
    }
    void ExpectOneRecordOf(const std::string& name) {
        const std::string monitor = ReadAll(folder / "Zelvorant.monitor");
        // The "\r" right after the name proves that the name ends the line.
        EXPECT_EQ(LinesWith(monitor, "Error - Unhandled Exception Detected," + name + "\r").size(), 1u) << monitor;
        EXPECT_EQ(LinesWith(monitor, "session end:").size(), 1u) << monitor;
        const std::string support = ReadAll(ZelGetSupportLogPath());
        // Two counts: this one rules out a second record under another name, the next one checks
        // the name.
        EXPECT_EQ(LinesWith(support, "Unhandled exception").size(), 1u) << support;
        EXPECT_EQ(LinesWith(support, "Unhandled exception: " + name).size(), 1u) << support;
        const std::vector<std::string> audit = LinesWith(Log(), "Unhandled Exception");
        ASSERT_EQ(audit.size(), 1u) << Log();
        EXPECT_NE(audit[0].find("UNKNOWN"), std::string::npos);
        EXPECT_NE(audit[0].find(name), std::string::npos);
    }
    fs::path folder;
};

TEST_F(CrashProbe, AFaultIsNamedAuditedAndLoggedOnceAndTheProcessStillDiesOfIt) {
    const int status = Run("segv");
    // WTERMSIG means something only for a process killed by a signal. A probe that returned 3
    // shows here as status 768 (3 * 256).
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    ExpectOneRecordOf("Access Violation");
}

// An uncaught exception passes the terminate handler and then dies of SIGABRT, which is a handled
// signal too; the single record shows that the failure is not reported twice.
TEST_F(CrashProbe, AnUncaughtExceptionIsAnUnknownException) {
    const int status = Run("throw");
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    ExpectOneRecordOf("Unknown Exception");
}

// A failure after exit began (here an abort after the statics were
// destroyed, as a leak checker raises it) ends the process at once: the
// handler reads none of the statics that are gone, records nothing, and
// the process dies of the signal.
TEST_F(CrashProbe, AFailureAtTheEndOfExitEndsTheProcessPromptlyAndRecordsNothing) {
    const int status = Run("exit");
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), SIGABRT);
    EXPECT_TRUE(LinesWith(ReadAll(ZelGetSupportLogPath()), "Unhandled exception").empty());
    EXPECT_TRUE(LinesWith(Log(), "Unhandled Exception").empty()) << Log();
}

}  // namespace
