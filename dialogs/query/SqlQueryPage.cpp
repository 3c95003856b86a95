/*
 * Edits the text of an SQL query and has the database judge it. The check button and OnApply both
 * go through PrepareStatement, which stores the text in the meta-query, tests it and gathers the
 * reason for a refusal; Refusal puts that reason into the text shown to the user. Typing clears
 * the last verdict, as it belonged to the earlier text. For a query with data source kind 1 or 2
 * the text is read-only, the buttons are hidden and OnApply succeeds without preparing anything.
 */
#include "SqlQueryPage.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <sstream>
#include <string>

#include "AtPrompt.h"
#include "AtQuery.h"
#include "MetaQueryOwners.h"
#include "PromptManager.h"
#include "data/errors/QueryExeError.h"
#include "SQLMetaQuery.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/QueryDialog.h"

namespace querydlg {

namespace {

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

class SqlPage : public QuerySheetPage {
public:
    SqlPage(wxWindow* pParent, SQLMetaQuery& metaQuery) : QuerySheetPage(pParent), m_metaQuery(metaQuery) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pText = new wxTextCtrl(this, kSqlTextId, wxString::FromUTF8(metaQuery.GetSqlText().GetString()),
                                 wxDefaultPosition, wxSize(460, 220), wxTE_MULTILINE);
        pSizer->Add(m_pText, 1, wxEXPAND | wxALL, 8);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        m_pCheck = new wxButton(this, kSqlPrepareId, Text(IDS_QUERY_SQL_PREPARE));
        pRow->Add(m_pCheck, 0, wxRIGHT, 8);
        m_pPrompt = new wxButton(this, kSqlPromptId, Text(IDS_QUERY_SQL_INSERT_PROMPT));
        pRow->Add(m_pPrompt, 0, wxRIGHT, 8);
        m_pMessage = new wxStaticText(this, kSqlMessageId, wxEmptyString);
        pRow->Add(m_pMessage, 1, wxALIGN_CENTER_VERTICAL);
        pSizer->Add(pRow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 8);
        SetSizer(pSizer);
        // A snapshot's statement is not sent again: it shows, read-only.
        AtQuery* pQuery = metaQuery.GetQuery();
        // A meta-query without a query counts as kind 0 and stays editable.
        const int nSource = pQuery != nullptr ? pQuery->GetDataSourceKind() : 0;
        if (nSource == 1 || nSource == 2) {
            m_pText->SetEditable(false);
            m_pCheck->Hide();
            m_pPrompt->Hide();
        }
        // Bound after the control got its first text, so loading the page is not taken for an
        // edit. CountEdit runs once in the page's life: ten typed characters call SetModified ten
        // times but CountEdit once.
        m_pText->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_metaQuery.SetModified(TRUE);
            if (!m_bCounted) m_metaQuery.CountEdit();
            m_bCounted = true;
            m_pMessage->SetLabel(wxEmptyString);
        });
        m_pPrompt->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { InsertPrompt(); });
        m_pCheck->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            CString reason;
            // The condition is evaluated before either branch, so reason is already filled when
            // Refusal reads it.
            m_pMessage->SetLabel(PrepareStatement(reason) ? Text(IDS_QUERY_SQL_PREPARED) : Refusal(reason));
        });
    }

    // Prompt...: the user chooses a prompt of the query (or defines one);
    // its token takes the place of the selection.
    void InsertPrompt() {
        // The selection is saved before the prompt dialog opens and set again afterwards, so the
        // token lands where the user left the caret. With equal ends nothing is replaced and the
        // token is inserted.
        long nFrom = 0, nTo = 0;
        m_pText->GetSelection(&nFrom, &nTo);
        MetaQueryPromptOwner owner(m_metaQuery);
        PromptManager manager(&owner, kAllPromptTypes);
        // The holder stays in a local because pPrompt is taken from it and used further down.
        const AtPromptHolder chosen = manager.ManagePrompts();
        const AtPrompt* pPrompt = chosen.GetPrompt();
        // No chosen prompt, or one without a name, leaves the text unchanged.
        if (pPrompt == nullptr || pPrompt->GetName().IsEmpty()) return;
        m_metaQuery.SetModified(TRUE);
        m_pText->SetSelection(nFrom, nTo);
        // Writing replaces the restored selection and raises the text event, so the handler above
        // clears the message and counts the edit as it does for typing.
        m_pText->WriteText(wxString::FromUTF8(PromptToken(pPrompt->GetName()).GetString()));
        m_pText->SetFocus();
    }

    // ?name?, a question mark inside the name doubled.
    static CString PromptToken(const CString& name) {
        CString token = name;
        token.Replace("?", "??");
        return "?" + token + "?";
    }

    // Returning false reports the refusal to the sheet. The reason appears both in the page's
    // message line and in a message box.
    bool OnApply() override {
        if (!m_pText->IsEditable()) return true;
        CString reason;
        if (PrepareStatement(reason)) return true;
        m_pMessage->SetLabel(Refusal(reason));
        ZelMessageBoxById(IDS_QUERY_SQL_REFUSED, MB_ICONINFORMATION, reason.GetString());
        return false;
    }

private:
    static wxString Refusal(const CString& reason) {
        wxString text = Text(IDS_QUERY_SQL_REFUSED);
        text.Replace("%1", wxString::FromUTF8(reason.GetString()));
        return text;
    }

    // The text becomes the statement, which the database prepares; then the
    // columns it describes are the query's. The reason is the database's
    // message when it refuses.
    bool PrepareStatement(CString& reason) {
        // The busy cursor lasts until this object leaves scope, on either return.
        wxBusyCursor busy;
        m_metaQuery.SetModified(TRUE);
        m_metaQuery.SetSqlText(m_pText->GetValue().utf8_string().c_str());
        // The test works on the text just stored, so SetSqlText must come first. The columns are
        // refreshed after a success alone; after a refusal the method does not put the former text
        // back.
        if (m_metaQuery.TestPrepare()) {
            m_metaQuery.RefreshFromQuery();
            return true;
        }
        // Without a replacement query there are no errors to read, and reason stays as the caller
        // passed it.
        AtQuery* pQuery = m_metaQuery.GetReplacementQuery();
        if (pQuery != nullptr) {
            CObList& errors = pQuery->GetErrorList();
            for (POSITION pos = errors.GetHeadPosition(); pos != nullptr;) {
                // GetNext returns the current entry and advances pos. The static cast relies on
                // the list holding nothing but QueryExeError objects.
                const auto* pError = static_cast<QueryExeError*>(errors.GetNext(pos));
                CString text;
                pError->GetMessageText(text);
                Append(reason, text);
                // The database layer's refusal carries the engine's own
                // lines behind its short text.
                if (dynamic_cast<const QueryBrnError*>(pError) != nullptr && pError->GetArgumentCount() > 1) {
                    // The count check before this guards index 1. Carriage returns and blanks are
                    // cut from line ends, then empty lines and repeats of the short text are
                    // skipped. With the short text "Denied" and the lines "Denied\r" and "near x
                    // \r", reason becomes "Denied near x".
                    std::istringstream lines(pError->GetArguments()[1].GetString());
                    for (std::string line; std::getline(lines, line);) {
                        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
                        if (!line.empty() && line != text.GetString()) Append(reason, line.c_str());
                    }
                }
            }
        }
        return false;
    }

    // Joins the parts with single blanks: "a" and then "b" gives "a b". Empty parts add nothing,
    // so no blank is left at the start or doubled.
    static void Append(CString& reason, const CString& text) {
        if (text.IsEmpty()) return;
        if (!reason.IsEmpty()) reason += " ";
        reason += text;
    }

    SQLMetaQuery& m_metaQuery;
    wxTextCtrl* m_pText = nullptr;
    wxButton* m_pCheck = nullptr;
    wxButton* m_pPrompt = nullptr;
    wxStaticText* m_pMessage = nullptr;
    bool m_bCounted = false;
};

}  // namespace

// The page is a child window of pParent, which destroys it; callers do not delete it themselves.
QuerySheetPage* MakeSqlPage(wxWindow* pParent, SQLMetaQuery& metaQuery) { return new SqlPage(pParent, metaQuery); }

}  // namespace querydlg
