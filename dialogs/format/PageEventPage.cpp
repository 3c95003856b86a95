/*
 * Shows on which pages the objects appear, with two rows of three-state boxes, a three-by-three
 * grid of page pictures and a repeat box. One PageEventState, built from the sheet, drives them
 * all: a click is passed to it and ShowState then sets every control from the result. CanAccept
 * writes that state back into the sheet.
 */
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/BitmapButtons.h"
#include "controls/DialogPictures.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "dialogs/format/model/ObjectSheetModel.h"

namespace {

constexpr UINT kPageEventHelpId = 233;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// 2 stands for a mixed state and 1 for checked; every other value shows as unchecked.
wxCheckBoxState BoxValue(int nState) {
    return nState == 2 ? wxCHK_UNDETERMINED : nState == 1 ? wxCHK_CHECKED : wxCHK_UNCHECKED;
}

}  // namespace

D_PageEvent::D_PageEvent(D_Tab& host, fmtdlg::ObjectSheetModel& sheet)
    : D_Sub(host, fmtdlg::kPageEvent, kPageEventHelpId), m_sheet(sheet), m_state(sheet) {
    // When suppression is not offered, the boxes and cells are still created and merely hidden.
    // ShowState can then go through both arrays without testing for null.
    const bool bSuppression = m_state.OffersSuppression();
    // Laid out by sizers from the captions' own sizes: a longer caption (a
    // translation, a larger font) pushes its neighbours along.
    auto* pBoxes = new wxBoxSizer(wxVERTICAL);
    auto* pDown = new wxStaticText(this, wxID_ANY, Text(IDS_PAGE_EVENT_DOWN_LABEL));
    auto* pAcross = new wxStaticText(this, wxID_ANY, Text(IDS_PAGE_EVENT_ACROSS_LABEL));
    pDown->Show(bSuppression);
    pAcross->Show(bSuppression);
    static constexpr UINT kCaptions[] = {IDS_PAGE_EVENT_FIRST, IDS_PAGE_EVENT_MIDDLE, IDS_PAGE_EVENT_LAST};
    for (int nWord = 0; nWord < 2; ++nWord) {
        pBoxes->Add(nWord == 0 ? pDown : pAcross, 0, wxBOTTOM, 6);
        auto* pRow = new wxBoxSizer(wxHORIZONTAL);
        for (int nBox = 0; nBox < 3; ++nBox) {
            const int n = nWord * 3 + nBox;
            // Without wxCHK_ALLOW_3RD_STATE_FOR_USER a click cannot produce the mixed state; it
            // appears only through Set3StateValue.
            auto* pBox = new wxCheckBox(this, IDC_PAGE_EVENT_FIRST_BOX + n, Text(kCaptions[nBox]), wxDefaultPosition,
                                        wxDefaultSize, wxCHK_3STATE);
            // The boxes do not toggle by themselves: the page decides.
            pBox->Bind(wxEVT_CHECKBOX, [this, nWord, nBox](wxCommandEvent&) {
                m_state.ClickBox(nWord, nBox);
                // Sets all six boxes and nine cells afresh, which replaces the value the clicked
                // control took by itself and shows whatever else the click changed.
                ShowState();
            });
            pBox->Show(bSuppression);
            m_boxes[static_cast<size_t>(n)] = pBox;
            pRow->Add(pBox, 0, wxRIGHT, 16);
        }
        pBoxes->Add(pRow, 0, wxLEFT | wxBOTTOM, 10);
        pBoxes->AddSpacer(nWord == 0 ? 30 : 14);
    }
    // The pages on which the objects appear: rows down, columns across.
    auto* pCells = new wxGridSizer(3, 3, 2, 2);
    for (int n = 0; n < 9; ++n) {
        // Picture buttons: a page greys where the objects are suppressed.
        auto* pCell = new TavBitmapButton(this, IDC_PAGE_EVENT_FIRST_CELL + n, wxDefaultPosition);
        pCell->LoadBitmaps(ZelButtonStrip(ButtonGlyph::Page, 24, 20), 24, ButtonCells::WithDefaults(0));
        pCell->SizeToContent();
        // Fixes the measured size as the minimum, so that the sizer does not lay the picture out
        // smaller.
        pCell->SetMinSize(pCell->GetSize());
        pCell->Show(bSuppression);
        m_cells[static_cast<size_t>(n)] = pCell;
        pCells->Add(pCell);
    }
    m_pRepeat = new wxCheckBox(this, IDC_PAGE_EVENT_REPEAT, Text(IDS_PAGE_EVENT_REPEAT), wxDefaultPosition,
                               wxDefaultSize, wxCHK_3STATE);
    // Offered independently of suppression, so the repeat box can be the one visible control on
    // the page.
    m_pRepeat->Show(m_state.OffersRepeat());
    pBoxes->Add(m_pRepeat);
    auto* pPage = new wxBoxSizer(wxHORIZONTAL);
    pPage->Add(pBoxes, 0, wxLEFT | wxTOP, 8);
    pPage->Add(pCells, 0, wxLEFT | wxTOP, 22);
    SetSizer(pPage);
    // Runs after the Show calls above, because a sizer gives hidden windows no room.
    Layout();
    m_pRepeat->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_state.ClickRepeat();
        ShowState();
    });
    ShowState();
}

// Setting a box from code sends no wxEVT_CHECKBOX, so this cannot call itself through the click
// handlers.
void D_PageEvent::ShowState() {
    for (int n = 0; n < 6; ++n) m_boxes[static_cast<size_t>(n)]->Set3StateValue(BoxValue(m_state.BoxState(n / 3, n % 3)));
    // The enabled state is the display: a disabled cell is a page without the objects. For n = 5
    // the state is asked about row 1, column 2.
    for (int n = 0; n < 9; ++n) m_cells[static_cast<size_t>(n)]->Enable(m_state.IsPageShown(n / 3, n % 3));
    m_pRepeat->Set3StateValue(BoxValue(m_state.RepeatState()));
}

// Every combination of boxes is acceptable here, so this page does not hold up OK or a change of
// tab.
bool D_PageEvent::CanAccept() {
    m_state.WriteTo(m_sheet);
    return true;
}
