/*
 * Shows a query's problems in two boxes with one common layout: a modal question that comes back
 * as yes or no, and a modeless error window tied to the query. The error window is a pair, the wx
 * dialog and the QueryErrorWindow object the query talks to, each holding the other. Closing from
 * either side destroys the dialog, whose destructor calls Closed, and that releases the query's
 * pointer and deletes the object. WxQueryRunPresenter passes the query layer's requests on to both
 * boxes and asks for the parent window at each call.
 */
#include "QueryProblemDialogs.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AtQuery.h"
#include "WxModal.h"
#include "dialogs/query/DialogEnd.h"
#include "ZelMessageBox.h"
#include "ZelProduct.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/ZelDialog.h"
#include "dialogs/query/model/QueryProblemText.h"

namespace querydlg {

namespace {

wxString Caption() {
    std::string title = ZelGetString(IDS_APP_TITLE);
    ZelReplaceProductPlaceholders(title);
    return wxString::FromUTF8(title.c_str());
}

// The icon beside the text, the text, and the buttons below.
void LayOut(CZelDialog& dialog, const wxArtID& icon, const std::string& text, wxSizer* pButtons) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(new wxStaticBitmap(&dialog, kProblemIconId, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)), 0,
              wxALL, 8);
    // Refresh finds this control again by kProblemTextId and casts it to wxTextCtrl, so the id and
    // the type have to stay together.
    pRow->Add(new wxTextCtrl(&dialog, kProblemTextId, wxString::FromUTF8(text.c_str()), wxDefaultPosition,
                             wxSize(420, 160), wxTE_MULTILINE | wxTE_READONLY),
              1, wxEXPAND | wxALL, 8);
    pSizer->Add(pRow, 1, wxEXPAND);
    pSizer->Add(pButtons, 0, wxALIGN_RIGHT | wxALL, 8);
    dialog.SetSizerAndFit(pSizer);
}

class QueryWarningDialog : public CZelDialog {
public:
    QueryWarningDialog(wxWindow* pParent, const std::string& text) : CZelDialog(pParent, 700, Caption()) {
        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        auto* pYes = new wxButton(this, wxID_YES);
        pButtons->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(ZelGetString(IDS_QUERY_WARNING_GO_ON))), 0,
                      wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
        pButtons->Add(pYes, 0, wxRIGHT, 4);
        pButtons->Add(new wxButton(this, wxID_NO));
        for (int nId : {static_cast<int>(wxID_YES), static_cast<int>(wxID_NO)})
            Bind(wxEVT_BUTTON, [this, nId](wxCommandEvent&) { EndDialogWith(*this, nId); }, nId);
        // Escape and the title bar's close box answer as No does, so leaving the box without a
        // choice does not go on.
        SetEscapeId(wxID_NO);
        LayOut(*this, wxART_QUESTION, text, pButtons);
        pYes->SetFocus();
        ZelMessageBeep(MB_ICONQUESTION);
    }
};

// Dialog and window object refer to each other; the dialog's constructor and destructor are
// defined after both classes because the destructor calls Closed.
class QueryErrorWindow;

// The window; it and its window object go together.
class QueryErrorDialog : public CZelDialog {
public:
    QueryErrorDialog(wxWindow* pParent, QueryErrorWindow& owner, const std::string& text);
    ~QueryErrorDialog() override;
    QueryErrorWindow& Owner() { return m_owner; }

private:
    QueryErrorWindow& m_owner;
};

class QueryErrorWindow : public IQueryErrorWindow {
public:
    // The dialog gets *this while this object is still being built, so its constructor may only
    // keep the reference and not call back through it.
    QueryErrorWindow(wxWindow* pParent, AtQuery& query, const std::string& text)
        : m_pQuery(&query), m_pDialog(new QueryErrorDialog(pParent, *this, text)) {}
    // The query closes the window: it no longer points to it.
    void Close() override {
        // Cleared before Destroy: wx may delete the dialog later, and until then Refresh returns
        // early and Closed leaves the query alone.
        m_pQuery = nullptr;
        m_pDialog->Destroy();
    }
    void Refresh() override {
        if (m_pQuery == nullptr) return;
        auto* pText = static_cast<wxTextCtrl*>(m_pDialog->FindWindow(kProblemTextId));
        pText->ChangeValue(wxString::FromUTF8(QueryProblemText(m_pQuery->GetErrorList(), false).c_str()));
    }
    wxDialog* Dialog() const { return m_pDialog; }
    // The window is gone: the query shows a new one at its next failure.
    void Closed() {
        // The query may have another error window by now, so its pointer is cleared only if it
        // still names this one.
        if (m_pQuery != nullptr && m_pQuery->GetErrorWindow() == this) m_pQuery->SetErrorWindow(nullptr);
        delete this;
    }

private:
    // Private, so the object cannot live on the stack; it has to be made with new and ends in
    // Closed.
    ~QueryErrorWindow() override = default;
    AtQuery* m_pQuery;
    QueryErrorDialog* m_pDialog;
};

QueryErrorDialog::QueryErrorDialog(wxWindow* pParent, QueryErrorWindow& owner, const std::string& text)
    : CZelDialog(pParent, 701, Caption()), m_owner(owner) {
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    auto* pCancel = new wxButton(this, wxID_CANCEL);
    pButtons->Add(pCancel);
    // The window is modeless, so there is no modal loop to end: Cancel and the close box both
    // destroy it.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); }, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Destroy(); });
    LayOut(*this, wxART_WARNING, text, pButtons);
    ZelMessageBeep(MB_ICONEXCLAMATION);
    CentreOnScreen();
    pCancel->SetFocus();
}

// Also reached when the parent window goes and takes its children along, so the query is released
// then too.
QueryErrorDialog::~QueryErrorDialog() { m_owner.Closed(); }

}  // namespace

bool AskGoOnAfterWarnings(wxWindow* pParent, IWxModalRunner& runner, const std::string& text) {
    QueryWarningDialog dialog(pParent, text);
    return runner.Run(dialog, "query-warning") == wxID_YES;
}

IQueryErrorWindow* OpenQueryErrorWindow(wxWindow* pParent, AtQuery& query, const std::string& text) {
    auto* pWindow = new QueryErrorWindow(pParent, query, text);
    pWindow->Dialog()->Show();
    return pWindow;
}

wxDialog* QueryErrorDialogOf(IQueryErrorWindow* pWindow) {
    auto* pOurs = dynamic_cast<QueryErrorWindow*>(pWindow);
    return pOurs == nullptr ? nullptr : pOurs->Dialog();
}

IQueryErrorWindow* WxQueryRunPresenter::OpenErrorWindow(AtQuery& query, CObList& errors, const CString&, HWND) {
    // Composes the text from the error list just as Refresh does, so the window reads the same
    // after an update; the text and window handle passed in are not used.
    return OpenQueryErrorWindow(m_parent(), query, QueryProblemText(errors, false));
}

BOOL WxQueryRunPresenter::AskGoOnAfterWarnings(const CString& text) {
    // The text comes composed for the warning box; its trailing blank lines go.
    return querydlg::AskGoOnAfterWarnings(m_parent(), m_runner, TrimTrailingWhiteSpace(static_cast<const char*>(text)))
               ? TRUE
               : FALSE;
}

}  // namespace querydlg
