/*
 * Shows a column's values while a worker thread is still fetching them and lets the user choose
 * some. The worker posts only notice codes; OnNotice, on the window's thread, takes the waiting
 * values from the fetcher, appends them and applies the preselection again. The list and m_values
 * run in parallel: entry n shows a display text and m_values[n] holds its value text, so whatever
 * adds to one must add to the other, and the list must not be sorted. Accept turns the selected
 * positions into value texts and stops the fetch.
 */
#include "ColumnValuePickListDialog.h"

#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/thread.h>

#include "PromptDialogSupport.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace {

wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

// The end text of each notice that ends the fetch; 0 for none.
UINT EndText(int nCode) {
    switch (nCode) {
        case ValueFetchNotice::kAllFetched: return IDS_PICKLIST_ALL_FETCHED;
        case ValueFetchNotice::kMaximumReached: return IDS_PICKLIST_MAXIMUM_REACHED;
        case ValueFetchNotice::kError500: return IDS_PICKLIST_FAILED_500;
        case ValueFetchNotice::kError501: return IDS_PICKLIST_FAILED_501;
        case ValueFetchNotice::kFailed: return IDS_PICKLIST_FAILED;
        case ValueFetchNotice::kError111: return IDS_PICKLIST_FAILED_111;
        default: return 0;
    }
}

}  // namespace

ColumnValuePickListDialog::ColumnValuePickListDialog(wxWindow* pParent, std::unique_ptr<IValueFetchSource> pSource,
                                                     Options options)
    : wxDialog(pParent, wxID_ANY, PromptDialogText(IDS_PICKLIST_TITLE), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_options(std::move(options)) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(this, ID_PICKLIST_COLUMN, Utf8(m_options.columnName + " " + m_options.suffix)), 0,
                wxLEFT | wxRIGHT | wxTOP, 8);
    pSizer->Add(new wxStaticText(this, ID_PICKLIST_HEADING, Utf8(m_options.heading)), 0, wxLEFT | wxRIGHT | wxTOP, 8);
    // One value to pick: a single choice; otherwise any number.
    m_pList = new wxListBox(this, ID_PICKLIST_LIST, wxDefaultPosition, wxSize(320, 200), 0, nullptr,
                            m_options.count == 1 ? wxLB_SINGLE : wxLB_MULTIPLE);
    pSizer->Add(m_pList, 1, wxEXPAND | wxALL, 8);
    m_pCount = new wxStaticText(this, ID_PICKLIST_COUNT, wxString());
    m_pEnd = new wxStaticText(this, ID_PICKLIST_END_TEXT, wxString());
    m_pSelectedTexts = new wxTextCtrl(this, ID_PICKLIST_SELECTED_TEXTS, wxString(), wxDefaultPosition, wxSize(320, 60),
                                      wxTE_MULTILINE | wxTE_READONLY);
    m_pSelectedCount = new wxStaticText(this, ID_PICKLIST_SELECTED_COUNT, wxString());
    for (wxWindow* pWindow : std::initializer_list<wxWindow*>{m_pCount, m_pEnd, m_pSelectedTexts, m_pSelectedCount})
        pSizer->Add(pWindow, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 8);
    auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
    m_pPause = new wxButton(this, ID_PICKLIST_PAUSE, PromptDialogText(IDS_PICKLIST_PAUSE));
    m_pResume = new wxButton(this, ID_PICKLIST_RESUME, PromptDialogText(IDS_PICKLIST_RESUME));
    pButtons->Add(m_pPause, 0, wxRIGHT, 8);
    pButtons->Add(m_pResume, 0, wxRIGHT, 8);
    pButtons->AddStretchSpacer();
    pButtons->Add(new wxButton(this, wxID_OK), 0, wxRIGHT, 8);
    pButtons->Add(new wxButton(this, wxID_CANCEL), 0);
    pSizer->Add(pButtons, 0, wxEXPAND | wxALL, 8);
    SetSizerAndFit(pSizer);
    CentreOnParent();
    // Hidden only after the sizer was fitted, so that the dialog's first size has room for both
    // buttons.
    m_pResume->Hide();
    m_pResume->Disable();
    // Bound before the fetch starts, so that the first notice already finds its handler.
    Bind(wxEVT_THREAD, &ColumnValuePickListDialog::OnNotice, this);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Pause(); }, ID_PICKLIST_PAUSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Resume(); }, ID_PICKLIST_RESUME);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (Accept()) EndPromptDialog(*this, wxID_OK);
    }, wxID_OK);
    m_pList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { UpdateSelection(); });
    m_pList->Bind(wxEVT_LISTBOX_DCLICK, [this](wxCommandEvent&) {
        // A double click must not get round the count rule, which is kept by enabling and
        // disabling OK.
        if (FindWindow(wxID_OK)->IsEnabled() && Accept()) EndPromptDialog(*this, wxID_OK);
    });
    m_fetcher.Start(*this, std::move(pSource));
    // Nothing is selected yet, so this disables OK until the selection fits.
    UpdateSelection();
}

// The worker ends before the window: no notice can come after it.
ColumnValuePickListDialog::~ColumnValuePickListDialog() { m_fetcher.Stop(); }

// On the worker's thread: queued to the window's own.
void ColumnValuePickListDialog::PostValueNotice(int nCode) {
    // The event carries only the code; the values stay with the fetcher until OnNotice takes them.
    // wxQueueEvent takes ownership of the event, so it is not deleted here.
    auto* pEvent = new wxThreadEvent(wxEVT_THREAD);
    pEvent->SetInt(nCode);
    wxQueueEvent(this, pEvent);
}

void ColumnValuePickListDialog::OnNotice(wxThreadEvent& event) {
    const int nCode = event.GetInt();
    if (nCode == ValueFetchNotice::kBatch) {
        std::vector<ValuePair> pairs;
        // A batch notice that finds nothing to take leaves the list as it is.
        if (m_fetcher.TakeValues(pairs)) {
            for (const ValuePair& pair : pairs) {
                m_pList->Append(Utf8(pair.display));
                m_values.push_back(pair.sqlLiteral);
            }
        }
    } else {
        // A code without a text of its own leaves the label alone but still ends the fetch.
        if (const UINT nText = EndText(nCode)) m_pEnd->SetLabel(PromptDialogText(nText));
        // From here on Pause and Resume do nothing. Resume takes the place of Pause but stays
        // disabled.
        m_bEnded = true;
        m_pResume->Show();
        m_pResume->Disable();
        m_pPause->Hide();
        m_pPause->Disable();
        Layout();
    }
    // Runs after every notice, the last one included, so preselected values appear even when the
    // fetch delivered nothing.
    Preselect();
    ShowCount();
}

void ColumnValuePickListDialog::ShowCount() {
    CString text;
    CString count;
    // Counts the entries of the list, including preselected ones that were appended without being
    // fetched.
    count.Format("%d", static_cast<int>(m_pList->GetCount()));
    AfxFormatString2(text, IDS_PICKLIST_LISTED, count, m_options.columnName);
    m_pCount->SetLabel(Utf8(text));
}

// Each preselected value is selected, appended when the list lacks it (by
// its display text, letter case aside).
void ColumnValuePickListDialog::Preselect() {
    int nFirst = wxNOT_FOUND;
    for (const auto& [display, value] : m_options.preselected) {
        int n = wxNOT_FOUND;
        // Stops at the first match. With "Paris" and "Rome" preselected and "PARIS" listed, the
        // first selects the existing entry and "Rome" is appended; the next notice finds both and
        // appends nothing.
        for (unsigned i = 0; i < m_pList->GetCount() && n == wxNOT_FOUND; ++i)
            if (CString(m_pList->GetString(i).utf8_string().c_str()).CompareNoCase(display) == 0)
                n = static_cast<int>(i);
        if (n == wxNOT_FOUND) {
            n = m_pList->Append(Utf8(display));
            // Keeps m_values level with the list; without it, all later entries would hand back
            // the wrong value.
            m_values.push_back(value);
        }
        m_pList->SetSelection(n);
        if (nFirst == wxNOT_FOUND) nFirst = n;
    }
    if (nFirst != wxNOT_FOUND) m_pList->EnsureVisible(nFirst);
    // Selecting from code raises no list box event, so the texts and OK are brought up to date
    // here.
    UpdateSelection();
}

void ColumnValuePickListDialog::UpdateSelection() {
    wxArrayInt selected;
    m_pList->GetSelections(selected);
    const int nSelected = static_cast<int>(selected.size());
    // With a count of 3, OK is enabled at exactly three selected entries; with kAnyCount, from one
    // upwards.
    FindWindow(wxID_OK)->Enable(m_options.count == kAnyCount ? nSelected > 0 : nSelected == m_options.count);
    wxString texts;
    for (int n : selected) texts += m_pList->GetString(static_cast<unsigned>(n)) + "\r\n";
    // ChangeValue, unlike SetValue, sends no text event.
    m_pSelectedTexts->ChangeValue(texts);
    m_pSelectedCount->SetLabel(wxString::Format("%d", nSelected) + PromptDialogText(IDS_PICKLIST_SELECTED));
}

void ColumnValuePickListDialog::Pause() {
    // Repeated calls and calls after the end are ignored, so the fetcher sees Pause and Resume
    // only in turn. Notices already queued are still handled while paused.
    if (m_bEnded || m_bPaused) return;
    m_fetcher.Pause();
    m_bPaused = true;
    m_pResume->Show();
    m_pResume->Enable();
    m_pPause->Hide();
    m_pPause->Disable();
    Layout();
}

void ColumnValuePickListDialog::Resume() {
    if (m_bEnded || !m_bPaused) return;
    m_fetcher.Resume();
    m_bPaused = false;
    m_pResume->Hide();
    m_pResume->Disable();
    m_pPause->Show();
    m_pPause->Enable();
    Layout();
}

// Refuses an empty selection silently and too large a one with the caller's message. Too few are
// not refused here: for an exact count, that rests on OK being disabled.
bool ColumnValuePickListDialog::Accept() {
    wxArrayInt selected;
    m_pList->GetSelections(selected);
    if (selected.empty()) return false;
    if (m_options.count != kAnyCount && static_cast<int>(selected.size()) > m_options.count) {
        ZelMessageBoxText(m_options.tooMany, MB_ICONINFORMATION);
        return false;
    }
    // Starts afresh, so that a repeated call does not add to an earlier choice.
    m_chosen.clear();
    for (int n : selected)
        if (n >= 0 && n < static_cast<int>(m_values.size())) m_chosen.push_back(m_values[static_cast<size_t>(n)]);
    // Stopped only once the selection is taken, so a refused OK lets the fetch go on. The
    // destructor calls Stop again, which therefore has to stand a second call.
    m_fetcher.Stop();
    return true;
}
