// Drag and drop on the report view without a window, over a report of two
// boxes and a form frame holding a box in its body: the effects a drag-over
// answers, moving and copying within the view, the drop menu, text from
// another program, a frame dropped into itself, and dropped columns bound
// to the target report's query by their ids.
#include "view/ViewDragDrop.h"

#include "view/DropRebind.h"
#include "view/tests/DragDropTestSupport.h"
#include "view/ReportViewInput.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "ClipboardFormats.h"
#include "MFCArchive.h"
#include "ObjectID.h"
#include "ZelTextIds.h"

#include "AtExpr.h"
#include "AtExprPromptToken.h"
#include "AtExprStructuralTokens.h"
#include "AtPromptHolder.h"
#include "AtTypeInPrompt.h"
#include "PromptLayer.h"
#include "PromptQueryServices.h"
#include "QueryServices.h"

#include "layout/model/AtFormFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"
#include "query/AtQCol.h"
#include "query/AtQRef.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

class Document : public IReportViewDocument {
public:
    BOOL GetScreenMode() const override { return screenMode; }
    void SetScreenReport(BOOL) override {}
    BOOL RunReportQueries() override { return TRUE; }
    BOOL HasPendingQuery() const override { return FALSE; }
    BOOL IsLayoutEditAllowed() const override { return editAllowed; }
    void SetModifiedFlag(BOOL) override {}
    void UpdateAllViews(int nHint) override {
        hints.push_back(nHint);
        if (pView != nullptr) pView->OnUpdate(nHint);
    }
    BOOL editAllowed = TRUE;
    BOOL screenMode = TRUE;
    std::vector<int> hints;
    ReportView* pView = nullptr;
};

class Host : public IReportViewHost {
public:
    void InvalidateView() override {}
    void EnablePageButtons(bool) override {}
};

using namespace dndtest;

class ViewDragDropTest : public ::testing::Test {
protected:
    ViewDragDropTest() {
        InstallInstanceServices();
        m_pReport = std::make_unique<AtRepFr>(AtRepFr::NewReport{});
        m_pReport->SetMargins(RECT{0, 0, 0, 0});
        m_pReport->SetPageSize(SIZE{1000, 800});
        m_pQuery = insttest::QueryWithRows(1);
        m_pReport->BindQuery(m_pQuery);
        m_pA = insttest::BorderedBox(200, 100, RGB(0x20, 0x20, 0x80));
        m_pB = insttest::BorderedBox(200, 100, RGB(0x20, 0x80, 0x20));
        m_pForm = new AtFormFr(SIZE{300, 300});
        m_pInner = insttest::BorderedBox(100, 100, RGB(0x80, 0x20, 0x20));
        m_pForm->AddChild(m_pInner, SIZE{50, 50});
        Body()->AddChild(m_pA, SIZE{50, 50});
        Body()->AddChild(m_pB, SIZE{500, 50});
        Body()->AddChild(m_pForm, SIZE{50, 400});
        m_defaults.hasDefaultPrinter = true;
        m_pView = std::make_unique<ReportView>(*m_pReport, m_document, m_host, m_printers, m_defaults, CSize(16, 16));
        m_document.pView = m_pView.get();
        m_pView->SetClientRect(CRect(0, 0, 800, 600), 16);
        m_pView->OnInitialUpdate();
        m_pView->OnUpdate(kHintRebuild);
        m_pInput = std::make_unique<ReportViewInput>(*m_pView, m_document, m_window);
        m_pInput->SetUndo(&m_undo);
        m_pDragDrop = std::make_unique<ViewDragDrop>(*m_pInput, m_dragHost);
        m_pInput->SetDragSource(m_pDragDrop.get());
        m_document.hints.clear();
    }
    ~ViewDragDropTest() override {
        m_pDragDrop.reset();
        m_pInput.reset();
        m_document.pView = nullptr;
        m_pView.reset();
    }

    AtFormFr* Body() { return m_pReport->GetBodyFrame(); }
    InRepObj* InstanceOf(AtRepObj* pObject) {
        return m_pView->GetCurrentPageInstance()->FindInstance(pObject, 0);
    }
    // The device point of a page point.
    CPoint Device(CPoint logical) { return m_pInput->ToDevice(logical); }
    // The device point inside the object's instance, a little in.
    CPoint Inside(AtRepObj* pObject) {
        const CRect rect(InstanceOf(pObject)->GetPageRect());
        return Device(rect.TopLeft() + CPoint(20, 20));
    }
    SIZE OffsetOf(AtRepObj* pObject) {
        SIZE offset{0, 0};
        EXPECT_TRUE(Body()->GetChildOffset(pObject, offset));
        return offset;
    }
    size_t BodyCount() {
        CObList children;
        Body()->GetChildren(children);
        return static_cast<size_t>(children.GetCount());
    }
    // Drags the object's instance from inside it and plays the drop at the
    // device point with the keys.
    void DragTo(AtRepObj* pObject, CPoint drop, UINT nKeys) {
        m_dragHost.play = [this, drop, nKeys](const ClipboardData& data) {
            const DWORD dwEffect = m_pDragDrop->OnDragEnter(data, nKeys, drop);
            if (dwEffect != 0) m_pDragDrop->OnDrop(data, dwEffect, drop);
            return dwEffect;
        };
        m_pDragDrop->DragInstances({InstanceOf(pObject)}, Inside(pObject));
    }

    insttest::PlainLayoutServices m_services;
    insttest::DrawingTextServices m_text;
    Document m_document;
    Host m_host;
    Window m_window;
    UndoSteps m_undo;
    DragHost m_dragHost;
    ViewPrinterCache m_printers{ReferencePrinterFactory()};
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<AtRepFr> m_pReport;
    AtQuery* m_pQuery = nullptr;
    AtRect* m_pA = nullptr;
    AtRect* m_pB = nullptr;
    AtFormFr* m_pForm = nullptr;
    AtRect* m_pInner = nullptr;
    std::unique_ptr<ReportView> m_pView;
    std::unique_ptr<ReportViewInput> m_pInput;
    std::unique_ptr<ViewDragDrop> m_pDragDrop;
};

TEST_F(ViewDragDropTest, TheEffectFollowsTheDataTheKeysTheGovernorAndTheRightButton) {
    ClipboardData text;
    text.SetText("hello");
    ClipboardData objects = ReportObjectData({});
    ClipboardData nothing;
    struct Case {
        const char* what;
        const ClipboardData& data;
        UINT nKeys;
        BOOL bEditAllowed;
        DWORD dwEffect;
    };
    const Case cases[] = {
        {"report objects from elsewhere copy", objects, kDragKeyLButton, TRUE, kDropEffectCopy | kDropEffectOwnFeedback},
        {"text copies", text, kDragKeyLButton, TRUE, kDropEffectCopy | kDropEffectOwnFeedback},
        {"text with Ctrl and Shift links", text, kDragKeyControl | kDragKeyShift, TRUE,
         kDropEffectLink | kDropEffectOwnFeedback},
        {"text with Alt moves", text, kDragKeyAlt, TRUE, kDropEffectMove | kDropEffectOwnFeedback},
        {"the right button marks a copy", text, kDragKeyRButton, TRUE,
         kDropEffectCopy | kDropEffectOwnFeedback | kDropEffectRightButton},
        {"a link gets no right-button mark", text, kDragKeyRButton | kDragKeyControl | kDragKeyShift, TRUE,
         kDropEffectLink | kDropEffectOwnFeedback},
        {"other data is refused", nothing, kDragKeyLButton, TRUE, kDropEffectNone},
        {"the governor refuses", text, kDragKeyLButton, FALSE, kDropEffectNone},
    };
    for (const Case& c : cases) {
        m_document.editAllowed = c.bEditAllowed;
        EXPECT_EQ(m_pDragDrop->OnDragEnter(c.data, c.nKeys, Inside(m_pB)), c.dwEffect) << c.what;
        // The same point again answers the last effect unchanged, whatever
        // the keys now are.
        EXPECT_EQ(m_pDragDrop->OnDragOver(c.data, 0, Inside(m_pB)), c.dwEffect) << c.what;
        m_pDragDrop->OnDragLeave();
        CRect feedback;
        EXPECT_FALSE(m_pDragDrop->GetFeedbackRect(feedback)) << c.what;
    }
}

TEST_F(ViewDragDropTest, DraggingWithinTheViewMovesAndCtrlCopies) {
    const SIZE before = OffsetOf(m_pA);
    const CPoint drop = Device(CPoint(InstanceOf(m_pB)->GetPageRect().left, 500)) + CPoint(40, 0);
    DragTo(m_pA, drop, kDragKeyLButton);
    EXPECT_EQ(m_dragHost.allowed, kDragAllowedEffects);
    EXPECT_EQ(BodyCount(), 3u);
    const SIZE after = OffsetOf(m_pA);
    EXPECT_GT(after.cx, before.cx + 300);
    EXPECT_GT(after.cy, before.cy + 300);
    EXPECT_EQ(m_undo.steps, (std::vector<UINT>{IDS_UNDO_DRAG_DROP}));
    EXPECT_EQ(m_document.hints, (std::vector<int>{kHintRebuild}));
    EXPECT_TRUE(m_pDragDrop->DraggedObjects().empty());
    EXPECT_FALSE(m_pDragDrop->HasPendingDrop());

    // With Ctrl a copy goes in; the original stays where it is.
    DragTo(m_pA, Device(CPoint(700, 300)), kDragKeyLButton | kDragKeyControl);
    EXPECT_EQ(BodyCount(), 4u);
    EXPECT_EQ(OffsetOf(m_pA).cx, after.cx);
    EXPECT_EQ(m_undo.steps.size(), 2u);
}

TEST_F(ViewDragDropTest, TheDropMenuMovesCopiesOrLeavesTheReportAlone) {
    struct Case {
        UINT nChoice;  // 0: the menu closed without a choice
        size_t nBodyCount;
        bool bMoved;
        size_t nSteps;
    };
    const Case cases[] = {
        {kCommandDropMove, 3, true, 1},
        {kCommandDropCopy, 4, false, 1},
        {kCommandDropCopyAlt, 4, false, 1},
        {kCommandDropCancel, 3, false, 0},
        {0, 3, false, 0},
    };
    for (const Case& c : cases) {
        m_dragHost.nMenuChoice = c.nChoice;
        m_dragHost.menuPoints.clear();
        const size_t nBefore = BodyCount();
        const size_t nStepsBefore = m_undo.steps.size();
        const SIZE before = OffsetOf(m_pA);
        const CPoint drop = Device(CPoint(700, 300));
        DragTo(m_pA, drop, kDragKeyRButton);
        ASSERT_EQ(m_dragHost.menuPoints.size(), 1u) << c.nChoice;
        EXPECT_EQ(m_dragHost.menuPoints[0], drop + CPoint(1000, 0));
        EXPECT_EQ(BodyCount() - nBefore, c.nBodyCount - 3) << c.nChoice;
        EXPECT_EQ(OffsetOf(m_pA).cx != before.cx, c.bMoved) << c.nChoice;
        EXPECT_EQ(m_undo.steps.size() - nStepsBefore, c.nSteps) << c.nChoice;
        // Whatever was chosen, the next drag starts with nothing pending.
        EXPECT_TRUE(m_pDragDrop->DraggedObjects().empty()) << c.nChoice;
        EXPECT_FALSE(m_pDragDrop->HasPendingDrop()) << c.nChoice;
        // Put the box back for the next case.
        Body()->SetChildOffset(m_pA, before);
        m_pView->OnUpdate(kHintRebuild);
    }
}

TEST_F(ViewDragDropTest, TextFromAnotherProgramDropsAsATextFrameAndEmptyDataRecordsNoStep) {
    ClipboardData text;
    text.SetText("from outside");
    const CPoint drop = Device(CPoint(700, 300));
    const DWORD dwEffect = m_pDragDrop->OnDragEnter(text, kDragKeyAlt, drop);
    EXPECT_EQ(dwEffect & kDropEffectMove, kDropEffectMove);
    m_pDragDrop->OnDrop(text, dwEffect, drop);
    ASSERT_EQ(BodyCount(), 4u);
    CObList children;
    Body()->GetChildren(children);
    EXPECT_TRUE(children.GetTail()->IsKindOf(RUNTIME_CLASS(AtTextFr)));
    EXPECT_EQ(m_undo.steps.size(), 1u);

    // Report-object data with no objects in it drops nothing and records
    // no step.
    ClipboardData empty = ReportObjectData({});
    m_pDragDrop->OnDrop(empty, kDropEffectCopy, drop);
    EXPECT_EQ(BodyCount(), 4u);
    EXPECT_EQ(m_undo.steps.size(), 1u);
}

TEST_F(ViewDragDropTest, AFrameDroppedOntoItsOwnChildLandsInItsParent) {
    const SIZE before = OffsetOf(m_pForm);
    DragTo(m_pForm, Inside(m_pInner) + CPoint(10, 10), kDragKeyLButton);
    // Still a child of the body, not of itself; moved by the drag.
    EXPECT_EQ(m_pForm->GetParent(), Body());
    EXPECT_NE(OffsetOf(m_pForm).cx, before.cx);
    EXPECT_EQ(m_undo.steps.size(), 1u);
}

// ---- binding dropped columns ----

AtQCol* ColumnWithId(AtQuery& query, DWORD dwRandom) {
    AtQCol* pColumn = insttest::AddGroupedColumn(query);
    pColumn->SetObjectID(ObjectID(7, CTime(), dwRandom));
    return pColumn;
}

TEST_F(ViewDragDropTest, DroppedColumnsBindByIdAndMissingOnesJoinTheTargetQuery) {
    AtQCol* pShared = ColumnWithId(*m_pQuery, 1);
    const INT_PTR nBefore = m_pQuery->GetColumnList().GetCount();
    // Two frames of another report's query: one shows a column of the same
    // id as the target's, one a column the target query lacks.
    std::unique_ptr<AtQuery> pOther(insttest::QueryWithRows(1));
    AtQCol* pSame = ColumnWithId(*pOther, 1);
    AtQCol* pNew = ColumnWithId(*pOther, 2);
    AtTextFr sameFrame(SIZE{200, 40}, ReportQColMediator(pSame), FALSE);
    AtTextFr newFrame(SIZE{200, 40}, ReportQColMediator(pNew), FALSE);
    const ClipboardData data = ReportObjectData({&sameFrame, &newFrame});

    NewObjects objects;
    ASSERT_TRUE(RebindDroppedObjects(0, data, objects, *m_pReport, Body()));
    ASSERT_EQ(objects.size(), 2u);
    QMedList first;
    objects[0]->CollectColumnMediators(first, FALSE, 0);
    ASSERT_EQ(first.GetCount(), 1);
    EXPECT_EQ(first.MediatorAt(first.GetHeadPosition())->GetQCol(), pShared);
    QMedList second;
    objects[1]->CollectColumnMediators(second, FALSE, 0);
    ASSERT_EQ(second.GetCount(), 1);
    AtQCol* pAppended = second.MediatorAt(second.GetHeadPosition())->GetQCol();
    EXPECT_EQ(pAppended->GetQuery(), m_pQuery);
    EXPECT_EQ(pAppended->GetObjectID(), pNew->GetObjectID());
    EXPECT_NE(pAppended, pNew);
    EXPECT_EQ(m_pQuery->GetColumnList().GetCount(), nBefore + 1);
}

// A paste tool's click places the pasted objects in the form frame under
// it, bound to that frame's query as dropped objects are, in one step.
TEST_F(ViewDragDropTest, APastedObjectIsPlacedInTheFormFrameWithItsColumnBound) {
    AtQCol* pShared = ColumnWithId(*m_pQuery, 1);
    std::unique_ptr<AtQuery> pOther(insttest::QueryWithRows(1));
    AtQCol* pSame = ColumnWithId(*pOther, 1);
    // As the paste command read them from the clipboard.
    AtTextFr copied(SIZE{200, 40}, ReportQColMediator(pSame), FALSE);
    NewObjects objects;
    ASSERT_TRUE(ReadDroppedObjects(ReportObjectFormat(), ReportObjectData({&copied}), *m_pReport, objects));
    ASSERT_EQ(objects.size(), 1u);
    const size_t nBefore = BodyCount();
    m_pInput->PasteObjectsAt(std::move(objects), CRect(CPoint(700, 300), SIZE{1, 1}), true);
    ASSERT_EQ(BodyCount(), nBefore + 1);
    EXPECT_EQ(m_undo.steps.size(), 1u);
    CObList children;
    Body()->GetChildren(children);
    auto* pPasted = static_cast<AtRepObj*>(children.GetTail());
    QMedList columns;
    pPasted->CollectColumnMediators(columns, FALSE, 0);
    ASSERT_EQ(columns.GetCount(), 1);
    EXPECT_EQ(columns.MediatorAt(columns.GetHeadPosition())->GetQCol(), pShared);
}

// The name of each prompt the query lists.
std::vector<std::string> PromptNames(AtQuery& query) {
    std::vector<std::string> names;
    AtQueryPromptOwner owner(query);
    const AtPromptHolder::List& holders = owner.GetPromptHolders();
    for (POSITION pos = holders.GetHeadPosition(); pos != nullptr;) {
        const AtPromptHolder* pHolder = holders.GetNext(pos);
        if (pHolder->Get() != nullptr) names.emplace_back(pHolder->Get()->GetName().GetString());
    }
    return names;
}

// The one query column the object shows.
AtQCol* ShownColumn(AtRepObj& object) {
    QMedList columns;
    object.CollectColumnMediators(columns, FALSE, 0);
    return columns.GetCount() == 1 ? columns.MediatorAt(columns.GetHeadPosition())->GetQCol() : nullptr;
}

TEST_F(ViewDragDropTest, AColumnAskingAPromptBringsItAndACrosstabCellsColumnBindsToItsSource) {
    // Queries hold prompts once the prompt layer is in, as in the program.
    InstallPromptLayer();
    AtRepFr target(AtRepFr::NewReport{});
    AtQuery* pTarget = insttest::QueryWithRows(1);
    target.BindQuery(pTarget);
    std::unique_ptr<AtQuery> pOther(insttest::QueryWithRows(1));
    // A calculation over a prompt of the other report's query.
    auto* pPrompt = new AtTypeInPrompt;
    pPrompt->SetName("Order Year");
    pPrompt->SetDataType(3);
    AtPromptHolder keep(pPrompt);
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    pExpr->AddToken(new AtExprPromptToken(pPrompt));
    pExpr->SetName("Asked");
    pExpr->Parse();
    auto* pAsked = new AtQCol(pExpr);
    pOther->AddColumn(pAsked, -1, FALSE, FALSE);
    pAsked->SetObjectID(ObjectID(7, CTime(), 3));
    AtPromptHolder::List holders;
    holders.AddTail(&keep);
    AtQueryPromptOwner(*pOther).SetPromptHolders(holders);
    // A column that stands for another one, as a crosstab cell's does.
    AtQCol* pSource = ColumnWithId(*pOther, 4);
    AtQCol* pCell = ColumnWithId(*pOther, 5);
    pCell->SetAssociatedColumn(pSource);
    AtTextFr askedFrame(SIZE{200, 40}, ReportQColMediator(pAsked), FALSE);
    AtTextFr cellFrame(SIZE{200, 40}, ReportQColMediator(pCell), FALSE);
    const ClipboardData data = ReportObjectData({&askedFrame, &cellFrame});
    ASSERT_TRUE(PromptNames(*pTarget).empty());

    NewObjects objects;
    ASSERT_TRUE(RebindDroppedObjects(0, data, objects, target, nullptr));
    ASSERT_EQ(objects.size(), 2u);
    AtQCol* pAskedHere = ShownColumn(*objects[0]);
    ASSERT_NE(pAskedHere, nullptr);
    EXPECT_EQ(pAskedHere->GetQuery(), pTarget);
    EXPECT_EQ(PromptNames(*pTarget), std::vector<std::string>{"Order Year"});
    AtQCol* pCellHere = ShownColumn(*objects[1]);
    ASSERT_NE(pCellHere, nullptr);
    EXPECT_EQ(pCellHere->GetQuery(), pTarget);
    EXPECT_EQ(pCellHere->GetObjectID(), pSource->GetObjectID());
    objects.clear();
}

TEST_F(ViewDragDropTest, ColumnsDroppedIntoAReportWithoutAQueryGetOneOfTheirOwn) {
    std::unique_ptr<AtQuery> pOther(insttest::QueryWithRows(1));
    AtQCol* pColumn = ColumnWithId(*pOther, 6);
    AtTextFr frame(SIZE{200, 40}, ReportQColMediator(pColumn), FALSE);
    const ClipboardData data = ReportObjectData({&frame});
    // A report as its file holds one that has no query (a new report has
    // one from the start).
    AtRepFr blank;
    ASSERT_EQ(blank.GetQueryMediator()->GetQuery(), nullptr);
    NewObjects objects;
    ASSERT_TRUE(RebindDroppedObjects(0, data, objects, blank, nullptr));
    ASSERT_EQ(objects.size(), 1u);
    AtQuery* pMade = blank.GetQueryMediator()->GetQuery();
    ASSERT_NE(pMade, nullptr);
    ASSERT_EQ(pMade->GetColumnList().GetCount(), 1);
    EXPECT_EQ(ShownColumn(*objects[0]), pMade->GetColumnList().GetHead());
    objects.clear();
}

TEST_F(ViewDragDropTest, ADropGivenUpLeavesTheTargetQueryAsItWasAndACopyTakesItsColumnsUnderItsStep) {
    std::unique_ptr<AtQuery> pOther(insttest::QueryWithRows(1));
    AtQCol* pColumn = ColumnWithId(*pOther, 8);
    AtTextFr frame(SIZE{200, 40}, ReportQColMediator(pColumn), FALSE);
    const ClipboardData data = ReportObjectData({&frame});
    const INT_PTR nColumns = m_pQuery->GetColumnList().GetCount();
    const size_t nBody = BodyCount();
    const CPoint drop = Device(CPoint(700, 300));
    // A right-button drop whose menu is closed: nothing, not even a column.
    m_dragHost.nMenuChoice = kCommandDropCancel;
    m_pDragDrop->OnDrop(data, kDropEffectCopy | kDropEffectRightButton, drop);
    EXPECT_EQ(m_pQuery->GetColumnList().GetCount(), nColumns);
    EXPECT_EQ(BodyCount(), nBody);
    EXPECT_TRUE(m_undo.steps.empty());
    // Copied: the frame and its column, the column added after the step.
    m_dragHost.nMenuChoice = kCommandDropCopy;
    m_pDragDrop->OnDrop(data, kDropEffectCopy | kDropEffectRightButton, drop);
    EXPECT_EQ(m_pQuery->GetColumnList().GetCount(), nColumns + 1);
    EXPECT_EQ(BodyCount(), nBody + 1);
    EXPECT_EQ(m_undo.steps.size(), 1u);
}

TEST_F(ViewDragDropTest, ADragAlongTheViewsEdgesScrollsItInPageLayoutOnly) {
    const CRect client = m_pView->GetViewClientRect();
    const CPoint nearBottom(client.CenterPoint().x, client.bottom - kDragScrollInset / 2);
    // Screen layout never scrolls.
    EXPECT_FALSE(m_pDragDrop->OnDragScroll(nearBottom));

    m_document.screenMode = FALSE;
    m_pReport->SetPageSize(SIZE{2000, 4000});
    m_pView->ApplyPageLayoutMode();
    m_pView->OnUpdate(kHintRebuild);
    ASSERT_TRUE(m_pView->IsPageLayout());
    const CRect page = m_pView->GetViewClientRect();
    ASSERT_TRUE(m_pView->Scroll().VerticalNeeded());
    const CPoint start = m_pView->Scroll().DevicePosition();
    // Inside the band along the bottom: a line down; the middle: nothing;
    // outside the view (the toolkit's last answer): nothing.
    EXPECT_TRUE(m_pDragDrop->OnDragScroll(CPoint(page.CenterPoint().x, page.bottom - kDragScrollInset / 2)));
    EXPECT_GT(m_pView->Scroll().DevicePosition().y, start.y);
    const CPoint scrolled = m_pView->Scroll().DevicePosition();
    EXPECT_FALSE(m_pDragDrop->OnDragScroll(page.CenterPoint()));
    EXPECT_FALSE(m_pDragDrop->OnDragScroll(CPoint(page.CenterPoint().x, page.bottom + 5)));
    EXPECT_EQ(m_pView->Scroll().DevicePosition(), scrolled);
    // Along the top, back up.
    EXPECT_TRUE(m_pDragDrop->OnDragScroll(CPoint(page.CenterPoint().x, page.top + 2)));
    EXPECT_LT(m_pView->Scroll().DevicePosition().y, scrolled.y);
    // Scrolling changes nothing of the report.
    EXPECT_TRUE(m_undo.steps.empty());
}

}  // namespace

// A copied column that computes from another column of its query brings a
// copy of that column along (the reference carries it). Whether the copy
// is given up or placed, that second copy must end in the target query or
// be freed: left alone it leaks, and a query column computing from it would
// compute from a column no query holds.
class CopiedCalculationTest : public ViewDragDropTest {
protected:
    CopiedCalculationTest() {
        // References to query columns are made by the query model, as in
        // the program.
        InstallQueryServices();
        m_pOther.reset(insttest::QueryWithRows(1));
        m_pBase = ColumnWithId(*m_pOther, 21);
        auto* pExpr = new AtExpr(AtExpr::KindCalculation);
        pExpr->AddToken(new AtExprAtValue(new AtQRef(m_pBase)));
        pExpr->SetName("Twice");
        pExpr->Parse();
        m_pCalculated = new AtQCol(pExpr);
        m_pOther->AddColumn(m_pCalculated, -1, FALSE, FALSE);
        m_pCalculated->SetObjectID(ObjectID(7, CTime(), 22));
        m_pFrame = std::make_unique<AtTextFr>(SIZE{200, 40}, ReportQColMediator(m_pCalculated), FALSE);
    }
    // The column the calculation's expression refers to.
    static AtQCol* ReferencedColumn(AtQCol& column) {
        for (AtExprToken* pToken : column.GetExpression()->GetTokens())
            if (AtValue* pValue = pToken->GetReferencedValue(); pValue != nullptr && pValue->GetQueryColumn() != nullptr)
                return pValue->GetQueryColumn();
        return nullptr;
    }

    std::unique_ptr<AtQuery> m_pOther;
    AtQCol* m_pBase = nullptr;
    AtQCol* m_pCalculated = nullptr;
    std::unique_ptr<AtTextFr> m_pFrame;
};

TEST_F(CopiedCalculationTest, ACopyGivenUpFreesTheColumnsItsCalculationBroughtAlong) {
    // As a paste tool that was let go without placing anything leaves them
    // (the sanitizer's leak check fails this test when a copy stays).
    NewObjects objects;
    ASSERT_TRUE(ReadDroppedObjects(ReportObjectFormat(), ReportObjectData({m_pFrame.get()}), *m_pReport, objects));
    AtQCol* pCopy = ShownColumn(*objects[0]);
    ASSERT_NE(pCopy, nullptr);
    AtQCol* pBroughtCopy = ReferencedColumn(*pCopy);
    ASSERT_NE(pBroughtCopy, nullptr);
    EXPECT_NE(pBroughtCopy, m_pBase);
    EXPECT_EQ(pBroughtCopy->GetQuery(), nullptr);
    DiscardReadObjects(objects);
    EXPECT_TRUE(objects.empty());
}

TEST_F(CopiedCalculationTest, APlacedCopyComputesFromTheTargetsColumnOrBringsItsOwnIntoTheQuery) {
    struct Case {
        const char* what;
        bool bTargetHasBase;
    };
    for (const Case& c : {Case{"the target lacks the column", false}, Case{"the target has the column", true}}) {
        SCOPED_TRACE(c.what);
        AtRepFr target(AtRepFr::NewReport{});
        AtQuery* pTarget = insttest::QueryWithRows(1);
        target.BindQuery(pTarget);
        AtQCol* pTargetsBase = c.bTargetHasBase ? ColumnWithId(*pTarget, 21) : nullptr;
        const INT_PTR nBefore = pTarget->GetColumnList().GetCount();
        NewObjects objects;
        ASSERT_TRUE(RebindDroppedObjects(0, ReportObjectData({m_pFrame.get()}), objects, target, nullptr));
        AtQCol* pPlaced = ShownColumn(*objects[0]);
        ASSERT_NE(pPlaced, nullptr);
        EXPECT_EQ(pPlaced->GetQuery(), pTarget);
        AtQCol* pFrom = ReferencedColumn(*pPlaced);
        ASSERT_NE(pFrom, nullptr);
        EXPECT_EQ(pFrom->GetQuery(), pTarget);
        EXPECT_EQ(pFrom->GetObjectID(), m_pBase->GetObjectID());
        if (c.bTargetHasBase) {
            EXPECT_EQ(pFrom, pTargetsBase);
            EXPECT_EQ(pTarget->GetColumnList().GetCount(), nBefore + 1);
        } else {
            EXPECT_EQ(pTarget->GetColumnList().GetCount(), nBefore + 2);
        }
        objects.clear();
    }
}

TEST_F(CopiedCalculationTest, ABindingIsKnownToChangeTheQueryBeforeItIsMade) {
    struct Case {
        const char* what;
        bool bHasCalculation, bHasBase, bJoins;
    };
    const Case cases[] = {
        {"neither column", false, false, true},
        {"the calculation: the query's own stands in, nothing joins", true, false, false},
        {"the column it computes from: the calculation joins", false, true, true},
        {"both columns", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AtRepFr target(AtRepFr::NewReport{});
        AtQuery* pTarget = insttest::QueryWithRows(1);
        target.BindQuery(pTarget);
        if (c.bHasCalculation) ColumnWithId(*pTarget, 22);
        if (c.bHasBase) ColumnWithId(*pTarget, 21);
        const INT_PTR nBefore = pTarget->GetColumnList().GetCount();
        NewObjects objects;
        ASSERT_TRUE(ReadDroppedObjects(ReportObjectFormat(), ReportObjectData({m_pFrame.get()}), target, objects));
        EXPECT_EQ(ReadObjectsWouldJoinQuery(objects, target, nullptr), c.bJoins);
        // Only looked at.
        EXPECT_EQ(pTarget->GetColumnList().GetCount(), nBefore);
        RebindReadObjects(objects, target, nullptr);
        EXPECT_EQ(pTarget->GetColumnList().GetCount() != nBefore, c.bJoins);
        objects.clear();
    }
}
