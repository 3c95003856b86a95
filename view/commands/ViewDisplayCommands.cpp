/*
 * Switches the view's display flags and hides or shows the selected report objects. The flags
 * belong to the caller and are changed in place without an undo step, while hiding and showing
 * changes the objects and pushes one. Enabling, the menu item and the command itself share the
 * tests AnyHidden and AnyShown, so they agree on what a selection permits. For an empty selection
 * both tests are false.
 */
#include "view/commands/ViewDisplayCommands.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/ViewQueryHost.h"

#include "layout/model/AtRepObj.h"

#include "ZelTextIds.h"

#include <algorithm>

namespace viewcmd {
namespace {

bool AnyHidden(const std::vector<AtRepObj*>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](AtRepObj* p) { return p->IsHidden() != FALSE; });
}

bool AnyShown(const std::vector<AtRepObj*>& objects) {
    return std::any_of(objects.begin(), objects.end(), [](AtRepObj* p) { return p->IsHidden() == FALSE; });
}

// The selection's highlight goes with the selection, and the pages are
// formatted again.
void ClearAndRebuild(const ViewCommandTarget& target) {
    target.Selection().Clear();
    target.UpdateAllViews(kHintRebuild);
}

void SetHidden(const ViewCommandTarget& target, BOOL bHidden) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    // Goes on only if at least one object would change, so repeating a command leaves no empty
    // undo step. With one object hidden and one shown, both Hide and Show pass.
    if (objects.empty() || !(bHidden ? AnyShown(objects) : AnyHidden(objects))) return;
    target.PushUndo(bHidden ? IDS_UNDO_HIDE : IDS_UNDO_SHOW);
    for (AtRepObj* p : objects) p->SetHidden(bHidden);
    ClearAndRebuild(target);
}

}  // namespace

bool IsViewDisplayCommand(UINT nCommand) {
    switch (nCommand) {
        case kToggleMargins:
        case kToggleViewOption:
        case kShowObjects:
        case kShowObjectsButton:
        case kHideObjects:
        case kHideObjectsButton:
            return true;
        default:
            return false;
    }
}

HideShowItem CurrentHideShowItem(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    // A hidden object decides for Show, even in a mixed selection. With nothing selected the item
    // reads Hide and is disabled.
    if (AnyHidden(objects)) return {kShowObjects, IDS_MENU_SHOW_OBJECTS, true};
    return {kHideObjects, IDS_MENU_HIDE_OBJECTS, !objects.empty()};
}

bool IsViewDisplayCommandEnabled(UINT nCommand, const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    switch (nCommand) {
        case kShowObjects:
        case kShowObjectsButton:
            return AnyHidden(objects);
        case kHideObjects:
        case kHideObjectsButton:
            return AnyShown(objects);
        default:
            // The two switches don't depend on the selection.
            return true;
    }
}

bool IsViewDisplayCommandChecked(UINT nCommand, const ViewDisplayFlags& flags) {
    if (nCommand == kToggleMargins) return flags.bShowMargins;
    if (nCommand == kToggleViewOption) return flags.bViewOption;
    return false;
}

void RunViewDisplayCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host,
                           ViewDisplayFlags& flags) {
    ViewFeatureScope feature(host, viewfeature::kReportView);
    switch (nCommand) {
        case kToggleMargins:
            flags.bShowMargins = !flags.bShowMargins;
            // Margin marks need just a repaint of this view; the selection and the page layout
            // stay.
            host.InvalidateView();
            break;
        case kToggleViewOption:
            flags.bViewOption = !flags.bViewOption;
            // Unlike the margins, this switch has the views rebuilt, so the selection is cleared
            // first.
            target.Selection().Clear();
            target.Document().UpdateAllViews(kHintRebuild);
            break;
        case kShowObjects:
        case kShowObjectsButton:
            SetHidden(target, FALSE);
            break;
        case kHideObjects:
        case kHideObjectsButton:
            SetHidden(target, TRUE);
            break;
        default:
            break;
    }
}

}  // namespace viewcmd
