/*
 * Edits the column title of the object sheet, either typed by hand or taken from the column names.
 * The check box decides which: it writes to the sheet at once and locks the text box, while typed
 * text reaches the sheet when the box loses focus or in CanAccept.
 */
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "dialogs/format/model/ObjectSheetModel.h"

namespace {

constexpr UINT kColumnTitleHelpId = 11490;

wxString Text(const CString& text) { return wxString::FromUTF8(text.GetString()); }

}  // namespace

D_ColumnTitleTab::D_ColumnTitleTab(D_Tab& host, fmtdlg::ObjectSheetModel& sheet)
    : D_Sub(host, fmtdlg::kPageColumnTitle, kColumnTitleHelpId), m_sheet(sheet) {
    new wxStaticText(this, wxID_ANY, wxString::FromUTF8(ZelGetString(IDS_COLUMN_TITLE_LABEL)), wxPoint(10, 12));
    m_pTitle = new wxTextCtrl(this, IDC_COLUMN_TITLE, Text(sheet.columnTitle), wxPoint(10, 32), wxSize(350, 70),
                              wxTE_MULTILINE);
    m_pFromColumns = new wxCheckBox(this, IDC_COLUMN_TITLE_FROM_COLUMNS,
                                    wxString::FromUTF8(ZelGetString(IDS_COLUMN_TITLE_FROM_COLUMNS)), wxPoint(10, 112));
    m_pFromColumns->SetValue(sheet.bColumnTitleFromColumns);
    m_pFromColumns->Enable(sheet.CanNameFromColumns());
    m_pTitle->Enable(!sheet.bColumnTitleFromColumns);
    m_pFromColumns->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_sheet.bColumnTitleFromColumns = m_pFromColumns->GetValue();
        // Named from the columns: the title shows their names and is not typed.
        if (m_sheet.bColumnTitleFromColumns) {
            // The names replace whatever was typed. Clearing the check box later does not bring
            // the old title back; the names stay in the box as a text to edit.
            m_sheet.columnTitle = m_sheet.ColumnNames();
            m_pTitle->ChangeValue(Text(m_sheet.columnTitle));
        }
        m_pTitle->Enable(!m_sheet.bColumnTitleFromColumns);
    });
    m_pTitle->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // Skip lets the text control do its own focus handling, which it needs to work properly.
        event.Skip();
        m_sheet.columnTitle = CString(m_pTitle->GetValue().utf8_str());
    });
}

// Catches text typed while the box still has the focus. When the title comes from the columns, the
// sheet's title is left as it stands.
bool D_ColumnTitleTab::CanAccept() {
    if (!m_sheet.bColumnTitleFromColumns) m_sheet.columnTitle = CString(m_pTitle->GetValue().utf8_str());
    return true;
}
