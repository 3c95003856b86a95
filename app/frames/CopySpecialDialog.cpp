/*
 * Shows a model's choices in a modal dialog and writes each change back to the model at once. The
 * constructor creates the controls, fills them from the model, binds the handlers and ends with a
 * first Sync; after that a handler passes the user's action to the model, and Sync enables the
 * controls from the model's answers. The rules of what is allowed stay in the model. Because it
 * changes while the dialog is open, it keeps the edits after Cancel too, and the caller has to go
 * by Run's result.
 */
#include "CopySpecialDialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "DialogSupport.h"
#include "WxModal.h"
#include "ZelTextIds.h"
#include "controls/Edits.h"
#include "controls/ZelDialog.h"

#include <initializer_list>

namespace {

class CopySpecialWindow : public CZelDialog {
public:
    CopySpecialWindow(wxWindow* pParent, CopySpecialModel& model)
        : CZelDialog(pParent, kCopySpecialTemplate, DialogText(IDS_COPY_SPECIAL_TITLE)), m_model(model) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        // wxRB_GROUP starts a group that the following radio buttons join until the next one with
        // the flag. The order of creation thus makes two independent pairs, whole or columns and
        // all rows or range; without the second flag all four would exclude each other.
        m_pWhole = new wxRadioButton(this, ID_COPY_SPECIAL_WHOLE, DialogText(IDS_COPY_SPECIAL_WHOLE_REPORT),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pColumns = new wxRadioButton(this, ID_COPY_SPECIAL_COLUMNS, DialogText(IDS_COPY_SPECIAL_CHOSEN_COLUMNS));
        m_pList = new wxListBox(this, ID_COPY_SPECIAL_LIST, wxDefaultPosition, wxSize(260, 140), 0, nullptr,
                                wxLB_EXTENDED);
        m_pAllRows = new wxRadioButton(this, ID_COPY_SPECIAL_ALL_ROWS, DialogText(IDS_COPY_SPECIAL_ALL_ROWS),
                                       wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
        m_pRange = new wxRadioButton(this, ID_COPY_SPECIAL_ROW_RANGE, DialogText(IDS_COPY_SPECIAL_ROW_RANGE));
        m_pFirst = new CNumEdit(this, ID_COPY_SPECIAL_FIRST_ROW, false, false);
        m_pToText = new wxStaticText(this, wxID_ANY, DialogText(IDS_COPY_SPECIAL_ROW_TO));
        m_pLast = new CNumEdit(this, ID_COPY_SPECIAL_LAST_ROW, false, false);
        m_pHeadings = new wxCheckBox(this, ID_COPY_SPECIAL_HEADINGS, DialogText(IDS_COPY_SPECIAL_HEADINGS));
        pSizer->Add(m_pWhole, 0, wxALL, 6);
        pSizer->Add(m_pColumns, 0, wxLEFT | wxRIGHT | wxTOP, 6);
        pSizer->Add(m_pList, 1, wxEXPAND | wxLEFT | wxRIGHT, 24);
        auto* pRows = new wxBoxSizer(wxHORIZONTAL);
        pRows->Add(m_pAllRows, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
        pRows->Add(m_pRange, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        pRows->Add(m_pFirst, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        pRows->Add(m_pToText, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
        pRows->Add(m_pLast, 0, wxALIGN_CENTER_VERTICAL);
        pSizer->Add(pRows, 0, wxALL, 6);
        pSizer->Add(m_pHeadings, 0, wxLEFT | wxRIGHT | wxBOTTOM, 6);
        pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 6);
        SetSizerAndFit(pSizer);

        // The columns, those the selected cells show selected; the rows.
        for (size_t n = 0; n < model.GetColumnCount(); ++n) {
            // The list is not sorted, so item n is column n. The selection handler relies on this,
            // and a sorting style would assign the selections to the wrong columns.
            m_pList->Append(DialogUtf8(model.GetColumnName(n).GetString()));
            if (model.IsColumnSelected(n)) m_pList->SetSelection(static_cast<int>(n));
        }
        // The dialog opens on the chosen columns. SetValue sends no radio event, so the model is
        // not told of this.
        m_pColumns->SetValue(true);
        if (model.IsAllRows()) {
            m_pAllRows->SetValue(true);
        } else {
            m_pRange->SetValue(true);
            // ChangeValue, unlike SetValue, sends no text event, so filling the fields does not
            // count as typing. With all rows they stay empty.
            m_pFirst->ChangeValue(DialogUtf8(model.GetInitialFirstRowText().GetString()));
            m_pLast->ChangeValue(DialogUtf8(model.GetInitialLastRowText().GetString()));
        }

        m_pWhole->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            m_model.OnWholeReport();
            Sync();
        });
        // Sync comes before SetFocus because the list may still be disabled from the whole-report
        // choice, and a disabled control cannot take the focus.
        m_pColumns->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            m_model.OnChosenColumns();
            Sync();
            m_pList->SetFocus();
        });
        // One click in an extended selection can select or clear many items, so the state of every
        // column is copied and not just that of the clicked one.
        m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) {
            for (size_t n = 0; n < m_model.GetColumnCount(); ++n)
                m_model.SetColumnSelected(n, m_pList->IsSelected(static_cast<int>(n)));
            Sync();
        });
        m_pAllRows->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            m_model.OnAllRows();
            Sync();
        });
        m_pRange->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
            m_model.OnRowRange();
            m_pFirst->SetFocus();
            Sync();
        });
        m_pFirst->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            // The UTF-8 text is a temporary, so the pointer is valid only during this call.
            m_model.OnFirstRowChanged(m_pFirst->GetValue().utf8_string().c_str());
            Sync();
        });
        m_pLast->Bind(wxEVT_TEXT, [this](wxCommandEvent&) {
            m_model.OnLastRowChanged(m_pLast->GetValue().utf8_string().c_str());
            Sync();
        });
        m_pHeadings->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_model.OnHeadings(m_pHeadings->GetValue()); });
        // The model is asked again here, so the dialog cannot end with OK while the model refuses
        // it, whatever state the button is in.
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (m_model.IsOkEnabled()) EndDialogWith(*this, wxID_OK);
        }, wxID_OK);
        Sync();
    }

    // The controls as the model's state has them.
    void Sync() {
        const bool bChoices = m_model.AreChoiceControlsEnabled();
        // The whole-report and chosen-columns buttons are left out of this list, so the user can
        // still switch back when the rest is disabled.
        for (wxWindow* pControl : std::initializer_list<wxWindow*>{m_pList, m_pAllRows, m_pRange, m_pFirst, m_pToText,
                                                                    m_pLast, m_pHeadings})
            pControl->Enable(bChoices);
        // The model can leave the all-rows state without a click on the range button, for instance
        // if it does so when a row number is typed. The button then follows, which clears All Rows
        // in the same group.
        if (!m_model.IsAllRows() && !m_pRange->GetValue()) m_pRange->SetValue(true);
        // The standard button sizer creates OK, so it is found by its id and not through a member.
        if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(m_model.IsOkEnabled());
    }

private:
    CopySpecialModel& m_model;
    // The controls are children of the dialog, which destroys them; these pointers own nothing.
    wxRadioButton* m_pWhole;
    wxRadioButton* m_pColumns;
    wxListBox* m_pList;
    wxRadioButton* m_pAllRows;
    wxRadioButton* m_pRange;
    CNumEdit* m_pFirst;
    wxStaticText* m_pToText;
    CNumEdit* m_pLast;
    wxCheckBox* m_pHeadings;
};

}  // namespace

// The window lives on the stack for this one run and refers to the caller's model, which has to
// outlive the call. Any result other than OK answers false.
bool WindowCopySpecialDialog::Run(CopySpecialModel& model) {
    CopySpecialWindow dialog(m_pParent, model);
    return m_runner.Run(dialog, "copy-special") == wxID_OK;
}
