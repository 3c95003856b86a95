/*
 * Decides which arrange commands are enabled or checked and carries them out on the selected
 * layout objects: alignment, order among siblings, grid lines, grouping and property sheets. The
 * state query and the run function share the same selection tests and the same mappings from
 * command ids, so that menu and action agree. Positions are measured on the instances of the
 * current page, while the changes go to the layout objects behind them. An undo step has to be
 * recorded before the layout changes, and the views are updated afterwards.
 */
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

// Picks the axis for both ways of aligning. An id outside these three counts as vertical.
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
    // Bottom also catches any unknown id, so callers must pass one of the six alignment ids.
    default: return ALIGN_VERT_BOTTOM;
    }
}

// Bottom is the fallback, so call this only for the six align commands.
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

// kCmdMoveEarlier has no case of its own and is covered by the default, as is any unrelated
// command.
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
    // Index into the array that GridSwitchesOf returns, so it must stay between 0 and 3.
    int nSwitch;
    UINT nUndoText;
};
constexpr std::array<GridSwitchCommand, 4> kGridSwitchCommands{{
    {kCmdGridSwitch1, 0, IDS_UNDO_GRID_SWITCH_1},
    {kCmdGridSwitch2, 1, IDS_UNDO_GRID_SWITCH_2},
    {kCmdGridSwitch3, 2, IDS_UNDO_GRID_SWITCH_3},
    {kCmdGridSwitch4, 3, IDS_UNDO_GRID_SWITCH_4},
}};

// The result points into the constant table and stays valid for the whole run. Null means that the
// command is no grid switch, which the default branches of the state and run functions rely on.
const GridSwitchCommand* FindGridSwitch(UINT nCommand) {
    for (const GridSwitchCommand& entry : kGridSwitchCommands)
        if (entry.nCommand == nCommand) return &entry;
    return nullptr;
}

// The array keeps the order of the four flags, so it can be handed back to SetGridFlags element by
// element after one of them is changed.
std::array<BOOL, 4> GridSwitchesOf(const AtListFr& list) {
    std::array<BOOL, 4> switches{};
    list.GetGridFlags(switches[0], switches[1], switches[2], switches[3]);
    return switches;
}

// All or nothing: two lists and a text give an empty result, just as an empty selection does.
// Callers can therefore treat empty as "not available".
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
    // Recorded only after the check for lists, so a selection that cannot be toggled leaves no
    // empty undo step.
    target.PushUndo(entry.nUndoText);
    for (AtListFr* pList : lists) {
        std::array<BOOL, 4> switches = GridSwitchesOf(*pList);
        // The old value is needed again after the flip, to tell whether a line has to be set. Each
        // list flips its own switch, so a list that is on and one that is off trade states.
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

// Needs exactly one selected object with a parent. The parent then decides whether the object can
// move in that direction.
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
    // The check above accepts any parent frame, but the move itself exists here for form frames
    // only. Leaving before PushUndo keeps the undo list free of a step that changed nothing.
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
    // When several rows are selected, only the first key of the first range is shown. The ranges
    // must be tested for empty before front() is read.
    if (pPage != nullptr && target.Selection().GetObjectRowRanges(objects.front(), ranges) && !ranges.empty()) {
        if (InRepObj* pInstance = pPage->FindInstance(objects.front(), ranges.front())) pInstance->CopyText(text);
    }
    // The dialog opens even if no page, row or instance was found; the text is then empty.
    dialogs.CellDetail(text);
}

// Several objects: every covered instance of the page whose parent is a
// form instance moves to the reference rectangle's edge or middle.
void AlignInstances(ViewCommandTarget& target, int nAlignId, const CRect& reference) {
    InRepFr* pPage = target.View().GetCurrentPageInstance();
    std::vector<InRepObj*> instances;
    // Leaves without a change when there is no current page or no instance on it is covered by the
    // selection.
    if (pPage == nullptr || !target.Selection().CollectInstances(pPage, instances)) return;
    const bool bHorizontal = IsHorizontalAlignId(nAlignId);
    for (InRepObj* pInstance : instances) {
        InRepObj* pParent = pInstance->GetParent();
        // Only children of a form instance have a free offset to change here; all other instances
        // keep their place.
        if (pParent == nullptr || !pParent->IsKindOf(RUNTIME_CLASS(InFormFr))) continue;
        auto* pForm = dynamic_cast<AtFormFr*>(pParent->GetLayoutObject());
        if (pForm == nullptr) continue;
        const CRect rect(pInstance->GetPageRect());
        SIZE move{0, 0};
        if (bHorizontal) {
            // Left is the starting value and the other two ids replace it. The move is the
            // difference between this target and the present edge.
            int nLeft = reference.left;
            if (nAlignId == kAlignIdRight) nLeft = reference.right - rect.Width();
            // With a reference from 100 to 300 and a width of 50, the new left edge is 100 + 100 -
            // 25 = 175. An object now at 120 moves by 55.
            if (nAlignId == kAlignIdCentre) nLeft = reference.left + reference.Width() / 2 - rect.Width() / 2;
            move.cx = nLeft - rect.left;
        } else {
            int nTop = reference.top;
            if (nAlignId == kAlignIdBottom) nTop = reference.bottom - rect.Height();
            if (nAlignId == kAlignIdMiddle) nTop = reference.top + reference.Height() / 2 - rect.Height() / 2;
            move.cy = nTop - rect.top;
        }
        // The page distance is applied to the layout object behind the instance, not to the
        // instance itself. Objects already in place are skipped.
        if (move.cx != 0 || move.cy != 0) pForm->MoveChildBy(pInstance->GetLayoutObject(), move);
    }
}

int EntryIndex(const AtFormFr& frame, const AtRepObj* pObject) {
    int nIndex = 0;
    // GetNext moves pos on before the comparison, while nIndex rises only after it, so the index
    // returned belongs to the entry just compared. An object that is not in the frame gives -1.
    for (POSITION pos = frame.GetEntries().GetHeadPosition(); pos != nullptr; ++nIndex)
        if (static_cast<AtFormObj*>(frame.GetEntries().GetNext(pos))->GetObject() == pObject) return nIndex;
    return -1;
}

// Moves the object's entry one place at a time until it stands right
// before the other's.
void MoveEntryBefore(AtFormFr& frame, AtRepObj* pObject, const AtRepObj* pBefore) {
    // Both places are looked up again on each turn, because every step also shifts the other
    // entries. From place 4 to a target at 1 takes three steps, after which the target stands at 2
    // and the loop ends. The second test is vital: a missing target has index -1, which every
    // present entry exceeds, so the loop would not end. An object already in front of the target
    // stays where it is.
    while (EntryIndex(frame, pObject) > EntryIndex(frame, pBefore) && EntryIndex(frame, pBefore) >= 0)
        frame.ReorderChild(pObject, FORM_REORDER_EARLIER);
}

// Answers for both directions of the command: one object is asked whether it can be ungrouped,
// several whether they can be grouped.
bool CanGroupObjects(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return false;
    AtFrame* pParent = objects.front()->GetParent();
    if (objects.size() == 1) return objects.front()->HasChildrenFor(pParent) != FALSE;
    // Several objects can be grouped only as siblings in one form frame, since the new frame takes
    // its place among that parent's entries.
    if (pParent == nullptr || !pParent->IsFormFrame()) return false;
    for (AtRepObj* pObject : objects)
        if (pObject->GetParent() != pParent) return false;
    return true;
}

// The form frame's children take its place in its parent, their offsets
// moved by its own; the emptied frame leaves the report. The freed
// children are selected at the frame's first selected key.
void UngroupObject(ViewCommandTarget& target, AtFormFr& group) {
    auto* pParent = dynamic_cast<AtFormFr*>(group.GetParent());
    if (pParent == nullptr) return;
    target.PushUndo(IDS_UNDO_UNGROUP_OBJECTS);
    std::vector<DWORD> ranges;
    // The key is read while the frame is still selected, because the selection is cleared further
    // down.
    const bool bKey = target.Selection().GetObjectRowRanges(&group, ranges) && !ranges.empty();
    const DWORD dwKey = bKey ? ranges.front() : 0;
    SIZE groupOffset{0, 0};
    // The frame's own offset has to be fetched while it is still a child of the parent.
    pParent->GetChildOffset(&group, groupOffset);
    // Children and offsets are copied first, since RemoveChild changes the entry list that this
    // walk reads.
    std::vector<std::pair<AtRepObj*, SIZE>> children;
    for (POSITION pos = group.GetEntries().GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<AtFormObj*>(group.GetEntries().GetNext(pos));
        children.emplace_back(pEntry->GetObject(), pEntry->GetOffset());
    }
    for (auto& [pChild, offset] : children) {
        group.RemoveChild(pChild);
        // A child at (10, 5) in a frame at (100, 40) lands at (110, 45), so it does not move on
        // the page.
        pParent->AddChild(pChild, SIZE{offset.cx + groupOffset.cx, offset.cy + groupOffset.cy});
        // Each child goes directly in front of the frame, behind the children freed before it.
        // Their order is kept, and they end up where the frame stood.
        MoveEntryBefore(*pParent, pChild, &group);
    }
    // The selection still refers to the frame, so it is cleared before the frame leaves the
    // report. By then the frame has no children that could go with it.
    target.Selection().Clear();
    CObList gone;
    gone.AddTail(&group);
    DeleteFromReport(target.Report(), gone);
    if (bKey)
        for (auto& child : children) target.Selection().SelectInstance(child.first, dwKey);
}

// A new form frame around the selected objects' instances on the page, in
// the place of the first of them; the new frame is selected.
void GroupObjects(ViewCommandTarget& target, const std::vector<AtRepObj*>& objects) {
    auto* pParent = dynamic_cast<AtFormFr*>(objects.front()->GetParent());
    InRepFr* pPage = target.View().GetCurrentPageInstance();
    std::vector<InRepObj*> instances;
    // All preconditions are tested before the undo step, so a refused grouping changes nothing.
    if (pParent == nullptr || pPage == nullptr || !target.Selection().CollectInstances(pPage, instances)) return;
    target.PushUndo(IDS_UNDO_GROUP_OBJECTS);
    CRect bounds;
    for (InRepObj* pInstance : instances) {
        const CRect rect(pInstance->GetPageRect());
        // The rectangle starts out empty, so the first instance sets it and the later ones extend
        // it.
        if (bounds.IsRectEmpty()) bounds = rect;
        else bounds.UnionRect(bounds, rect);
    }
    // The first instance's object gives the page-to-parent offset.
    AtRepObj* pFirst = instances.front()->GetLayoutObject();
    SIZE firstOffset{0, 0};
    pParent->GetChildOffset(pFirst, firstOffset);
    const CRect firstRect(instances.front()->GetPageRect());
    // Parent offsets and page positions differ by a constant shift, which the first instance
    // supplies. If its object has offset (20, 30) and page position (120, 230), and the bounds
    // begin at (110, 230), the frame gets offset (10, 30).
    const SIZE frameOffset{firstOffset.cx + bounds.left - firstRect.left, firstOffset.cy + bounds.top - firstRect.top};
    auto* pGroup = new AtFormFr(SIZE{bounds.Width(), bounds.Height()});
    pParent->AddChild(pGroup, frameOffset);
    // Must run before the loop below: once the first object is removed from the parent, its entry
    // can no longer be found and the frame would stay where it was added.
    MoveEntryBefore(*pParent, pGroup, objects.front());
    for (AtRepObj* pObject : objects) {
        SIZE offset{0, 0};
        // The offset belongs to the entry in the parent, so it is read before RemoveChild.
        pParent->GetChildOffset(pObject, offset);
        pParent->RemoveChild(pObject);
        // A centred object keeps no centring inside the new frame.
        if (pObject->GetAlign().GetHorizontalAlignment() == ALIGN_HORZ_CENTRE) {
            AtAlign align(pObject->GetAlign());
            align.ClearHorizontal();
            pObject->SetAlign(align);
        }
        // Subtracting the frame's offset keeps the object in place on the page: (20, 30) in the
        // parent becomes (10, 0) in a frame at (10, 30).
        pGroup->AddChild(pObject, SIZE{offset.cx - frameOffset.cx, offset.cy - frameOffset.cy});
    }
    RebuildReportNames(target.Report());
    const DWORD dwKey = instances.front()->GetKey();
    target.Selection().Clear();
    target.Selection().SelectInstance(pGroup, dwKey);
}

void GroupOrUngroup(ViewCommandTarget& target) {
    if (!CanGroupObjects(target)) return;
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.size() == 1) {
        // If the single object is no form frame, nothing is changed beyond the update of the
        // views.
        if (auto* pGroup = dynamic_cast<AtFormFr*>(objects.front())) UngroupObject(target, *pGroup);
    } else {
        GroupObjects(target, objects);
    }
    target.UpdateAllViews();
}

template <class T>
bool AllOfKind(const std::vector<AtRepObj*>& objects) {
    for (AtRepObj* pObject : objects)
        if (dynamic_cast<T*>(pObject) == nullptr) return false;
    // An empty list is of no kind; without this test it would pass for every type.
    return !objects.empty();
}

}  // namespace

// Lists are refused, and so is the report's outermost frame, which is recognised by being its own
// report frame.
bool IsAlignableObject(AtRepObj* pObject) {
    if (pObject == nullptr || dynamic_cast<AtListFr*>(pObject) != nullptr) return false;
    return pObject->GetReportFrame() != pObject;
}

bool CanAlignSelection(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    // The test looks at the frame common to the selection, not at each object. One title among the
    // objects is enough to refuse the whole selection.
    if (objects.empty() || !IsAlignableObject(target.Selection().GetCommonFrame())) return false;
    for (AtRepObj* pObject : objects)
        if (dynamic_cast<AtTitleFr*>(pObject) != nullptr) return false;
    return true;
}

void ShowObjectProperties(ViewCommandTarget& target, IFormatViewDialogs& dialogs, int nPage) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    // The first matching kind wins. Common remains for mixed selections and also for several lists
    // or several charts, because those two sheets are chosen for a single object only.
    ObjectSheetKind kind = ObjectSheetKind::Common;
    if (AllOfKind<AtRepBMP>(objects)) kind = ObjectSheetKind::Picture;
    else if (AllOfKind<AtTextFr>(objects)) kind = ObjectSheetKind::Text;
    else if (AllOfKind<AtRepFr>(objects)) {
        kind = ObjectSheetKind::Report;
        // Page 0 means that no particular page was asked for. An explicit request, such as the
        // alignment page, is kept.
        if (nPage == 0) nPage = kReportPageDefault;
    } else if (AllOfKind<AtFormFr>(objects)) kind = ObjectSheetKind::Form;
    else if (objects.size() > 1) kind = ObjectSheetKind::Common;
    else if (dynamic_cast<AtListFr*>(objects.front()) != nullptr) kind = ObjectSheetKind::List;
    else if (auto* pGraph = dynamic_cast<AtGraph*>(objects.front())) {
        kind = ObjectSheetKind::Chart;
        // A new chart opens once at its data page (asking clears the flag).
        if (pGraph->TakeDataPageFirst()) nPage = kChartPageData;
    }
    // The views are updated only when the dialog reports success.
    if (dialogs.ObjectProperties(target, kind, objects, nPage)) target.UpdateAllViews();
}

// Records no undo step itself, so the caller has to do that first. A single object gets a lasting
// alignment property, while several objects are moved once and keep their properties.
void AlignSelection(ViewCommandTarget& target, int nAlignId) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return;
    const bool bHorizontal = IsHorizontalAlignId(nAlignId);
    if (objects.size() == 1) {
        AtRepObj* pObject = objects.front();
        const AtAlign& old = pObject->GetAlign();
        // Works on a copy, so the values read through old stay unchanged while the new alignment
        // is put together. The axis that is not addressed is carried over as it was.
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
        // The tracker's rectangle takes precedence; the union of the selection serves only when
        // there is no tracker.
        const CRect reference = pTracker != nullptr ? pTracker->Rect() : target.Selection().GetUnionRect();
        AlignInstances(target, nAlignId, reference);
    }
    target.UpdateAllViews();
}

UINT GroupObjectsItemText(const ViewCommandTarget& target) {
    // A form frame that cannot be ungrouped shows the group text, disabled.
    return target.SelectedObjects().size() == 1 && CanGroupObjects(target) ? IDS_MENU_UNGROUP_OBJECTS
                                                                           : IDS_MENU_GROUP_OBJECTS;
}

// Lists the same ids that the two functions below handle. The four grid switches have no case
// there and are reached through the default branch, so a new command needs an entry here as well
// as its handling.
bool IsArrangeCommand(UINT nCommand) {
    switch (nCommand) {
    case kCmdObjectProperties: case kCmdShowCellText: case kCmdObjectAlignmentPage: case kCmdObjectSizePage:
    case kCmdAlignLeft: case kCmdAlignCenter: case kCmdAlignRight: case kCmdAlignTop: case kCmdAlignMiddle:
    case kCmdAlignBottom: case kCmdMoveToEnd: case kCmdMoveToStart: case kCmdMoveLater: case kCmdMoveEarlier:
    case kCmdGridSwitch1: case kCmdGridSwitch2: case kCmdGridSwitch3: case kCmdGridSwitch4:
    case kCmdGroupObjects: case kCmdGroupObjectsForm: return true;
    default: return false;
    }
}

// Changes nothing in the default state for a command it does not know. The tests are the ones the
// run functions use, such as CanGroupObjects and SelectedListsOnly.
ViewCommandState GetArrangeCommandState(const ViewCommandTarget& target, UINT nCommand) {
    ViewCommandState state;
    switch (nCommand) {
    case kCmdObjectProperties: case kCmdObjectSizePage: state.bEnabled = target.HasSelection(); break;
    // The alignment page follows the same rule as the six direct commands, so it is disabled for
    // titles too.
    case kCmdObjectAlignmentPage: case kCmdAlignLeft: case kCmdAlignCenter: case kCmdAlignRight:
    case kCmdAlignTop: case kCmdAlignMiddle: case kCmdAlignBottom: state.bEnabled = CanAlignSelection(target); break;
    case kCmdMoveToEnd: case kCmdMoveToStart: case kCmdMoveLater: case kCmdMoveEarlier:
        state.bEnabled = CanReorderSelectedObject(target, ReorderDirectionOf(nCommand));
        break;
    case kCmdGroupObjects: case kCmdGroupObjectsForm: state.bEnabled = CanGroupObjects(target); break;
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
        // AlignSelection records nothing, so the step is taken here, after the Ctrl branch has
        // been ruled out.
        target.PushUndo(IDS_UNDO_ALIGN);
        AlignSelection(target, AlignIdOf(nCommand));
        break;
    case kCmdMoveToEnd: case kCmdMoveToStart: case kCmdMoveLater: case kCmdMoveEarlier:
        ReorderSelectedObject(target, ReorderDirectionOf(nCommand));
        break;
    case kCmdShowCellText: ShowCellText(target, dialogs); break;
    case kCmdGroupObjects: case kCmdGroupObjectsForm: GroupOrUngroup(target); break;
    default:
        if (const GridSwitchCommand* pEntry = FindGridSwitch(nCommand)) {
            if (!target.HasSelection()) break;
            // With Ctrl held, the grid page of the format dialog opens and no switch is toggled.
            if (target.IsCtrlDown()) FormatSelection(target, dialogs, kFormatPageGrid);
            else ToggleGridSwitch(target, *pEntry);
        }
        break;
    }
}
