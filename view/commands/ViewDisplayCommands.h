// The report view's display switches (margin marks, the further view
// option) and the Hide and Show commands of the selected report objects
// with the one menu item that offers Hide while everything selected shows
// and Show as soon as something selected is hidden. The rulers' switch is
// the window's (app/frames RulerWindows.h).
//
// Windowless. User-interface thread only.
#pragma once

#include "wintypes.h"

class IViewQueryHost;
class ViewCommandTarget;

namespace viewcmd {

constexpr UINT kToggleMargins = 40015;
constexpr UINT kToggleViewOption = 40012;
constexpr UINT kShowObjects = 40022;
constexpr UINT kShowObjectsButton = 41026;
constexpr UINT kHideObjects = 40013;
constexpr UINT kHideObjectsButton = 41025;

// The switches of one view, kept by its window; both off at first.
struct ViewDisplayFlags {
    bool bShowMargins = false;
    bool bViewOption = false;
};

bool IsViewDisplayCommand(UINT nCommand);
bool IsViewDisplayCommandEnabled(UINT nCommand, const ViewCommandTarget& target);
bool IsViewDisplayCommandChecked(UINT nCommand, const ViewDisplayFlags& flags);
void RunViewDisplayCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host,
                           ViewDisplayFlags& flags);

// The command the menu's Hide/Show item carries now (kHideObjects or
// kShowObjects) and its text id.
struct HideShowItem {
    UINT nCommand;
    UINT nTextId;
    bool bEnabled;
};
HideShowItem CurrentHideShowItem(const ViewCommandTarget& target);

}  // namespace viewcmd
