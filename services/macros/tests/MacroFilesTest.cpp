#include "services/macros/MacroFiles.h"

#include <gtest/gtest.h>

#include "ZelMessageBox.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

using namespace macros;

namespace {

struct RecordingRequests : IMacroRunRequests {
    bool HasPendingRequest() const override { return bPending; }
    void RequestMacroRun(const std::string& path, UINT nMessage) override {
        runs.push_back(path);
        nMissingMessage = nMessage;
    }
    bool bPending = false;
    std::vector<std::string> runs;
    UINT nMissingMessage = 0;
};

// Counts connections apart from commands, so a test can tell a refusal made before the editor was
// looked for from an editor that did not answer.
struct RecordingEditor : IMacroEditorLink {
    bool Connect() override {
        ++nConnects;
        return bAnswers;
    }
    bool Execute(const std::string& command) override {
        commands.push_back(command);
        return true;
    }
    bool bAnswers = true;
    int nConnects = 0;
    std::vector<std::string> commands;
};

class MacroFilesTest : public ::testing::Test {
protected:
    // Knows a single shortcut by its exact path and answers an empty string for any other path,
    // which stands for "not a shortcut".
    std::function<std::string(const std::string&)> Resolve() {
        return [this](const std::string& link) { return link == shortcut ? target : std::string(); };
    }
    // folder must stay declared before target and shortcut, whose initializers use it, and boxes
    // before the presenter that takes its address.
    zeltest::TempFolder folder{"macros"};
    std::string target = folder.Write("Report.mac", "' a macro");
    std::string shortcut = folder.File("Report.LNK");
    ZelRecordingPresenter boxes;
    ZelScopedMessagePresenter presenter{&boxes};
};

TEST_F(MacroFilesTest, TheEditorIsSentTheOpenCommandOfTheFile) {
    EXPECT_EQ(*EditorOpenCommand("C:\\M\\A.MAC"), "[open(\"C:\\M\\A.MAC\")]");
    EXPECT_EQ(*EditorOpenCommand(kNewMacroName), "[open(\"File1\")]");
    // A name that would end the command early is refused.
    for (const char* name : {"/m/a\"b.mac", "/m/a)].mac", "/m/x).mac"}) EXPECT_FALSE(EditorOpenCommand(name)) << name;
}

TEST_F(MacroFilesTest, ASelectionMustNameAUsableFileAndAShortcutStandsForItsTarget) {
    EXPECT_EQ(std::string(SelectedMacro(CString(target.c_str()), Resolve())->GetString()), target);
    EXPECT_EQ(std::string(SelectedMacro(CString(shortcut.c_str()), Resolve())->GetString()), target);
    for (const std::string& bad : {std::string(), folder.File("*.mac"), folder.File("a?.mac"), folder.Path() + "/no/such/a.mac"})
        EXPECT_FALSE(SelectedMacro(CString(bad.c_str()), Resolve())) << bad;
}

TEST_F(MacroFilesTest, RunHandsTheMacroToThePendingRequestUnlessOneWaits) {
    RecordingRequests requests;
    EXPECT_EQ(RunSelectedMacro(CString(shortcut.c_str()), Resolve(), requests), MacroOutcome::Close);
    ASSERT_EQ(requests.runs, std::vector<std::string>{target});
    EXPECT_EQ(requests.nMissingMessage, static_cast<UINT>(IDS_APP_MACRO_FILE_NOT_FOUND));
    // With a request already waiting the dialog still closes, but the run is not added: the count
    // stays at 1.
    requests.bPending = true;
    EXPECT_EQ(RunSelectedMacro(CString(target.c_str()), Resolve(), requests), MacroOutcome::Close);
    EXPECT_EQ(requests.runs.size(), 1u);
    // A wildcard keeps the dialog open with its message.
    EXPECT_EQ(RunSelectedMacro(CString("*.mac"), Resolve(), requests), MacroOutcome::Stay);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].text.find("*.mac"), std::string::npos);
}

TEST_F(MacroFilesTest, EditAndNewGoThroughTheEditorWhenItCanBeReached) {
    RecordingEditor editor;
    EXPECT_EQ(EditSelectedMacro(CString(target.c_str()), Resolve(), editor), MacroOutcome::Close);
    EXPECT_EQ(NewMacro(editor), MacroOutcome::Close);
    EXPECT_EQ(editor.commands, (std::vector<std::string>{"[open(\"" + target + "\")]", "[open(\"File1\")]"}));
    // The editor no longer answers: New still closes the dialog, but no third command is sent.
    editor.bAnswers = false;
    EXPECT_EQ(NewMacro(editor), MacroOutcome::Close);
    EXPECT_EQ(editor.commands.size(), 2u);
    EXPECT_EQ(EditSelectedMacro(CString(), Resolve(), editor), MacroOutcome::Stay);
    // Two edits that worked and one failed New make 3 connections; the empty selection adds none.
    EXPECT_EQ(editor.nConnects, 3);
    // The file exists, so it is the quote in its name that keeps the dialog open, again without a
    // connection.
    const std::string quoted = folder.Write("a\"b.mac");
    EXPECT_EQ(EditSelectedMacro(CString(quoted.c_str()), Resolve(), editor), MacroOutcome::Stay);
    EXPECT_EQ(editor.nConnects, 3);
}

}  // namespace
