// What the prompt dialogs' window tests share: a query that holds its
// prompt list, a runner that answers each dialog by its name, a presenter
// that records message boxes, the press of a dialog's button, and the
// fixture that starts the toolkit on the virtual X server.
#pragma once

#include <gtest/gtest.h>

#include <wx/defs.h>
#include <wx/dialog.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "PromptOwners.h"
#include "WxModal.h"
#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"

namespace prompt_dialogs_test {

// A query that holds its prompt list and uses every prompt in it.
class ListedQuery : public IPromptQuery {
public:
    Kind GetPromptQueryKind() const override { return ListQuery; }
    const AtPromptHolder::List& GetPromptHolders() const override { return m_prompts; }
    void SetPromptHolders(const AtPromptHolder::List& list) override { m_prompts = list; }
    IPromptQuery* GetInnerQuery() const override { return nullptr; }
    AtExpr* GetDetailFilter() const override { return nullptr; }
    AtExpr* GetSummaryFilter() const override { return nullptr; }
    void GetColumnExpressions(std::vector<AtExpr*>&, std::vector<AtExpr*>&) const override {}
    BOOL CollectPromptExpressions(std::vector<AtExpr*>*) override { return FALSE; }
    BOOL CollectPrompts(AtPromptHolder::List& prompts) override {
        prompts = m_prompts;
        return TRUE;
    }
    void ReplacePrompts(const PromptExchange&) override {}
    BOOL AskPrompts(BOOL, BOOL, const char*) override { return TRUE; }
    void Invalidate(BOOL) override {}
    IPromptQueryColumn* FindColumnByObjectId(const ObjectID&) override { return nullptr; }
    int GetParameterVariableCount() override { return 0; }
    void SetPrepared(BOOL) override {}
    void GetColumnNamesAndTypes(std::vector<std::pair<CString, int>>&) const override {}
    void EnterReportReferenceScope() override {}
    void LeaveReportReferenceScope() override {}

    AtPromptHolder::List m_prompts;
};

// Answers each dialog by its handler (cancelled without one) and keeps the
// names asked.
class AnsweringRunner : public IWxModalRunner {
public:
    int Run(wxDialog& dialog, const std::string& name) override {
        asked.push_back(name);
        auto handler = handlers.find(name);
        return handler != handlers.end() ? handler->second(dialog) : static_cast<int>(wxID_CANCEL);
    }
    std::map<std::string, std::function<int(wxDialog&)>> handlers;
    std::vector<std::string> asked;
};

// Presses the button as the user does.
inline void Press(wxDialog& dialog, int nId) {
    wxCommandEvent click(wxEVT_BUTTON, nId);
    click.SetEventObject(dialog.FindWindow(nId));
    dialog.GetEventHandler()->ProcessEvent(click);
}

// Records the texts of the message boxes and answers OK.
class RecordingPresenter : public IZelMessagePresenter {
public:
    int Show(const char* text, const char*, UINT, UINT) override {
        shown.emplace_back(text);
        return IDOK;
    }
    std::vector<std::string> shown;
};

// Skipped without a display; the texts loaded and the toolkit started, and
// the sounds counted.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        ZelSetBeepHook([](UINT, void* context) { ++*static_cast<int*>(context); }, &m_beeps);
    }
    void TearDown() override { ZelSetBeepHook(nullptr, nullptr); }

    int m_beeps = 0;
};

}  // namespace prompt_dialogs_test
