// The report window's Format menu of the view's format, arrangement and
// insert-kind commands (view/FormatCommands.h, view/ArrangeCommands.h,
// view/InsertKindCommands.h), with the dialogs they open on the toolkit.
// The toolkit takes menu ids below 0x7fff only: a command's menu id is its
// number less kFormatViewMenuOffset (39955 Format Objects is menu id 19955).
#pragma once

class ChildFrame;
class IWxModalRunner;
class ReportPageView;
class wxMenu;
class wxWindow;

constexpr int kFormatViewMenuOffset = 20000;
// The Format menu's Arrange submenu item.
constexpr int ID_FORMAT_ARRANGE_MENU = 20431;
// Its Insert submenu item (Insert Other, Insert Data, the recent inserts).
constexpr int ID_FORMAT_INSERT_MENU = 20432;

wxMenu* BuildFormatViewMenu();
bool IsFormatViewCommand(int nMenuId);
bool IsFormatViewCommandEnabled(int nMenuId, ChildFrame* pActive);
void RunFormatViewCommand(int nMenuId, ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner);
// Ctrl+B and Ctrl+I of the report window's view reach the font shortcut.
void InstallFormatViewShortcuts(ReportPageView& view);
