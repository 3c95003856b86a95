// The font, pattern and border pages alone in dialogs of their own, for the
// default formats of the preferences, and the data-format page alone for
// one value's pattern: the page over a working copy, OK and Cancel below
// it, and for the font its own preview of the sample text.
#include "dialogs/format/FormatSheet.h"

#include <wx/button.h>

#include <functional>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/FormatPreviewBox.h"

namespace {

constexpr UINT kFontDialogTemplate = 307;
constexpr UINT kBorderDialogTemplate = 308;
constexpr UINT kPatternDialogTemplate = 309;
constexpr UINT kValueFormatDialogTemplate = 306;
const wxSize kPageSize(380, 180);
constexpr int kMargin = 8;
constexpr int kPreviewHeight = 56;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// One page with OK and Cancel (and a preview when asked for); OK asks the
// page to hand its values over first.
class D_FormatPageAlone : public CZelDialog {
public:
    using PageMaker = std::function<D_Sub*(D_FormatPageAlone& dialog, FormatPreviewBox* pPreview)>;

    D_FormatPageAlone(wxWindow* pParent, UINT nTemplateId, UINT nTitleId, bool bPreview, const PageMaker& make)
        : CZelDialog(pParent, nTemplateId, Text(nTitleId)) {
        int y = kMargin + kPageSize.y + kMargin;
        if (bPreview) {
            fmtdlg::FormatPreview preview;
            preview.SetUseFont(true);
            preview.SetSampleText(ZelGetString(IDS_FORMAT_PREVIEW_SAMPLE));
            m_pPreview = new FormatPreviewBox(this, IDC_FONT_PREVIEW, wxPoint(kMargin, y), wxSize(kPageSize.x, kPreviewHeight),
                                              preview);
            // The preview only shows.
            m_pPreview->Disable();
            y += kPreviewHeight + kMargin;
        }
        m_pPage = make(*this, m_pPreview);
        m_pPage->SetSize(kMargin, kMargin, kPageSize.x, kPageSize.y);
        int x = kMargin + kPageSize.x;
        for (int nId : {static_cast<int>(wxID_CANCEL), static_cast<int>(wxID_OK)}) {
            x -= 80;
            new wxButton(this, nId, wxEmptyString, wxPoint(x, y), wxSize(80, 28));
            x -= kMargin;
        }
        Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            if (!m_pPage->CanAccept()) return;
            if (IsModal()) EndModal(wxID_OK);
            else SetReturnCode(wxID_OK);
        }, wxID_OK);
        SetClientSize(kMargin + kPageSize.x + kMargin, y + 28 + kMargin);
    }
    D_Sub& Page() const { return *m_pPage; }

protected:
    void OnInitDialog() override {
        CZelDialog::OnInitDialog();
        CentreOnScreen();
    }

private:
    D_Sub* m_pPage = nullptr;
    FormatPreviewBox* m_pPreview = nullptr;
};

}  // namespace

bool RunFontDialog(wxWindow* pParent, IWxModalRunner& runner, LOGFONT& font, WORD& nPointSize, COLORREF& colour) {
    fmtdlg::WorkingFont working;
    working.logFont = font;
    working.nPointSize = nPointSize;
    working.colour = colour;
    D_FormatPageAlone dialog(pParent, kFontDialogTemplate, IDS_TAB_FONT, true,
                             [&](D_FormatPageAlone& owner, FormatPreviewBox* pPreview) {
                                 auto* pPage = new D_Font(owner, working, pPreview);
                                 ChangePreview(pPreview, [&](fmtdlg::FormatPreview& preview) {
                                     preview.SetFont(font, nPointSize);
                                     preview.SetTextColour(colour);
                                 });
                                 return pPage;
                             });
    if (runner.Run(dialog, "font-dialog") != wxID_OK) return false;
    // The page wrote its choices into the working font as they were made.
    font = working.logFont;
    nPointSize = working.nPointSize;
    colour = working.colour;
    return true;
}

bool RunPatternDialog(wxWindow* pParent, IWxModalRunner& runner, AtPattrn& pattern) {
    AtPattrn working;
    working.Copy(pattern);
    D_FormatPageAlone dialog(pParent, kPatternDialogTemplate, IDS_TAB_PATTERN, false,
                             [&](D_FormatPageAlone& owner, FormatPreviewBox*) { return new D_Pattrn(owner, working); });
    if (runner.Run(dialog, "pattern-dialog") != wxID_OK) return false;
    pattern.Copy(working);
    return true;
}

bool RunBorderDialog(wxWindow* pParent, IWxModalRunner& runner, AtBorder& border) {
    AtBorder working;
    working.CopySides(border);
    D_FormatPageAlone dialog(pParent, kBorderDialogTemplate, IDS_TAB_BORDER, false,
                             [&](D_FormatPageAlone& owner, FormatPreviewBox*) { return new CBordersDialog(owner, working); });
    if (runner.Run(dialog, "border-dialog") != wxID_OK) return false;
    // The page copies its sides only when one changed.
    border.CopySides(working);
    return true;
}

bool RunValueFormatDialog(wxWindow* pParent, IWxModalRunner& runner, int nKind, CString& pattern) {
    CString working = pattern;
    bool bChanged = false;
    D_FormatPageAlone dialog(pParent, kValueFormatDialogTemplate, IDS_TAB_DATA_FORMAT, false,
                             [&](D_FormatPageAlone& owner, FormatPreviewBox*) {
                                 return new D_DataFormatDlg(owner, nKind, working, bChanged);
                             });
    if (runner.Run(dialog, "value-format-dialog") != wxID_OK) return false;
    // Unchanged, the value keeps its pattern as it was stored.
    if (bChanged) pattern = working;
    return true;
}
