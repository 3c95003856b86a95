// The prompt management and cascade dialogs on the virtual X server, opened
// by the prompt manager as the program opens them: the names listed, a
// prompt dragged into another place and the order handed over on OK (kept
// on Cancel), a prompt chosen, a deletion, and the cascade dialog ending as
// cancelled either way.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/listbox.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "AtTypeInPrompt.h"
#include "PromptLayer.h"
#include "PromptManager.h"
#include "WxToolkit.h"
#include "ZelStrings.h"
#include "prompts/dialogs/DesktopPromptDialogs.h"
#include "prompts/dialogs/PromptManagementDialog.h"
#include "prompts/dialogs/tests/PromptDialogDoubles.h"

namespace {

using prompt_dialogs_test::AnsweringRunner;
using prompt_dialogs_test::ListedQuery;
using prompt_dialogs_test::Press;
using prompt_dialogs_test::WindowTest;


// Collects the names in list order, so comparing the result checks the order as well as the
// membership. GetNext moves pos forward itself, which is why the loop has no step of its own.
std::vector<std::string> Names(const AtPromptHolder::List& prompts) {
    std::vector<std::string> names;
    for (POSITION pos = prompts.GetHeadPosition(); pos != nullptr;) names.emplace_back(prompts.GetNext(pos)->Get()->GetName());
    return names;
}

// Reads the names as the dialog shows them. If the list box is not found the result is empty, so
// the caller's comparison fails instead of a null pointer being used.
std::vector<std::string> Entries(wxDialog& dialog) {
    std::vector<std::string> entries;
    auto* pList = dynamic_cast<wxListBox*>(dialog.FindWindow(ID_PROMPT_MANAGE_LIST));
    for (unsigned i = 0; pList != nullptr && i < pList->GetCount(); ++i) entries.push_back(pList->GetString(i).utf8_string());
    return entries;
}

// m_dialogs is built from m_runner and so is declared after it: members are destroyed in reverse
// order, and the runner outlives the scope that was given it.
class PromptManagementDialogWindowTest : public WindowTest {
protected:
    static void SetUpTestSuite() { InstallPromptLayer(); }
    // A skip in the base SetUp returns only from that function, so the list is still filled here;
    // the test body is then not run.
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* name : {"Alpha", "Beta", "Gamma"}) {
            auto* p = new AtTypeInPrompt;
            p->SetName(name);
            p->SetDataType(3);
            AtPromptHolder holder(p);
            m_query.m_prompts.AddTail(holder);
        }
    }
    ListedQuery m_query;
    AnsweringRunner m_runner;
    DesktopPromptDialogsScope m_dialogs{m_runner, [] { return static_cast<wxWindow*>(nullptr); }};
};

TEST_F(PromptManagementDialogWindowTest, DraggingAPromptChangesTheOrderOnOkAndCancelKeepsIt) {
    std::vector<std::string> shown;
    m_runner.handlers["manage-prompts"] = [&](wxDialog& dialog) {
        shown = Entries(dialog);
        // A move, not a swap: Gamma goes from place 2 to place 0 and the others shift down, giving
        // Gamma, Alpha, Beta. A swap would give Gamma, Beta, Alpha.
        static_cast<PromptManagementDialog&>(dialog).MoveEntry(2, 0);
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    {
        PromptManager manager(&m_query);
        manager.EditPrompts();
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(Names(m_query.m_prompts), (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));

    m_runner.handlers["manage-prompts"] = [&](wxDialog& dialog) {
        // Taken over, this move would turn Gamma, Alpha, Beta back into Alpha, Beta, Gamma, so the
        // unchanged order below shows that Cancel dropped it.
        static_cast<PromptManagementDialog&>(dialog).MoveEntry(0, 2);
        return static_cast<int>(wxID_CANCEL);
    };
    {
        PromptManager manager(&m_query);
        manager.EditPrompts();
    }
    EXPECT_EQ(Names(m_query.m_prompts), (std::vector<std::string>{"Gamma", "Alpha", "Beta"}));
}

TEST_F(PromptManagementDialogWindowTest, ChoosingAPromptAndDeletingTheFirstLeavesNoSelection) {
    // Starts as the opposite of the expected value, so the check fails if the handler never runs.
    bool bDeleteShown = true;
    m_runner.handlers["manage-prompts"] = [&](wxDialog& dialog) {
        bDeleteShown = dialog.FindWindow(ID_PROMPT_MANAGE_DELETE)->IsShown();
        auto* pList = dynamic_cast<wxListBox*>(dialog.FindWindow(ID_PROMPT_MANAGE_LIST));
        pList->SetSelection(1);
        // SetSelection called from code sends no selection event, so the one a user's click would
        // cause is sent by hand, with the same index.
        wxCommandEvent select(wxEVT_LISTBOX, ID_PROMPT_MANAGE_LIST);
        select.SetEventObject(pList);
        select.SetInt(1);
        pList->GetEventHandler()->ProcessEvent(select);
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    {
        PromptManager manager(&m_query);
        AtPromptHolder chosen = manager.ManagePrompts();
        ASSERT_NE(chosen.Get(), nullptr);
        EXPECT_STREQ(chosen->GetName(), "Beta");
    }
    EXPECT_FALSE(bDeleteShown);  // choosing deletes nothing

    // Editing: the first prompt, used by nothing, is deleted; then nothing
    // is selected and Edit is disabled (OK stays enabled while editing).
    bool bEditEnabled = true, bOkEnabled = false;
    m_runner.handlers["manage-prompts"] = [&](wxDialog& dialog) {
        // The handler selects nothing first, so the deletion falls on the entry selected when the
        // dialog opens: Alpha, as Beta and Gamma remain.
        Press(dialog, ID_PROMPT_MANAGE_DELETE);
        bEditEnabled = dialog.FindWindow(ID_PROMPT_MANAGE_EDIT)->IsEnabled();
        bOkEnabled = dialog.FindWindow(wxID_OK)->IsEnabled();
        Press(dialog, wxID_OK);
        return dialog.GetReturnCode();
    };
    {
        PromptManager manager(&m_query);
        manager.EditPrompts();
    }
    EXPECT_FALSE(bEditEnabled);
    EXPECT_TRUE(bOkEnabled);
    EXPECT_EQ(Names(m_query.m_prompts), (std::vector<std::string>{"Beta", "Gamma"}));
}

}  // namespace
