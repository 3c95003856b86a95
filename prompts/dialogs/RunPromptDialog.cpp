/*
 * Builds a label and an input control for each prompt cell, then reads the controls back into
 * answers. The constructor fills the pane, sizes the dialog around it and focuses the first input;
 * OK runs Commit, which lets the dialog end only once the model accepts the cells. m_inputs ties
 * the steps together: a control's index there is its cell's index in the model, in the control ids
 * and in the vectors given to CommitAll. BuildCells therefore has to run before anything focuses,
 * reads or tabs through the inputs.
 */
#include "RunPromptDialog.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "PromptDialogSupport.h"
#include "RunPromptCells.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"

namespace {

constexpr int kLeftMargin = 5;
// The sizes of the generated inputs, in pixels.
constexpr int kInputWidth = 240;
constexpr int kListHeight = 96;

// Takes the bytes as UTF-8; Commit converts edit text back the same way, so text outside ASCII
// survives the round trip.
wxString Utf8(const CString& text) { return wxString::FromUTF8(text.GetString()); }

}  // namespace

RunPromptDialog::RunPromptDialog(wxWindow* pParent, RunPromptCells& cells)
    : wxDialog(pParent, wxID_ANY, PromptDialogText(IDS_PROMPT_DIALOG_TITLE), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_cells(cells) {
    m_pPane = new wxScrolledWindow(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                   wxVSCROLL | wxHSCROLL | wxBORDER_SUNKEN);
    // A line step scrolls one pixel.
    m_pPane->SetScrollRate(1, 1);
    BuildCells();
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(m_pPane, 1, wxEXPAND | wxALL, 8);
    pSizer->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxALL | wxALIGN_RIGHT, 8);
    SetSizer(pSizer);
    // Needs both sizers in place: it measures the pane's, set by BuildCells, and then fits the
    // dialog through its own.
    FitToContent();
    CentreOnParent();
    Bind(wxEVT_BUTTON, &RunPromptDialog::OnOk, this, wxID_OK);
    Bind(wxEVT_CHAR_HOOK, &RunPromptDialog::OnCharHook, this);
    if (!m_inputs.empty()) FocusInput(0);
}

void RunPromptDialog::BuildCells() {
    auto* pCells = new wxBoxSizer(wxVERTICAL);
    // Kept outside the loop because the last label's value also spaces the bottom edge; without
    // cells it stays 0.
    int nHalf = 0;
    const auto& cells = m_cells.GetCells();
    for (size_t i = 0; i < cells.size(); ++i) {
        const RunPromptCell& cell = *cells[i];
        auto* pLabel = new wxStaticText(m_pPane, LabelId(i), Utf8(cell.GetLabelText()));
        const int nLabelHeight = pLabel->GetBestSize().y;
        // A label 16 pixels high gets 8 above it and 4 between it and its input.
        nHalf = nLabelHeight / 2;
        // Half a label height before each cell, the input a quarter below
        // its label.
        pCells->AddSpacer(nHalf);
        pCells->Add(pLabel, 0, wxLEFT | wxRIGHT, kLeftMargin);
        pCells->AddSpacer(nLabelHeight / 4);
        wxWindow* pInput = nullptr;
        const std::vector<PromptCellEntry> entries = cell.GetEntries();
        const std::vector<int> selected = cell.GetInitialSelection();
        switch (cell.GetInput()) {
            case PromptCellInput::Edit:
                pInput = new wxTextCtrl(m_pPane, InputId(i), Utf8(cell.GetEditText()), wxDefaultPosition,
                                        wxSize(kInputWidth, -1));
                break;
            case PromptCellInput::ComboBox: {
                auto* pChoice = new wxChoice(m_pPane, InputId(i), wxDefaultPosition, wxSize(kInputWidth, -1));
                for (const PromptCellEntry& entry : entries) pChoice->Append(Utf8(entry.text));
                // A drop-down holds one choice, so only the first initial position counts; with
                // none it starts unselected.
                if (!selected.empty()) pChoice->SetSelection(selected.front());
                pInput = pChoice;
                break;
            }
            case PromptCellInput::ListBox: {
                auto* pList = new wxListBox(m_pPane, InputId(i), wxDefaultPosition, wxSize(kInputWidth, kListHeight),
                                            0, nullptr, wxLB_MULTIPLE | wxLB_HSCROLL | wxLB_NEEDED_SB);
                for (const PromptCellEntry& entry : entries) pList->Append(Utf8(entry.text));
                // In a wxLB_MULTIPLE list each call adds to the selection instead of replacing it.
                for (int position : selected) pList->SetSelection(position);
                pInput = pList;
                break;
            }
        }
        pCells->Add(pInput, 0, wxLEFT | wxRIGHT, kLeftMargin);
        m_inputs.push_back(pInput);
    }
    pCells->AddSpacer(nHalf);
    m_pPane->SetSizer(pCells);
}

// The pane shows every cell while they fit on the screen; beyond that the
// dialog stands at the screen's height and the pane scrolls.
void RunPromptDialog::FitToContent() {
    const wxSize content = m_pPane->GetSizer()->GetMinSize();
    m_pPane->SetVirtualSize(content);
    const int nScreen = wxSystemSettings::GetMetric(wxSYS_SCREEN_Y, this);
    // Room for the title bar, the buttons and the margins.
    const int nLimit = std::max(content.y / 4, nScreen - 140);
    // On a screen 1080 high the limit is 940: content of 600 gives a pane of 602, content of 2000
    // one of 942. From 3760 upwards a quarter of the content is the larger limit.
    m_pPane->SetMinSize(wxSize(content.x + 2, std::min(content.y, nLimit) + 2));
    // Reads the minimum size just given to the pane, so it has to follow that call.
    GetSizer()->SetSizeHints(this);
    m_pPane->FitInside();
}

wxWindow* RunPromptDialog::GetInput(size_t nCell) const { return nCell < m_inputs.size() ? m_inputs[nCell] : nullptr; }

void RunPromptDialog::FocusInput(size_t nCell) {
    wxWindow* pInput = GetInput(nCell);
    if (pInput == nullptr) return;
    pInput->SetFocus();
    if (auto* pEdit = dynamic_cast<wxTextCtrl*>(pInput)) pEdit->SelectAll();
}

bool RunPromptDialog::Commit() {
    // Each cell fills one of the two vectors at its index and leaves the other empty. An edit with
    // West followed by a list with rows 0 and 2 chosen gives texts West and empty, selections
    // empty and 0, 2.
    std::vector<CString> texts(m_inputs.size());
    std::vector<std::vector<int>> selections(m_inputs.size());
    for (size_t i = 0; i < m_inputs.size(); ++i) {
        if (auto* pEdit = dynamic_cast<wxTextCtrl*>(m_inputs[i])) {
            texts[i] = pEdit->GetValue().utf8_string().c_str();
        } else if (auto* pChoice = dynamic_cast<wxChoice*>(m_inputs[i])) {
            if (pChoice->GetSelection() != wxNOT_FOUND) selections[i].push_back(pChoice->GetSelection());
        } else if (auto* pList = dynamic_cast<wxListBox*>(m_inputs[i])) {
            wxArrayInt chosen;
            pList->GetSelections(chosen);
            for (int position : chosen) selections[i].push_back(position);
        }
    }
    // A negative result means success, since 0 already names the first cell as refused.
    const int nRefused = m_cells.CommitAll(texts, selections);
    if (nRefused < 0) {
        m_bCommitted = true;
        return true;
    }
    // The user is told why, as a run from the command line is.
    const CString why = m_cells.RefusalText(static_cast<size_t>(nRefused), texts);
    ZelMessageBoxText(why.GetString(), MB_OK | MB_ICONEXCLAMATION);
    FocusInput(static_cast<size_t>(nRefused));
    return false;
}

void RunPromptDialog::OnOk(wxCommandEvent&) {
    // The event is not skipped, so the toolkit's own OK handling cannot close the dialog after a
    // refusal.
    if (Commit()) EndPromptDialog(*this, wxID_OK);
}

// Tab leaves the last cell for OK and Shift+Tab the first cell for OK too,
// so that the buttons are one key away from either end of the cells.
void RunPromptDialog::OnCharHook(wxKeyEvent& event) {
    if (event.GetKeyCode() != WXK_TAB || m_inputs.empty()) {
        event.Skip();
        return;
    }
    wxWindow* pFocus = wxWindow::FindFocus();
    wxWindow* pOk = FindWindow(wxID_OK);
    const bool bBackwards = event.ShiftDown();
    // With a single cell, front and back are the same control and Tab leads to OK in both
    // directions. Between inner cells the event is skipped and normal tab order applies.
    if (pOk != nullptr && ((bBackwards && pFocus == m_inputs.front()) || (!bBackwards && pFocus == m_inputs.back()))) {
        pOk->SetFocus();
        return;
    }
    event.Skip();
}
