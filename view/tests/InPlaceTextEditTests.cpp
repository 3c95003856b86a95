// The in-place text editor's model over a text frame "Total: " + a column
// value ("42") + " units": typing into literals and between tokens, Enter
// on one line and on several, deleting a value token whole, a column
// title's text that changes only inside its editable tokens, and the
// commit's one undo step (none when nothing changed), recorded before a
// value's new format reaches its segment so that Undo takes it back, and
// the segments a copy of the selection carries.
#include "view/commands/InPlaceTextEdit.h"

#include "view/ViewCommandTarget.h"
#include "view/tests/CommandTestSupport.h"

#include "ZelTextIds.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class InPlaceTextEditTest : public ::testing::Test {
protected:
    InPlaceTextEditTest() {
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetPageSize(SIZE{1000, 800});
        m_pFrame = new AtTextFr(SIZE{400, 50}, CString("Total: "));
        m_pFrame->AddSegment(new insttest::FixedValueSegment(ReportQColMediator(), "42"));
        m_pFrame->AddSegment(new AtTextTxt(" units"));
        m_pReport->GetBodyFrame()->AddChild(m_pFrame, SIZE{50, 50});
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_viewHost, m_printers, m_defaults, CSize(16, 16));
        m_undoDocument = std::make_unique<viewtest::ReportUndoDocument>(*m_pReport);
        m_undo.SetDocument(m_undoDocument.get());
    }
    ViewCommandTarget Target() { return ViewCommandTarget(*m_pView, m_selection, m_undo, m_document); }
    CString FrameText() {
        CString text;
        m_pFrame->BuildText(text, 0, nullptr);
        return text;
    }

    insttest::PlainLayoutServices m_services;
    insttest::DrawingTextServices m_text;
    viewtest::RecordingDocument m_document;
    viewtest::QuietViewHost m_viewHost;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtTextFr* m_pFrame = nullptr;
    std::unique_ptr<ReportView> m_pView;
    InstanceSelection m_selection;
    std::unique_ptr<viewtest::ReportUndoDocument> m_undoDocument;
    Undo m_undo;
};

TEST_F(InPlaceTextEditTest, TypedTextGoesIntoLiteralsAndEnterOnlyIntoSeveralLines) {
    InPlaceTextEdit edit(*m_pFrame, 0, true);
    ASSERT_EQ(edit.Text(), "Total: 42 units");
    ASSERT_EQ(edit.Tokens().size(), 3u);
    // "Total: |42": the literal before the value takes it.
    EXPECT_TRUE(edit.Type(7, 7, "€"));
    EXPECT_EQ(edit.Text(), "Total: €42 units");
    EXPECT_EQ(edit.Tokens()[0].text, "Total: €");
    EXPECT_EQ(edit.Caret(), 8);
    // Replacing a selection inside a literal.
    EXPECT_TRUE(edit.Type(0, 5, "Sum"));
    EXPECT_EQ(edit.Text(), "Sum: €42 units");
    // One line: Enter does nothing.
    EXPECT_FALSE(edit.Type(3, 3, "\r"));
    EXPECT_EQ(edit.Text(), "Sum: €42 units");
    m_pFrame->SetMultiLine(TRUE);
    EXPECT_TRUE(edit.Type(3, 3, "\r"));
    EXPECT_EQ(edit.Text(), "Sum\n: €42 units");
}

TEST_F(InPlaceTextEditTest, DeletingTouchesAValueTokenOnlyWhole) {
    struct Case {
        int nStart;
        int nEnd;
        bool bForward;
        const char* text;
        int nCaret;
    };
    const Case cases[] = {
        {7, 9, false, "Total:  units", 7},   // a selection holding the value
        {9, 9, false, "Total:  units", 7},   // Backspace right after it
        {8, 8, true, "Total:  units", 7},    // Delete inside it
        {6, 8, false, "Total: units", 6},    // part of it and a blank before
        {3, 3, false, "Toal: 42 units", 2},  // in a literal: one character
        {0, 0, false, "Total: 42 units", 0}, // nothing before the start
    };
    for (const Case& c : cases) {
        InPlaceTextEdit edit(*m_pFrame, 0, true);
        EXPECT_EQ(edit.Delete(c.nStart, c.nEnd, c.bForward), c.nCaret) << c.nStart << "-" << c.nEnd;
        EXPECT_EQ(edit.Text(), c.text) << c.nStart << "-" << c.nEnd;
    }
}

TEST_F(InPlaceTextEditTest, WithoutFreeTextOnlyEditableTokensTakeCharacters) {
    // A column title's text: its editable token, then a value.
    auto* pTitle = new AtTextFr(SIZE{200, 50}, CString("Name"));
    pTitle->AddSegment(new insttest::FixedValueSegment(ReportQColMediator(), "42"));
    m_pReport->GetBodyFrame()->AddChild(pTitle, SIZE{50, 150});
    InPlaceTextEdit edit(*pTitle, 0, false);
    EXPECT_FALSE(edit.Type(5, 5, "x"));
    EXPECT_TRUE(edit.Type(2, 2, "x"));
    EXPECT_EQ(edit.Text(), "Naxme42");
    // With free text the same place after the value takes a new literal.
    InPlaceTextEdit free(*pTitle, 0, true);
    EXPECT_TRUE(free.Type(6, 6, "!"));
    EXPECT_EQ(free.Tokens().size(), 3u);
    EXPECT_EQ(free.Tokens().back().text, "!");
}

TEST_F(InPlaceTextEditTest, CommitWritesTheTokensBackAsOneStepAndNothingWhenUnchanged) {
    {
        InPlaceTextEdit edit(*m_pFrame, 0, true);
        // Typed and taken back: the text is as it was.
        edit.Type(0, 0, "x");
        edit.Delete(0, 1, false);
        EXPECT_FALSE(edit.Commit(Target()));
        EXPECT_EQ(m_undo.UndoCount(), 0);
        EXPECT_TRUE(m_document.hints.empty());
    }
    InPlaceTextEdit edit(*m_pFrame, 0, true);
    edit.Type(15, 15, "!");
    EXPECT_TRUE(edit.Commit(Target()));
    EXPECT_EQ(m_undo.UndoCount(), 1);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_EDIT_TEXT));
    EXPECT_EQ(m_document.hints, std::vector<int>{kHintRebuild});
    EXPECT_EQ(m_pFrame->GetSegments().GetCount(), 3);
    EXPECT_EQ(FrameText(), CString("Total: 42 units!"));
    // A second commit of the same text records nothing more.
    EXPECT_FALSE(edit.Commit(Target()));
    EXPECT_EQ(m_undo.UndoCount(), 1);
}

TEST_F(InPlaceTextEditTest, PastedSegmentsGoInAsWholeTokensAndBelongToTheFrameOnceCommitted) {
    InPlaceTextEdit edit(*m_pFrame, 0, true);
    // A copied value and literal pasted over "units" (positions 10 to 15).
    std::vector<std::unique_ptr<AtTextSeg>> copied;
    copied.push_back(std::make_unique<insttest::FixedValueSegment>(ReportQColMediator(), "7"));
    copied.push_back(std::make_unique<AtTextTxt>(" boxes"));
    AtTextSeg* pValue = copied.front().get();
    ASSERT_TRUE(edit.PasteSegments(10, 15, std::move(copied)));
    EXPECT_EQ(edit.Text(), "Total: 42 7 boxes");
    EXPECT_EQ(edit.Caret(), 17);
    // The pasted value is whole: Backspace at its end takes all of it.
    EXPECT_EQ(edit.SelectedSegment(10, 11), pValue);
    EXPECT_EQ(edit.Delete(11, 11, false), 10);
    EXPECT_EQ(edit.Text(), "Total: 42  boxes");
    // Plain text of another program: on one line, its lines joined.
    ASSERT_TRUE(edit.PasteText(0, 0, "Sum\r\nof "));
    EXPECT_EQ(edit.Text(), "Sum of Total: 42  boxes");
    EXPECT_FALSE(edit.PasteText(0, 0, ""));
    EXPECT_TRUE(edit.Commit(Target()));
    EXPECT_EQ(FrameText(), CString("Sum of Total: 42  boxes"));
    EXPECT_EQ(m_undo.UndoCount(), 1);

    // A column title takes nothing pasted outside its editable tokens.
    InPlaceTextEdit title(*m_pFrame, 0, false);
    std::vector<std::unique_ptr<AtTextSeg>> more;
    more.push_back(std::make_unique<AtTextTxt>("x"));
    EXPECT_FALSE(title.PasteSegments(0, 0, std::move(more)));
}

// The report a step brings back, kept to be looked at.
class KeepingUndoDocument : public viewtest::ReportUndoDocument {
public:
    using viewtest::ReportUndoDocument::ReportUndoDocument;
    void SetReport(AtRepFr* pReport) override { restored.reset(pReport); }
    std::unique_ptr<AtRepFr> restored;
};

// The pattern of the value segment of the body's only text frame.
CString ValuePatternOf(AtRepFr& report) {
    CObList children;
    report.GetBodyFrame()->GetChildren(children);
    auto* pFrame = dynamic_cast<AtTextFr*>(children.GetHead());
    if (pFrame == nullptr) return CString("no text frame");
    auto* pValue = dynamic_cast<AtTextVal*>(pFrame->GetSegments().GetAt(pFrame->GetSegments().FindIndex(1)));
    return pValue != nullptr ? pValue->GetText() : CString("no value");
}

TEST_F(InPlaceTextEditTest, AValuesNewFormatIsOneStepWithTheTextAndUndoTakesBothBack) {
    KeepingUndoDocument keeping(*m_pReport);
    m_undo.SetDocument(&keeping);
    const CString before = ValuePatternOf(*m_pReport);
    InPlaceTextEdit edit(*m_pFrame, 0, true);
    AtTextSeg* pValue = edit.SelectedSegment(7, 9);
    ASSERT_NE(pValue, nullptr);
    // The step comes before the segment changes: the format is written
    // into the frame's own segment at once.
    edit.FormatSegment(Target(), *pValue, CString("0.00"));
    EXPECT_EQ(m_undo.UndoCount(), 1);
    const CString after = pValue->GetText();
    EXPECT_NE(after, before);
    EXPECT_TRUE(edit.IsChanged());
    edit.Type(0, 0, "Sum ");
    EXPECT_TRUE(edit.Commit(Target()));
    EXPECT_EQ(m_undo.UndoCount(), 1);
    EXPECT_EQ(ValuePatternOf(*m_pReport), after);
    // Undo brings back the report of before the edit: format and text.
    m_undo.UndoLastStep();
    ASSERT_NE(keeping.restored, nullptr);
    EXPECT_EQ(ValuePatternOf(*keeping.restored), before);
    CObList children;
    keeping.restored->GetBodyFrame()->GetChildren(children);
    CString text;
    static_cast<AtTextFr*>(children.GetHead())->BuildText(text, 0, nullptr);
    EXPECT_EQ(std::string(text.GetString()).rfind("Total: ", 0), 0u) << text.GetString();
    m_undo.SetDocument(m_undoDocument.get());
}

TEST_F(InPlaceTextEditTest, AStepRecordedDuringTheEditIsTheOnlyOneEvenWhenTheTextEndsUnchanged) {
    InPlaceTextEdit edit(*m_pFrame, 0, true);
    // As a paste records it before its columns join the query.
    edit.RecordStep(Target());
    edit.RecordStep(Target());
    EXPECT_EQ(m_undo.UndoCount(), 1);
    // The report changed under the step: the commit stands by it.
    EXPECT_TRUE(edit.Commit(Target()));
    EXPECT_EQ(m_undo.UndoCount(), 1);
    EXPECT_FALSE(edit.Commit(Target()));
    EXPECT_EQ(m_undo.UndoCount(), 1);
}

TEST_F(InPlaceTextEditTest, ACopyCarriesTheValuesSelectedWholeButNotTypedText) {
    InPlaceTextEdit edit(*m_pFrame, 0, true);
    AtTextSeg* pValue = edit.SelectedSegment(7, 9);
    ASSERT_NE(pValue, nullptr);
    struct Case {
        int nStart, nEnd;
        std::vector<AtTextSeg*> expected;
    };
    const Case cases[] = {
        {0, 15, {pValue}},  // everything: the value, not the literals
        {7, 9, {pValue}},   // the value alone
        {8, 15, {}},        // half of the value
        {0, 7, {}},         // a literal only
        {9, 9, {}},         // nothing selected
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nStart << "-" << c.nEnd);
        EXPECT_EQ(edit.SegmentsWithin(c.nStart, c.nEnd), c.expected);
    }
}

}  // namespace
