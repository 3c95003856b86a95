// The report window's Copy Special item of the Edit menu: its menu id, its
// state and its running over the windowless command of
// view/CopySpecialCommand.h with the toolkit dialog, the whole-report copy
// and the copy of rows onto the program's clipboard.
#pragma once

class ChildFrame;
class IWxModalRunner;
class wxMenu;
class wxWindow;

// Command 39942 lies above the toolkit's highest menu id (0x7fff): its menu
// id is the number less 0x8000.
constexpr int ID_EDIT_COPY_SPECIAL = 39942 - 0x8000;

bool IsDragDropCommand(int nMenuId);
bool IsDragDropCommandEnabled(int nMenuId, ChildFrame* pActive);
void RunDragDropCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner);
// Copy Special, after the Edit menu's Copy.
void AppendDragDropMenuItems(wxMenu* pEditMenu);
// The copies Copy Special makes, for others that copy (the launch items'
// step before they start): every row of every column of the report's
// query as text with the column names, and the whole report. False when
// nothing could be put on the clipboard (nobody told).
bool CopyWindowData(ChildFrame& window);
bool CopyWindowReport(ChildFrame& window);
