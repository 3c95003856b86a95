// The installed program used as a user uses it, under the virtual X server
// (scripts/with-xvfb.sh): the build installed into a prefix of the test's
// own (the step `make install` runs), the installed sample job run to make
// a report, then the installed program started from the prefix's bin with
// that report and driven by real key presses through the X server
// (xdotool): Catalog > Databases shows the controller plug-in's dialog,
// and Query > Schedule starts the installed companion program, which puts
// the report's batch run into the user's scheduler (a crontab of the
// test's own: the scheduler programs on the path are the test's).
#include "ZelRunProgram.h"
#include "ZelTestFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kXdotool = "/usr/bin/xdotool";

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Sleep(int nMilliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(nMilliseconds)); }

bool WaitFor(const std::function<bool()>& done, int nMilliseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(nMilliseconds);
    while (std::chrono::steady_clock::now() < until) {
        if (done()) return true;
        Sleep(200);
    }
    return done();
}

// The shown windows whose title matches the pattern (xdotool's regular
// expression), as the X server lists them (a program's windows in the
// order it made them).
std::vector<std::string> ShownWindows(const std::string& pattern) {
    const zeltest::ProgramRun run = zeltest::RunProgram({kXdotool, "search", "--onlyvisible", "--name", pattern});
    std::vector<std::string> windows;
    std::istringstream lines(run.out);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty()) windows.push_back(line);
    return windows;
}

// The titles of every shown window, for a failure's message.
std::string ShownTitles() {
    std::string titles;
    for (const std::string& window : ShownWindows(""))
        titles += "[" + zeltest::RunProgram({kXdotool, "getwindowname", window}).out + "]";
    return titles;
}

std::string ShownWindow(const std::string& pattern) {
    const std::vector<std::string> windows = ShownWindows(pattern);
    return windows.empty() ? std::string() : windows.back();
}

// Keys pressed over the window as a user presses them: the pointer on it
// and its focus first (without a window manager the keys go where the
// focus is), then each key through the X server's test input.
void PressKeys(const std::string& window, const std::vector<std::string>& keys) {
    zeltest::RunProgram({kXdotool, "mousemove", "--window", window, "40", "40"});
    zeltest::RunProgram({kXdotool, "windowfocus", window});
    Sleep(300);
    for (const std::string& key : keys) {
        zeltest::RunProgram({kXdotool, "key", "--clearmodifiers", key});
        Sleep(500);
    }
}

void TypeText(const std::string& window, const std::string& text) {
    zeltest::RunProgram({kXdotool, "mousemove", "--window", window, "40", "40"});
    zeltest::RunProgram({kXdotool, "windowfocus", window});
    Sleep(300);
    zeltest::RunProgram({kXdotool, "type", "--delay", "50", text});
}

// A program started in the background with the test's environment; ended
// (by its process id) when the object goes. What it wrote goes to its log,
// which is then passed on to the test's standard error, where the window
// test runner reads the toolkit's warnings of every program it ran.
class StartedProgram {
public:
    StartedProgram(const std::vector<std::string>& argv, const fs::path& log) : m_log(log) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (posix_spawn(&m_pid, args[0], &actions, nullptr, args.data(), environ) != 0) m_pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~StartedProgram() {
        if (m_pid > 0) {
            kill(m_pid, SIGKILL);
            int status = 0;
            waitpid(m_pid, &status, 0);
        }
        std::cerr << ReadAll(m_log);
    }
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;

    bool Started() const { return m_pid > 0; }
    // Still running (not ended, not a zombie).
    bool Running() {
        if (m_pid <= 0) return false;
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = 0;
            return false;
        }
        return true;
    }

private:
    fs::path m_log;
    pid_t m_pid = 0;
};

// An executable shell script in the folder.
void WriteScript(const fs::path& path, const std::string& text) {
    std::ofstream(path) << "#!/bin/sh\n" << text;
    fs::permissions(path, fs::perms::owner_all);
}

class InstalledProgramWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        if (!fs::exists(kXdotool)) GTEST_SKIP() << "xdotool is missing (scripts/install-deps.sh)";
        ASSERT_TRUE(m_prefix.Ok());
    }

    zeltest::TempFolder m_prefix{"installed-window"};
};

TEST_F(InstalledProgramWindowTest, CatalogDatabasesAndQueryScheduleWorkInTheInstalledProgram) {
    const fs::path prefix = m_prefix.Path();
    const zeltest::ProgramRun install =
        zeltest::RunProgram({ZEL_CMAKE_COMMAND, "--install", ZEL_BUILD_DIR, "--prefix", prefix.string(), "--strip"});
    ASSERT_EQ(install.status, 0) << install.out << install.err;
    const fs::path folder = prefix / "lib" / "zelvorant";

    // A home of the test's own, and the desktop's scheduler programs on the
    // path: a crontab that keeps what it is given in a file, no systemd.
    const fs::path home = prefix / "home";
    const fs::path tools = prefix / "tools";
    const fs::path crontab = prefix / "crontab.txt";
    fs::create_directories(home);
    fs::create_directories(tools);
    WriteScript(tools / "systemctl", "exit 1\n");
    WriteScript(tools / "crontab", "if [ \"$1\" = \"-l\" ]; then exit 1; fi\ncat > '" + crontab.string() + "'\n");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / ".local" / "share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home / ".cache").c_str(), 1);
    const char* lpszPath = std::getenv("PATH");
    setenv("PATH", (tools.string() + ":" + (lpszPath != nullptr ? lpszPath : "/usr/bin:/bin")).c_str(), 1);
    unsetenv("ZEL_SECURITY_FILE");
    unsetenv("ZEL_SITE_KEY_FILE");

    // The installed sample job makes the sample database, its catalog and
    // its report.
    const fs::path out = prefix / "sample";
    const fs::path database = prefix / "sample.db";
    const zeltest::ProgramRun made = zeltest::RunProgram(
        {(folder / "brannoc_sample_db").string(), ZEL_SAMPLE_SCRIPT, database.string(), "0"});
    ASSERT_EQ(made.status, 0) << made.err;
    const zeltest::ProgramRun job =
        zeltest::RunProgram({(prefix / "bin" / "zelsample").string(), "--answer", "2021", database.string(), out.string()});
    ASSERT_EQ(job.status, 0) << job.out << job.err;
    const fs::path report = out / "sample-report.zmr";
    ASSERT_TRUE(fs::is_regular_file(report)) << job.out;

    // The installed program, as a user types it, with the report.
    StartedProgram program({(prefix / "bin" / "zelvorant").string(), "-NoSplash", report.string()}, prefix / "program.log");
    ASSERT_TRUE(program.Started());
    // The report's logon and its prompt answered as a user answers them;
    // then the main window shows the report.
    std::string main;
    const bool bShown = WaitFor(
        [&] {
            if (!program.Running()) return true;
            // A question box of the program (the catalog's database
            // definition, which this computer does not have yet, added)
            // takes its default answer; the main window has the same title
            // until it shows the report, and came first.
            if (const std::vector<std::string> boxes = ShownWindows("^Zelvorant$"); boxes.size() > 1) {
                PressKeys(boxes.back(), {"Return"});
                return false;
            }
            if (const std::string logon = ShownWindow("^Logon to SAMPLE\\.ZMC$"); !logon.empty()) {
                PressKeys(logon, {"Return"});
                return false;
            }
            if (const std::string prompts = ShownWindow("^Enter Prompt Values$"); !prompts.empty()) {
                TypeText(prompts, "2021");
                PressKeys(prompts, {"Return"});
                return false;
            }
            main = ShownWindow("sample-report");
            return !main.empty();
        },
        90000);
    ASSERT_TRUE(program.Running()) << ReadAll(prefix / "program.log");
    ASSERT_TRUE(bShown && !main.empty()) << "the report's window did not show; shown: " << ShownTitles() << "\n"
                                         << ReadAll(prefix / "program.log");
    Sleep(2000);

    // Catalog > Databases: the controller plug-in's dialog, not a message
    // that its library could not be loaded; Escape closes it.
    PressKeys(main, {"alt+c", "d"});
    std::string databases;
    EXPECT_TRUE(WaitFor([&] { return !(databases = ShownWindow("^Database Definitions$")).empty(); }, 20000))
        << ReadAll(prefix / "program.log");
    if (!databases.empty()) {
        // Escape, else its Close button's mnemonic.
        PressKeys(databases, {"Escape"});
        if (!WaitFor([&] { return ShownWindow("^Database Definitions$").empty(); }, 3000))
            PressKeys(databases, {"alt+c"});
        ASSERT_TRUE(WaitFor([&] { return ShownWindow("^Database Definitions$").empty(); }, 10000));
    }

    // Query > Schedule: enabled (the companion program is found beside the
    // installed program), it schedules the report's batch run.
    PressKeys(main, {"alt+q", "h"});
    // A report changed since it was opened is saved first, as the question
    // that comes proposes.
    EXPECT_TRUE(WaitFor(
        [&] {
            if (const std::string question = ShownWindow("^Zelvorant$"); !question.empty()) PressKeys(question, {"Return"});
            return ReadAll(crontab).find((folder / "zelvorant").string()) != std::string::npos;
        },
        30000))
        << "the crontab: " << ReadAll(crontab) << "\n" << ReadAll(prefix / "program.log");
    // The run's script, in the user's data folder, runs the report.
    const fs::path jobs = home / ".local" / "share" / "zelvorant" / "schedule";
    std::string scripts;
    std::error_code ec;
    for (fs::directory_iterator it(jobs, ec), end; !ec && it != end; it.increment(ec)) scripts += ReadAll(it->path());
    EXPECT_NE(scripts.find(report.string()), std::string::npos) << "the scripts in " << jobs << ":\n" << scripts;
    EXPECT_TRUE(program.Running()) << ReadAll(prefix / "program.log");
}

}  // namespace
