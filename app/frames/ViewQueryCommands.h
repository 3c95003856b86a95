// The report window's Query menu and its commands: the query editing,
// retrieval, prompt, schedule and snapshot, sort, report property page and
// display commands of view/commands, run on the active report window's view
// with the program's dialogs (DesktopViewQueryHost in the .cpp). The main
// frame routes its menu events here in one line each.
//
// Menu ids: the commands' numbers lie above the toolkit's limit for menu
// ids (0x7fff), so each command's menu id is its number less
// kViewQueryMenuIdOffset.
#pragma once

#include <memory>

#include "wintypes.h"

class AtFrame;
class ChildFrame;
class IWxModalRunner;
class wxMenu;
class wxUpdateUIEvent;
class wxWindow;

constexpr int kViewQueryMenuIdOffset = 16000;
constexpr int ViewQueryMenuId(UINT nCommand) { return static_cast<int>(nCommand) - kViewQueryMenuIdOffset; }

// The report window's Query menu (the Queries submenu is filled each time
// the menu opens from the window's report).
wxMenu* BuildReportQueryMenu(ChildFrame& window);

bool IsViewQueryCommand(int nMenuId);
bool IsViewQueryCommandEnabled(int nMenuId, ChildFrame* pActive);
// The check marks and the Hide/Show item's text.
void UpdateViewQueryMenuItem(wxUpdateUIEvent& event, ChildFrame* pActive);
void RunViewQueryCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner, bool bCtrlDown);
// The drill-through items of a context menu for the selection of the
// window (the targets that fit the selected cell, the drill filter, the
// target editor); answers whether the submenu they fill is offered.
bool AppendDrillThroughItems(wxMenu& menu, ChildFrame& window);

// The drop-downs of the tool bar's filter and drill-through buttons over the
// window's selection: the filter operators with their value sources and the
// query's Filter page, and the drill-through targets that fit the selected
// cell with the filter information and the target editor.
std::unique_ptr<wxMenu> BuildFilterButtonDropDown(ChildFrame& window);
std::unique_ptr<wxMenu> BuildDrillButtonDropDown(ChildFrame& window);
// The query of a frame being placed, defined in the query dialog (the
// placement records the undo step); FALSE when the user cancelled.
BOOL DefinePlacedFrameQuery(ChildFrame& window, IWxModalRunner& runner, AtFrame& frame);
