// The arrangement and insert-kind commands over a headless view: which
// property sheet a selection opens, aligning objects (one and several, and
// Ctrl), the drawing order inside a form frame, the list grid switches, the
// table of insert kinds, the recent-insert list and its menu items, Insert
// Other and Insert Data, and text dropped on a text field.
#include "view/ArrangeCommands.h"
#include "view/InsertKindCommands.h"

#include "view/PlacingHandlers.h"
#include "view/tests/ViewFormatTestFixture.h"

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "layout/model/AtColTitles.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRect.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtTextRPT.h"
#include "layout/model/AtTextSeg.h"
#include "layout/props/CLine.h"
#include "AtPromptHolder.h"
#include "AtTypeInPrompt.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using viewfmttest::ViewFormatTest;

std::vector<AtRepObj*> EntryOrder(const AtFormFr& frame) {
    std::vector<AtRepObj*> order;
    for (POSITION pos = frame.GetEntries().GetHeadPosition(); pos != nullptr;)
        order.push_back(static_cast<AtFormObj*>(frame.GetEntries().GetNext(pos))->GetObject());
    return order;
}

// The literal segments of the frame, joined in order.
std::string LiteralsOf(const AtTextFr& frame) {
    std::string joined;
    for (POSITION pos = frame.GetSegments().GetHeadPosition(); pos != nullptr;)
        if (auto* pText = dynamic_cast<AtTextTxt*>(frame.GetSegments().GetNext(pos)))
            joined += pText->GetLiteral().GetString();
    return joined;
}

TEST_F(ViewFormatTest, ThePropertySheetFitsTheSelection) {
    AtRepBMP picture(SIZE{100, 100});
    AtRepBMP* pPicture = &picture;
    AtListFr list(SIZE{100, 100});
    struct Case {
        std::vector<AtRepObj*> objects;
        int nAsked;
        ObjectSheetKind kind;
        int nPage;
    };
    const Case cases[] = {
        {{m_pText1, pPicture}, 0, ObjectSheetKind::Common, 0},
        {{m_pText1, m_pText2}, 10015, ObjectSheetKind::Text, 10015},
        {{pPicture}, 0, ObjectSheetKind::Picture, 0},
        {{m_pReport.get()}, 0, ObjectSheetKind::Report, kReportPageDefault},
        {{m_pReport.get()}, 10014, ObjectSheetKind::Report, 10014},
        {{m_pReport->GetBodyFrame()}, 0, ObjectSheetKind::Form, 0},
        {{&list}, 0, ObjectSheetKind::List, 0},
        {{m_pBox}, 0, ObjectSheetKind::Common, 0},
    };
    for (const Case& c : cases) {
        m_dialogs.calls.clear();
        m_pInput->Selection().Clear();
        for (AtRepObj* pObject : c.objects) m_pInput->Selection().SelectAllOf(pObject);
        ViewCommandTarget target = Target();
        ShowObjectProperties(target, m_dialogs, c.nAsked);
        ASSERT_EQ(m_dialogs.calls.size(), 1u);
        EXPECT_EQ(m_dialogs.calls[0].kind, c.kind) << c.objects.size();
        EXPECT_EQ(m_dialogs.calls[0].nPage, c.nPage);
    }
    m_pInput->Selection().Clear();
}

TEST_F(ViewFormatTest, AligningSeveralObjectsMovesThemToTheTrackerEdge) {
    Select({m_pText1, m_pText2, m_pBox});
    m_pInput->Selection().UpdateTracker(Page());
    ViewCommandTarget target = Target();
    ASSERT_TRUE(GetArrangeCommandState(target, kCmdAlignLeft).bEnabled);
    const CZelRectTracker* pTracker = m_pInput->Selection().GetTracker();
    ASSERT_NE(pTracker, nullptr);
    const CRect reference = pTracker->Rect();
    RunArrangeCommand(target, m_dialogs, kCmdAlignRight);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_ALIGN));
    for (AtRepObj* pObject : {static_cast<AtRepObj*>(m_pText1), static_cast<AtRepObj*>(m_pText2), m_pBox})
        EXPECT_EQ(PageRectOf(pObject).right, reference.right);

    // One object gets its alignment property instead.
    Select({m_pBox});
    m_pInput->Selection().UpdateTracker(Page());
    RunArrangeCommand(target, m_dialogs, kCmdAlignMiddle);
    EXPECT_EQ(m_pBox->GetAlign().GetVerticalAlignment(), ALIGN_VERT_MIDDLE);
    EXPECT_EQ(m_pBox->GetAlign().GetVerticalReference(), ALIGN_REF_FRAME);

    // Ctrl opens the alignment page and leaves no step of its own.
    const int nSteps = UndoCount();
    ViewCommandTarget ctrl = Target(true);
    RunArrangeCommand(ctrl, m_dialogs, kCmdAlignLeft);
    EXPECT_EQ(UndoCount(), nSteps);
    ASSERT_FALSE(m_dialogs.calls.empty());
    EXPECT_EQ(m_dialogs.calls.back().nPage, kObjectPageAlignment);

    // The report frame and list frames cannot be aligned.
    EXPECT_FALSE(IsAlignableObject(m_pReport.get()));
    AtListFr list(SIZE{100, 100});
    EXPECT_FALSE(IsAlignableObject(&list));
    EXPECT_FALSE(IsAlignableObject(nullptr));
}

TEST_F(ViewFormatTest, TheDrawingOrderMovesOneChildOfAFormFrame) {
    ViewCommandTarget target = Target();
    // The box is the body's last child.
    Select({m_pBox});
    EXPECT_FALSE(GetArrangeCommandState(target, kCmdMoveLater).bEnabled);
    EXPECT_FALSE(GetArrangeCommandState(target, kCmdMoveToEnd).bEnabled);
    EXPECT_TRUE(GetArrangeCommandState(target, kCmdMoveToStart).bEnabled);
    RunArrangeCommand(target, m_dialogs, kCmdMoveToStart);
    CObList children;
    m_pReport->GetBodyFrame()->GetChildren(children);
    EXPECT_EQ(children.GetHead(), m_pBox);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_REORDER));
    // Two objects cannot be reordered.
    Select({m_pBox, m_pText1});
    EXPECT_FALSE(GetArrangeCommandState(target, kCmdMoveEarlier).bEnabled);
}

TEST_F(ViewFormatTest, GroupingMakesAFormFrameAndUngroupingTakesItApart) {
    ViewCommandTarget target = Target();
    AtFormFr* pBody = m_pReport->GetBodyFrame();
    const CRect text1 = PageRectOf(m_pText1);
    const CRect text2 = PageRectOf(m_pText2);
    Select({m_pText1, m_pText2});
    ASSERT_TRUE(GetArrangeCommandState(target, kCmdGroupObjects).bEnabled);
    EXPECT_EQ(GroupObjectsItemText(target), static_cast<UINT>(IDS_MENU_GROUP_OBJECTS));
    RunArrangeCommand(target, m_dialogs, kCmdGroupObjects);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_GROUP_OBJECTS));
    // The new frame stands where the first text was, the box after it.
    ASSERT_EQ(pBody->GetChildCount(), 2);
    auto* pGroup = dynamic_cast<AtFormFr*>(static_cast<AtFormObj*>(pBody->GetEntries().GetHead())->GetObject());
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(m_pText1->GetParent(), pGroup);
    EXPECT_EQ(m_pText2->GetParent(), pGroup);
    // The texts keep their places on the page, the frame covers both.
    EXPECT_EQ(PageRectOf(m_pText1).TopLeft(), text1.TopLeft());
    EXPECT_EQ(PageRectOf(m_pText2).TopLeft(), text2.TopLeft());
    EXPECT_EQ(PageRectOf(pGroup).TopLeft(), text1.TopLeft());
    std::vector<AtRepObj*> selected;
    ASSERT_TRUE(m_pInput->Selection().GetSelectedObjects(selected));
    EXPECT_EQ(selected, std::vector<AtRepObj*>{pGroup});

    // Ungrouping puts the texts back in the body at their places.
    EXPECT_EQ(GroupObjectsItemText(target), static_cast<UINT>(IDS_MENU_UNGROUP_OBJECTS));
    RunArrangeCommand(target, m_dialogs, kCmdGroupObjects);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_UNGROUP_OBJECTS));
    EXPECT_EQ(pBody->GetChildCount(), 3);
    EXPECT_EQ(m_pText1->GetParent(), pBody);
    EXPECT_EQ(EntryOrder(*pBody), (std::vector<AtRepObj*>{m_pText1, m_pText2, m_pBox}));
    EXPECT_EQ(PageRectOf(m_pText1).TopLeft(), text1.TopLeft());
    EXPECT_EQ(PageRectOf(m_pText2).TopLeft(), text2.TopLeft());

    // Objects of two parents do not group; an empty form frame does not
    // ungroup and shows the group text.
    Select({m_pText1, m_pReport->GetHeaderFrame()});
    EXPECT_FALSE(GetArrangeCommandState(target, kCmdGroupObjects).bEnabled);
    auto* pEmpty = new AtFormFr(SIZE{100, 100});
    pBody->AddChild(pEmpty, SIZE{600, 400});
    Select({pEmpty});
    EXPECT_FALSE(GetArrangeCommandState(target, kCmdGroupObjects).bEnabled);
    EXPECT_EQ(GroupObjectsItemText(target), static_cast<UINT>(IDS_MENU_GROUP_OBJECTS));
    m_pInput->Selection().Clear();
}

TEST_F(ViewFormatTest, AGridSwitchTurnedOnGetsAPlainBlackLine) {
    AtListFr list(SIZE{100, 100});
    CLine dotted;
    dotted.SetStyleAndColour(3, RGB(0xFF, 0, 0));
    list.CopyGridLine(dotted);
    list.SetGridFlags(FALSE, FALSE, FALSE, FALSE);
    Select({&list});
    ViewCommandTarget target = Target();
    EXPECT_FALSE(GetArrangeCommandState(target, kCmdGridSwitch3).bChecked);
    RunArrangeCommand(target, m_dialogs, kCmdGridSwitch3);
    BOOL b[4] = {};
    list.GetGridFlags(b[0], b[1], b[2], b[3]);
    EXPECT_TRUE(b[2]);
    EXPECT_EQ(list.GetGridLine().GetStyle(), 1);
    EXPECT_EQ(list.GetGridLine().GetColour(), 0u);
    EXPECT_TRUE(GetArrangeCommandState(target, kCmdGridSwitch3).bChecked);
    EXPECT_EQ(m_undo.GetUndoTextId(), static_cast<UINT>(IDS_UNDO_GRID_SWITCH_3));
    // Off keeps the line.
    list.CopyGridLine(dotted);
    RunArrangeCommand(target, m_dialogs, kCmdGridSwitch3);
    list.GetGridFlags(b[0], b[1], b[2], b[3]);
    EXPECT_FALSE(b[2]);
    EXPECT_EQ(list.GetGridLine().GetStyle(), 3);
    // A selection with other objects leaves the switches disabled.
    Select({&list, m_pBox});
    EXPECT_FALSE(GetArrangeCommandState(target, kCmdGridSwitch1).bEnabled);
    m_pInput->Selection().Clear();
}

TEST_F(ViewFormatTest, InsertKindsMakeTheirObjects) {
    ViewCommandTarget target = Target();
    InsertKindCommands commands(target, *m_pInput, m_dialogs, m_recent);
    struct Case {
        UINT nKind;
        const CRuntimeClass* pClass;
        UINT nCursor;
    };
    const Case cases[] = {
        {kInsertKindList, RUNTIME_CLASS(AtListFr), 1002},         {kInsertKindForm, RUNTIME_CLASS(AtFormFr), 1000},
        {kInsertKindPicture, RUNTIME_CLASS(AtRepBMP), 1003},      {kInsertKindRectangle, RUNTIME_CLASS(AtRect), 1006},
        {kInsertKindColumnSpacer, RUNTIME_CLASS(AtColumnSpacer), 1019},
        {kInsertKindColumnTitles, RUNTIME_CLASS(AtColumnTitles), 1009},
        {34448, RUNTIME_CLASS(AtTextFr), 1001},                    {34455, RUNTIME_CLASS(AtTextFr), 1001},
    };
    for (const Case& c : cases) {
        commands.Pending() = InsertKindObjects{};
        ASSERT_TRUE(commands.CreateObjectsForInsertKind(c.nKind)) << c.nKind;
        ASSERT_EQ(commands.Pending().objects.size(), 1u) << c.nKind;
        EXPECT_TRUE(commands.Pending().objects.front()->IsKindOf(c.pClass)) << c.nKind;
        EXPECT_EQ(commands.Pending().nCursorId, c.nCursor) << c.nKind;
    }
    // The spacer is 100 wide and 0 high; text frames 100 by 100.
    commands.Pending() = InsertKindObjects{};
    commands.CreateObjectsForInsertKind(kInsertKindColumnSpacer);
    EXPECT_EQ(commands.Pending().objects.front()->GetSize().cy, 0);
    // The summary filter shows system value 35520, the drill filter 33520.
    EXPECT_EQ(SystemValueOfInsertKind(34455), 35520u);
    EXPECT_EQ(SystemValueOfInsertKind(34459), 33520u);
    commands.Pending() = InsertKindObjects{};
    commands.CreateObjectsForInsertKind(34455);
    CObList segments;
    commands.Pending().objects.front()->CollectSystemSegments(segments);
    EXPECT_EQ(segments.GetCount(), 1);
    // The text tool makes its frame where the user clicks; a calculation
    // is a text frame placed by the calculation tool.
    commands.Pending() = InsertKindObjects{};
    ASSERT_TRUE(commands.CreateObjectsForInsertKind(kInsertKindTextTool));
    EXPECT_TRUE(commands.Pending().objects.empty());
    EXPECT_EQ(commands.Pending().tool, InsertKindObjects::Tool::Text);
    // Both start their tools from the recent-insert list.
    m_recent.kinds = {kInsertKindTextTool};
    commands.Run(kCmdInsertLastFirst);
    EXPECT_TRUE(m_pInput->IsInsertToolActive(kInsertKindTextTool));
    m_pInput->OnSelectTool();
    commands.Pending() = InsertKindObjects{};
    ASSERT_TRUE(commands.CreateObjectsForInsertKind(kInsertKindCalculation));
    ASSERT_EQ(commands.Pending().objects.size(), 1u);
    EXPECT_TRUE(commands.Pending().objects.front()->IsKindOf(RUNTIME_CLASS(AtTextFr)));
    m_recent.kinds = {kInsertKindCalculation};
    commands.Run(kCmdInsertLastFirst);
    EXPECT_NE(dynamic_cast<CalcHdlr*>(&m_pInput->Handler()), nullptr);
    m_pInput->OnSelectTool();
    m_recent.kinds = {};
    // Another number makes nothing and drops what was pending.
    commands.Pending() = InsertKindObjects{};
    EXPECT_FALSE(commands.CreateObjectsForInsertKind(34460));
    EXPECT_TRUE(commands.Pending().objects.empty());
}

TEST_F(ViewFormatTest, TheRecentInsertListKeepsTenKindsNewestFirst) {
    RecentInserts kinds{};
    EXPECT_TRUE(RecentInsertMenuItems(kinds).empty());
    for (UINT nKind = 34441; nKind <= 34450; ++nKind) RememberInsertKind(kinds, nKind);
    EXPECT_EQ(kinds[0], 34450u);
    EXPECT_EQ(kinds[9], 34441u);
    const std::vector<RecentInsertItem> items = RecentInsertMenuItems(kinds);
    ASSERT_EQ(items.size(), 10u);
    EXPECT_EQ(std::string(items[0].label.GetString()), std::string("&1 ") + ZelGetString(34450));
    EXPECT_EQ(std::string(items[8].label.GetString()).substr(0, 3), "&9 ");
    EXPECT_EQ(std::string(items[9].label.GetString()).substr(0, 4), "1&0 ");
    EXPECT_EQ(items[9].nCommand, kCmdInsertLastLast);
    // The kind shown last goes to the top; an eleventh drops the oldest.
    RememberInsertKind(kinds, 34441);
    EXPECT_EQ(kinds[0], 34441u);
    EXPECT_EQ(kinds[9], 34442u);
    RememberInsertKind(kinds, 34451);
    EXPECT_EQ(kinds[0], 34451u);
    EXPECT_EQ(kinds[9], 34443u);
    for (UINT nKind : kinds) EXPECT_NE(nKind, 34442u);
}

TEST_F(ViewFormatTest, InsertLastAndInsertOtherStartAPlacingTool) {
    ViewCommandTarget target = Target();
    InsertKindCommands commands(target, *m_pInput, m_dialogs, m_recent);
    // An empty list disables the first item and refuses it.
    EXPECT_FALSE(commands.GetState(kCmdInsertLastFirst).bEnabled);
    commands.Run(kCmdInsertLastFirst);
    EXPECT_EQ(m_dialogs.refused, std::vector<UINT>{kCmdInsertLastFirst});

    m_recent.kinds = {34448, 34441};
    EXPECT_TRUE(commands.GetState(kCmdInsertLastFirst + 1).bEnabled);
    commands.Run(kCmdInsertLastFirst + 1);
    EXPECT_TRUE(m_pInput->IsInsertToolActive(34441));
    EXPECT_EQ(m_recent.kinds[0], 34441u);
    EXPECT_EQ(m_recent.kinds[1], 34448u);
    // A kind that makes nothing is refused (its item grays).
    m_recent.kinds[0] = 34460;
    commands.Run(kCmdInsertLastFirst);
    EXPECT_EQ(m_dialogs.refused.back(), kCmdInsertLastFirst);

    // Insert Other with a frame kind places it and, as the dialog's model
    // does for such kinds, leaves the list alone.
    m_pInput->OnSelectTool();
    const RecentInserts before = m_recent.kinds;
    m_dialogs.chosenKind = kInsertKindForm;
    m_dialogs.rememberChosen = false;
    commands.Run(kCmdInsertOther);
    EXPECT_TRUE(m_pInput->IsInsertToolActive(kInsertKindForm));
    EXPECT_EQ(m_recent.kinds, before);
    // Cancelled: the tool stays as it was.
    m_pInput->OnSelectTool();
    m_dialogs.ok = false;
    commands.Run(kCmdInsertOther);
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());

    // Insert Data with Ctrl opens Insert Other.
    m_dialogs.calls.clear();
    ViewCommandTarget ctrl = Target(true);
    InsertKindCommands ctrlCommands(ctrl, *m_pInput, m_dialogs, m_recent);
    ctrlCommands.Run(kCmdInsertData);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_STREQ(m_dialogs.calls[0].dialog, "insert");
    // Layout editing forbidden: Insert Other is disabled.
    m_document.editAllowed = FALSE;
    EXPECT_FALSE(commands.GetState(kCmdInsertOther).bEnabled);
}

TEST_F(ViewFormatTest, TextDroppedOnATextFieldJoinsItsText) {
    const CRect field = PageRectOf(m_pText1);
    auto drop = [&](const char* lpszText, CPoint at) {
        std::vector<std::unique_ptr<AtRepObj>> objects;
        objects.emplace_back(insttest::NewText(SIZE{100, 40}, lpszText, nullptr));
        m_pInput->PlaceObjects(std::move(objects), CRect(at, CSize(10, 10)), false, 1, true);
    };
    drop("East", CPoint(field.right - 5, field.top + 5));
    drop("West", CPoint(field.left + 5, field.top + 5));
    EXPECT_EQ(LiteralsOf(*m_pText1), "WestNorthEast");
    EXPECT_EQ(UndoCount(), 0);

    // A picture dropped on the field is refused by name.
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    std::vector<std::unique_ptr<AtRepObj>> objects;
    objects.emplace_back(std::make_unique<AtRepBMP>(SIZE{100, 100}));
    objects.back()->SetName("Logo");
    m_pInput->PlaceObjects(std::move(objects), CRect(field.TopLeft() + CPoint(5, 5), CSize(10, 10)), false, 1, true);
    ASSERT_EQ(presenter.Boxes().size(), 1u);
    EXPECT_NE(presenter.Boxes()[0].text.find("Logo"), std::string::npos);
    EXPECT_EQ(LiteralsOf(*m_pText1), "WestNorthEast");
}

// The prompt frame's chooser: the windows' prompt manager, answered here.
class PromptChooser : public IPlacementDialogs {
public:
    BOOL DefineFrameQuery(AtFrame&) override { return FALSE; }
    BOOL EditNewObject(AtRepObj&, int) override { return FALSE; }
    AtExpr* EditNewCalculation(ReportQueryMediator&) override { return nullptr; }
    BOOL AddDataItems(ReportQueryMediator&, AtFrame*, std::vector<AtQCol*>&) override { return FALSE; }
    BOOL ChooseQueryColumns(ReportQueryMediator& query, bool bNumbersOnly, std::vector<AtQCol*>& rChosen) override {
        numbersOnly.push_back(bNumbersOnly);
        if (!bChooseLast || query.GetQuery() == nullptr) return FALSE;
        rChosen = {static_cast<AtQCol*>(query.GetQuery()->GetColumnList().GetTail())};
        return TRUE;
    }
    PromptChoice ChooseQueryPrompt(ReportQueryMediator&, AtPromptHolder& rChosen) override {
        rChosen = chosen;
        return choice;
    }
    PromptChoice choice = PromptChoice::NoPrompts;
    AtPromptHolder chosen;
    bool bChooseLast = false;  // false: the column list cancelled
    std::vector<bool> numbersOnly;
};

class CountingUndo : public IReportViewUndo {
public:
    void PushUndo(UINT, BOOL) override { ++nSteps; }
    int nSteps = 0;
};

TEST_F(ViewFormatTest, ThePromptFrameKindPlacesAFrameOfTheChosenPrompt) {
    PromptChooser chooser;
    m_pView->SetPlacementDialogs(&chooser);
    ViewCommandTarget target = Target();
    InsertKindCommands commands(target, *m_pInput, m_dialogs, m_recent);
    // A query without prompts says so and starts no tool.
    {
        ZelRecordingPresenter presenter;
        ZelScopedMessagePresenter scope(&presenter);
        EXPECT_FALSE(commands.CreateObjectsForInsertKind(kInsertKindPrompt));
        ASSERT_EQ(presenter.Boxes().size(), 1u);
        EXPECT_EQ(presenter.Boxes()[0].text, ZelGetString(IDS_NO_PROMPTS_TO_INSERT));
        EXPECT_TRUE(m_pInput->IsSelectToolChecked());
    }
    // Cancelled in the prompt manager: nothing either.
    chooser.choice = IPlacementDialogs::PromptChoice::Cancelled;
    EXPECT_FALSE(commands.CreateObjectsForInsertKind(kInsertKindPrompt));
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());

    // A chosen prompt: a frame showing it is placed where the user clicks.
    auto* pPrompt = new AtTypeInPrompt();
    pPrompt->SetName("Order Year");
    chooser.chosen = AtPromptHolder(pPrompt);
    chooser.choice = IPlacementDialogs::PromptChoice::Chosen;
    EXPECT_TRUE(commands.CreateObjectsForInsertKind(kInsertKindPrompt));
    EXPECT_TRUE(commands.Pending().objects.empty());
    auto* pTool = dynamic_cast<DropHdlr*>(&m_pInput->Handler());
    ASSERT_NE(pTool, nullptr);
    EXPECT_TRUE(m_pInput->IsInsertToolActive(kInsertKindPrompt));
    ASSERT_EQ(pTool->GetObjectCount(), 1);
    auto* pFrame = dynamic_cast<AtTextFr*>(pTool->GetObjectAt(0));
    ASSERT_NE(pFrame, nullptr);
    // The prompt's name and its answer.
    EXPECT_EQ(pFrame->GetSegments().GetCount(), 3);
    EXPECT_NE(std::string(pFrame->GetName().GetString()).find("Order Year"), std::string::npos);
    // A frame of its own size, as every new object has.
    EXPECT_EQ(pFrame->GetSize().cx, 100);
    m_pInput->OnSelectTool();
    m_pView->SetPlacementDialogs(nullptr);
}

TEST_F(ViewFormatTest, TheReportDataToolPlacesAChosenNumberColumnAsItsReportValue) {
    PromptChooser chooser;
    m_pView->SetPlacementDialogs(&chooser);
    CountingUndo undo;
    m_pInput->SetUndo(&undo);
    AtQuery* pQuery = m_pReport->FindQueryMediator()->GetQuery();
    ASSERT_NE(pQuery, nullptr);
    insttest::AddGroupedColumn(*pQuery);
    const INT_PTR nColumns = pQuery->GetColumnList().GetCount();
    CObList before;
    m_pReport->GetBodyFrame()->GetChildren(before);
    const auto click = [&] {
        ViewCommandTarget target = Target();
        InsertKindCommands commands(target, *m_pInput, m_dialogs, m_recent);
        // The kind starts its tool and makes no object itself.
        EXPECT_FALSE(commands.CreateObjectsForInsertKind(kInsertKindReportData));
        ASSERT_NE(dynamic_cast<RPTDataHdlr*>(&m_pInput->Handler()), nullptr);
        const CPoint at = m_pInput->ToDevice(CPoint(600, 400));
        m_pInput->OnMouseMove(0, at);
        m_pInput->OnLButtonDown(kMouseLeft, at);
        m_pInput->OnLButtonUp(0, at);
    };
    // The column list cancelled: nothing.
    click();
    EXPECT_EQ(chooser.numbersOnly, std::vector<bool>{true});
    CObList children;
    m_pReport->GetBodyFrame()->GetChildren(children);
    EXPECT_EQ(children.GetCount(), before.GetCount());
    EXPECT_EQ(undo.nSteps, 0);

    // Chosen: a frame of its report-level value where the user clicked, the
    // query as it was, the placement's one step.
    chooser.bChooseLast = true;
    click();
    children.RemoveAll();
    m_pReport->GetBodyFrame()->GetChildren(children);
    ASSERT_EQ(children.GetCount(), before.GetCount() + 1);
    auto* pFrame = dynamic_cast<AtTextFr*>(children.GetTail());
    ASSERT_NE(pFrame, nullptr);
    // Its one segment is the column's report value (its sum over the
    // report), not the row's value.
    ASSERT_EQ(pFrame->GetSegments().GetCount(), 1);
    auto* pValue = dynamic_cast<AtTextRPT*>(pFrame->GetSegments().GetHead());
    ASSERT_NE(pValue, nullptr);
    EXPECT_EQ(pQuery->GetColumnList().GetCount(), nColumns);
    EXPECT_EQ(undo.nSteps, 1);
    EXPECT_TRUE(m_pInput->IsSelectToolChecked());
    m_pInput->SetUndo(nullptr);
    m_pView->SetPlacementDialogs(nullptr);
}

}  // namespace
