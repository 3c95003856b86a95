// The query error window and the warning box on the toolkit, and the
// windowed form of the query layer's run presenter that shows them.
//
// The warning box is modal ("query-warning" through the modal runner): the
// warnings' text and Yes (go on) or No. The error window is modeless: the
// errors' text and Cancel, which closes it; while it is open the query
// points to it and shows no second one. When the query goes (or clears its
// errors) first, it closes the window, which then forgets the query.
#pragma once

#include <string>

#include "QueryRunPresenter.h"

class AtQuery;
class IWxModalRunner;
class wxDialog;
class wxWindow;

namespace querydlg {

// Control numbers of both boxes.
enum QueryProblemControlId { kProblemTextId = 11030, kProblemIconId = 11031 };

// True for Yes.
bool AskGoOnAfterWarnings(wxWindow* pParent, IWxModalRunner& runner, const std::string& text);

// Opens the error window over the query and returns it (the query keeps
// it as its error window); it deletes itself when it closes.
IQueryErrorWindow* OpenQueryErrorWindow(wxWindow* pParent, AtQuery& query, const std::string& text);
// The toolkit window of an error window that OpenQueryErrorWindow made;
// null for any other.
wxDialog* QueryErrorDialogOf(IQueryErrorWindow* pWindow);

class WxQueryRunPresenter : public IQueryRunPresenter {
public:
    // parent() may answer null (no main window yet).
    WxQueryRunPresenter(IWxModalRunner& runner, wxWindow* (*parent)()) : m_runner(runner), m_parent(parent) {}
    IQueryErrorWindow* OpenErrorWindow(AtQuery& query, CObList& errors, const CString& text, HWND hParent) override;
    BOOL AskGoOnAfterWarnings(const CString& text) override;

private:
    IWxModalRunner& m_runner;
    wxWindow* (*m_parent)();
};

}  // namespace querydlg
