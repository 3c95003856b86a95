// What the editor's headless tests share: the text resource loaded once,
// an editor host that answers from queues and records what was asked, and
// small expressions.
#pragma once

#include "expreditor/model/ExprEdit.h"

#include "ExprTestSupport.h"
#include "ZelStrings.h"
#include "ZelSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

class EditorTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs before the first test of each suite; the check keeps later suites in the same
        // process from loading the resources again.
        if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
    }
};

class RecordingEditorHost : public IExprEditHost {
public:
    void OnExpressionChanged() override { ++changes; }
    void ShowHint(const CString& text) override { hint = text; }
    // Only counts. Posted work does not run until a test calls RunPostedCommands on the editor.
    void PostCommand() override { ++posts; }
    // Records the kind and title before looking for an answer, so a cancelled question is recorded
    // too. Answers are used up from the front, and an empty queue acts like a cancelled prompt.
    std::optional<CString> AskConstantValue(int valueKind, const CString& title, const CString&) override {
        askedKinds.push_back(valueKind);
        askedTitles.push_back(std::string(title.GetString()));
        if (constantAnswers.empty()) return std::nullopt;
        std::optional<CString> answer = constantAnswers.front();
        constantAnswers.pop_front();
        return answer;
    }
    // Unlike the constant answers, pickAnswer is not used up: each call returns it again, and it
    // means cancelled until a test sets it.
    std::optional<std::vector<CString>> PickColumnValues(const AtValue&, const CString& title, const CString&,
                                                         int count) override {
        pickTitles.push_back(std::string(title.GetString()));
        pickCounts.push_back(count);
        return pickAnswer;
    }
    std::vector<AtExprToken*> ChooseCatalogItem(WORD) override { return {}; }
    AtExprToken* ChooseDatabaseColumn() override { return nullptr; }

    int changes = 0;
    int posts = 0;
    CString hint;
    // An entry without a value plays a prompt the user cancels.
    std::deque<std::optional<CString>> constantAnswers;
    std::vector<int> askedKinds;
    std::vector<std::string> askedTitles;
    std::optional<std::vector<CString>> pickAnswer;
    std::vector<std::string> pickTitles;
    std::vector<int> pickCounts;
};

// The texts of the editor's spans, the end token left out.
inline std::vector<std::string> SpanTexts(const CExprEdit& editor) {
    std::vector<std::string> texts;
    // The end token is recognized by identity, not by its text. The texts keep the blanks around
    // each token.
    for (const auto& span : editor.GetTokens())
        if (span.get() != editor.LastToken()) texts.push_back(std::string(editor.GetTokenText(*span).GetString()));
    return texts;
}

// The end token's id is included here, so expected lists finish with EOExpr, unlike those of
// SpanTexts.
inline std::vector<int> TokenIds(const CExprEdit& editor) {
    std::vector<int> ids;
    for (AtExprToken* token : editor.GetExprTokens()) ids.push_back(token->GetId());
    return ids;
}
