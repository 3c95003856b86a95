#include <wx/button.h>
#include <wx/checkbox.h>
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

wxCheckBoxState BoxValue(int nState) {
    return nState == 2 ? wxCHK_UNDETERMINED : nState == 1 ? wxCHK_CHECKED : wxCHK_UNCHECKED;
}

}  // namespace

D_PageEvent::D_PageEvent(D_Tab& host, fmtdlg::ObjectSheetModel& sheet)
    : D_Sub(host, fmtdlg::kPageEvent, kPageEventHelpId), m_sheet(sheet), m_state(sheet) {
    const bool bSuppression = m_state.OffersSuppression();
    auto* pDown = new wxStaticText(this, wxID_ANY, Text(IDS_PAGE_EVENT_DOWN_LABEL), wxPoint(10, 8));
    auto* pAcross = new wxStaticText(this, wxID_ANY, Text(IDS_PAGE_EVENT_ACROSS_LABEL), wxPoint(10, 84));
    pDown->Show(bSuppression);
    pAcross->Show(bSuppression);
    static constexpr UINT kCaptions[] = {IDS_PAGE_EVENT_FIRST, IDS_PAGE_EVENT_MIDDLE, IDS_PAGE_EVENT_LAST};
    for (int n = 0; n < 6; ++n) {
        const int nWord = n / 3;
        const int nBox = n % 3;
        auto* pBox = new wxCheckBox(this, IDC_PAGE_EVENT_FIRST_BOX + n, Text(kCaptions[nBox]),
                                    wxPoint(20 + nBox * 80, nWord == 0 ? 30 : 106), wxDefaultSize, wxCHK_3STATE);
        // The boxes do not toggle by themselves: the page decides.
        pBox->Bind(wxEVT_CHECKBOX, [this, nWord, nBox](wxCommandEvent&) {
            m_state.ClickBox(nWord, nBox);
            ShowState();
        });
        pBox->Show(bSuppression);
        m_boxes[static_cast<size_t>(n)] = pBox;
    }
    // The pages on which the objects appear: rows down, columns across.
    for (int n = 0; n < 9; ++n) {
        // Picture buttons: a page greys where the objects are suppressed.
        auto* pCell = new TavBitmapButton(this, IDC_PAGE_EVENT_FIRST_CELL + n,
                                          wxPoint(290 + (n % 3) * 26, 30 + (n / 3) * 22));
        pCell->LoadBitmaps(ZelButtonStrip(ButtonGlyph::Page, 24, 20), 24, ButtonCells::WithDefaults(0));
        pCell->SizeToContent();
        pCell->Show(bSuppression);
        m_cells[static_cast<size_t>(n)] = pCell;
    }
    m_pRepeat = new wxCheckBox(this, IDC_PAGE_EVENT_REPEAT, Text(IDS_PAGE_EVENT_REPEAT), wxPoint(10, 150),
                               wxDefaultSize, wxCHK_3STATE);
    m_pRepeat->Show(m_state.OffersRepeat());
    m_pRepeat->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_state.ClickRepeat();
        ShowState();
    });
    ShowState();
}

void D_PageEvent::ShowState() {
    for (int n = 0; n < 6; ++n) m_boxes[static_cast<size_t>(n)]->Set3StateValue(BoxValue(m_state.BoxState(n / 3, n % 3)));
    for (int n = 0; n < 9; ++n) m_cells[static_cast<size_t>(n)]->Enable(m_state.IsPageShown(n / 3, n % 3));
    m_pRepeat->Set3StateValue(BoxValue(m_state.RepeatState()));
}

bool D_PageEvent::CanAccept() {
    m_state.WriteTo(m_sheet);
    return true;
}
