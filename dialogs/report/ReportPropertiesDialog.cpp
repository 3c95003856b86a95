#include "dialogs/report/ReportPropertiesDialog.h"

#include "layout/model/AtFrame.h"
#include "layout/model/AtRepFr.h"
#include "controls/PreviewBox.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelClipboard.h"
#include "ZelService.h"

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

wxString Text(UINT id) { return wxString::FromUTF8(ZelGetString(id)); }
wxString Wx(const CString& s) { return wxString::FromUTF8(s.GetString()); }
CString Cs(const wxString& s) { return CString(s.utf8_str().data()); }

char DecimalSeparator() {
    const std::lconv* pConv = std::localeconv();
    return pConv != nullptr && pConv->decimal_point != nullptr && pConv->decimal_point[0] != '\0'
               ? pConv->decimal_point[0]
               : '.';
}

wxTextCtrl* LabelledEdit(wxWindow* pParent, wxFlexGridSizer* pGrid, UINT labelId, int id, const wxString& value) {
    pGrid->Add(new wxStaticText(pParent, wxID_ANY, Text(labelId)), 0, wxALIGN_CENTER_VERTICAL);
    auto* pEdit = new wxTextCtrl(pParent, id, value);
    pGrid->Add(pEdit, 1, wxEXPAND);
    return pEdit;
}

}  // namespace

// A page of the dialog: it fills its controls from the working copy when
// made and hands them back in CanAccept (false keeps it shown).
class D_Report::Page : public CZelPropertyPage {
public:
    Page(wxWindow* pBook, UINT id, UINT captionId, ReportProperties& properties)
        : CZelPropertyPage(pBook, id, Text(captionId)), m_properties(properties) {}
    virtual bool CanAccept() = 0;

protected:
    ReportProperties& m_properties;
};

class D_Report::TypePage : public Page {
public:
    TypePage(wxWindow* pBook, ReportProperties& properties)
        : Page(pBook, REPORT_PAGE_TYPE, IDS_REPDLG_TAB_TYPE, properties) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pGrid = new wxFlexGridSizer(2, 4, 6);
        pGrid->AddGrowableCol(1);
        m_pName = LabelledEdit(this, pGrid, IDS_REPDLG_CATALOG_NAME, ID_REPTYPE_CATALOG_NAME, Wx(properties.catalogName));
        m_pPath = LabelledEdit(this, pGrid, IDS_REPDLG_CATALOG_PATH, ID_REPTYPE_CATALOG_PATH, Wx(properties.catalogPath));
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 6);
        // A report whose query has a fixed column list keeps its catalog.
        ReportQueryMediator* pQuery = properties.Report().GetQueryMediator();
        if (pQuery != nullptr && pQuery->GetQuery() != nullptr && pQuery->IsColumnListFixed()) {
            m_pPath->ChangeValue(wxString());
            m_pPath->Disable();
        }
        m_pScreen = new wxRadioButton(this, ID_REPTYPE_SCREEN, Text(IDS_REPDLG_SCREEN_REPORT), wxDefaultPosition,
                                      wxDefaultSize, wxRB_GROUP);
        m_pPage = new wxRadioButton(this, ID_REPTYPE_PAGE, Text(IDS_REPDLG_PAGE_LAYOUT));
        (properties.screenReport ? m_pScreen : m_pPage)->SetValue(true);
        SIZE paper{0, 0};
        // Page layout needs a printer while the report is a screen report.
        if (properties.screenReport && !properties.Host().GetPrinterPaper(paper)) m_pPage->Disable();
        pSizer->Add(m_pScreen, 0, wxLEFT | wxRIGHT, 6);
        pSizer->Add(m_pPage, 0, wxALL, 6);
        pSizer->Add(new wxStaticText(this, wxID_ANY, Text(IDS_REPDLG_DATA_FRAME)), 0, wxLEFT | wxRIGHT, 6);
        m_pFrames = new wxChoice(this, ID_REPTYPE_DATA_FRAME);
        BOOL bNone = FALSE;
        m_frames = properties.DataFrameChoices(bNone);
        if (bNone) {
            m_frames.insert(m_frames.begin(), nullptr);
        }
        int nSelected = 0;
        for (size_t i = 0; i < m_frames.size(); ++i) {
            m_pFrames->Append(m_frames[i] == nullptr ? Text(IDS_REPDLG_NO_DATA_FRAME) : Wx(m_frames[i]->GetName()));
            if (m_frames[i] != nullptr && properties.dataFrame != nullptr &&
                m_frames[i]->GetName() == properties.dataFrame->GetName())
                nSelected = static_cast<int>(i);
        }
        if (!m_frames.empty()) m_pFrames->SetSelection(nSelected);
        pSizer->Add(m_pFrames, 0, wxEXPAND | wxALL, 6);
        SetSizer(pSizer);
    }

    bool CanAccept() override {
        m_properties.screenReport = m_pScreen->GetValue() ? TRUE : FALSE;
        if (m_pName->IsModified()) m_properties.catalogName = Cs(m_pName->GetValue());
        if (m_pPath->IsModified() && !m_properties.AcceptCatalogPath(Cs(m_pPath->GetValue()))) return false;
        const int n = m_pFrames->GetSelection();
        m_properties.dataFrame = n == wxNOT_FOUND ? nullptr : m_frames[static_cast<size_t>(n)];
        return true;
    }

private:
    wxTextCtrl* m_pName = nullptr;
    wxTextCtrl* m_pPath = nullptr;
    wxRadioButton* m_pScreen = nullptr;
    wxRadioButton* m_pPage = nullptr;
    wxChoice* m_pFrames = nullptr;
    std::vector<AtFrame*> m_frames;
};

class D_Report::SizePage : public Page {
public:
    SizePage(wxWindow* pBook, ReportProperties& properties)
        : Page(pBook, REPORT_PAGE_SIZE, IDS_REPDLG_TAB_SIZE, properties) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        auto* pGrid = new wxFlexGridSizer(4, 4, 6);
        const struct {
            UINT label;
            int id;
            WORD* pValue;
        } edits[] = {
            {IDS_REPDLG_WIDTH, ID_REPSIZE_WIDTH, &properties.width},
            {IDS_REPDLG_HEIGHT, ID_REPSIZE_HEIGHT, &properties.height},
            {IDS_REPDLG_LEFT, ID_REPSIZE_LEFT, &properties.marginLeft},
            {IDS_REPDLG_RIGHT, ID_REPSIZE_RIGHT, &properties.marginRight},
            {IDS_REPDLG_TOP, ID_REPSIZE_TOP, &properties.marginTop},
            {IDS_REPDLG_BOTTOM, ID_REPSIZE_BOTTOM, &properties.marginBottom},
        };
        for (const auto& e : edits) {
            wxTextCtrl* pEdit = LabelledEdit(this, pGrid, e.label, e.id, wxString());
            pEdit->SetMaxLength(6);
            m_edits.push_back(Edit{pEdit, e.pValue});
            WORD* pValue = e.pValue;
            pEdit->Bind(wxEVT_TEXT, [this, pEdit, pValue](wxCommandEvent&) { Typed(*pEdit, *pValue); });
        }
        pSizer->Add(pGrid, 0, wxALL, 6);
        pSizer->Add(new wxStaticText(this, wxID_ANY, Text(properties.metric ? IDS_REPDLG_CM_SIZE : IDS_REPDLG_INCHES_SIZE)),
                    0, wxLEFT, 6);
        m_pPrinter = new wxCheckBox(this, ID_REPSIZE_PRINTER_PAPER, Text(IDS_REPDLG_PRINTER_PAPER));
        m_pPrinter->SetValue(properties.printerPaper != FALSE);
        m_pLandscape = new wxRadioButton(this, ID_REPSIZE_LANDSCAPE, Text(IDS_REPDLG_LANDSCAPE), wxDefaultPosition,
                                         wxDefaultSize, wxRB_GROUP);
        m_pPortrait = new wxRadioButton(this, ID_REPSIZE_PORTRAIT, Text(IDS_REPDLG_PORTRAIT));
        (properties.portrait ? m_pPortrait : m_pLandscape)->SetValue(true);
        m_pWide = new wxCheckBox(this, ID_REPSIZE_WIDE_COLUMNS, Text(IDS_REPDLG_WIDE_COLUMNS));
        m_pWide->SetValue(properties.wideColumns != FALSE);
        bool bColumns = false;
        for (AtFrame* pFrame : properties.frames) bColumns = bColumns || pFrame->HasColumns();
        m_pWide->Enable(bColumns);
        m_pBands = new wxCheckListBox(this, ID_REPSIZE_BANDS);
        for (const ReportBandRow& row : properties.bands) m_pBands->Append(Wx(row.text));
        FitBandList();
        ShowBands();
        for (wxWindow* p : std::initializer_list<wxWindow*>{m_pPrinter, m_pLandscape, m_pPortrait, m_pWide, m_pBands})
            pSizer->Add(p, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 6);
        SetSizer(pSizer);
        ShowValues();
        m_pPrinter->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_properties.printerPaper = m_pPrinter->GetValue() ? TRUE : FALSE;
            ShowValues();
        });
        auto orientation = [this](wxCommandEvent&) {
            m_properties.SetPortrait(m_pPortrait->GetValue() ? TRUE : FALSE);
            ShowValues();
        };
        m_pLandscape->Bind(wxEVT_RADIOBUTTON, orientation);
        m_pPortrait->Bind(wxEVT_RADIOBUTTON, orientation);
        m_pWide->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_properties.wideColumns = m_pWide->GetValue(); });
        m_pBands->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
            m_properties.ToggleBand(static_cast<size_t>(event.GetInt()));
            ShowBands();
        });
    }

    bool CanAccept() override { return true; }

private:
    struct Edit {
        wxTextCtrl* pEdit;
        WORD* pValue;
    };

    // A typed text becomes the value, corrected; a text that is no number
    // is refused and the value shown again.
    void Typed(wxTextCtrl& edit, WORD& value) {
        if (m_bShowing) return;
        const CString text = Cs(edit.GetValue());
        WORD parsed = 0;
        if (!m_properties.ParseMeasure(text, DecimalSeparator(), parsed)) {
            ZelMessageBoxById(IDS_REPDLG_BAD_MEASURE, MB_ICONINFORMATION, text.GetString());
            ShowMeasure(edit, value);
            return;
        }
        value = parsed;
        // A value the page's limits corrected is written back.
        std::string plain = text.GetString();
        for (char& c : plain) {
            if (c == DecimalSeparator()) c = '.';
        }
        const double d = plain.empty() ? 0.0 : std::strtod(plain.c_str(), nullptr) * 100.0;
        const long nTyped = d > 32767.0 ? 32767 : static_cast<long>(d + 0.5);
        if (nTyped != parsed) ShowMeasure(edit, value);
    }

    void ShowMeasure(wxTextCtrl& edit, WORD value) {
        m_bShowing = true;
        edit.ChangeValue(Wx(ReportProperties::FormatMeasure(value, DecimalSeparator())));
        m_bShowing = false;
    }

    void ShowValues() {
        WORD printerWidth = 0, printerHeight = 0;
        const bool bPrinter = m_properties.printerPaper != FALSE;
        if (bPrinter) m_properties.ShownPrinterPaper(printerWidth, printerHeight);
        for (const Edit& e : m_edits) {
            WORD value = *e.pValue;
            if (bPrinter && e.pValue == &m_properties.width) value = printerWidth;
            if (bPrinter && e.pValue == &m_properties.height) value = printerHeight;
            ShowMeasure(*e.pEdit, value);
        }
        m_edits[0].pEdit->Enable(!bPrinter);
        m_edits[1].pEdit->Enable(!bPrinter);
    }

    // The list shows its longest band whole, with its check box and a
    // scroll bar beside it, and a few rows: laid out at the size of its
    // texts alone, its scroll bars would get less room than they need.
    void FitBandList() {
        int nLongest = 0;
        for (unsigned i = 0; i < m_pBands->GetCount(); ++i)
            nLongest = std::max(nLongest, m_pBands->GetTextExtent(m_pBands->GetString(i)).x);
        const int nScrollBar = wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pBands);
        const int nRow = m_pBands->GetCharHeight() + 8;
        m_pBands->SetMinSize(wxSize(nLongest + 2 * nRow + nScrollBar + 16, 4 * nRow + nScrollBar));
    }

    void ShowBands() {
        for (size_t i = 0; i < m_properties.bands.size(); ++i)
            m_pBands->Check(static_cast<unsigned>(i), m_properties.bands[i].checked != FALSE);
    }

    std::vector<Edit> m_edits;
    wxCheckBox* m_pPrinter = nullptr;
    wxRadioButton* m_pLandscape = nullptr;
    wxRadioButton* m_pPortrait = nullptr;
    wxCheckBox* m_pWide = nullptr;
    wxCheckListBox* m_pBands = nullptr;
    bool m_bShowing = false;
};

class D_Report::ZoomPage : public Page {
public:
    ZoomPage(wxWindow* pBook, ReportProperties& properties)
        : Page(pBook, REPORT_PAGE_ZOOM, IDS_REPDLG_TAB_ZOOM, properties) {
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        const struct {
            int id;
            wxString text;
        } buttons[] = {
            {ID_REPZOOM_FIT_WIDTH, Text(IDS_REPDLG_FIT_WIDTH)}, {ID_REPZOOM_FIT_PAGE, Text(IDS_REPDLG_FIT_PAGE)},
            {ID_REPZOOM_75, "75 %"},   {ID_REPZOOM_100, "100 %"},
            {ID_REPZOOM_200, "200 %"}, {ID_REPZOOM_EXPLICIT, Text(IDS_REPDLG_ZOOM_EXPLICIT)},
        };
        for (const auto& b : buttons) {
            auto* pButton = new wxRadioButton(this, b.id, b.text, wxDefaultPosition, wxDefaultSize,
                                              m_buttons.empty() ? wxRB_GROUP : 0);
            m_buttons.push_back(pButton);
            pSizer->Add(pButton, 0, wxLEFT | wxRIGHT | wxTOP, 6);
        }
        m_pPercent = new wxTextCtrl(this, ID_REPZOOM_PERCENT, wxString());
        pSizer->Add(m_pPercent, 0, wxALL, 6);
        const ReportZoomChoice choice = properties.ZoomChoice();
        m_buttons[static_cast<size_t>(choice)]->SetValue(true);
        if (choice == ZOOM_CHOICE_EXPLICIT && properties.zoomPercent > 0)
            m_pPercent->ChangeValue(wxString::Format("%u", static_cast<unsigned>(properties.zoomPercent)));
        // Typing a percentage chooses it.
        m_pPercent->Bind(wxEVT_TEXT, [this](wxCommandEvent&) { m_buttons.back()->SetValue(true); });
        SetSizer(pSizer);
    }

    bool CanAccept() override {
        size_t n = 0;
        while (n + 1 < m_buttons.size() && !m_buttons[n]->GetValue()) ++n;
        const int nPercent = std::atoi(m_pPercent->GetValue().utf8_str().data());
        if (m_properties.AcceptZoom(static_cast<ReportZoomChoice>(n), nPercent)) return true;
        ZelMessageBoxById(IDS_REPDLG_ZOOM_RANGE, MB_ICONSTOP, "20", "200");
        m_pPercent->SetFocus();
        return false;
    }

    wxTextCtrl& Percent() const { return *m_pPercent; }

private:
    std::vector<wxRadioButton*> m_buttons;
    wxTextCtrl* m_pPercent = nullptr;
};

class D_Report::MacroPage : public Page {
public:
    MacroPage(wxWindow* pBook, ReportProperties& properties)
        : Page(pBook, REPORT_PAGE_MACRO, IDS_REPDLG_TAB_MACRO, properties) {
        auto* pGrid = new wxFlexGridSizer(2, 4, 6);
        pGrid->AddGrowableCol(1);
        m_pFirst = LabelledEdit(this, pGrid, IDS_REPDLG_MACRO, ID_REPMACRO_FIRST, Wx(properties.macro));
        // The second macro is shown and kept as the report has it.
        m_pSecond = LabelledEdit(this, pGrid, IDS_REPDLG_SECOND_MACRO, ID_REPMACRO_SECOND, Wx(properties.secondMacro));
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(pGrid, 0, wxEXPAND | wxALL, 6);
        SetSizer(pSizer);
    }

    bool CanAccept() override {
        m_properties.macro = Cs(m_pFirst->GetValue());
        m_properties.secondMacro = Cs(m_pSecond->GetValue());
        return true;
    }

private:
    wxTextCtrl* m_pFirst = nullptr;
    wxTextCtrl* m_pSecond = nullptr;
};

// The preview picture: shown in a disabled box, copied to and pasted from
// the clipboard, or drawn from the report. The page edits the copy's
// picture directly, so it has nothing to hand over when it is left.
class D_Report::ImagePage : public Page {
public:
    ImagePage(wxWindow* pBook, ReportProperties& properties)
        : Page(pBook, REPORT_PAGE_IMAGE, IDS_REPDLG_TAB_IMAGE, properties) {
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        m_pBox = new CPreviewBox(this, ID_REPIMAGE_PICTURE, wxDefaultPosition, wxSize(140, 150));
        m_pBox->Disable();
        pSizer->Add(m_pBox, 0, wxALL, 6);
        auto* pSide = new wxBoxSizer(wxVERTICAL);
        m_pCopy = new wxButton(this, ID_REPIMAGE_COPY, Text(IDS_REPDLG_PREVIEW_COPY));
        m_pPaste = new wxButton(this, ID_REPIMAGE_PASTE, Text(IDS_REPDLG_PREVIEW_PASTE));
        m_pFromReport = new wxCheckBox(this, ID_REPIMAGE_FROM_REPORT, Text(IDS_REPDLG_PREVIEW_FROM_REPORT));
        m_pFromReport->SetValue(!properties.preview.custom);
        for (wxWindow* p : std::initializer_list<wxWindow*>{m_pCopy, m_pPaste, m_pFromReport})
            pSide->Add(p, 0, wxLEFT | wxRIGHT | wxTOP, 6);
        pSizer->Add(pSide, 1, wxEXPAND);
        SetSizer(pSizer);
        ShowPicture();
        EnableButtons();
        m_pFromReport->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
            m_properties.SetPreviewDrawnFromReport(m_pFromReport->GetValue() ? TRUE : FALSE);
            ShowPicture();
            EnableButtons();
        });
        m_pCopy->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Copy(); });
        m_pPaste->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Paste(); });
    }

    bool CanAccept() override { return true; }

private:
    void ShowPicture() { m_pBox->SetPicture(m_properties.preview.packedBitmap); }

    void EnableButtons() {
        IZelClipboard* pClipboard = ZelService<IZelClipboard>::Find();
        m_pCopy->Enable(pClipboard != nullptr && CanCopyPreview(m_properties.preview));
        m_pPaste->Enable(pClipboard != nullptr && CanPastePreview(m_properties.preview, *pClipboard));
    }

    void Copy() {
        IZelClipboard* pClipboard = ZelService<IZelClipboard>::Find();
        if (pClipboard == nullptr || !CopyPreview(m_properties.preview, *pClipboard))
            ZelMessageBoxById(IDS_REPDLG_PREVIEW_COPY_FAILED, MB_ICONEXCLAMATION);
    }

    void Paste() {
        IZelClipboard* pClipboard = ZelService<IZelClipboard>::Find();
        if (pClipboard == nullptr) return;
        m_pCopy->Enable(CanCopyPreview(m_properties.preview));
        switch (PastePreview(m_properties.preview, *pClipboard)) {
        case PreviewPaste::pasted:
            ShowPicture();
            break;
        case PreviewPaste::damaged:
            ZelMessageBoxById(IDS_REPDLG_PREVIEW_DAMAGED, MB_ICONEXCLAMATION);
            break;
        case PreviewPaste::nothing: break;
        }
        EnableButtons();
    }

    CPreviewBox* m_pBox = nullptr;
    wxButton* m_pCopy = nullptr;
    wxButton* m_pPaste = nullptr;
    wxCheckBox* m_pFromReport = nullptr;
};

UINT& D_Report::LastPage() {
    static UINT s_lastPage = 0;
    return s_lastPage;
}

D_Report::D_Report(wxWindow* pParent, ReportProperties& properties, UINT page)
    : CZelPropertySheet(pParent, Text(IDS_REPDLG_CAPTION)), m_properties(properties) {
    wxBookCtrlBase* pBook = GetBookCtrl();
    m_pages = {new TypePage(pBook, properties), new SizePage(pBook, properties), new ZoomPage(pBook, properties),
               new MacroPage(pBook, properties), new ImagePage(pBook, properties)};
    if (page == 0) page = LastPage();
    for (Page* pPage : m_pages) AddPage(pPage, pPage->GetTemplateId() == page);
    CreateSheetButtons(wxOK | wxCANCEL);
    pBook->Bind(wxEVT_BOOKCTRL_PAGE_CHANGING, [this](wxBookCtrlEvent& event) {
        Page* pShown = ShownPage();
        if (pShown != nullptr && !pShown->CanAccept()) event.Veto();
    });
    pBook->Bind(wxEVT_BOOKCTRL_PAGE_CHANGED, [this](wxBookCtrlEvent&) { LastPage() = GetShownPage(); });
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
}

D_Report::Page* D_Report::ShownPage() const {
    const int n = GetBookCtrl()->GetSelection();
    return n == wxNOT_FOUND ? nullptr : m_pages[static_cast<size_t>(n)];
}

UINT D_Report::GetShownPage() const {
    Page* pPage = ShownPage();
    return pPage == nullptr ? 0 : pPage->GetTemplateId();
}

bool D_Report::ShowPage(UINT pageId) {
    for (size_t i = 0; i < m_pages.size(); ++i) {
        if (m_pages[i]->GetTemplateId() != pageId) continue;
        if (i == static_cast<size_t>(GetBookCtrl()->GetSelection())) return true;
        Page* pShown = ShownPage();
        if (pShown != nullptr && !pShown->CanAccept()) return false;
        GetBookCtrl()->ChangeSelection(i);
        LastPage() = pageId;
        return true;
    }
    return false;
}

bool D_Report::TryOk() {
    Page* pShown = ShownPage();
    if (pShown != nullptr && !pShown->CanAccept()) return false;
    LastPage() = GetShownPage();
    m_properties.Apply();
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}
