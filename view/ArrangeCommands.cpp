#include "view/ArrangeCommands.h"

#include "view/FormatViewDialogs.h"
#include "view/ViewCommandTarget.h"

#include "ZelTextIds.h"

#include "charts/AtGraph.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtListFr.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/props/AtAlign.h"
#include "layout/props/CLine.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InRepFr.h"

#include <array>
#include <vector>

namespace {

constexpr int kGridLineStyle = 1;

bool IsHorizontalAlignId(int nAlignId) {
    return nAlignId == kAlignIdLeft || nAlignId == kAlignIdCentre || nAlignId == kAlignIdRight;
}

// The alignment property's value of an id: 1 to 3 across, 4 to 6 down.
int AlignValueOf(int nAlignId) {
    switch (nAlignId) {
    case kAlignIdLeft: return ALIGN_HORZ_LEFT;
    case kAlignIdCentre: return ALIGN_HORZ_CENTRE;
    case kAlignIdRight: return ALIGN_HORZ_RIGHT;
    case kAlignIdTop: return ALIGN_VERT_TOP;
    case kAlignIdMiddle: return ALIGN_VERT_MIDDLE;
    default: return ALIGN_VERT_BOTTOM;
    }
}

int AlignIdOf(UINT nCommand) {
    switch (nCommand) {
    case kCmdAlignLeft: return kAlignIdLeft;
    case kCmdAlignCenter: return kAlignIdCentre;
    case kCmdAlignRight: return kAlignIdRight;
    case kCmdAlignTop: return kAlignIdTop;
    case kCmdAlignMiddle: return kAlignIdMiddle;
    default: return kAlignIdBottom;
    }
}

int ReorderDirectionOf(UINT nCommand) {
    switch (nCommand) {
    case kCmdMoveToEnd: return FORM_REORDER_TO_END;
    case kCmdMoveToStart: return FORM_REORDER_TO_START;
    case kCmdMoveLater: return FORM_REORDER_LATER;
    default: return FORM_REORDER_EARLIER;
    }
}

// The grid switch a command toggles (0 the outer frame .. 3 the row lines)
// and its undo text.
struct GridSwitchCommand {
    UINT nCommand;
    int nSwitch;
    UINT nUndoText;
};
constexpr std::array<GridSwitchCommand, 4> kGridSwitchCommands{{
    {kCmdGridSwitch1, 0, IDS_UNDO_GRID_SWITCH_1},
    {kCmdGridSwitch2, 1, IDS_UNDO_GRID_SWITCH_2},
    {kCmdGridSwitch3, 2, IDS_UNDO_GRID_SWITCH_3},
    {kCmdGridSwitch4, 3, IDS_UNDO_GRID_SWITCH_4},
}};

const GridSwitchCommand* FindGridSwitch(UINT nCommand) {
    for (const GridSwitchCommand& entry : kGridSwitchCommands)
        if (entry.nCommand == nCommand) return &entry;
    return nullptr;
}

std::array<BOOL, 4> GridSwitchesOf(const AtListFr& list) {
    std::array<BOOL, 4> switches{};
    list.GetGridFlags(switches[0], switches[1], switches[2], switches[3]);
    return switches;
}

std::vector<AtListFr*> SelectedListsOnly(const ViewCommandTarget& target) {
    std::vector<AtListFr*> lists;
    for (AtRepObj* pObject : target.SelectedObjects()) {
        auto* pList = dynamic_cast<AtListFr*>(pObject);
        if (pList == nullptr) return {};
        lists.push_back(pList);
    }
    return lists;
}

void ToggleGridSwitch(ViewCommandTarget& target, const GridSwitchCommand& entry) {
    const std::vector<AtListFr*> lists = SelectedListsOnly(target);
    if (lists.empty()) return;
    target.PushUndo(entry.nUndoText);
    for (AtListFr* pList : lists) {
        std::array<BOOL, 4> switches = GridSwitchesOf(*pList);
        const BOOL bWasOn = switches[entry.nSwitch];
        switches[entry.nSwitch] = !bWasOn;
        pList->SetGridFlags(switches[0], switches[1], switches[2], switches[3]);
        // A grid switched on shows as a plain black line.
        if (!bWasOn) {
            CLine line;
            line.SetStyleAndColour(kGridLineStyle, 0);
            pList->CopyGridLine(line);
        }
    }
    target.UpdateAllViews();
}

bool CanReorderSelectedObject(const ViewCommandTarget& target, int nDirection) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.size() != 1) return false;
    AtFrame* pParent = objects.front()->GetParent();
    return pParent != nullptr && pParent->IsInnerChild(objects.front(), nDirection);
}

void ReorderSelectedObject(ViewCommandTarget& target, int nDirection) {
    if (!CanReorderSelectedObject(target, nDirection)) return;
    AtRepObj* pObject = target.SelectedObjects().front();
    auto* pParent = dynamic_cast<AtFormFr*>(pObject->GetParent());
    if (pParent == nullptr) return;
    target.PushUndo(IDS_UNDO_REORDER);
    pParent->ReorderChild(pObject, nDirection);
    target.UpdateAllViews();
}

void ShowCellText(ViewCommandTarget& target, IFormatViewDialogs& dialogs) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.size() != 1 || dynamic_cast<AtTextFr*>(objects.front()) == nullptr) return;
    CString text;
    std::vector<DWORD> ranges;
    InRepFr* pPage = target.View().GetCurrentPageInstance();
    if (pPage != nullptr && target.Selection().GetObjectRowRanges(objects.front(), ranges) && !ranges.empty()) {
        if (InRepObj* pInstance = pPage->FindInstance(objects.front(), ranges.front())) pInstance->CopyText(text);
    }
    dialogs.CellDetail(text);
}

// Several objects: every covered instance of the page whose parent is a
// form instance moves to the reference rectangle's edge or middle.
void AlignInstances(ViewCommandTarget& target, int nAlignId, const CRect& reference) {
    InRepFr* pPage = target.View().GetCurrentPageInstance();
    std::vector<InRepObj*> instances;
    if (pPage == nullptr || !target.Selection().CollectInstances(pPage, instances)) return;
    const bool bHorizontal = IsHorizontalAlignId(nAlignId);
    for (InRepObj* pInstance : instances) {
        InRepObj* pParent = pInstance->GetParent();
        if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(InFormFr))) continue;
        auto* pForm = dynamic_cast<AtFormFr*>(pParent->GetLayoutObject());
        if (pForm == nullptr) continue;
        const CRect rect(pInstance->GetPageRect());
        SIZE move{0, 0};
        if (bHorizontal) {
            int nLeft = reference.left;
            if (nAlignId == kAlignIdRight) nLeft = reference.right - rect.Width();
            if (nAlignId == kAlignIdCentre) nLeft = reference.left + reference.Width() / 2 - rect.Width() / 2;
            move.cx = nLeft - rect.left;
        } else {
            int nTop = reference.top;
            if (nAlignId == kAlignIdBottom) nTop = reference.bottom - rect.Height();
            if (nAlignId == kAlignIdMiddle) nTop = reference.top + reference.Height() / 2 - rect.Height() / 2;
            move.cy = nTop - rect.top;
        }
        if (move.cx != 0 || move.cy != 0) pForm->MoveChildBy(pInstance->GetLayoutObject(), move);
    }
}

template <class T>
bool AllOfKind(const std::vector<AtRepObj*>& objects) {
    for (AtRepObj* pObject : objects)
        if (dynamic_cast<T*>(pObject) == nullptr) return false;
    return !objects.empty();
}

}  // namespace

bool IsAlignableObject(AtRepObj* pObject) {
    if (pObject == nullptr || dynamic_cast<AtListFr*>(pObject) != nullptr) return false;
    return pObject->GetReportFrame() != pObject;
}

bool CanAlignSelection(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty() || !IsAlignableObject(target.Selection().GetCommonFrame())) return false;
    for (AtRepObj* pObject : objects)
        if (dynamic_cast<AtTitleFr*>(pObject) != nullptr) return false;
    return true;
}

void ShowObjectProperties(ViewCommandTarget& target, IFormatViewDialogs& dialogs, int nPage) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    ObjectSheetKind kind = ObjectSheetKind::Common;
    if (AllOfKind<AtRepBMP>(objects)) kind = ObjectSheetKind::Picture;
    else if (AllOfKind<AtTextFr>(objects)) kind = ObjectSheetKind::Text;
    else if (AllOfKind<AtRepFr>(objects)) {
        kind = ObjectSheetKind::Report;
        if (nPage == 0) nPage = kReportPageDefault;
    } else if (AllOfKind<AtFormFr>(objects)) kind = ObjectSheetKind::Form;
    else if (objects.size() > 1) kind = ObjectSheetKind::Common;
    else if (dynamic_cast<AtListFr*>(objects.front()) != nullptr) kind = ObjectSheetKind::List;
    else if (auto* pGraph = dynamic_cast<AtGraph*>(objects.front())) {
        kind = ObjectSheetKind::Chart;
        // A new chart opens once at its data page (asking clears the flag).
        if (pGraph->TakeDataPageFirst()) nPage = kChartPageData;
    }
    if (dialogs.ObjectProperties(target, kind, objects, nPage)) target.UpdateAllViews();
}

void AlignSelection(ViewCommandTarget& target, int nAlignId) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    const bool bHorizontal = IsHorizontalAlignId(nAlignId);
    if (objects.size() == 1) {
        AtRepObj* pObject = objects.front();
        const AtAlign& old = pObject->GetAlign();
        AtAlign align(old);
        // The value with its set flag; the reference object stays.
        if (bHorizontal)
            align.Set(AlignValueOf(nAlignId), ALIGN_REF_FRAME, old.GetReferenceObject(), old.GetVerticalAlignment(),
                      old.GetVerticalReference());
        else
            align.Set(old.GetHorizontalAlignment(), old.GetHorizontalReference(), old.GetReferenceObject(),
                      AlignValueOf(nAlignId), ALIGN_REF_FRAME);
        pObject->SetAlign(align);
    } else {
        CZelRectTracker* pTracker = target.Selection().GetTracker();
        const CRect reference = pTracker != nullptr ? pTracker->Rect() : target.Selection().GetUnionRect();
        AlignInstances(target, nAlignId, reference);
    }
    target.UpdateAllViews();
}

bool IsArrangeCommand(UINT nCommand) {
    switch (nCommand) {
    case kCmdObjectProperties: case kCmdShowCellText: case kCmdObjectAlignmentPage: case kCmdObjectSizePage:
    case kCmdAlignLeft: case kCmdAlignCenter: case kCmdAlignRight: case kCmdAlignTop: case kCmdAlignMiddle:
    case kCmdAlignBottom: case kCmdMoveToEnd: case kCmdMoveToStart: case kCmdMoveLater: case kCmdMoveEarlier:
    case kCmdGridSwitch1: case kCmdGridSwitch2: case kCmdGridSwitch3: case kCmdGridSwitch4: return true;
    default: return false;
    }
}

ViewCommandState GetArrangeCommandState(const ViewCommandTarget& target, UINT nCommand) {
    ViewCommandState state;
    switch (nCommand) {
    case kCmdObjectProperties: case kCmdObjectSizePage: state.bEnabled = target.HasSelection(); break;
    case kCmdObjectAlignmentPage: case kCmdAlignLeft: case kCmdAlignCenter: case kCmdAlignRight:
    case kCmdAlignTop: case kCmdAlignMiddle: case kCmdAlignBottom: state.bEnabled = CanAlignSelection(target); break;
    case kCmdMoveToEnd: case kCmdMoveToStart: case kCmdMoveLater: case kCmdMoveEarlier:
        state.bEnabled = CanReorderSelectedObject(target, ReorderDirectionOf(nCommand));
        break;
    case kCmdShowCellText: {
        const std::vector<AtRepObj*> objects = target.SelectedObjects();
        state.bEnabled = objects.size() == 1 && dynamic_cast<AtTextFr*>(objects.front()) != nullptr;
        break;
    }
    default:
        if (const GridSwitchCommand* pEntry = FindGridSwitch(nCommand)) {
            const std::vector<AtListFr*> lists = SelectedListsOnly(target);
            state.bEnabled = !lists.empty();
            // Checked when any selected list has the switch on.
            for (AtListFr* pList : lists)
                if (GridSwitchesOf(*pList)[pEntry->nSwitch]) state.bChecked = true;
        }
        break;
    }
    return state;
}

void RunArrangeCommand(ViewCommandTarget& target, IFormatViewDialogs& dialogs, UINT nCommand) {
    switch (nCommand) {
    case kCmdObjectProperties: ShowObjectProperties(target, dialogs, 0); break;
    case kCmdObjectAlignmentPage: ShowObjectProperties(target, dialogs, kObjectPageAlignment); break;
    case kCmdObjectSizePage: ShowObjectProperties(target, dialogs, kObjectPageSize); break;
    case kCmdAlignLeft: case kCmdAlignCenter: case kCmdAlignRight: case kCmdAlignTop: case kCmdAlignMiddle:
    case kCmdAlignBottom:
        if (!target.HasSelection()) break;
        // Ctrl opens the alignment page, which records its own step: no
        // step of this command is left behind unchanged.
        if (target.IsCtrlDown()) {
            ShowObjectProperties(target, dialogs, kObjectPageAlignment);
            break;
        }
        target.PushUndo(IDS_UNDO_ALIGN);
        AlignSelection(target, AlignIdOf(nCommand));
        break;
    case kCmdMoveToEnd: case kCmdMoveToStart: case kCmdMoveLater: case kCmdMoveEarlier:
        ReorderSelectedObject(target, ReorderDirectionOf(nCommand));
        break;
    case kCmdShowCellText: ShowCellText(target, dialogs); break;
    default:
        if (const GridSwitchCommand* pEntry = FindGridSwitch(nCommand)) {
            if (!target.HasSelection()) break;
            if (target.IsCtrlDown()) FormatSelection(target, dialogs, kFormatPageGrid);
            else ToggleGridSwitch(target, *pEntry);
        }
        break;
    }
}
