/*
 * Drives RunMacro with small shell scripts and system programs, then checks what reached the
 * program, which message boxes appeared and when the wait ended. Each test stores a macro program
 * in the product settings and calls RunMacro through RunMacroWithin, which puts it on a second
 * thread under a time limit. Results come back in two ways: files that the scripts leave beside
 * themselves, and boxes caught by the fixture's presenter. The program setting and the macro
 * locator outlive a single test, so the fixture puts them back after each one.
 */
#include "MacroRunner.h"
#include "UtilTestSupport.h"
#include "ZelMessageBox.h"
#include "ZelMessagePump.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>
#include <thread>

namespace {

void SetMacroProgram(const char* program) {
    SetProductIni(ZelGetString(IDS_SECTION_MACROS), ZelGetString(IDS_KEY_MACRO_PROGRAM), program);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A macro program that writes its arguments, one per line, next to itself.
std::string WriteRecorder(const TempFolder& temp) {
    // printf repeats its format for each argument, so "--batch" and "/t/a b" give two lines, and a
    // blank inside an argument stays visible. The path is built from $0, so the file lands beside
    // the script whatever the current folder is.
    const std::string script = temp.Write("recorder.sh", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args.txt\"\n");
    // Without the execute right the start would fail with EACCES, as it does for plain.sh in a
    // later test.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

// Runs the macro, failing (instead of hanging) when the wait does not end.
void RunMacroWithin(const std::string& macro, UINT nMessage, int seconds = 20) {
    // The lambda borrows macro and nMessage by reference. That holds because the future from
    // std::async waits for its task when it is destroyed, so the task cannot outlive this call.
    auto done = std::async(std::launch::async, [&] { RunMacro(macro.c_str(), nMessage); });
    if (done.wait_for(std::chrono::seconds(seconds)) != std::future_status::ready) {
        ADD_FAILURE() << "the wait for the macro program did not end";
        // Returning here would hang after all, since the future's destructor blocks until RunMacro
        // ends. _Exit leaves the process without running destructors.
        std::_Exit(1);
    }
}

class MacroRunnerTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetMacroProgram(nullptr);
        ZelSetMacroLocator(nullptr);
    }
    TempFolder m_temp;
    ZelRecordingPresenter m_presenter;
    // Must stay below m_presenter: members are destroyed in reverse order, so the scope ends
    // before the presenter it points to.
    ZelScopedMessagePresenter m_scope{&m_presenter};
};

TEST_F(MacroRunnerTest, NoMacroProgramDoesNothing) {
    const std::string macro = m_temp.Write("m.zmac", "x");
    SetMacroProgram("");
    RunMacroWithin(macro, IDS_ASK_FILE);
    RunMacroWithin("", IDS_ASK_FILE);
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(MacroRunnerTest, MissingMacroFileShowsTheCallersMessage) {
    const std::string script = WriteRecorder(m_temp);
    SetMacroProgram(script.c_str());
    const std::string missing = m_temp.File("missing.zmac");
    RunMacroWithin(missing, IDS_ASK_FILE);
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_NE(m_presenter.Boxes()[0].text.find(missing), std::string::npos);
    // No args.txt means the recorder never ran, so the missing macro is noticed before the program
    // is started.
    EXPECT_FALSE(std::filesystem::exists(m_temp.File("args.txt")));
}

TEST_F(MacroRunnerTest, AProgramThatExitsEarlyEndsTheWait) {
    const std::string macro = m_temp.Write("m.zmac", "x");
    // One program exits with 0 and the other with 1. Neither leads to a box, so a failing exit
    // code is not reported to the user.
    SetMacroProgram("/bin/true");
    RunMacroWithin(macro, IDS_ASK_FILE);
    SetMacroProgram("/bin/false");
    RunMacroWithin(macro, IDS_ASK_FILE);
    EXPECT_TRUE(m_presenter.Boxes().empty());
}

TEST_F(MacroRunnerTest, MacroPathWithBlanksIsOneArgumentAndNoShellSeesIt) {
    const std::string script = WriteRecorder(m_temp);
    // A shell would cut this name at the blanks and take the part after the semicolon as a second
    // command.
    const std::string macro = m_temp.Write("my macro; touch pwned.zmac", "x");
    SetMacroProgram((script + " --batch").c_str());
    RunMacroWithin(macro, IDS_ASK_FILE);
    // The exact text shows both halves of the rule: the option in the program setting becomes an
    // argument of its own, while the macro path follows it uncut.
    EXPECT_EQ(ReadFile(m_temp.File("args.txt")), "--batch\n" + macro + "\n");
    EXPECT_FALSE(std::filesystem::exists(m_temp.File("pwned.zmac")));
}

TEST_F(MacroRunnerTest, ARelativeMacroPathReachesTheProgramAsAFullPath) {
    const std::string script = WriteRecorder(m_temp);
    // Passed on as typed, this file name would look like an option to the program. The leading
    // folder prevents that.
    m_temp.Write("-rf", "x");
    CurrentFolderScope cwd(m_temp.Path());
    SetMacroProgram(script.c_str());
    RunMacroWithin("-rf", IDS_ASK_FILE);
    // canonical resolves symbolic links in the temporary folder's path, matching the current
    // folder as the system reports it.
    EXPECT_EQ(ReadFile(m_temp.File("args.txt")), std::filesystem::canonical(m_temp.Path()).string() + "/-rf\n");
}

TEST_F(MacroRunnerTest, ARelativeProgramIsNotStartedFromTheCurrentFolder) {
    WriteRecorder(m_temp);
    const std::string macro = m_temp.Write("m.zmac", "x");
    CurrentFolderScope cwd(m_temp.Path());
    SetMacroProgram("./recorder.sh");
    RunMacroWithin(macro, IDS_ASK_FILE);
    SetMacroProgram("recorder.sh");  // a bare name is looked for along the search path only
    RunMacroWithin(macro, IDS_ASK_FILE);
    EXPECT_FALSE(std::filesystem::exists(m_temp.File("args.txt")));
    ASSERT_EQ(m_presenter.Boxes().size(), 2u);
    EXPECT_NE(m_presenter.Boxes()[0].text.find("recorder.sh"), std::string::npos);
}

TEST_F(MacroRunnerTest, AProgramThatCannotStartShowsTheSystemText) {
    const std::string notExecutable = m_temp.Write("plain.sh", "#!/bin/sh\n");
    const std::string macro = m_temp.Write("m.zmac", "x");
    SetMacroProgram(notExecutable.c_str());
    RunMacroWithin(macro, IDS_ASK_FILE);
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    // Both texts come from strerror in the same process, so the comparison does not depend on the
    // wording of the system's language.
    EXPECT_NE(m_presenter.Boxes()[0].text.find(std::strerror(EACCES)), std::string::npos);
    EXPECT_EQ(m_presenter.Boxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
}

BOOL LocateInOtherFolder(const CString& path, CString& rFound) {
    std::string p = path.Str();
    // Puts "found" before the last part of the path: "/t/m.zmac" becomes "/t/found/m.zmac". The
    // path needs a slash to split at.
    rFound = CString(p.substr(0, p.rfind('/')) + "/found/" + p.substr(p.rfind('/') + 1));
    return TRUE;
}

TEST_F(MacroRunnerTest, TheLocatedMacroRuns) {
    const std::string script = WriteRecorder(m_temp);
    m_temp.Folder("found");
    const std::string found = m_temp.Write("found/m.zmac", "x");
    SetMacroProgram(script.c_str());
    ZelSetMacroLocator(&LocateInOtherFolder);
    // No m.zmac is written at this path, only in the subfolder, so the recorder can run only if
    // the locator's answer replaces the path that was asked for.
    RunMacroWithin(m_temp.File("m.zmac"), IDS_ASK_FILE);
    EXPECT_EQ(ReadFile(m_temp.File("args.txt")), found + "\n");
}

// A pump that delivers a scripted message once the child is running.
class MessagePump : public ZelHeadlessMessagePump {
public:
    // RunMacro uses the pump on the second thread. The tests fill this queue before the run and
    // read the results after RunMacroWithin has seen the future ready, so no lock is needed.
    std::deque<UINT> messages;
    std::vector<UINT> dispatched;
    int idles = 0;
    int quitCode = -1;
    BOOL PeekMessage(ZelMsg& rMsg) override {
        if (messages.empty()) return FALSE;
        rMsg = ZelMsg{};
        rMsg.message = messages.front();
        messages.pop_front();
        return TRUE;
    }
    void DispatchMessage(const ZelMsg& msg) override { dispatched.push_back(msg.message); }
    BOOL OnIdle(LONG) override { ++idles; return FALSE; }
    void PostQuitMessage(int code) override { quitCode = code; }
    HWND GetMainWindow() const override { return reinterpret_cast<HWND>(1); }
};

TEST_F(MacroRunnerTest, TerminationMessageEndsTheWaitWhileTheProgramRuns) {
    // The program runs until the test lets it end, and says when it ended:
    // the wait must have ended before, however slow the machine.
    const std::string waiter = m_temp.Write(
        "waiter.sh",
        "#!/bin/sh\nhere=$(dirname \"$0\")\nn=0\n"
        "while [ ! -e \"$here/release\" ] && [ $n -lt 6000 ]; do sleep 0.05; n=$((n + 1)); done\n"
        "touch \"$here/ended\"\n");
    std::filesystem::permissions(waiter, std::filesystem::perms::owner_all);
    const std::string macro = m_temp.Write("m.zmac", "x");
    SetMacroProgram(waiter.c_str());
    MessagePump pump;
    // WM_PAINT is dispatched and followed by two idle calls, the termination message ends the wait
    // without being dispatched, and WM_TIMER stays in the queue as the one message left.
    pump.messages = {WM_PAINT, ZelGetRunMacroTerminationMessage(), WM_TIMER};
    ZelMessagePumpScope scope(&pump);
    RunMacroWithin(macro, IDS_ASK_FILE);
    const std::filesystem::path folder = std::filesystem::path(waiter).parent_path();
    EXPECT_FALSE(std::filesystem::exists(folder / "ended")) << "the wait lasted until the program ended";
    // Let go and seen to end, before its folder goes.
    std::ofstream(folder / "release").put('x');
    // Gives the script up to 6000 times 10 ms, about a minute, to notice the release file. The
    // script also has its own limit of 6000 naps, so it cannot run forever.
    for (int n = 0; n < 6000 && !std::filesystem::exists(folder / "ended"); ++n)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(pump.dispatched, (std::vector<UINT>{WM_PAINT}));
    EXPECT_EQ(pump.idles, 2);  // idle processing twice after each dispatched message
    EXPECT_EQ(pump.messages.size(), 1u);
}

TEST_F(MacroRunnerTest, QuitMessageEndsTheWaitAndIsPostedAgain) {
    const std::string macro = m_temp.Write("m.zmac", "x");
    SetMacroProgram("/bin/true");
    MessagePump pump;
    pump.messages = {WM_QUIT};
    ZelMessagePumpScope scope(&pump);
    RunMacroWithin(macro, IDS_ASK_FILE);
    // 18 is the number of WM_QUIT itself (0x0012).
    EXPECT_EQ(pump.quitCode, 18);
}

}  // namespace
