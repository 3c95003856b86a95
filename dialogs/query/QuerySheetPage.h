// A page of the query dialog's sheet: shown and left as a property page.
// The sheet calls OnSetActive when the page comes to the front, OnKillActive
// when the user leaves it (false keeps the user on it) and, when OK is
// pressed, OnKillActive of the shown page and then OnApply of every page
// (false keeps the sheet open on that page).
#pragma once

#include <wx/panel.h>

namespace querydlg {

class QuerySheetPage : public wxPanel {
public:
    using wxPanel::wxPanel;
    virtual void OnSetActive() {}
    virtual bool OnKillActive() { return true; }
    virtual bool OnApply() { return true; }
};

}  // namespace querydlg
