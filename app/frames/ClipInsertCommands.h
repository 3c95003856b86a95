// The report window's Insert menu and the clipboard items of its Edit menu
// (Cut, Copy, Paste, Paste Special, Clear): the menu ids, their state and
// their running over the windowless commands of view/InsertCommands.h and
// view/ClipboardCommands.h on the active report window's view.
#pragma once

class ChildFrame;
class IWxModalRunner;
class wxMenu;
class wxWindow;

// The commands' own numbers (57632 Clear ... 41052 Rectangle) lie above the
// toolkit's highest menu id (0x7fff); their menu ids are the numbers less
// 0x8000.
constexpr int ClipInsertMenuId(unsigned nCommand) { return static_cast<int>(nCommand) - 0x8000; }
constexpr int ID_EDIT_CLEAR_SELECTION = ClipInsertMenuId(57632);
constexpr int ID_EDIT_COPY_SELECTION = ClipInsertMenuId(57634);
constexpr int ID_EDIT_CUT_SELECTION = ClipInsertMenuId(57635);
constexpr int ID_EDIT_PASTE_OBJECTS = ClipInsertMenuId(57637);
constexpr int ID_EDIT_PASTE_SPECIAL_OBJECTS = ClipInsertMenuId(57639);
// The selection and activation commands (39932 ... 39943).
constexpr int ID_EDIT_SELECT_PARENT = ClipInsertMenuId(39932);
constexpr int ID_EDIT_SELECT_REPORT = ClipInsertMenuId(39933);
constexpr int ID_EDIT_ESCAPE = ClipInsertMenuId(39934);
constexpr int ID_EDIT_IN_PLACE = ClipInsertMenuId(39943);

bool IsClipInsertCommand(int nMenuId);
bool IsClipInsertCommandEnabled(int nMenuId, ChildFrame* pActive);
bool IsClipInsertCommandChecked(int nMenuId, ChildFrame* pActive);
void RunClipInsertCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner,
                          bool bCtrlDown);

// Cut, Copy, Paste, Paste Special and Clear, then Select Report, Select
// Parent and Edit Text, at the end of the Edit menu.
void AppendClipboardMenuItems(wxMenu* pEditMenu);
// The window's selection onto the clipboard as Copy puts it; true with
// nothing selected, false when it could not be copied (nobody told).
bool CopyWindowSelection(ChildFrame& window);
// The Insert menu: one check item per kind and the sub-objects popup.
wxMenu* BuildInsertMenu();
