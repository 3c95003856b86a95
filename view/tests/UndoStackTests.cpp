// The undo stack over a document holding a real report layout: snapshots
// written and read back in the undo-snapshot mode, Undo and Redo exchanging
// the document's report, the ten steps of each side, the clean state and
// the document's modified mark, the reuse of the current state's snapshot,
// and the Edit menu's texts.
#include "view/UndoStack.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PageTestReport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class FakeDocument : public IUndoDocument {
public:
    FakeDocument() {
        pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        pReport->SetPageSize(SIZE{1000, 800});
        pReport->GetBodyFrame()->AddChild(insttest::BorderedBox(300, 200, RGB(0x20, 0x20, 0x80)), SIZE{50, 50});
    }
    BOOL GetScreenMode() const override { return screen; }
    void SetScreenReport(BOOL bScreen) override { screen = bScreen; }
    AtRepFr* GetReport() override { return pReport.get(); }
    void SetReport(AtRepFr* pNew) override { pReport.reset(pNew); }
    void SetModifiedFlag(BOOL bModified) override { modified = bModified; }
    BOOL HasPathName() const override { return path; }
    BOOL IsLayoutEditAllowed() const override { return TRUE; }
    void ViewsAfterRestore(bool bLayoutChanged, int nHint) override {
        layoutChanged = bLayoutChanged;
        hints.push_back(nHint);
    }
    void DeleteContents() override { emptied = true; }

    // The width of the body's box.
    int BoxWidth() {
        CObList children;
        pReport->GetBodyFrame()->GetChildren(children);
        return static_cast<AtRepObj*>(children.GetHead())->GetSize().cx;
    }
    void SetBoxWidth(int nWidth) {
        CObList children;
        pReport->GetBodyFrame()->GetChildren(children);
        static_cast<AtRepObj*>(children.GetHead())->SetWidth(nWidth);
    }

    std::unique_ptr<AtRepFr> pReport;
    BOOL screen = FALSE;
    BOOL modified = FALSE;
    BOOL path = TRUE;
    bool layoutChanged = false;
    bool emptied = false;
    std::vector<int> hints;
};

class UndoStackTest : public ::testing::Test {
protected:
    UndoStackTest() {
        InstallInstanceServices();
        m_undo.SetDocument(&m_document);
    }
    insttest::PlainLayoutServices m_services;
    FakeDocument m_document;
    Undo m_undo;
};

TEST_F(UndoStackTest, UndoAndRedoExchangeTheReportForTheSnapshot) {
    m_undo.PushEvent(IDS_UNDO_RESIZE, TRUE);
    EXPECT_TRUE(m_document.modified);
    m_document.SetBoxWidth(400);
    AtRepFr* pChanged = m_document.GetReport();
    m_document.screen = TRUE;

    m_undo.UndoLastStep();
    EXPECT_FALSE(m_document.emptied);
    EXPECT_NE(m_document.GetReport(), pChanged);
    EXPECT_EQ(m_document.BoxWidth(), 300);
    // The stored layout word comes back with the report.
    EXPECT_FALSE(m_document.screen);
    EXPECT_TRUE(m_document.layoutChanged);
    EXPECT_EQ(m_document.hints.back(), 5);
    // One push after a fresh start: back where the document began.
    EXPECT_FALSE(m_document.modified);
    EXPECT_TRUE(m_undo.CanRedo());
    EXPECT_EQ(m_undo.GetRedoTextId(), static_cast<UINT>(IDS_REDO_RESIZE));

    m_undo.RedoLastStep();
    EXPECT_EQ(m_document.BoxWidth(), 400);
    EXPECT_TRUE(m_document.screen);
    EXPECT_TRUE(m_document.modified);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_RESIZE));
    EXPECT_FALSE(m_undo.CanRedo());
}

TEST_F(UndoStackTest, TenStepsAreKeptAndDroppingOneEndsTheCleanState) {
    for (int i = 0; i < 11; ++i) m_undo.PushEvent(IDS_UNDO_RESIZE, TRUE);
    EXPECT_EQ(m_undo.UndoCount(), Undo::kCapacity);
    EXPECT_FALSE(m_undo.IsClean());
    while (m_undo.CanUndo()) m_undo.UndoLastStep();
    EXPECT_EQ(m_undo.RedoCount(), Undo::kCapacity);
    // The document never got back to where the stack began.
    EXPECT_TRUE(m_document.modified);
}

TEST_F(UndoStackTest, AKeptRedoListAndRedoBeyondTheCapacity) {
    m_undo.PushEvent(IDS_UNDO_RESIZE, TRUE);
    m_undo.PushEvent(IDS_UNDO_PLACE, TRUE);
    m_undo.UndoLastStep();
    ASSERT_EQ(m_undo.RedoCount(), 1);
    // Clear-redo 0 keeps the redo step.
    for (int i = 0; i < 9; ++i) m_undo.PushEvent(IDS_UNDO_FONT, FALSE);
    EXPECT_EQ(m_undo.UndoCount(), Undo::kCapacity);
    EXPECT_EQ(m_undo.RedoCount(), 1);
    m_undo.RedoLastStep();
    EXPECT_EQ(m_undo.UndoCount(), Undo::kCapacity + 1);
    // With clear-redo the redo list goes.
    m_undo.UndoLastStep();
    m_undo.PushEvent(0, TRUE);
    EXPECT_FALSE(m_undo.CanRedo());
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_DEFAULT));
}

TEST_F(UndoStackTest, TheRestoredStateIsReusedUntilItIsDiscarded) {
    m_undo.PushEvent(IDS_UNDO_RESIZE, TRUE);
    m_undo.PushEvent(IDS_UNDO_PLACE, TRUE);
    ASSERT_EQ(m_undo.SnapshotsWritten(), 2);
    m_undo.UndoLastStep();
    EXPECT_EQ(m_undo.SnapshotsWritten(), 3);
    // The second Undo moves the first restored snapshot to the redo list
    // under the second step's text, without writing a new one.
    m_undo.UndoLastStep();
    EXPECT_EQ(m_undo.SnapshotsWritten(), 3);
    EXPECT_EQ(m_undo.GetRedoTextId(), static_cast<UINT>(IDS_REDO_RESIZE));
    // A push reuses the current state too.
    m_undo.PushEvent(IDS_UNDO_FONT, TRUE);
    EXPECT_EQ(m_undo.SnapshotsWritten(), 3);
    EXPECT_FALSE(m_undo.HasCurrentState());
    m_undo.UndoLastStep();
    m_undo.DiscardCurrentState();
    m_undo.PushEvent(IDS_UNDO_FONT, TRUE);
    EXPECT_EQ(m_undo.SnapshotsWritten(), 5);
}

TEST_F(UndoStackTest, RevertTakesTheNewestStepBackWithoutARedoStep) {
    m_undo.PushEvent(IDS_UNDO_PLACE, TRUE);
    m_document.SetBoxWidth(120);
    m_undo.RevertLastStep();
    EXPECT_EQ(m_document.BoxWidth(), 300);
    EXPECT_FALSE(m_undo.CanUndo());
    EXPECT_FALSE(m_undo.CanRedo());
    // A data change after the newest step makes its restore fetch again.
    m_undo.PushEvent(IDS_UNDO_PLACE, TRUE);
    m_undo.MarkLastStep(1);
    m_undo.UndoLastStep();
    EXPECT_EQ(m_document.hints.back(), 2);
}

TEST_F(UndoStackTest, TheEditMenuTexts) {
    EXPECT_EQ(std::string(m_undo.GetUndoText().GetString()),
              std::string(ZelGetString(IDS_UNDO_NOTHING)) + ZelGetString(IDS_UNDO_SUFFIX));
    EXPECT_EQ(std::string(m_undo.GetRedoText().GetString()),
              std::string(ZelGetString(IDS_REDO_NOTHING)) + ZelGetString(IDS_REDO_SUFFIX));
    m_undo.PushEvent(IDS_UNDO_RESIZE, TRUE);
    EXPECT_EQ(std::string(m_undo.GetUndoText().GetString()),
              std::string(ZelGetString(IDS_UNDO_RESIZE)) + ZelGetString(IDS_UNDO_SUFFIX));
}

}  // namespace
