/*
 * Runs the tabbed Format sheet, plain or with a grid page, over one sheet model whose working
 * formats the pages get by reference. RunFormatSheet picks the dialog, Begin enables the tabs,
 * makes the shared preview and starts the pages, and CreatePage makes a page for its id. In the
 * grid, pattern and border pages a control's event changes m_state, and ShowState then writes that
 * state back into the controls and the preview. Their CanAccept hands the result to the model,
 * which RunFormatSheet applies only after OK.
 */
#include "dialogs/format/FormatSheet.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>

#include <memory>

#include "WxModal.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "controls/BitmapButtons.h"
#include "controls/DialogPictures.h"
#include "controls/Pickers.h"
#include "dialogs/format/FormatPreviewBox.h"
#include "layout/props/CLine.h"

namespace {

constexpr UINT kFormatSheetTemplate = 300;
constexpr UINT kPatternHelpId = 309;
constexpr UINT kBorderHelpId = 308;
// The page shown last in a Format sheet, for the program's run.
int s_nLastFormatPage = 0;
// Kept apart from the plain sheet's page because the list sheet can end on the grid page, an id
// for which D_Format::CreatePage returns null.
int s_nLastListFormatPage = 0;
constexpr UINT kListFormatSheetTemplate = 318;
constexpr UINT kGridHelpId = 305;
// The preview's row below the pages.
constexpr int kPreviewHeight = 56;

// The string table's text is read as UTF-8; bytes that are not valid UTF-8 would give an empty
// string.
wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }

// A page id added here also needs a case in CreatePage, which otherwise answers null for it, and
// an EnableTab call in Begin if the selection decides whether it is offered.
std::vector<D_Tab::PageTab> FormatPages() {
    return {{fmtdlg::kPageDataFormat, IDS_TAB_DATA_FORMAT},
            {fmtdlg::kPageFont, IDS_TAB_FONT},
            {fmtdlg::kPageBorder, IDS_TAB_BORDER},
            {fmtdlg::kPagePattern, IDS_TAB_PATTERN}};
}

std::vector<D_Tab::PageTab> ListFormatPages() {
    std::vector<D_Tab::PageTab> pages = FormatPages();
    pages.push_back({fmtdlg::kPageGrid, IDS_TAB_GRID});
    return pages;
}

}  // namespace

D_Format::D_Format(wxWindow* pParent, fmtdlg::FormatSheetModel& sheet, int nFirstPage)
    : D_Format(pParent, sheet, nFirstPage, FormatPages(), kFormatSheetTemplate,
               &s_nLastFormatPage) {
    Begin();
}

// Leaves Begin to the public constructors. While a base constructor runs, virtual calls reach only
// the base's own versions, so calling Begin here would give a D_ListFormat the plain sheet's
// preview.
D_Format::D_Format(wxWindow* pParent, fmtdlg::FormatSheetModel& sheet, int nFirstPage, std::vector<PageTab> pages,
                   UINT nTemplateId, int* pLastPageStore)
    : D_Tab(pParent, nTemplateId, Text(IDS_FORMAT_SHEET_TITLE), std::move(pages), nFirstPage, pLastPageStore,
            wxSize(380, 180), kPreviewHeight),
      m_sheet(sheet) {
    SetHelpPage("format");
}

void D_Format::Begin() {
    const fmtdlg::FormatSheetModel& sheet = m_sheet;
    EnableTab(fmtdlg::kPageDataFormat, sheet.HasDataFormatPage());
    EnableTab(fmtdlg::kPageFont, sheet.HasFontPage());
    EnableTab(fmtdlg::kPageBorder, sheet.HasBorderPage());
    EnableTab(fmtdlg::kPagePattern, sheet.HasPatternPage());
    // One preview for every page, as wide as the pages' frame.
    const wxPoint below = BelowFrame();
    // Has to come before StartPages: CreatePage passes m_pPreview to the pages by value, so a page
    // made earlier would keep a null pointer and ChangePreview would do nothing for it.
    m_pPreview = new FormatPreviewBox(this, IDC_FORMAT_PREVIEW, below, wxSize(380 + 6, kPreviewHeight), MakePreview());
    StartPages();
}

fmtdlg::FormatPreview D_Format::MakePreview() const {
    const fmtdlg::FormatSheetModel& sheet = m_sheet;
    const AtQCol* pColumn = sheet.PreviewColumn();
    fmtdlg::FormatPreview preview(pColumn, sheet.nPreviewRow);
    // Each page's part shows when its page is offered.
    preview.SetShowBorder(sheet.HasBorderPage());
    preview.SetBorder(sheet.border);
    preview.SetShowPattern(sheet.HasPatternPage());
    if (sheet.HasPatternPage()) preview.SetPattern(sheet.pattern);
    preview.SetUseFont(sheet.HasFontPage());
    if (sheet.HasFontPage()) {
        // A selection with differing fonts holds marker values instead of a real colour or size,
        // and these must not reach the drawing: a mixed colour is shown as 0, which is black, and
        // a mixed size as 10 points. The model keeps its markers.
        preview.SetTextColour(sheet.font.colour == fmtdlg::kFontColourMixed ? 0 : sheet.font.colour);
        preview.SetFont(sheet.font.logFont, sheet.font.nPointSize == fmtdlg::kFontSizeMixed ? 10 : sheet.font.nPointSize);
    }
    // The sample: the column's value in the data format (the fixed sample
    // without a column), or the selection's own text without the page.
    preview.SetUseFormat(sheet.HasDataFormatPage());
    // This pattern is the data format's display text; it has nothing to do with SetPattern above,
    // which takes the fill.
    if (sheet.HasDataFormatPage()) preview.SetPatternText(sheet.dataFormatText);
    else if (!sheet.SampleText().IsEmpty()) preview.SetSampleText(sheet.SampleText());
    // Objects without a text of their own show the fixed sample.
    else preview.SetSampleText(ZelGetString(IDS_FORMAT_PREVIEW_SAMPLE));
    return preview;
}

// Each page gets a reference into m_sheet, so the model must outlive the dialog. The border,
// pattern and font pages see just their own part, while the data-format page gets the whole sheet.
D_Sub* D_Format::CreatePage(int nPageId) {
    switch (nPageId) {
    case fmtdlg::kPageBorder: return new CBordersDialog(*this, m_sheet.border, m_pPreview);
    case fmtdlg::kPagePattern: return new D_Pattrn(*this, m_sheet.pattern, m_pPreview);
    case fmtdlg::kPageDataFormat: return new D_DataFormatDlg(*this, m_sheet, m_pPreview);
    case fmtdlg::kPageFont: return new D_Font(*this, m_sheet.font, m_pPreview);
    default: return nullptr;
    }
}

D_ListFormat::D_ListFormat(wxWindow* pParent, fmtdlg::FormatSheetModel& sheet, int nFirstPage)
    : D_Format(pParent, sheet, nFirstPage, ListFormatPages(), kListFormatSheetTemplate,
               &s_nLastListFormatPage) {
    // Here the object is already a D_ListFormat, so Begin reaches this class's MakePreview.
    Begin();
}

D_Sub* D_ListFormat::CreatePage(int nPageId) {
    if (nPageId == fmtdlg::kPageGrid) return new D_Grid(*this, m_sheet.grid, m_pPreview);
    return D_Format::CreatePage(nPageId);
}

// Unlike the plain sheet's version, this shows the border without asking HasBorderPage, and sets
// neither font nor sample text. The overlays start from the model's switches; D_Grid::ShowState
// replaces them as the user clicks.
fmtdlg::FormatPreview D_ListFormat::MakePreview() const {
    // A small list (or crosstab, for crosstab frames) inside the border,
    // the grid lines switched on over it.
    fmtdlg::FormatPreview preview(m_sheet.PreviewColumn(), m_sheet.nPreviewRow);
    preview.SetPicture(m_sheet.ShowsCrosstabs() ? fmtdlg::FormatPreview::Picture::Crosstab
                                                : fmtdlg::FormatPreview::Picture::List);
    preview.SetShowBorder(true);
    preview.SetBorder(m_sheet.border);
    preview.SetShowPattern(m_sheet.HasPatternPage());
    if (m_sheet.HasPatternPage()) preview.SetPattern(m_sheet.pattern);
    preview.SetOverlays(m_sheet.grid.switches);
    return preview;
}

// ---- grid ----

D_Grid::D_Grid(CZelDialog& owner, fmtdlg::GridSettings& grid, FormatPreviewBox* pPreview)
    : D_Sub(owner, fmtdlg::kPageGrid, kGridHelpId), m_caller(grid), m_state(grid), m_pPreview(pPreview) {
    new wxStaticText(this, wxID_ANY, Text(IDS_BORDER_LINE_LABEL), wxPoint(10, 14));
    m_pLineStyle = new CLineStyleComboBox(this, IDC_GRID_LINE_STYLE);
    m_pLineStyle->SetSize(120, 8, 150, -1);
    new wxStaticText(this, wxID_ANY, Text(IDS_BORDER_COLOUR_LABEL), wxPoint(10, 54));
    m_pColour = new CColourNameComboBox(this, IDC_GRID_COLOUR);
    m_pColour->SetSize(120, 48, 150, -1);
    m_pLineStyle->FillStyles();
    // The switches are picture check boxes, each with its name below it.
    static constexpr UINT kSwitches[] = {IDS_GRID_FRAME, IDS_GRID_GROUPS, IDS_GRID_COLUMNS, IDS_GRID_ROWS};
    // Runs parallel to kSwitches, and the index also serves as the control id's offset, the place
    // in m_switches and the index into the settings' switches. Reordering one of them alone would
    // put a name or picture on the wrong switch.
    static constexpr GridGlyph kGlyphs[] = {GridGlyph::Frame, GridGlyph::Groups, GridGlyph::Columns, GridGlyph::Rows};
    constexpr int kCellWidth = 40, kCellHeight = 32;
    for (int n = 0; n < 4; ++n) {
        auto* pSwitch = new CheckBoxBitmap(this, IDC_GRID_FIRST_SWITCH + n, wxPoint(10 + n * 90, 96));
        pSwitch->LoadBitmaps(ZelGridSwitchStrip(kGlyphs[n], kCellWidth, kCellHeight), kCellWidth,
                             ButtonCells::WithDefaults(0));
        pSwitch->SizeToContent();
        pSwitch->SetToolTip(Text(kSwitches[n]));
        new wxStaticText(this, wxID_ANY, Text(kSwitches[n]), wxPoint(10 + n * 90, 96 + kCellHeight + 4));
        // The loop's n and pSwitch are captured by value, since both are gone by the time a click
        // arrives.
        pSwitch->Bind(wxEVT_BUTTON, [this, n, pSwitch](wxCommandEvent&) {
            m_state.ClickSwitch(n, pSwitch->GetCheck());
            ShowState();
        });
        m_switches[static_cast<size_t>(n)] = pSwitch;
    }
    m_pColour->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChooseColour(m_pColour->GetSelectedValue());
        ShowState();
    });
    m_pLineStyle->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChooseStyle(m_pLineStyle->GetCurSel());
        ShowState();
    });
    ShowState();
}

void D_Grid::ShowState() {
    const fmtdlg::GridSettings& grid = m_state.Settings();
    m_pColour->SelectValue(grid.colour);
    m_pLineStyle->SetLineColour(grid.colour);
    // Styles outside 0 to 10 have no entry of their own here and show as entry 1: a stored 12
    // selects 1, while 10 selects 10. Only the display falls back; the settings keep their number
    // until the user chooses a style.
    m_pLineStyle->SetSelection(grid.nStyle >= 0 && grid.nStyle <= 10 ? grid.nStyle : 1);
    for (int n = 0; n < 4; ++n) m_switches[static_cast<size_t>(n)]->SetCheck(grid.switches[static_cast<size_t>(n)]);
    ChangePreview(m_pPreview, [&](fmtdlg::FormatPreview& preview) { preview.SetOverlays(grid.switches); });
}

// The one place where this page writes to the caller's settings; until then the edits live in
// m_state and in the preview.
bool D_Grid::CanAccept() {
    m_caller = m_state.Settings();
    return true;
}

// ---- fill pattern ----

D_Pattrn::D_Pattrn(CZelDialog& owner, AtPattrn& pattern, FormatPreviewBox* pPreview)
    : D_Sub(owner, fmtdlg::kPagePattern, kPatternHelpId), m_caller(pattern), m_state(pattern), m_pPreview(pPreview) {
    new wxStaticText(this, wxID_ANY, Text(IDS_PATTERN_LABEL), wxPoint(10, 14));
    m_pPicker = new CPattrnComboBox(this, IDC_PATTERN_PICKER);
    m_pPicker->SetSize(120, 8, 200, -1);
    new wxStaticText(this, wxID_ANY, Text(IDS_PATTERN_FOREGROUND_LABEL), wxPoint(10, 54));
    m_pForeground = new CColourNameComboBox(this, IDC_PATTERN_FOREGROUND);
    m_pForeground->SetSize(120, 48, 200, -1);
    new wxStaticText(this, wxID_ANY, Text(IDS_PATTERN_BACKGROUND_LABEL), wxPoint(10, 94));
    m_pBackground = new CColourNameComboBox(this, IDC_PATTERN_BACKGROUND);
    m_pBackground->SetSize(120, 88, 200, -1);
    m_pPicker->FillPatterns();
    m_pPicker->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChoosePattern(m_pPicker->GetSelectedPattern());
        ShowState();
    });
    m_pForeground->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChooseForeground(m_pForeground->GetSelectedValue());
        ShowState();
    });
    m_pBackground->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChooseBackground(m_pBackground->GetSelectedValue());
        ShowState();
    });
    ShowState();
}

void D_Pattrn::ShowState() {
    // A mixed pattern shows nothing chosen.
    if (m_state.IsMixed()) return;
    const AtPattrn& working = m_state.Working();
    ChangePreview(m_pPreview, [&](fmtdlg::FormatPreview& preview) { preview.SetPattern(working); });
    m_pForeground->SelectValue(working.GetForeground());
    m_pBackground->SelectValue(working.GetBackground());
    m_pPicker->SetForeColour(working.GetForeground());
    m_pPicker->SetBackColour(working.GetBackground());
    m_pPicker->SelectPattern(working.GetStyle());
    m_pPicker->Refresh();
}

// How the working pattern goes back is left to the state, which also knows whether it is still
// mixed; the page itself never refuses to close.
bool D_Pattrn::CanAccept() {
    m_state.Accept(m_caller);
    return true;
}

// ---- border ----

CBordersDialog::CBordersDialog(CZelDialog& owner, AtBorder& border, FormatPreviewBox* pPreview)
    : D_Sub(owner, fmtdlg::kPageBorder, kBorderHelpId), m_caller(border), m_state(border), m_pPreview(pPreview) {
    new wxStaticText(this, wxID_ANY, Text(IDS_BORDER_LINE_LABEL), wxPoint(10, 14));
    m_pLineStyle = new CLineStyleComboBox(this, IDC_BORDER_LINE_STYLE);
    m_pLineStyle->SetSize(120, 8, 150, -1);
    new wxStaticText(this, wxID_ANY, Text(IDS_BORDER_COLOUR_LABEL), wxPoint(10, 54));
    m_pColour = new CColourNameComboBox(this, IDC_BORDER_COLOUR);
    m_pColour->SetSize(120, 48, 150, -1);
    m_pLineStyle->FillStyles();
    // The sides, in the border's order: a click selects one side, Ctrl adds it.
    static constexpr UINT kSides[] = {IDS_BORDER_TOP, IDS_BORDER_RIGHT, IDS_BORDER_BOTTOM, IDS_BORDER_LEFT};
    // With kSideY this lays the boxes out as a cross around an empty middle: top at (60, 92),
    // right at (110, 118), bottom at (60, 144) and left at (10, 118). The index is the side number
    // that ClickSide and IsSideSelected take, so the three arrays must keep the same order.
    static constexpr int kSideX[] = {60, 110, 60, 10};
    static constexpr int kSideY[] = {92, 118, 144, 118};
    for (int nSide = 0; nSide < 4; ++nSide) {
        auto* pSide = new wxCheckBox(this, IDC_BORDER_FIRST_SIDE + nSide, Text(kSides[nSide]),
                                     wxPoint(kSideX[nSide], kSideY[nSide]));
        pSide->Bind(wxEVT_CHECKBOX, [this, nSide](wxCommandEvent&) {
            // A command event carries no modifier keys, so Ctrl is read from the keyboard. The
            // toolkit has already flipped the box by now; ShowState sets all four again from the
            // state, so that a plain click, which selects one side, also clears the others.
            m_state.ClickSide(nSide, wxGetKeyState(WXK_CONTROL));
            ShowState();
        });
        m_sides[static_cast<size_t>(nSide)] = pSide;
    }
    // The border at its real size, arrowheads on the chosen sides: a press
    // on a side chooses it (Ctrl adds or removes it) as its box does.
    m_shown = m_state.Working();
    m_pSample = new CBorderButton(this, IDC_BORDER_SAMPLE, m_shown, wxPoint(186, 82), wxSize(88, 88));
    m_pSample->Init(m_state.CurrentStyle(), m_state.CurrentColour());
    m_pSample->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        const int nSide = m_pSample->Sample().SideAt(CPoint(event.GetX(), event.GetY()));
        // A negative side means that the press hit none of the four, and the selection stays as it
        // is.
        if (nSide < 0) return;
        m_state.ClickSide(nSide, event.ControlDown());
        ShowState();
    });
    auto* pNone = new wxButton(this, IDC_BORDER_NONE, Text(IDS_BORDER_NONE), wxPoint(280, 8), wxSize(90, 28));
    auto* pAll = new wxButton(this, IDC_BORDER_ALL, Text(IDS_BORDER_ALL), wxPoint(280, 44), wxSize(90, 28));
    pNone->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_state.NoBorder();
        ShowState();
    });
    pAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_state.AllSides();
        ShowState();
    });
    m_pColour->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChooseColour(m_pColour->GetSelectedValue());
        ShowState();
    });
    m_pLineStyle->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        m_state.ChooseLineStyle(m_pLineStyle->GetCurSel());
        ShowState();
    });
    ShowState();
}

void CBordersDialog::ShowState() {
    m_pColour->SelectValue(m_state.CurrentColour());
    m_pLineStyle->SetLineColour(m_state.CurrentColour());
    m_pLineStyle->SetSelection(m_state.LineStyleEntry());
    for (int nSide = 0; nSide < 4; ++nSide) m_sides[static_cast<size_t>(nSide)]->SetValue(m_state.IsSideSelected(nSide));
    if (m_pSample != nullptr) {
        m_shown = m_state.Working();
        // The sample's chosen sides come from the same state as the boxes, so a press in either
        // place shows in both.
        for (int nSide = 0; nSide < 4; ++nSide) m_pSample->Sample().SetChosen(nSide, m_state.IsSideSelected(nSide));
        m_pSample->Refresh();
    }
    ChangePreview(m_pPreview, [&](fmtdlg::FormatPreview& preview) { preview.SetBorder(m_state.Working()); });
}

// Takes the border from the state and not from m_shown, which serves the sample alone.
bool CBordersDialog::CanAccept() {
    m_state.Accept(m_caller);
    return true;
}

bool RunFormatSheet(wxWindow* pParent, fmtdlg::FormatSheetModel& sheet, int nFirstPage, IReportViewUndo* pUndo,
                    IWxModalRunner& runner) {
    // The grid page decides the class, as only D_ListFormat can create it. Both kinds are then run
    // through the base pointer.
    std::unique_ptr<D_Format> pDialog = sheet.HasGridPage() ? std::make_unique<D_ListFormat>(pParent, sheet, nFirstPage)
                                                             : std::make_unique<D_Format>(pParent, sheet, nFirstPage);
    // Any answer but OK returns before Apply, so whatever the pages have put into the sheet's
    // working formats goes no further and pUndo is not used. The dialog still exists while Apply
    // runs and is destroyed on return.
    if (RunTabDialog(*pDialog, runner, "format-sheet") != wxID_OK) return false;
    sheet.Apply(pUndo);
    return true;
}
