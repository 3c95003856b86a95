// The report view's insert and clipboard commands without a window, over a
// report of two boxes in its body: the insert commands' placing tools and
// check marks, the sub-object commands' own queries, Clear, Cut and Copy of
// the selection, and Paste and Paste Special of text and of the program's
// own formats, damaged or foreign data among them.
#include "view/ClipboardCommands.h"
#include "view/InsertCommands.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "ClipboardFormats.h"
#include "MFCArchive.h"
#include "MemoryClipboard.h"
#include "NotBuilt.h"
#include "ObjectID.h"
#include "ZelTextIds.h"

#include "charts/AtGraph.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "layout/props/AtAlign.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFrFonts.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/PageTestReport.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/ClipboardHeader.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"
#include "view/DropRebind.h"
#include "view/PlacingHandlers.h"
#include "view/ReportViewInput.h"
#include "view/TextToolHandler.h"
#include "view/UndoStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for the document. The tests steer it through editAllowed and read back what the
// commands did from modified and hints.
class Document : public IReportViewDocument {
public:
    BOOL GetScreenMode() const override { return TRUE; }
    void SetScreenReport(BOOL) override {}
    BOOL RunReportQueries() override { return TRUE; }
    BOOL HasPendingQuery() const override { return FALSE; }
    BOOL IsLayoutEditAllowed() const override { return editAllowed; }
    void SetModifiedFlag(BOOL bModified) override { modified = bModified; }
    // The hint is recorded before it is passed on, so hints.back() names the latest update. It
    // goes on to the view at once, which lets a test look at the page right after a command.
    void UpdateAllViews(int nHint) override {
        hints.push_back(nHint);
        if (pView != nullptr) pView->OnUpdate(nHint);
    }
    BOOL editAllowed = TRUE;
    BOOL modified = FALSE;
    std::vector<int> hints;
    // Not owned. It is null while the view is being built and destroyed, because the view takes
    // the document in its constructor and the fixture clears the pointer before it frees the view.
    ReportView* pView = nullptr;
};

class Host : public IReportViewHost {
public:
    void InvalidateView() override {}
    void EnablePageButtons(bool) override {}
};

// Keeps the capture and the last cursor as plain values. Client and screen points are the same
// here, so no window origin enters the coordinates.
class Window : public IViewInputWindow {
public:
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    bool HasCapture() const override { return captured; }
    void StartTimer(UINT, UINT) override {}
    void KillTimer(UINT) override {}
    void SetCursor(UINT nCursorId) override { cursor = nCursorId; }
    CPoint ClientToScreen(CPoint point) const override { return point; }
    CPoint GetCursorPos() const override { return CPoint(); }
    ReportView::ScreenExtent GetScreenExtent() const override { return {1920, 1040, 20}; }
    void RepaintFeedback() override {}
    void ShowContextMenu(const std::vector<AtRepObj*>&, CPoint) override {}
    UINT cursor = 0;
    bool captured = false;
};

// The layers above the view: a copy renders the text "copied" unless it is
// told to fail; messages are recorded.
class ClipboardHost : public IViewClipboardHost {
public:
    BOOL RenderSelection(const std::vector<AtRepObj*>& selected, ClipboardData& data) override {
        // The selection is recorded before the failure check. An empty list therefore means that
        // no rendering was asked for, not that a rendering failed.
        rendered = selected;
        if (bFail) return FALSE;
        data.SetText("copied");
        return TRUE;
    }
    void ShowMessage(UINT nMessageId) override { messages.push_back(nMessageId); }
    bool bFail = false;
    std::vector<AtRepObj*> rendered;
    std::vector<UINT> messages;
};

// The in-place editor: records the instances it opened and closed.
class TextEditor : public IViewTextEditor {
public:
    // A refused edit is recorded in begun as well. Only the return value tells the caller that no
    // editor was opened.
    bool BeginEdit(InRepObj& instance) override {
        begun.push_back(instance.GetLayoutObject());
        // The rectangle is copied at the moment of opening, since a growing frame can have another
        // size later.
        rects.push_back(CRect(instance.GetPageRect()));
        return bAccept;
    }
    void EndEdit(InRepObj& instance) override { ended.push_back(instance.GetLayoutObject()); }
    bool bAccept = true;
    std::vector<AtRepObj*> begun;
    std::vector<CRect> rects;  // of the instances opened
    std::vector<AtRepObj*> ended;
};

// Stands in for the Insert Other dialog. With bPick false it acts as a cancel and leaves the
// current tool in place.
class InsertOther : public IInsertOtherDialog {
public:
    // Installs a placing tool of a new form frame when picking.
    void Run(ReportViewInput& input) override {
        ++runs;
        if (!bPick) return;
        std::vector<std::unique_ptr<AtRepObj>> objects;
        objects.push_back(std::make_unique<AtFormFr>(SIZE{100, 100}));
        // The new tool replaces whatever handler the input had and takes over the form frame. It
        // carries the same text id and cursor as the form command 41013.
        input.SetHandler(std::make_unique<DropHdlr>(input, 34434, std::move(objects), 1000));
    }
    bool bPick = false;
    int runs = 0;
};

// Stands in for the Paste Special dialog: it records the choices it was shown and answers with a
// format set beforehand, whether or not that format was among them.
class PasteSpecialDialog : public IPasteSpecialDialog {
public:
    bool Choose(const std::vector<PasteSpecialChoice>& choices, UINT& rnFormat) override {
        offered = choices;
        // The format is filled in even when the answer is a cancel, so a caller that ignored the
        // return value would paste and fail the test.
        rnFormat = nChoice;
        return bOk;
    }
    std::vector<PasteSpecialChoice> offered;
    UINT nChoice = 0;
    bool bOk = true;
};

// The id is asked for by name on each call. The tests store data under one call's result and look
// it up with another's, so equal names must give equal ids.
UINT ReportObjectFormat() { return ZelRegisterClipboardFormat(kReportObjectClipboardFormat); }
UINT TextSegFormat() { return ZelRegisterClipboardFormat(kTextSegClipboardFormat); }

// Bytes of an own format in the transfer mode: a header of one entry with
// nColumns column ids (none: no entry), then the write's records.
template <class Fn>
ClipboardData::Bytes OwnFormatBytes(int nColumns, BOOL bPortable, Fn&& write) {
    CMemFile file;
    {
        // The transfer mode is in force from before the archive is built until after it is closed,
        // and the inner block ends both before the bytes are read.
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        MFCArchive ar(&file, CArchive::store, 4096);
        // The header starts with its entry count. With nColumns 0 these two bytes are the whole
        // header, which is what the "only a header" case keeps of the data.
        ar.WriteWord(static_cast<WORD>(nColumns > 0 ? 1 : 0));
        if (nColumns > 0) {
            // The fields of an entry must be written in exactly this order. For nColumns 2 and
            // bPortable TRUE they are an id, 1, 2, two column ids, 0 and a closing id.
            ObjectID().Write(ar);
            ar.WriteUInt16(static_cast<UINT>(bPortable));
            ar.WriteWord(static_cast<WORD>(nColumns));
            for (int i = 0; i < nColumns; ++i) ObjectID().Write(ar);
            ar.WriteUInt16(0);
            ObjectID().Write(ar);
        }
        write(ar);
        // Closing writes out what the archive still buffers. Without it the file could lack the
        // last bytes, or all of them, as the data is smaller than the 4096 byte buffer.
        ar.Close();
    }
    // The bytes are copied out while the file still exists, so the result does not depend on its
    // memory.
    const BYTE* p = file.GetData();
    return ClipboardData::Bytes(p, p + file.GetLength());
}

// Report objects: a rectangle and a form frame.
ClipboardData::Bytes ReportObjectBytes(int nColumns = 0, BOOL bPortable = FALSE) {
    // The objects live on the stack and the list only points at them. That is enough, because a
    // CObList does not delete its elements and the writing ends before the lambda returns.
    return OwnFormatBytes(nColumns, bPortable, [](MFCArchive& ar) {
        CObList objects;
        AtRect rect(SIZE{120, 80});
        AtFormFr form(SIZE{200, 150});
        objects.AddTail(&rect);
        objects.AddTail(&form);
        SerializeObList(ar, objects);
    });
}

// Text segments: two literals.
ClipboardData::Bytes TextSegBytes() {
    // Built like the report objects above, with an empty header. The same bytes also serve as
    // wrong content when a test stores them under the report object format.
    return OwnFormatBytes(0, FALSE, [](MFCArchive& ar) {
        CObList segments;
        AtTextTxt first(CString("one "));
        AtTextTxt second(CString("two"));
        segments.AddTail(&first);
        segments.AddTail(&second);
        SerializeObList(ar, segments);
    });
}

// Builds a real report, view and input over the fakes above, so a command runs through the same
// handlers and selection as in use. The order of the members and of the teardown matters, as the
// later objects refer to the earlier ones.
class ClipInsertTest : public ::testing::Test {
protected:
    ClipInsertTest() {
        // The services come first, before any report object is made or laid out.
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1000, 800});
        m_pReport->BindQuery(insttest::QueryWithRows(1));
        m_pA = insttest::BorderedBox(300, 200, RGB(0x20, 0x20, 0x80));
        m_pB = insttest::BorderedBox(300, 200, RGB(0x20, 0x80, 0x20));
        // In the body's coordinates the first box covers x 50 to 350 and the second x 500 to 800,
        // both y 50 to 250. They do not overlap, so a point inside one cannot hit the other.
        m_pReport->GetBodyFrame()->AddChild(m_pA, SIZE{50, 50});
        m_pReport->GetBodyFrame()->AddChild(m_pB, SIZE{500, 50});
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_host, m_printers, m_defaults, CSize(16, 16));
        // Set once the view exists. From here on each UpdateAllViews of the document reaches it.
        m_document.pView = m_pView.get();
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        m_pView->OnUpdate(kHintRebuild);
        // Made last, because it works on the finished view. Its selection and current tool are
        // what the commands act on.
        m_pInput = std::make_unique<ReportViewInput>(*m_pView, m_document, m_window);
    }
    ~ClipInsertTest() override {
        // The input refers to the view and must go first. Then the document lets go of the view,
        // so that no update can reach it while it is destroyed. The report is a member and
        // outlives both.
        m_pInput.reset();
        m_document.pView = nullptr;
        m_pView.reset();
    }

    // A new target is built on each call, so a test can change the selection or the edit
    // permission and ask again without keeping an outdated target.
    ViewCommandTarget Target() { return ViewCommandTarget(*m_pView, m_pInput->Selection(), m_undo, m_document); }
    void Select(AtRepObj* pObject) {
        m_pInput->Selection().SelectAllOf(pObject);
    }
    // Compares addresses and does not look into the object, so it can be asked about a box that a
    // command has already taken out of the body.
    bool InBody(AtRepObj* pObject) {
        CObList children;
        m_pReport->GetBodyFrame()->GetChildren(children);
        return children.Find(pObject) != nullptr;
    }
    // Null when the current handler is no placing tool, which is how the tests see that nothing
    // was inserted or pasted. A pointer got here is good until the handler is next replaced.
    DropHdlr* Tool() { return dynamic_cast<DropHdlr*>(&m_pInput->Handler()); }

    Document m_document;
    Host m_host;
    Window m_window;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtRect* m_pA = nullptr;
    AtRect* m_pB = nullptr;
    std::unique_ptr<ReportView> m_pView;
    std::unique_ptr<ReportViewInput> m_pInput;
    // Declared after the report, so it is destroyed before it and its steps are freed while the
    // report still exists.
    Undo m_undo;
    MemoryClipboard m_clipboard;
    ClipboardHost m_host2;
};

// ---- insert commands ----

TEST_F(ClipInsertTest, EachInsertCommandMakesAPlacingToolOfItsKindSizeCursorAndText) {
    struct Case {
        UINT nCommand;
        const CRuntimeClass* pKind;
        SIZE size;
        UINT nCursor;
        UINT nText;
    };
    // The column spacer is the one kind with a height of 0, so its row also shows that a size is
    // not forced to a square.
    const Case cases[] = {
        {41013, RUNTIME_CLASS(AtFormFr), {100, 100}, 1000, 34434},
        {41018, RUNTIME_CLASS(AtListFr), {100, 100}, 1002, 34431},
        {41052, RUNTIME_CLASS(AtRect), {100, 100}, 1006, 34456},
        {41051, RUNTIME_CLASS(AtColumnSpacer), {100, 0}, 1019, 34442},
        {41019, RUNTIME_CLASS(AtGraph), {100, 100}, 1004, 34435},
    };
    InsertOther other;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nCommand);
        const InsertCommand* pCommand = FindInsertCommand(c.nCommand);
        ASSERT_NE(pCommand, nullptr);
        EXPECT_TRUE(IsInsertCommandEnabled(*m_pInput, *pCommand));
        // Each pass replaces the tool of the pass before together with its unplaced object, so the
        // checks below see the new command's tool and no leftover.
        RunInsertCommand(*m_pInput, *pCommand, false, other);
        DropHdlr* pTool = Tool();
        ASSERT_NE(pTool, nullptr);
        EXPECT_EQ(pTool->GetInsertTextId(), c.nText);
        ASSERT_EQ(pTool->GetObjectCount(), 1);
        AtRepObj* pObject = pTool->GetObjectAt(0);
        EXPECT_TRUE(pObject->IsKindOf(c.pKind));
        EXPECT_EQ(pObject->GetSize().cx, c.size.cx);
        EXPECT_EQ(pObject->GetSize().cy, c.size.cy);
        EXPECT_EQ(m_window.cursor, c.nCursor);
        EXPECT_TRUE(IsInsertCommandChecked(*m_pInput, *pCommand));
    }
    // The false passed to each command means that Ctrl is not held, so the dialog must not have
    // been run for any of the five.
    EXPECT_EQ(other.runs, 0);
    EXPECT_EQ(m_undo.UndoCount(), 0) << "an insert changes nothing until the object is placed";
}

TEST_F(ClipInsertTest, TheCheckMarkFollowsTheToolAndCtrlOpensInsertOtherInstead) {
    InsertOther other;
    const InsertCommand& list = *FindInsertCommand(41018);
    const InsertCommand& form = *FindInsertCommand(41013);
    RunInsertCommand(*m_pInput, list, false, other);
    EXPECT_TRUE(IsInsertCommandChecked(*m_pInput, list));
    // Another tool replaces it with its unplaced frame.
    RunInsertCommand(*m_pInput, form, false, other);
    EXPECT_FALSE(IsInsertCommandChecked(*m_pInput, list));
    // Going back to the selection tool must clear the mark although no other insert command was
    // chosen.
    m_pInput->OnSelectTool();
    EXPECT_FALSE(IsInsertCommandChecked(*m_pInput, form));
    // With Ctrl the command's own kind is ignored and the dialog runs instead. It does not pick
    // here, so the selection tool set above stays.
    RunInsertCommand(*m_pInput, list, true, other);
    EXPECT_EQ(other.runs, 1);
    EXPECT_EQ(Tool(), nullptr) << "a cancelled Insert Other leaves the selection tool";
    m_document.editAllowed = FALSE;
    EXPECT_FALSE(IsInsertCommandEnabled(*m_pInput, list));
}

TEST_F(ClipInsertTest, SubObjectsGetAQueryOfTheirOwnOnlyWhenTheyHaveNone) {
    InsertOther other;
    // A default state, which has no snapshot. The last checks set that flag and find the same
    // command disabled.
    const InsertDocumentState state;
    RunSubObjectCommand(*m_pInput, *FindSubObjectCommand(40622), false, other, state);
    ASSERT_NE(Tool(), nullptr);
    // The query is already bound while the object is still held by the tool, before it is placed.
    AtQuery* pList = Tool()->GetObjectAt(0)->GetOwnQueryMediator().GetBoundQuery();
    ASSERT_NE(pList, nullptr);
    // It must be a query of the object's own. Sharing the report's would let a change to one alter
    // the other.
    EXPECT_NE(pList, m_pReport->GetQueryMediator()->GetQuery());
    // The class is noted now because the next command replaces the tool and its unplaced object. A
    // CRuntimeClass is static, so this pointer stays good when the query does not.
    const CRuntimeClass* pListClass = pList->GetRuntimeClass();

    RunSubObjectCommand(*m_pInput, *FindSubObjectCommand(40623), false, other, state);
    ASSERT_NE(Tool(), nullptr);
    AtQuery* pCrosstab = Tool()->GetObjectAt(0)->GetOwnQueryMediator().GetBoundQuery();
    ASSERT_NE(pCrosstab, nullptr);
    // The two commands must make different kinds of query, so it is the class that is compared and
    // not just the address.
    EXPECT_NE(pCrosstab->GetRuntimeClass(), pListClass);

    // With Ctrl: a kind picked in Insert Other gets a query; a cancel while
    // the selection tool is current gives nothing one.
    other.bPick = true;
    RunSubObjectCommand(*m_pInput, *FindSubObjectCommand(40620), true, other, state);
    ASSERT_NE(Tool(), nullptr);
    // The form frame was made by the dialog and had no query when it was handed to the tool. The
    // command has to add one after the dialog returns.
    EXPECT_NE(Tool()->GetObjectAt(0)->GetOwnQueryMediator().GetBoundQuery(), nullptr);
    m_pInput->OnSelectTool();
    other.bPick = false;
    RunSubObjectCommand(*m_pInput, *FindSubObjectCommand(40620), true, other, state);
    EXPECT_EQ(Tool(), nullptr);

    InsertDocumentState snapshot;
    snapshot.bSnapshot = true;
    EXPECT_FALSE(IsSubObjectCommandEnabled(*m_pInput, *FindSubObjectCommand(40622), snapshot));
    EXPECT_TRUE(IsSubObjectCommandEnabled(*m_pInput, *FindSubObjectCommand(40622), state));
}

TEST_F(ClipInsertTest, TheCalculationCommandMakesTheCalculationTool) {
    InsertOther other;
    RunInsertCommand(*m_pInput, *FindInsertCommand(40027), false, other);
    // Cast to the calculation tool's own class, since a plain placing tool with a text frame would
    // not be enough here.
    auto* pTool = dynamic_cast<CalcHdlr*>(&m_pInput->Handler());
    ASSERT_NE(pTool, nullptr);
    EXPECT_EQ(pTool->GetInsertTextId(), 34439u);
    ASSERT_EQ(pTool->GetObjectCount(), 1);
    EXPECT_TRUE(pTool->GetObjectAt(0)->IsKindOf(RUNTIME_CLASS(AtTextFr)));
}

// ---- the text tool ----

class TextToolTest : public ClipInsertTest {
protected:
    // An exception while building is turned into a test failure that carries its message text,
    // instead of leaving the constructor.
    TextToolTest() {
        try {
            Build();
        } catch (const CException& e) {
            ADD_FAILURE() << e.GetErrorMessageText().GetString();
        }
    }
    void Build() {
        InstallTextFrameServices();
        m_pText = new AtTextFr(SIZE{300, 60}, CString("existing"));
        m_pText->SetSize(SIZE{300, 60});
        // In the body's coordinates the frame covers y 400 to 460. The boxes end at y 250, which
        // leaves a free strip for the click on empty space.
        m_pReport->GetBodyFrame()->AddChild(m_pText, SIZE{50, 400});
        // The frame was added behind the view's back. The page instances must be rebuilt before
        // PageRectOf or a click can find it.
        m_pView->OnUpdate(kHintRebuild);
        m_pInput->SetTextEditor(&m_editor);
        InsertOther other;
        RunInsertCommand(*m_pInput, *FindInsertCommand(41015), false, other);
    }
    TFTextHdlr* TextTool() { return dynamic_cast<TFTextHdlr*>(&m_pInput->Handler()); }
    // A click at a page point (logical units).
    void ClickAt(CPoint logical) {
        // The handlers take device points, so the logical point is converted once and used for all
        // four events.
        const CPoint device = m_pInput->ToDevice(logical);
        m_pInput->OnMouseMove(0, device);
        m_pInput->OnLButtonDown(kMouseLeft, device);
        // A move with the button down but no distance: the gesture must still count as a click and
        // not as a drag.
        m_pInput->OnMouseMove(kMouseLeft, device);
        m_pInput->OnLButtonUp(0, device);
    }
    // Takes the first instance on the current page. An object without one gives an empty
    // rectangle, whose centre is (0, 0), so a click would then go to the page corner and not to
    // the object.
    CRect PageRectOf(AtRepObj* pObject) {
        std::vector<InRepObj*> list;
        m_pView->GetCurrentPageInstance()->CollectInstancesOf(pObject, list);
        return list.empty() ? CRect() : CRect(list.front()->GetPageRect());
    }
    int BodyChildCount() {
        CObList children;
        m_pReport->GetBodyFrame()->GetChildren(children);
        return static_cast<int>(children.GetCount());
    }

    AtTextFr* m_pText = nullptr;
    TextEditor m_editor;
};

TEST_F(TextToolTest, AClickOnEmptySpacePlacesALineHighFrameAndEditsItAndTheToolStays) {
    ASSERT_NE(TextTool(), nullptr);
    EXPECT_TRUE(IsInsertCommandChecked(*m_pInput, *FindInsertCommand(41015)));
    const int nBefore = BodyChildCount();
    const CRect a = PageRectOf(m_pA);
    // In the body's coordinates this is (70, 310): below the first box, which ends at y 250, and
    // above the text frame, which starts at y 400.
    ClickAt(CPoint(a.left + 20, a.bottom + 60));
    ASSERT_EQ(BodyChildCount(), nBefore + 1);
    ASSERT_EQ(m_editor.begun.size(), 1u);
    auto* pNew = dynamic_cast<AtTextFr*>(m_editor.begun.front());
    ASSERT_NE(pNew, nullptr);
    EXPECT_NE(pNew, m_pText);
    // The editor opens on it 500 wide and one line high; then it grows
    // with its text.
    EXPECT_EQ(m_editor.rects.front().Width(), 500);
    EXPECT_GT(m_editor.rects.front().Height(), 5);
    EXPECT_LT(m_editor.rects.front().Height(), 200) << "one line of text";
    EXPECT_EQ(pNew->GetHorizontalMode(), SIZE_MODE_GROW);
    EXPECT_EQ(pNew->GetVerticalMode(), SIZE_MODE_GROW);
    ASSERT_NE(TextTool(), nullptr) << "the text tool stays after the click";
    EXPECT_EQ(TextTool()->GetState(), TFTextHdlr::kEditing);

    // The selection tool closes the edit.
    m_pInput->OnSelectTool();
    // Comparing the whole lists shows that the opened frame was closed exactly once and that
    // nothing else was.
    EXPECT_EQ(m_editor.ended, m_editor.begun);
}

TEST_F(TextToolTest, AClickOnATextFrameEditsItWithoutPlacingAndARefusalEndsTheTool) {
    const int nBefore = BodyChildCount();
    // The centre lies well inside the existing frame, so the click has to find that frame and must
    // not place a new one.
    ClickAt(PageRectOf(m_pText).CenterPoint());
    EXPECT_EQ(BodyChildCount(), nBefore);
    EXPECT_EQ(m_editor.begun, std::vector<AtRepObj*>{m_pText});
    ASSERT_NE(TextTool(), nullptr);
    EXPECT_EQ(TextTool()->GetState(), TFTextHdlr::kEditing);
    m_pInput->OnSelectTool();

    InsertOther other;
    // The selection tool has replaced the text tool, so it has to be chosen again before the
    // refusal can be tried.
    RunInsertCommand(*m_pInput, *FindInsertCommand(41015), false, other);
    m_editor.bAccept = false;
    ClickAt(PageRectOf(m_pText).CenterPoint());
    // After a refusal the text tool is still the current handler. What changes is its state, which
    // goes to ended instead of editing.
    ASSERT_NE(TextTool(), nullptr);
    EXPECT_EQ(TextTool()->GetState(), TFTextHdlr::kEnded);
    EXPECT_EQ(BodyChildCount(), nBefore);
}

// ---- Clear, Cut, Copy ----

TEST_F(ClipInsertTest, CopyWithoutASelectionPutsNothingAndSaysNothing) {
    // The clipboard is filled first. On an empty one the test could not tell a copy that does
    // nothing from one that wipes the earlier contents.
    m_clipboard.Put([] {
        ClipboardData earlier;
        earlier.SetText("earlier");
        return earlier;
    }());
    EXPECT_FALSE(CanCutCopyClear(Target()));
    OnEditCopy(Target(), m_clipboard, m_host2);
    // Nothing rendered means that the command stopped before it asked the host, so the silence is
    // not that of a copy that worked.
    EXPECT_TRUE(m_host2.rendered.empty());
    EXPECT_TRUE(m_host2.messages.empty());
    ClipboardData::Bytes bytes;
    ASSERT_TRUE(m_clipboard.Take(CF_TEXT, bytes));
    EXPECT_STREQ(reinterpret_cast<const char*>(bytes.data()), "earlier");
}

TEST_F(ClipInsertTest, CutDeletesTheSelectionUnderOneStepOnlyAfterAGoodCopy) {
    Select(m_pA);
    ASSERT_TRUE(CanCutCopyClear(Target()));
    // The failing round comes first on the same selection, so the second round also shows that a
    // failed cut keeps the selection usable.
    m_host2.bFail = true;
    OnEditCut(Target(), m_clipboard, m_host2);
    EXPECT_EQ(m_host2.messages, std::vector<UINT>{IDS_VIEW_COPY_FAILED});
    EXPECT_TRUE(InBody(m_pA)) << "a failed copy must not lose the objects";
    EXPECT_EQ(m_undo.UndoCount(), 0);

    m_host2.bFail = false;
    // Cleared so that the empty list below speaks for the second cut alone.
    m_host2.messages.clear();
    OnEditCut(Target(), m_clipboard, m_host2);
    EXPECT_TRUE(m_host2.messages.empty());
    EXPECT_EQ(m_host2.rendered, std::vector<AtRepObj*>{m_pA});
    EXPECT_TRUE(m_clipboard.IsFormatAvailable(CF_TEXT));
    EXPECT_FALSE(InBody(m_pA));
    EXPECT_TRUE(InBody(m_pB));
    EXPECT_EQ(m_undo.UndoCount(), 1);
    EXPECT_EQ(m_undo.GetUndoTextId(), kUndoCut);
    // The selection has to be emptied with the delete, or it would still name a box that is no
    // longer in the body.
    EXPECT_FALSE(Target().HasSelection());
    EXPECT_EQ(m_document.hints.back(), kHintResized);
}

TEST_F(ClipInsertTest, ClearDeletesWithItsOwnStepAndNothingWithoutASelection) {
    // Called without a selection on purpose: the command itself must do nothing, and not rely on
    // having been disabled.
    OnEditClear(Target());
    EXPECT_EQ(m_undo.UndoCount(), 0);
    Select(m_pB);
    OnEditClear(Target());
    EXPECT_FALSE(InBody(m_pB));
    EXPECT_EQ(m_undo.GetUndoTextId(), kUndoClear);
    EXPECT_TRUE(m_document.modified);
}

// ---- Paste ----

TEST_F(ClipInsertTest, PastedTextBecomesOneFrameThatWrapsOnlyWhenItHasALineBreak) {
    struct Case {
        const char* lpszText;
        bool bWraps;
    };
    for (const Case& c : {Case{"one line", false}, Case{"first\r\nsecond", true}}) {
        SCOPED_TRACE(c.lpszText);
        ClipboardData data;
        data.SetText(c.lpszText);
        NewObjects objects;
        // A format of 0 means any format that can be read. The data is passed directly, without
        // the clipboard.
        ASSERT_TRUE(ReadDroppedObjects(0, data, *m_pReport, objects));
        ASSERT_EQ(objects.size(), 1u);
        auto* pFrame = dynamic_cast<AtTextFr*>(objects.front().get());
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(pFrame->GetSize().cx, 600);
        EXPECT_EQ(pFrame->GetSize().cy, 600);
        // One line keeps a new frame's bits; a line break sets word wrap
        // and clears single line.
        AtTextFr fresh(SIZE{600, 600});
        // For text with a line break the expected value starts from a new frame's flags, sets word
        // wrap and removes single line. Any other flag that differs from a new frame's therefore
        // fails the test too.
        const DWORD dwExpected = c.bWraps ? (fresh.GetTextFlags() | TEXT_WORD_WRAP) & ~DWORD{TEXT_SINGLE_LINE}
                                          : fresh.GetTextFlags();
        EXPECT_EQ(pFrame->GetTextFlags(), dwExpected);
        // The line break stays inside one literal. The text is not split into a segment for each
        // line.
        ASSERT_EQ(pFrame->GetSegments().GetCount(), 1);
        auto* pLiteral = dynamic_cast<AtTextTxt*>(pFrame->GetSegments().GetHead());
        ASSERT_NE(pLiteral, nullptr);
        EXPECT_STREQ(pLiteral->GetLiteral().GetString(), c.lpszText);
    }
}

TEST_F(ClipInsertTest, AnyFormatPrefersTextSegmentsButAChosenFormatIsTheOneRead) {
    ClipboardData data;
    data.Set(ReportObjectFormat(), ReportObjectBytes());
    data.Set(TextSegFormat(), TextSegBytes());
    data.SetText("plain");

    NewObjects any;
    ASSERT_TRUE(ReadDroppedObjects(0, data, *m_pReport, any));
    // One object already rules out the report objects, which would be two. The two segments and
    // the width of 100 below rule out the plain text, which makes a single literal in a frame 600
    // wide.
    ASSERT_EQ(any.size(), 1u);
    auto* pFrame = dynamic_cast<AtTextFr*>(any.front().get());
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->GetSegments().GetCount(), 2);
    EXPECT_EQ(pFrame->GetSize().cx, 100);

    NewObjects chosen;
    ASSERT_TRUE(ReadDroppedObjects(ReportObjectFormat(), data, *m_pReport, chosen));
    // Both objects come back in the order they were written, the rectangle before the form frame.
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_TRUE(chosen[0]->IsKindOf(RUNTIME_CLASS(AtRect)));
    EXPECT_TRUE(chosen[1]->IsKindOf(RUNTIME_CLASS(AtFormFr)));
    EXPECT_EQ(chosen[1]->GetSize().cx, 200);

    // A list already read is kept: a drop reads once.
    EXPECT_TRUE(ReadDroppedObjects(0, data, *m_pReport, chosen));
    EXPECT_EQ(chosen.size(), 2u);
    // A format that is not offered reads nothing.
    NewObjects none;
    EXPECT_FALSE(ReadDroppedObjects(CF_DIB, data, *m_pReport, none));
    EXPECT_TRUE(none.empty());
}

TEST_F(ClipInsertTest, ReportObjectsComeOnlyForAQueryThatTakesTheirColumns) {
    struct Case {
        int nColumns;
        BOOL bPortable;
        size_t nRead;
    };
    // The report's list query takes columns only when they were main
    // columns of theirs.
    for (const Case& c : {Case{0, FALSE, 2}, Case{2, TRUE, 2}, Case{2, FALSE, 0}}) {
        // Gives each case its own number in a failure message: 0 for no columns, 21 for two
        // portable columns and 20 for two that are not.
        SCOPED_TRACE(c.nColumns * 10 + c.bPortable);
        ClipboardData data;
        data.Set(ReportObjectFormat(), ReportObjectBytes(c.nColumns, c.bPortable));
        NewObjects objects;
        // The read succeeds even when the query does not take the columns and no object results.
        // Callers must look at the count, as failure is kept for data that cannot be read.
        EXPECT_TRUE(ReadDroppedObjects(0, data, *m_pReport, objects));
        EXPECT_EQ(objects.size(), c.nRead);
        m_clipboard.Put(data);
        // Paste has to be enabled in exactly the cases where the read gave objects, so the check
        // and the read cannot disagree.
        EXPECT_EQ(CanPaste(Target(), m_clipboard), c.nRead != 0);
    }
}

TEST_F(ClipInsertTest, DamagedOrForeignOwnFormatDataPastesNothing) {
    // Whole and readable data. The first two cases are cut from it, so their failure is due to
    // what is missing and not to how they were built.
    const ClipboardData::Bytes good = ReportObjectBytes();
    struct Case {
        const char* lpszWhat;
        ClipboardData::Bytes bytes;
    };
    const Case cases[] = {
        {"cut short", ClipboardData::Bytes(good.begin(), good.begin() + static_cast<long>(good.size() - 5))},
        {"only a header", ClipboardData::Bytes(good.begin(), good.begin() + 2)},
        {"a count beyond the bytes", OwnFormatBytes(0, FALSE, [](MFCArchive& ar) { ar.WriteCount(100000); })},
        // Segments are no layout objects.
        {"another class", TextSegBytes()},
        {"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        ClipboardData data;
        data.Set(ReportObjectFormat(), c.bytes);
        NewObjects objects;
        // Nothing that was read before the damage was met may stay in the list, so a partly
        // readable list counts as a failure.
        EXPECT_FALSE(ReadDroppedObjects(ReportObjectFormat(), data, *m_pReport, objects));
        EXPECT_TRUE(objects.empty());
    }
}

// A report object that the data writes in full where only a reference
// belongs (a text frame's query mediator naming its report object, an
// alignment naming the object it is aligned against) has no owner in the
// paste: a copy of the program never writes one, so the paste is refused
// with all it read, the report is left as it was, and the leak checker of
// the test run finds nothing left of it.
TEST_F(ClipInsertTest, DataThatMakesAReportObjectNobodyOwnsIsRefusedWithAllItMade) {
    // Owns the column that the text frames below show. It is a query apart from the report's and
    // stays alive through all the cases.
    AtPowerQuery source;
    AtQCol* pColumn = insttest::AddGroupedColumn(source);
    struct Case {
        const char* lpszWhat;
        ClipboardData::Bytes bytes;
    };
    const Case cases[] = {
        {"a list frame as a text frame's report object", OwnFormatBytes(0, FALSE, [&](MFCArchive& ar) {
             AtTextFr text(SIZE{200, 40}, ReportQColMediator(pColumn), FALSE);
             AtListFr list(SIZE{400, 300});
             list.AddColumn(new AtTextFr(SIZE{150, 40}, ReportQColMediator(pColumn), FALSE), nullptr);
             // The list frame is not among the objects to be written, so the mediator's reference
             // is the only way it gets into the data.
             text.GetOwnQueryMediator().SetReportObject(&list);
             CObList objects;
             objects.AddTail(&text);
             SerializeObList(ar, objects);
             // Set back to the text frame itself before the locals go. The list frame is destroyed
             // first, and the text frame's mediator would otherwise still name it.
             text.GetOwnQueryMediator().SetReportObject(&text);
         })},
        {"an object aligned against one not copied", OwnFormatBytes(0, FALSE, [&](MFCArchive& ar) {
             AtTextFr total(SIZE{200, 40}, ReportQColMediator(pColumn), FALSE);
             AtTextFr body(SIZE{200, 40}, ReportQColMediator(pColumn), FALSE);
             AtAlign align;
             // The alignment names the other frame, which is left out of the list below, so
             // writing the first frame brings in an object that the data does not list.
             align.Set(ALIGN_HORZ_RIGHT, ALIGN_REF_OBJECT, &body, 0, 0);
             total.SetAlign(align);
             CObList objects;
             objects.AddTail(&total);
             SerializeObList(ar, objects);
         })},
    };
    // The children are kept as pointers, so the comparison at the end is about the same objects in
    // the same order and not just their number.
    CObList before;
    m_pReport->GetBodyFrame()->GetChildren(before);
    const int nColumns = m_pReport->GetQueryMediator()->GetQuery()->GetColumnCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lpszWhat);
        ClipboardData data;
        data.Set(ReportObjectFormat(), c.bytes);
        NewObjects objects;
        EXPECT_FALSE(ReadDroppedObjects(ReportObjectFormat(), data, *m_pReport, objects));
        EXPECT_TRUE(objects.empty());
        // Rebinding after a refused read gets an empty list. It must refuse as well and add
        // nothing.
        EXPECT_FALSE(RebindDroppedObjects(0, data, objects, *m_pReport, nullptr));
        EXPECT_TRUE(objects.empty());

        // Paste and Paste Special read nothing and say so.
        m_clipboard.Put(data);
        // Cleared for each case, so the two messages expected below are one from Paste and one
        // from Paste Special of this round.
        m_host2.messages.clear();
        OnEditPaste(Target(), *m_pInput, m_clipboard, m_host2);
        EXPECT_EQ(Tool(), nullptr);
        PasteSpecialDialog dialog;
        dialog.nChoice = ReportObjectFormat();
        OnEditPasteSpecial(Target(), *m_pInput, m_clipboard, m_host2, dialog);
        EXPECT_EQ(Tool(), nullptr);
        EXPECT_EQ(m_host2.messages, (std::vector<UINT>{IDS_VIEW_PASTE_FAILED, IDS_VIEW_PASTE_FAILED}));
    }
    CObList after;
    m_pReport->GetBodyFrame()->GetChildren(after);
    ASSERT_EQ(after.GetCount(), before.GetCount());
    // Watching one position is enough, because the counts were found equal just before.
    for (POSITION a = after.GetHeadPosition(), b = before.GetHeadPosition(); a != nullptr;)
        EXPECT_EQ(after.GetNext(a), before.GetNext(b));
    EXPECT_EQ(m_pReport->GetQueryMediator()->GetQuery()->GetColumnCount(), nColumns);
    EXPECT_EQ(m_undo.UndoCount(), 0);
    EXPECT_FALSE(m_document.modified);
}

TEST_F(ClipInsertTest, PasteMakesAPasteToolAndNothingReadableLeavesToolAndStepsAlone) {
    EXPECT_FALSE(CanPaste(Target(), m_clipboard));
    ClipboardData segmentsOnly;
    segmentsOnly.Set(TextSegFormat(), TextSegBytes());
    m_clipboard.Put(segmentsOnly);
    EXPECT_FALSE(CanPaste(Target(), m_clipboard)) << "text segments alone do not enable Paste";

    ClipboardData data;
    // Two columns that are not portable: the data can be read, but the report's query does not
    // take them, so Paste has no object to make a tool of.
    data.Set(ReportObjectFormat(), ReportObjectBytes(2, FALSE));
    m_clipboard.Put(data);
    OnEditPaste(Target(), *m_pInput, m_clipboard, m_host2);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(m_undo.UndoCount(), 0);

    // Stored under the same format, so it takes the place of the data with columns.
    data.Set(ReportObjectFormat(), ReportObjectBytes());
    m_clipboard.Put(data);
    ASSERT_TRUE(CanPaste(Target(), m_clipboard));
    OnEditPaste(Target(), *m_pInput, m_clipboard, m_host2);
    ASSERT_NE(Tool(), nullptr);
    EXPECT_EQ(Tool()->GetInsertTextId(), kInsertPaste);
    EXPECT_EQ(Tool()->GetObjectCount(), 2);

    // The clipboard still holds what was pasted above, so the permission alone makes the
    // difference.
    m_document.editAllowed = FALSE;
    EXPECT_FALSE(CanPaste(Target(), m_clipboard));
    m_document.editAllowed = TRUE;
    // The permission is given back first, so this refusal comes from the busy clipboard alone.
    m_clipboard.SetBusy(TRUE);
    EXPECT_FALSE(CanPaste(Target(), m_clipboard));
}

// A pasted text frame carries a copy of the column it shows, which belongs
// to no query until the paste is placed. A paste that is given up (another
// tool chosen) or refused by the place it is dropped on frees the copies
// with its objects: the leak checker of the test run finds none left.
TEST_F(ClipInsertTest, AGivenUpOrRefusedPasteFreesTheColumnCopiesItsObjectsCarry) {
    AtPowerQuery source;
    AtQCol* pColumn = insttest::AddGroupedColumn(source);
    ClipboardData data;
    data.Set(ReportObjectFormat(), OwnFormatBytes(0, FALSE, [&](MFCArchive& ar) {
                 AtTextFr first(SIZE{200, 40}, ReportQColMediator(pColumn), FALSE);
                 AtTextFr second(SIZE{200, 40}, ReportQColMediator(pColumn), FALSE);
                 CObList objects;
                 objects.AddTail(&first);
                 objects.AddTail(&second);
                 SerializeObList(ar, objects);
             }));
    m_clipboard.Put(data);

    OnEditPaste(Target(), *m_pInput, m_clipboard, m_host2);
    ASSERT_NE(Tool(), nullptr);
    ASSERT_EQ(Tool()->GetObjectCount(), 2);
    QMedList columns;
    // Goes through the frame's column mediators to reach the column it really shows, which a
    // comparison of the frames would not reveal.
    Tool()->GetObjectAt(0)->CollectColumnMediators(columns, TRUE, 1);
    ASSERT_EQ(columns.GetCount(), 1);
    const AtQCol* pCopy = columns.MediatorAt(columns.GetHeadPosition())->GetQCol();
    ASSERT_NE(pCopy, nullptr);
    EXPECT_NE(pCopy, pColumn);
    // Without a query nobody but the pasted object can free the copy, so giving up the paste has
    // to do it.
    EXPECT_EQ(pCopy->GetQuery(), nullptr);
    // The first way out: choosing another tool destroys the paste tool and the two objects it
    // holds.
    m_pInput->OnSelectTool();
    EXPECT_EQ(Tool(), nullptr);

    NewObjects objects;
    ASSERT_TRUE(ReadDroppedObjects(ReportObjectFormat(), data, *m_pReport, objects));
    ASSERT_EQ(objects.size(), 2u);
    const int nColumns = m_pReport->GetQueryMediator()->GetQuery()->GetColumnCount();
    // The second way out: the point (50000, 50000) lies far outside the 1000 by 800 page, so
    // nothing there can take the objects. The list is moved in, so the call has to free what it
    // cannot place.
    m_pInput->PasteObjectsAt(std::move(objects), CRect(CPoint(50000, 50000), CSize(1, 1)), true);
    // An unchanged count shows that no column copy was left in the report's query by the refused
    // drop.
    EXPECT_EQ(m_pReport->GetQueryMediator()->GetQuery()->GetColumnCount(), nColumns);
}

TEST_F(ClipInsertTest, PasteSpecialOffersTheOwnFormatsOnlyWhenPasteCouldReadThem) {
    // Reduces the choices to their format ids, so the checks compare which formats are offered and
    // in what order.
    auto formats = [](const std::vector<PasteSpecialChoice>& choices) {
        std::vector<UINT> list;
        for (const PasteSpecialChoice& c : choices) list.push_back(c.nFormat);
        return list;
    };
    ClipboardData data;
    data.Set(ReportObjectFormat(), ReportObjectBytes(2, FALSE));
    m_clipboard.Put(data);
    EXPECT_FALSE(CanPasteSpecial(Target(), m_clipboard));
    EXPECT_TRUE(PasteSpecialChoices(Target(), m_clipboard).empty());

    data.Set(ReportObjectFormat(), ReportObjectBytes());
    data.SetText("plain");
    m_clipboard.Put(data);
    EXPECT_TRUE(CanPasteSpecial(Target(), m_clipboard));
    // The own format comes before plain text, and the order is part of what is checked.
    EXPECT_EQ(formats(PasteSpecialChoices(Target(), m_clipboard)), (std::vector<UINT>{ReportObjectFormat(), CF_TEXT}));

    PasteSpecialDialog dialog;
    dialog.nChoice = CF_TEXT;
    OnEditPasteSpecial(Target(), *m_pInput, m_clipboard, m_host2, dialog);
    ASSERT_NE(Tool(), nullptr);
    // One text frame shows that the chosen format was read. The report objects on the same
    // clipboard would have given two.
    ASSERT_EQ(Tool()->GetObjectCount(), 1);
    EXPECT_TRUE(Tool()->GetObjectAt(0)->IsKindOf(RUNTIME_CLASS(AtTextFr)));

    m_pInput->OnSelectTool();
    // The dialog still answers with CF_TEXT, which could be pasted, so the missing tool is due to
    // the cancel. A cancel is no failure and gives no message.
    dialog.bOk = false;
    OnEditPasteSpecial(Target(), *m_pInput, m_clipboard, m_host2, dialog);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_TRUE(m_host2.messages.empty());

    // Damaged data of the chosen format says so.
    data.Set(ReportObjectFormat(), ClipboardData::Bytes{1, 0, 0});
    m_clipboard.Put(data);
    dialog.bOk = true;
    dialog.nChoice = ReportObjectFormat();
    OnEditPasteSpecial(Target(), *m_pInput, m_clipboard, m_host2, dialog);
    EXPECT_EQ(Tool(), nullptr);
    EXPECT_EQ(m_host2.messages, std::vector<UINT>{IDS_VIEW_PASTE_FAILED});
}

}  // namespace
