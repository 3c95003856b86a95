// The report window's Edit > Links item: its menu id, its state (the
// document's rule: a report saved at least once that holds an object linked
// to a file) and the Links dialog over the report's links
// (dialogs/report/LinksDialog.h, app/ReportOleLinks.h).
#pragma once

class ChildFrame;
class IWxModalRunner;
class wxMenu;
class wxWindow;

// Command 57857 lies above the toolkit's highest menu id (0x7fff): its menu
// id is the number less 0x8000.
constexpr int ID_EDIT_LINKS = 57857 - 0x8000;

bool IsEditLinksCommand(int nMenuId);
bool IsEditLinksEnabled(ChildFrame* pActive);
void RunEditLinks(ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner);
// Links... at the end of the Edit menu, after a separator.
void AppendEditLinksMenuItem(wxMenu* pEditMenu);
