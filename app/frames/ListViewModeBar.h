// Two small controls of the report windows:
//
// ListViewModeBar: the tool bar of the File-New sheet's template page with
// two check buttons at its right end that switch the template list between
// large icons (command 11177) and a plain list (command 11178); each
// button's tool tip is the text of its command's number. The page checks
// the button of its current mode and switches its list when a command
// arrives (the toolkit's tool event with the command as id).
//
// ListScrollBarWindow: the scroll bar a list instance shows in the report
// view when its rows or columns do not fit, a vertical one at its right
// edge or a horizontal one at its bottom; it remembers its list instance,
// so that the view passes the bar's scrolling to that instance.
#pragma once

#include <wx/scrolbar.h>
#include <wx/toolbar.h>

class InListFr;

constexpr int ID_LIST_BAR = 275;
constexpr int ID_LIST_BAR_ICONS = 11177;
constexpr int ID_LIST_BAR_LIST = 11178;

class ListViewModeBar : public wxToolBar {
public:
    // At (0, 50), 192 by 15 pixels of the page, unless placed otherwise.
    explicit ListViewModeBar(wxWindow* pParent, const wxPoint& at = wxPoint(0, 50), const wxSize& size = wxSize(192, 15));
    // The button of the mode checked, the other released.
    void ShowIconMode(bool bIcons);
    bool IsIconMode() const { return GetToolState(ID_LIST_BAR_ICONS); }
};

class ListScrollBarWindow : public wxScrollBar {
public:
    // A child of the view with id 0.
    ListScrollBarWindow(wxWindow* pView, InListFr& list, bool bVertical);
    InListFr& GetList() const { return m_list; }

private:
    InListFr& m_list;
};
