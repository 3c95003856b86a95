// The report window's Selection menu: the database functions and the
// summaries of the selected columns, the local-data switch of the selected
// query, find in list columns, editing a text in place and the zoom
// commands, each reaching the report view's windowless handlers
// (view/commands) over the active report window.
#pragma once

class ChildFrame;
class IWxModalRunner;
class wxMenu;
class wxWindow;

// The menu ids start here; the view's command numbers (41008 to 41082,
// 57636 and 57640) are above the toolkit's limit of menu ids (0x7fff), so
// each is mapped to one of these (SelectionMenu.cpp holds the table).
constexpr int ID_SELECTION_FIRST = 20400;
constexpr int ID_SELECTION_LAST = 20425;
// The Functions and Summaries submenus.
constexpr int ID_SELECTION_FUNCTIONS_MENU = 20426;
constexpr int ID_SELECTION_SUMMARIES_MENU = 20427;

// Edit Text has no command number of the view's: the view's edit in place.
constexpr unsigned kCommandEditTextInPlace = 0xFFFF;

wxMenu* BuildSelectionMenu();

bool IsSelectionMenuCommand(int nId);
bool IsSelectionMenuCommandEnabled(int nId, ChildFrame* pActive);
// The local-data switch is the menu's one check item.
bool IsSelectionMenuCheckItem(int nId);
bool IsSelectionMenuCommandChecked(int nId, ChildFrame* pActive);
void RunSelectionMenuCommand(int nId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner, bool bCtrlDown);
// The selected column's data definition dialog, with the selection
// commands' host.
void RunDataDefinitionCommand(ChildFrame& window, wxWindow* pParent, IWxModalRunner& runner);

// The view's command number behind a menu id (0 for none), and back.
unsigned SelectionViewCommand(int nId);
int SelectionMenuId(unsigned nViewCommand);
