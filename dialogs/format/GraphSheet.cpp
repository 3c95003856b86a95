/*
 * Builds the property sheet for a report's chart: one page for the rows and columns it draws, one
 * for the look of its parts, and a dialog for the font of a single part. Both pages work on the
 * sheet's copy of the chart's data items, m_working, and ApplyObjectSpecific is what writes that
 * copy into the chart. Each page holds its choices in m_page: event handlers pass the user's
 * action to it, and ShowState sets the controls from it. A font chosen in the dialog reaches the
 * format page only after OK.
 */
#include "dialogs/format/GraphSheet.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/panel.h>
#include <wx/spinbutt.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/settings.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>

#include <algorithm>

#include "GdiDC.h"
#include "GdiObjects.h"
#include "NlsInfo.h"
#include "WxModal.h"
#include "WxPaintBridge.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "charts/AtGraph.h"
#include "charts/ChartLibrary.h"
#include "controls/Pickers.h"
#include "dialogs/format/GraphSheetPictures.h"

namespace {

constexpr UINT kGraphSheetTemplate = 215;
constexpr UINT kGraphFontTemplate = 267;
constexpr int kGraphFontPreview = 10291;
constexpr int kGraphFontFace = 10287;
constexpr int kGraphFontStyle = 10288;
constexpr int kGraphFontSize = 10289;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
// Wx and Cs are the two directions of one conversion: a CString's bytes are taken as UTF-8 both
// ways, so text survives the round trip. The format page's ShowState relies on this when it
// compares an edit's text with the stored text. Bytes that are not valid UTF-8 come out of
// FromUTF8 as an empty string.
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }
CString Cs(const wxString& text) { return CString(text.utf8_str()); }

// EndModal is only valid inside a modal loop. A dialog that is not in one just records the code,
// which can then be read from GetReturnCode.
void EndWith(wxDialog& dialog, int nCode) {
    if (dialog.IsModal()) dialog.EndModal(nCode);
    else dialog.SetReturnCode(nCode);
}

// The graph sheet's tabs: data and format before the column title.
std::vector<D_Tab::PageTab> GraphPages() {
    std::vector<D_Tab::PageTab> pages = ObjectPages();
    // Inserts ahead of the last page, so ObjectPages must return at least one. Two pages A, B
    // become A, data, format, B.
    pages.insert(pages.end() - 1, {{fmtdlg::kPageGraphData, IDS_TAB_GRAPH_DATA},
                                   {fmtdlg::kPageGraphFormat, IDS_TAB_GRAPH_FORMAT}});
    return pages;
}

// The range is half open: the first id counts, the id just past the last kind does not. ShowState
// uses this to tell which of the two picture groups a checked button belongs to.
bool IsKindButton(int nId) {
    return nId >= fmtdlg::IDC_GRAPH_KIND_FIRST && nId < fmtdlg::IDC_GRAPH_KIND_FIRST + fmtdlg::kGraphKindButtons;
}

// Takes the first chart in selection order and ignores other objects selected with it. The sheet's
// constructor uses the result at once, so the selection it is opened on has to contain a chart.
AtGraph* FirstGraph(const fmtdlg::ObjectSheetModel& sheet) {
    for (AtRepObj* pObject : sheet.Selection())
        if (auto* pGraph = dynamic_cast<AtGraph*>(pObject)) return pGraph;
    return nullptr;
}

// A check box that shows a part of the chart, and at the row's far end the
// button of that part's font.
wxBoxSizer* CheckWithFontButton(wxWindow* pParent, int nCheckId, UINT nCheckText, int nFontId, int nGap) {
    // The spacer pushes the button to the far end only when the row itself is stretched, so
    // callers add it with wxEXPAND.
    auto* pRow = new wxBoxSizer(wxHORIZONTAL);
    pRow->Add(new wxCheckBox(pParent, nCheckId, Text(nCheckText)), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, nGap);
    pRow->AddStretchSpacer();
    pRow->Add(new wxButton(pParent, nFontId, Text(IDS_GRAPH_FMT_FONT)), 0, wxALIGN_CENTER_VERTICAL);
    return pRow;
}

// A panel that paints through a function (the pictures and previews).
wxPanel* PaintedPanel(wxWindow* pParent, int nId, const wxPoint& at, const wxSize& size, std::function<void(wxPanel&)> paint) {
    // The paint function has to create the wxPaintDC itself, once in each call, and fill the whole
    // client area: with wxBG_STYLE_PAINT nothing erases the background beforehand. The handler
    // keeps its own copy of the function, so whatever that captures must live as long as the
    // panel.
    auto* pPanel = new wxPanel(pParent, nId, at, size, wxBORDER_SIMPLE);
    pPanel->SetBackgroundStyle(wxBG_STYLE_PAINT);
    pPanel->Bind(wxEVT_PAINT, [pPanel, paint](wxPaintEvent&) { paint(*pPanel); });
    return pPanel;
}

// The rows a chart reads: the row being formatted alone, or every row.
void DrawRowsPicture(wxPanel& panel, fmtdlg::GraphPictureMode mode) {
    wxPaintDC dc(&panel);
    dc.SetBackground(*wxLIGHT_GREY_BRUSH);
    dc.Clear();
    const wxSize size = panel.GetClientSize();
    constexpr int kRows = 5;
    // Four pixels stay free above and below the rows. A client height of 62 gives (62 - 8) / 5 =
    // 10 for each row, drawn as a box 8 high with a gap of 2.
    const int nRowHeight = (size.y - 8) / kRows;
    for (int r = 0; r < kRows; ++r) {
        // Outside CurrentRow every row is read; in CurrentRow only the middle one of the five, r
        // == 2, stands out in white.
        const bool bRead = mode != fmtdlg::GraphPictureMode::CurrentRow || r == 2;
        dc.SetBrush(bRead ? *wxWHITE_BRUSH : *wxLIGHT_GREY_BRUSH);
        dc.SetPen(bRead ? *wxBLACK_PEN : *wxGREY_PEN);
        dc.DrawRectangle(6, 4 + r * nRowHeight, size.x - 12, nRowHeight - 2);
    }
}

// The chart the rows make: one group of bars, bars by column, or (swapped)
// bars by group.
void DrawChartPicture(wxPanel& panel, fmtdlg::GraphPictureMode mode) {
    wxPaintDC dc(&panel);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    const wxSize size = panel.GetClientSize();
    const int nGroups = mode == fmtdlg::GraphPictureMode::CurrentRow ? 1 : 3;
    const int nSeries = mode == fmtdlg::GraphPictureMode::Swapped ? 3 : 2;
    const wxBrush brushes[] = {*wxBLUE_BRUSH, *wxRED_BRUSH, *wxGREEN_BRUSH};
    // Each group takes one slot more than it has bars, which leaves a gap before the next group.
    // Three groups of two bars make 9 slots: at a client width of 78 a bar is (78 - 12) / 9 = 7
    // wide, and the second group starts at 6 + 3 * 7 = 27.
    const int nBar = (size.x - 12) / (nGroups * (nSeries + 1));
    for (int g = 0; g < nGroups; ++g) {
        for (int i = 0; i < nSeries; ++i) {
            // Heights cycle through a half, three quarters and the whole of the usable height. At
            // a client height of 62 these are 26, 39 and 52, and the tallest bar starts 6 below
            // the top edge.
            const int h = (size.y - 10) * (2 + (g + i) % 3) / 4;
            dc.SetBrush(brushes[i]);
            dc.DrawRectangle(6 + (g * (nSeries + 1) + i) * nBar, size.y - 4 - h, nBar, h);
        }
    }
}

}  // namespace

// ---- the sheet

D_ObjGraph::D_ObjGraph(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, IWxModalRunner& runner)
    : D_Object(pParent, sheet, nFirstPage, GraphPages(), kGraphSheetTemplate),
      m_pGraph(FirstGraph(sheet)),
      m_rows(sheet.View().CurrentPageInstance()),
      m_runner(runner) {
    // The pages edit this copy, so the chart keeps its old settings until ApplyObjectSpecific
    // runs. A chart without data items leaves m_working as it was constructed.
    if (m_pGraph->GetDataItems() != nullptr) m_working.Copy(*m_pGraph->GetDataItems());
    Begin();
    // Without the charting engine there is no preview to format with, and
    // nothing the sheet could show of the chart it writes.
    const bool bEngine = IsChartLibraryLoaded() != FALSE;
    EnableTab(fmtdlg::kPageGraphFormat, bEngine);
    StartPages();
    if (wxWindow* pOk = FindWindow(wxID_OK)) pOk->Enable(bEngine);
}

// Both graph pages get the sheet itself as host and reach the chart and the shared working copy
// through it. Other page ids go to the base class.
D_Sub* D_ObjGraph::CreatePage(int nPageId) {
    if (nPageId == fmtdlg::kPageGraphData) return new D_GraphData(*this);
    if (nPageId == fmtdlg::kPageGraphFormat) return new D_GraphFormat(*this);
    return D_Object::CreatePage(nPageId);
}

// Existing data items are overwritten in place, so pointers to them stay valid. A chart that had
// none is given a new object made from the working copy.
void D_ObjGraph::ApplyObjectSpecific() {
    if (m_pGraph->GetDataItems() != nullptr) m_pGraph->GetDataItems()->Copy(m_working);
    else m_pGraph->SetDataItems(new AtGraphDataItems(m_working));
}

// ---- the data page

void D_GraphData::WidenListsForNames() {
    // The lists are as wide as their longest name (a scroll bar and a
    // margin beside it); what stands right of a list moves over with it.
    int nLongest = 0;
    // Only the available columns are measured. The chosen list gets the same increase, and as both
    // lists start 130 wide they end equally wide.
    for (const ReportQColMediator& column : m_page.Available())
        nLongest = std::max(nLongest, m_pAvailable->GetTextExtent(Wx(column.GetName())).x);
    const int nWidth = nLongest + wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, m_pAvailable) + 16;
    // The lists only ever grow. With a longest name of 150 and a scroll bar of 17 the width needed
    // is 183, so dx is 53: the Add button moves from 146 to 199, the chosen list from 232 to 285
    // and the pictures from 370 to 476.
    const int dx = std::max(0, nWidth - m_pAvailable->GetSize().x);
    if (dx == 0) return;
    // Both edges are read before the loop because the loop moves the chosen list. Measured
    // afterwards, its right edge would have shifted and the controls beyond it could be taken for
    // ones that move only once.
    const int nAvailableRight = m_pAvailable->GetRect().GetRight();
    const int nChosenRight = m_pChosen->GetRect().GetRight();
    for (wxWindow* pChild : GetChildren()) {
        if (pChild == m_pAvailable) continue;
        wxPoint at = pChild->GetPosition();
        // The buttons between the lists and the chosen list move once, what
        // stands right of the chosen list twice (it widens too).
        if (at.x > nChosenRight) at.x += 2 * dx;
        else if (at.x > nAvailableRight) at.x += dx;
        else continue;
        pChild->Move(at);
    }
    m_pAvailable->SetSize(m_pAvailable->GetSize() + wxSize(dx, 0));
    m_pChosen->SetSize(m_pChosen->GetSize() + wxSize(dx, 0));
}

D_GraphData::D_GraphData(D_ObjGraph& host)
    : D_Sub(host, fmtdlg::kPageGraphData, fmtdlg::kGraphDataTemplate),
      m_page(&host.Graph(), host.Working(), host.Graph().FindQueryMediator()) {
    using namespace fmtdlg;
    new wxStaticText(this, wxID_ANY, Text(IDS_GRAPH_DATA_RANGE), wxPoint(10, 12));
    m_pRange = new wxChoice(this, IDC_GRAPH_RANGE, wxPoint(70, 8), wxSize(140, -1));
    m_pRange->Append(Text(IDS_GRAPH_RANGE_CURRENT_ROW));
    m_pRange->Append(Text(IDS_GRAPH_RANGE_ALL_ROWS));
    m_pRange->SetSelection(m_page.RangeEntry());
    // Either entry shows whole when chosen; the swap box keeps clear of it.
    m_pRange->SetSize(wxSize(std::max(m_pRange->GetSize().x, m_pRange->GetBestSize().x), -1));
    new wxStaticText(this, wxID_ANY, Text(IDS_GRAPH_DATA_AVAILABLE), wxPoint(10, 44));
    m_pAvailable = new wxListBox(this, IDC_GRAPH_AVAILABLE, wxPoint(10, 62), wxSize(130, 110), 0, nullptr,
                                 wxLB_EXTENDED | wxLB_HSCROLL);
    new wxButton(this, IDC_GRAPH_ADD, Text(IDS_GRAPH_DATA_ADD), wxPoint(146, 70), wxSize(80, -1));
    new wxButton(this, IDC_GRAPH_REMOVE, Text(IDS_GRAPH_DATA_REMOVE), wxPoint(146, 104), wxSize(80, -1));
    new wxStaticText(this, wxID_ANY, Text(IDS_GRAPH_DATA_CHOSEN), wxPoint(232, 44));
    m_pChosen = new wxListBox(this, IDC_GRAPH_CHOSEN, wxPoint(232, 62), wxSize(130, 110), 0, nullptr,
                              wxLB_EXTENDED | wxLB_HSCROLL);
    // The position is read after the range choice got its final width. At 140 wide its right edge
    // is 209, and 209 + 12 = 221 leaves the box at 222; a choice 180 wide ends at 249 and moves
    // the box to 261.
    new wxCheckBox(this, IDC_GRAPH_SWAP, Text(IDS_GRAPH_DATA_SWAP),
                   wxPoint(std::max(222, m_pRange->GetRect().GetRight() + 12), 12));
    // The arrangement's two pictures: the rows the chart reads on the left
    // (on light grey), the chart they make on the right.
    PaintedPanel(this, IDC_GRAPH_PICTURE_LEFT, wxPoint(370, 40), wxSize(80, 64),
                 [this](wxPanel& panel) { DrawRowsPicture(panel, m_page.Pictures()); });
    // The pictures ask the page for the current mode each time they paint, so ShowState only has
    // to refresh them when a choice changes.
    PaintedPanel(this, IDC_GRAPH_PICTURE_RIGHT, wxPoint(370, 110), wxSize(80, 64),
                 [this](wxPanel& panel) { DrawChartPicture(panel, m_page.Pictures()); });
    for (const ReportQColMediator& column : m_page.Available()) m_pAvailable->Append(Wx(column.GetName()));
    FillChosen();
    // Has to follow the creation of all the page's controls, since it moves whichever children
    // exist at this point.
    WidenListsForNames();

    m_pRange->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        m_page.ChooseRange(m_pRange->GetSelection());
        ShowState();
    });
    auto selected = [](wxListBox& list) {
        wxArrayInt selections;
        list.GetSelections(selections);
        return std::vector<int>(selections.begin(), selections.end());
    };
    // Selecting in one list clears the other, so a highlight is never shown in both and the Add
    // and Remove buttons relate to the list last used.
    m_pAvailable->Bind(wxEVT_LISTBOX, [this, selected](wxCommandEvent&) {
        m_page.SelectAvailable(selected(*m_pAvailable));
        m_pChosen->DeselectAll();
        ShowState();
    });
    m_pChosen->Bind(wxEVT_LISTBOX, [this, selected](wxCommandEvent&) {
        m_page.SelectChosen(selected(*m_pChosen));
        m_pAvailable->DeselectAll();
        ShowState();
    });
    // The page changes its columns first and the chosen list is then refilled from it. The refill
    // also drops that list's highlight, so only the available list needs an explicit DeselectAll.
    auto add = [this](wxCommandEvent&) {
        m_page.Add();
        m_pAvailable->DeselectAll();
        FillChosen();
        ShowState();
    };
    auto remove = [this](wxCommandEvent&) {
        m_page.Remove();
        FillChosen();
        ShowState();
    };
    FindWindow(IDC_GRAPH_ADD)->Bind(wxEVT_BUTTON, add);
    // A double click hands the list's selection to the page again before adding, so that what is
    // added is what the list shows at that moment. The chosen list does the same before removing.
    m_pAvailable->Bind(wxEVT_LISTBOX_DCLICK, [this, selected, add](wxCommandEvent& event) {
        m_page.SelectAvailable(selected(*m_pAvailable));
        add(event);
    });
    FindWindow(IDC_GRAPH_REMOVE)->Bind(wxEVT_BUTTON, remove);
    m_pChosen->Bind(wxEVT_LISTBOX_DCLICK, [this, selected, remove](wxCommandEvent& event) {
        m_page.SelectChosen(selected(*m_pChosen));
        remove(event);
    });
    FindWindow(IDC_GRAPH_SWAP)->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        m_page.ToggleSwap();
        ShowState();
    });
    ShowState();
}

// Rebuilds the list from the page's order, so that an index in the list is an index in Chosen().
// Any selection in the list is lost.
void D_GraphData::FillChosen() {
    m_pChosen->Clear();
    for (const ReportQColMediator& column : m_page.Chosen()) m_pChosen->Append(Wx(column.GetName()));
}

// Sets every control that depends on the page's state and can be called after any change. Setting
// a check box or a choice from code sends no event, so the handlers that call this are not entered
// again.
void D_GraphData::ShowState() {
    using namespace fmtdlg;
    const bool bLists = m_page.AreListsEnabled();
    m_pAvailable->Enable(bLists);
    m_pChosen->Enable(bLists);
    // Each button needs the lists enabled as well as its own condition; disabled lists switch both
    // off whatever was selected.
    FindWindow(IDC_GRAPH_ADD)->Enable(bLists && m_page.IsAddEnabled());
    FindWindow(IDC_GRAPH_REMOVE)->Enable(bLists && m_page.IsRemoveEnabled());
    auto* pSwap = static_cast<wxCheckBox*>(FindWindow(IDC_GRAPH_SWAP));
    pSwap->Enable(m_page.IsSwapEnabled());
    pSwap->SetValue(m_page.IsSwapChecked());
    m_pRange->SetSelection(m_page.RangeEntry());
    FindWindow(IDC_GRAPH_PICTURE_LEFT)->Refresh();
    FindWindow(IDC_GRAPH_PICTURE_RIGHT)->Refresh();
}

// Never refuses: the page is hidden, its choices are accepted, and the sheet can go on.
bool D_GraphData::CanAccept() {
    Hide();
    m_page.Accept();
    return true;
}

// ---- the format page

namespace {

// The chart's parts, in the order of the sub-page buttons' ids: their
// widths (title, plot, legend, category-axis title, value-axis title,
// category axis, value axis), their heights and their cells in the chart's
// grid: left to right the value-axis title, the value axis, the plot and
// the legend between the title above and the category axis and its title
// below. The titles across the chart stand centred over all its columns.
constexpr int kPartWidths[] = {125, 78, 26, 125, 16, 78, 16};
// With these sizes the small chart is 16 + 16 + 78 + 26 = 136 wide, and the titles of 125 are
// centred across it. Its height is 16 + 2 for the title, 66 for the plot, 14 for the axis and 2 +
// 16 for the lower title, 116 together.
constexpr int kTitleHeight = 16;
constexpr int kPlotHeight = 66;
constexpr int kAxisHeight = 14;
constexpr int kChartColumns = 4;
// The titles above and below keep this far from the middle of the chart.
constexpr int kTitleGap = 2;

// The cell of one part in the chart's grid. A span of more than one column also marks the part as
// a title across the chart, which ChartOfParts centres and sets off by kTitleGap.
struct PartPlace {
    GraphPagePart part;
    int nHeight;
    int nRow;
    int nColumn;
    int nColumns;  // the columns it spans
};

// Entry i belongs to the button with the id IDC_GRAPH_PAGE_TITLE + i; the grid position comes from
// nRow and nColumn, not from the order here. kPartWidths and kPartTexts use the same index, so a
// part added or moved in one table has to change in all three.
const PartPlace kPartPlaces[] = {
    {GraphPagePart::Title, kTitleHeight, 0, 0, kChartColumns},
    {GraphPagePart::Plot, kPlotHeight, 1, 2, 1},
    {GraphPagePart::Legend, kPlotHeight, 1, 3, 1},
    {GraphPagePart::CategoryTitle, kTitleHeight, 3, 0, kChartColumns},
    {GraphPagePart::ValueTitle, kPlotHeight, 1, 0, 1},
    {GraphPagePart::CategoryAxis, kAxisHeight, 2, 2, 1},
    {GraphPagePart::ValueAxis, kPlotHeight, 1, 1, 1},
};

constexpr UINT kPartTexts[] = {IDS_GRAPH_PAGE_TITLE,   IDS_GRAPH_PAGE_KIND,   IDS_GRAPH_PAGE_LEGEND, IDS_GRAPH_PAGE_X_TITLE,
                               IDS_GRAPH_PAGE_Y_TITLE, IDS_GRAPH_PAGE_X_AXIS, IDS_GRAPH_PAGE_Y_AXIS};

// The kinds' miniatures, four to a row.
constexpr int kKindWidth = 40;
// Four kinds to a row make the block 4 * 40 + 3 * 6 = 178 wide; the fourteen kinds named below
// fill four rows, 4 * 22 + 3 * 2 = 94 high.
constexpr int kKindHeight = 22;
constexpr int kKindsPerRow = 4;
constexpr int kKindGapX = 6;
constexpr int kKindGapY = 2;
// Indexed by button id minus IDC_GRAPH_KIND_FIRST, the same index that GraphKindStrip gets, so the
// order must match the pictures. One text too many fails to compile, but one too few leaves a zero
// text id unnoticed.
constexpr UINT kKindTexts[fmtdlg::kGraphKindButtons] = {
    IDS_GRAPH_KIND_PIE,  IDS_GRAPH_KIND_PIE_RING, IDS_GRAPH_KIND_BAR,   IDS_GRAPH_KIND_BAR_DEPTH,  IDS_GRAPH_KIND_AREA,
    IDS_GRAPH_KIND_AREA_DEPTH, IDS_GRAPH_KIND_LINE_DEPTH, IDS_GRAPH_KIND_GANTT, IDS_GRAPH_KIND_LINE, IDS_GRAPH_KIND_LINE_LOG,
    IDS_GRAPH_KIND_RADAR, IDS_GRAPH_KIND_STOCK,   IDS_GRAPH_KIND_SCATTER, IDS_GRAPH_KIND_BUBBLE};

// The small chart the sub-page buttons make, its parts abutting in their
// cells. A part the page hides keeps its place, so that the chart never
// changes its shape as the kind changes.
wxSizer* ChartOfParts(const std::vector<RadioBitmap*>& parts) {
    auto* pChart = new wxGridBagSizer(0, 0);
    for (RadioBitmap* pPart : parts) {
        const PartPlace& place = kPartPlaces[static_cast<size_t>(pPart->GetId() - fmtdlg::IDC_GRAPH_PAGE_TITLE)];
        int nFlags = wxRESERVE_SPACE_EVEN_IF_HIDDEN;
        // The gap always lies on the side facing the plot: below the title in row 0, above the
        // category title in row 3.
        if (place.nColumns > 1) nFlags |= wxALIGN_CENTER_HORIZONTAL | (place.nRow == 0 ? wxBOTTOM : wxTOP);
        pChart->Add(pPart, wxGBPosition(place.nRow, place.nColumn), wxGBSpan(1, place.nColumns), nFlags,
                    place.nColumns > 1 ? kTitleGap : 0);
    }
    return pChart;
}

}  // namespace

void D_GraphFormat::MakePictureButtons() {
    using namespace fmtdlg;
    std::vector<wxBitmap> parts;
    for (size_t i = 0; i < std::size(kPartPlaces); ++i)
        parts.push_back(GraphPagePartStrip(kPartPlaces[i].part, kPartWidths[i], kPartPlaces[i].nHeight));
    const std::vector<int> widths(std::begin(kPartWidths), std::end(kPartWidths));
    // The parts differ in width, so they pass a list of widths and 0 as the common one. The kinds
    // further down are all equally wide and pass kKindWidth alone.
    m_subPages.Attach(this, IDC_GRAPH_PAGE_TITLE, IDC_GRAPH_PAGE_Y_AXIS, 0, parts, &widths);
    for (RadioBitmap* pButton : m_subPages.GetButtons())
        pButton->SetToolTip(Text(kPartTexts[pButton->GetId() - IDC_GRAPH_PAGE_TITLE]));
    std::vector<wxBitmap> kinds;
    for (int i = 0; i < kGraphKindButtons; ++i) kinds.push_back(GraphKindStrip(i, kKindWidth, kKindHeight));
    m_kinds.Attach(this, IDC_GRAPH_KIND_FIRST, IDC_GRAPH_KIND_FIRST + kGraphKindButtons - 1, kKindWidth, kinds);
    for (RadioBitmap* pButton : m_kinds.GetButtons())
        pButton->SetToolTip(Text(kKindTexts[pButton->GetId() - IDC_GRAPH_KIND_FIRST]));
}

D_GraphFormat::D_GraphFormat(D_ObjGraph& host)
    : D_Sub(host, fmtdlg::kPageGraphFormat, fmtdlg::kGraphFormatTemplate),
      m_graph(host),
      m_page(host.Graph(), host.Working(), host.GroupRows()) {
    using namespace fmtdlg;
    // Comes before everything else because the layout below places the buttons that this makes,
    // and because the keyboard order follows the order of creation.
    MakePictureButtons();
    // Laid out by sizers from the controls' own sizes, so that a caption is
    // never cut and no control covers another: the small chart whose parts
    // choose the sub-pages on the left, the sub-pages' groups (one shown at a
    // time, each as large as the largest) in the middle, the preview and the
    // slices on the right.
    auto* pPageSizer = new wxBoxSizer(wxHORIZONTAL);
    pPageSizer->Add(ChartOfParts(m_subPages.GetButtons()), 0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    // A press on a part of the chart or on a kind's picture is its click.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        // Remembered so that a second press on the part already chosen does not take the focus and
        // reselect the text. ShowState runs before the focus is moved, since the edit must be
        // visible and enabled to receive it.
        const int nBefore = m_page.SubPage();
        m_page.ClickPageButton(event.GetId());
        ShowState();
        // A title sub-page puts the focus into its text, all of it selected,
        // once the press that chose it is over (the pressed picture takes
        // the focus with its press).
        if (m_page.SubPage() != nBefore && m_page.SubPage() <= 2)
            CallAfter([this] {
                auto* pEdit = static_cast<wxTextCtrl*>(FindWindow(IDC_GRAPH_TEXT_EDIT));
                pEdit->SetFocus();
                pEdit->SelectAll();
            });
    }, IDC_GRAPH_PAGE_TITLE, IDC_GRAPH_PAGE_Y_AXIS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent& event) {
        m_page.ClickKind(event.GetId());
        ShowState();
    }, IDC_GRAPH_KIND_FIRST, IDC_GRAPH_KIND_FIRST + kGraphKindButtons - 1);

    // The groups stand one below another, but a sizer gives hidden windows no room, so the one
    // that ShowState leaves visible moves up to the top.
    auto* pGroups = new wxBoxSizer(wxVERTICAL);
    std::vector<wxStaticBoxSizer*> groups;
    auto group = [&](int nBoxId) {
        // The box and the controls inside it are all direct children of the page. ShowState
        // depends on that: it walks GetChildren() and shows or hides each control by its own id,
        // not by way of its box.
        auto* pGroup = new wxStaticBoxSizer(new wxStaticBox(this, nBoxId, wxString()), wxVERTICAL);
        pGroups->Add(pGroup, 0, wxEXPAND);
        groups.push_back(pGroup);
        return pGroup;
    };
    constexpr int kGap = 6;
    // Sub-pages 0 to 2: a caption, the text, its font.
    wxStaticBoxSizer* pText = group(IDC_GRAPH_TEXT_GROUP);
    auto* pCaption = new wxStaticText(this, IDC_GRAPH_TEXT_CAPTION, wxString(), wxDefaultPosition, wxSize(180, -1));
    pText->Add(pCaption, 0, wxEXPAND | wxALL, kGap);
    auto* pEdit = new wxTextCtrl(this, IDC_GRAPH_TEXT_EDIT, wxString(), wxDefaultPosition, wxSize(180, -1));
    pText->Add(pEdit, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    pEdit->Bind(wxEVT_TEXT, [this, pEdit](wxCommandEvent&) {
        // ShowState raises m_bShowing while it fills the controls, so that its own changes are
        // never taken for typing.
        if (m_bShowing) return;
        m_page.EditText(Cs(pEdit->GetValue()));
        ShowState();
    });
    pText->Add(new wxButton(this, IDC_GRAPH_TEXT_FONT, Text(IDS_GRAPH_FMT_FONT)), 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    // Sub-page 3: the category axis.
    wxStaticBoxSizer* pXAxis = group(IDC_GRAPH_XAXIS_GROUP);
    pXAxis->Add(new wxCheckBox(this, IDC_GRAPH_XAXIS_LABELS, Text(IDS_GRAPH_FMT_SHOW_LABELS)), 0, wxALL, kGap);
    pXAxis->Add(new wxButton(this, IDC_GRAPH_XAXIS_FONT, Text(IDS_GRAPH_FMT_FONT)), 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    // Sub-page 4: the value axis and its scale.
    wxStaticBoxSizer* pYAxis = group(IDC_GRAPH_YAXIS_GROUP);
    pYAxis->Add(CheckWithFontButton(this, IDC_GRAPH_YAXIS_LABELS, IDS_GRAPH_FMT_SHOW_LABELS, IDC_GRAPH_YAXIS_FONT, kGap), 0,
                wxEXPAND | wxALL, kGap);
    pYAxis->Add(new wxCheckBox(this, IDC_GRAPH_MANUAL_SCALE, Text(IDS_GRAPH_FMT_MANUAL_SCALE)), 0,
                wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    auto* pScaleGrid = new wxFlexGridSizer(2, 4, kGap);
    const std::tuple<int, int, UINT> scale[] = {{IDC_GRAPH_LOWER_CAPTION, IDC_GRAPH_LOWER, IDS_GRAPH_FMT_LOWER},
                                                {IDC_GRAPH_UPPER_CAPTION, IDC_GRAPH_UPPER, IDS_GRAPH_FMT_UPPER},
                                                {IDC_GRAPH_DIVISIONS_CAPTION, IDC_GRAPH_DIVISIONS, IDS_GRAPH_FMT_DIVISIONS}};
    for (const auto& [nCaption, nScaleEdit, nText] : scale) {
        const int nEditId = nScaleEdit;  // a lambda captures a plain variable
        pScaleGrid->Add(new wxStaticText(this, nCaption, Text(nText)), 0, wxALIGN_CENTER_VERTICAL);
        auto* pScale = new wxTextCtrl(this, nEditId, wxString(), wxDefaultPosition, wxSize(100, -1));
        pScaleGrid->Add(pScale, 0, wxALIGN_CENTER_VERTICAL);
        pScale->Bind(wxEVT_TEXT, [this, pScale, nEditId](wxCommandEvent&) {
            // Typing only reaches the page object; nothing is written back into the edit, so a
            // half-typed number such as "1." stays as it is. The value is settled when the focus
            // leaves, and ShowState then shows the result.
            if (!m_bShowing) m_page.EditScale(nEditId, Cs(pScale->GetValue()));
        });
        // Skip lets the native control see the focus change too; without it the edit may not
        // handle losing the focus properly.
        pScale->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
            m_page.ScaleEditLeft();
            ShowState();
            event.Skip();
        });
    }
    pYAxis->Add(pScaleGrid, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    // Sub-page 5: the legend and the series colours.
    wxStaticBoxSizer* pLegend = group(IDC_GRAPH_SERIES_GROUP);
    pLegend->Add(CheckWithFontButton(this, IDC_GRAPH_LEGEND, IDS_GRAPH_FMT_SHOW_LEGEND, IDC_GRAPH_LEGEND_FONT, kGap), 0,
                 wxEXPAND | wxALL, kGap);
    pLegend->Add(new wxCheckBox(this, IDC_GRAPH_CUSTOM_COLORS, Text(IDS_GRAPH_FMT_CUSTOM_COLORS)), 0,
                 wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    pLegend->Add(new wxStaticText(this, IDC_GRAPH_SERIES_CAPTION, Text(IDS_GRAPH_FMT_SERIES)), 0,
                 wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    auto* pSeriesRow = new wxBoxSizer(wxHORIZONTAL);
    // Starts empty: ShowState fills it from the entries the page reports, as it does for the slice
    // list.
    auto* pSeries = new wxListBox(this, IDC_GRAPH_SERIES, wxDefaultPosition, wxSize(110, 84));
    pSeries->SetMinSize(wxSize(110, 84));
    pSeries->Bind(wxEVT_LISTBOX, [this, pSeries](wxCommandEvent&) {
        m_page.SelectSeries(pSeries->GetSelection());
        ShowState();
    });
    pSeriesRow->Add(pSeries, 0, wxRIGHT, kGap);
    auto* pSeriesColour = new CGraphColorCombo(this, IDC_GRAPH_SERIES_COLOR);
    pSeriesColour->SetMinSize(wxSize(70, 28));
    pSeriesColour->Bind(wxEVT_COMBOBOX, [this, pSeriesColour](wxCommandEvent&) {
        m_page.SelectSeriesColor(pSeriesColour->GetSelection());
        ShowState();
    });
    pSeriesRow->Add(pSeriesColour);
    pLegend->Add(pSeriesRow, 0, wxLEFT | wxRIGHT | wxBOTTOM, kGap);
    // Sub-page 6: the kinds' pictures (made first, so that they come first
    // in the page's keyboard order), the style flags, the background, the
    // slices.
    wxStaticBoxSizer* pKind = group(IDC_GRAPH_KIND_GROUP);
    auto* pKinds = new wxGridSizer(kKindsPerRow, kKindGapY, kKindGapX);
    for (RadioBitmap* pButton : m_kinds.GetButtons()) pKinds->Add(pButton);
    pKind->Add(pKinds, 0, wxALL, kGap);
    const UINT styles[4] = {IDS_GRAPH_FMT_STYLE_1, IDS_GRAPH_FMT_STYLE_2, IDS_GRAPH_FMT_STYLE_3, IDS_GRAPH_FMT_STYLE_4};
    auto* pStyles = new wxFlexGridSizer(2, 2, 2 * kGap);
    // The four ids are consecutive from IDC_GRAPH_STYLE_FIRST. The check box handler below has no
    // case for them and passes them to ClickStyle by its default branch.
    for (int i = 0; i < 4; ++i) pStyles->Add(new wxCheckBox(this, IDC_GRAPH_STYLE_FIRST + i, Text(styles[i])));
    pKind->Add(pStyles, 0, wxLEFT | wxRIGHT | wxTOP, kGap);
    auto* pBackgroundRow = new wxBoxSizer(wxHORIZONTAL);
    pBackgroundRow->Add(new wxStaticText(this, IDC_GRAPH_BACKGROUND_CAPTION, Text(IDS_GRAPH_FMT_BACKGROUND)), 0,
                        wxALIGN_CENTER_VERTICAL | wxRIGHT, kGap);
    pBackgroundRow->AddStretchSpacer();
    auto* pBackground = new CGraphColorCombo(this, IDC_GRAPH_BACKGROUND);
    pBackground->SetMinSize(wxSize(90, 28));
    pBackground->Bind(wxEVT_COMBOBOX, [this, pBackground](wxCommandEvent&) {
        m_page.SelectBackground(pBackground->GetSelection());
        ShowState();
    });
    pBackgroundRow->Add(pBackground, 0, wxALIGN_CENTER_VERTICAL);
    pKind->Add(pBackgroundRow, 0, wxEXPAND | wxALL, kGap);
    // Every group as large as the largest: the page keeps its size as the
    // sub-pages change.
    wxSize largest(0, 0);
    // Measured before the first ShowState, while every control still counts as shown; hidden ones
    // would be left out of the minimum size. Width and height grow separately: groups of 200 by 90
    // and 190 by 150 give 200 by 150.
    for (wxStaticBoxSizer* pGroup : groups) largest.IncTo(pGroup->CalcMin());
    for (wxStaticBoxSizer* pGroup : groups) pGroup->SetMinSize(largest);
    pPageSizer->Add(pGroups, 0, wxTOP | wxBOTTOM, 2);

    auto* pRight = new wxBoxSizer(wxVERTICAL);
    m_pPreview = PaintedPanel(this, IDC_GRAPH_PREVIEW, wxDefaultPosition, wxSize(176, 112), [this](wxPanel&) { PaintPreview(); });
    m_pPreview->SetMinSize(wxSize(176, 112));
    pRight->Add(m_pPreview, 0, wxBOTTOM, kGap);
    pRight->Add(new wxCheckBox(this, IDC_GRAPH_EXPLODE, Text(IDS_GRAPH_FMT_EXPLODE)), 0, wxBOTTOM, 2);
    auto* pSlice = new wxListBox(this, IDC_GRAPH_SLICE, wxDefaultPosition, wxSize(176, 40));
    pSlice->SetMinSize(wxSize(176, 40));
    pSlice->Bind(wxEVT_LISTBOX, [this, pSlice](wxCommandEvent&) {
        m_page.SelectSlice(pSlice->GetSelection());
        ShowState();
    });
    pRight->Add(pSlice);
    pPageSizer->Add(pRight, 0, wxALL, 4);
    SetSizer(pPageSizer);
    // Laid out at once: the sheet sizes its frame by the page's controls.
    SetSize(pPageSizer->GetMinSize());
    Layout();

    // Check box events travel up from the child to the page, so one handler serves them all.
    // ShowState then sets each box from the page's state, which means that the page and not the
    // click decides what stays checked. A new check box needs a case here, or it is treated as a
    // style flag.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
        switch (event.GetId()) {
            case IDC_GRAPH_XAXIS_LABELS: m_page.ClickCategoryLabels(); break;
            case IDC_GRAPH_YAXIS_LABELS: m_page.ClickValueLabels(); break;
            case IDC_GRAPH_MANUAL_SCALE: m_page.ClickManualScale(); break;
            case IDC_GRAPH_LEGEND: m_page.ClickLegend(); break;
            case IDC_GRAPH_CUSTOM_COLORS: m_page.ClickCustomColors(); break;
            case IDC_GRAPH_EXPLODE: m_page.ClickExplode(); break;
            default: m_page.ClickStyle(event.GetId()); break;
        }
        ShowState();
    });
    for (int nId : {IDC_GRAPH_TEXT_FONT, IDC_GRAPH_XAXIS_FONT, IDC_GRAPH_YAXIS_FONT, IDC_GRAPH_LEGEND_FONT})
        FindWindow(nId)->Bind(wxEVT_BUTTON, [this, nId](wxCommandEvent&) { OpenFont(nId); });

    m_page.Init();
    // The background offers the first kGraphBackgroundEntries colours, the series list all of its
    // own. Both lists must be filled before the ShowState below, which selects colours by index.
    for (int k = 0; k < kGraphBackgroundEntries; ++k) pBackground->AddColour(m_page.Control(IDC_GRAPH_BACKGROUND).colours[static_cast<size_t>(k)]);
    for (COLORREF colour : m_page.Control(IDC_GRAPH_SERIES_COLOR).colours) pSeriesColour->AddColour(colour);
    ShowState();
}

// Brings each control into line with what the page reports for its id: visibility, enabled state
// and content. Handlers call it after nearly any action, so it leaves text, list entries and
// pictures alone when they already match.
void D_GraphFormat::ShowState() {
    m_bShowing = true;
    // The picture current in each group (0: none).
    int nSubPage = 0, nKind = 0;
    for (wxWindow* pWindow : GetChildren()) {
        const int nId = pWindow->GetId();
        // Only ids from the text group to the value-axis picture have a GraphControl to ask for.
        // The preview lies in that range but is painted, and is refreshed separately at the end.
        if (nId < fmtdlg::IDC_GRAPH_TEXT_GROUP || nId > fmtdlg::IDC_GRAPH_PAGE_Y_AXIS || nId == fmtdlg::IDC_GRAPH_PREVIEW) continue;
        const fmtdlg::GraphControl& control = m_page.Control(nId);
        pWindow->Show(control.bShown);
        pWindow->Enable(control.bEnabled);
        if (auto* pCheck = dynamic_cast<wxCheckBox*>(pWindow)) pCheck->SetValue(control.bChecked);
        else if (dynamic_cast<RadioBitmap*>(pWindow) != nullptr) {
            // A checked picture is only noted here. Its group is switched once after the loop, so
            // that the pictures of a group change together.
            if (control.bChecked) (IsKindButton(nId) ? nKind : nSubPage) = nId;
        } else if (auto* pEdit = dynamic_cast<wxTextCtrl*>(pWindow)) {
            // Replacing the text would move the caret, so an edit whose text already matches is
            // left alone while the user types. ChangeValue, unlike SetValue, sends no text event.
            if (Cs(pEdit->GetValue()) != control.text) pEdit->ChangeValue(Wx(control.text));
        } else if (auto* pList = dynamic_cast<wxListBox*>(pWindow)) {
            wxArrayString entries;
            for (const CString& entry : control.entries) entries.Add(Wx(entry));
            // Set would throw away the list's scroll position and selection, so it is called only
            // when the entries differ.
            if (pList->GetStrings() != entries) pList->Set(entries);
            // An index outside the list selects nothing: with three entries, both -1 and 3 end as
            // wxNOT_FOUND.
            if (control.nSelection >= 0 && static_cast<unsigned>(control.nSelection) < pList->GetCount())
                pList->SetSelection(control.nSelection);
            else pList->SetSelection(wxNOT_FOUND);
        } else if (auto* pColours = dynamic_cast<CGraphColorCombo*>(pWindow)) {
            pColours->SetSelection(control.nSelection >= 0 ? control.nSelection : wxNOT_FOUND);
        } else if (nId == fmtdlg::IDC_GRAPH_TEXT_CAPTION) {
            pWindow->SetLabel(Wx(control.text));
        }
    }
    if (m_subPages.GetCurrent() != nSubPage) m_subPages.Select(nSubPage);
    if (m_kinds.GetCurrent() != nKind) m_kinds.Select(nKind);
    m_bShowing = false;
    // The sub-page shown takes the groups' place.
    Layout();
    // The page counts the changes that affect the preview. The chart is repainted only when the
    // count has moved since the last look, so an action that leaves the chart as it is costs no
    // redraw.
    if (m_page.PreviewInvalidations() != m_nPaintedInvalidations) {
        m_nPaintedInvalidations = m_page.PreviewInvalidations();
        m_pPreview->Refresh();
    }
}

void D_GraphFormat::OpenFont(int nButtonId) {
    const int nItem = m_page.FontItemOf(nButtonId);
    // A negative item means that the button has no text item to format at present, and no dialog
    // opens.
    if (nItem < 0) return;
    // The dialog works on its own font state, built from the working copy's text item. Cancel
    // therefore needs no undoing: the changed state goes away with the dialog.
    D_GraphFont dialog(this, fmtdlg::GraphFontState(m_graph.Working().GetText(nItem)));
    if (m_graph.Runner().Run(dialog, "graph-font") == wxID_OK) m_page.TakeFont(nButtonId, dialog.Font());
    ShowState();
}

void D_GraphFormat::PaintPreview() {
    // Created before any return below, because a paint event has to be answered with a wxPaintDC;
    // otherwise the area stays invalid on Windows and is asked for again and again.
    wxPaintDC dc(m_pPreview);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    if (!m_page.TakesPreviewPaint()) {
        // The following paint draws it.
        m_pPreview->Refresh();
        return;
    }
    std::unique_ptr<CDC> pDC = ZelAttachWindowDC(dc);
    // Without a device context the preview stays white.
    if (!pDC) return;
    const wxSize size = m_pPreview->GetClientSize();
    m_page.PaintPreview(pDC.get(), CRect(0, 0, size.x, size.y));
}

// Accepts first and then shows the state once more, so that the controls agree with what was
// accepted before the page is hidden. Like the data page it never refuses.
bool D_GraphFormat::CanAccept() {
    m_page.Accept();
    ShowState();
    Hide();
    return true;
}

// ---- the graph font dialog

D_GraphFont::D_GraphFont(wxWindow* pParent, const fmtdlg::GraphFontState& font)
    : CZelDialog(pParent, kGraphFontTemplate, Text(IDS_GRAPH_FONT_TITLE)), m_font(font) {
    using fmtdlg::GraphFontState;
    new wxStaticText(this, wxID_ANY, Text(IDS_GRAPH_FONT_FACE_LABEL), wxPoint(10, 14));
    auto* pFace = new wxChoice(this, kGraphFontFace, wxPoint(70, 10), wxSize(140, -1));
    // Faces are added in index order, so the choice's selection can go to ChooseFace unchanged.
    // The styles below work the same way.
    for (int i = 0; i < GraphFontState::kFaces; ++i) pFace->Append(Text(GraphFontState::FaceTextId(i)));
    pFace->SetSelection(m_font.FaceEntry());
    new wxStaticText(this, wxID_ANY, Text(IDS_GRAPH_FONT_STYLE_LABEL), wxPoint(10, 48));
    auto* pStyle = new wxChoice(this, kGraphFontStyle, wxPoint(70, 44), wxSize(140, -1));
    for (int i = 0; i < GraphFontState::kStyles; ++i) pStyle->Append(Text(GraphFontState::StyleTextId(i)));
    pStyle->SetSelection(m_font.StyleEntry());
    new wxStaticText(this, wxID_ANY, Text(IDS_GRAPH_FONT_SIZE_LABEL), wxPoint(220, 14));
    auto* pSize = new wxSpinButton(this, kGraphFontSize, wxPoint(260, 8), wxSize(-1, 40), wxSP_VERTICAL);
    // Only the direction of a press counts; the button's value is never read. Starting at 0 in the
    // middle of the range leaves 1000 steps either way, where a start at the lower end would block
    // the down arrow.
    pSize->SetRange(-1000, 1000);
    pSize->SetValue(0);
    m_pPreview = PaintedPanel(this, kGraphFontPreview, wxPoint(10, 80), wxSize(280, 60), [this](wxPanel& panel) {
        wxPaintDC dc(&panel);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        std::unique_ptr<CDC> pDC = ZelAttachWindowDC(dc);
        if (!pDC) return;
        // The face name is read from the choice at each paint, so a newly chosen face shows as
        // soon as the panel is refreshed.
        const auto* pChoice = static_cast<wxChoice*>(FindWindow(kGraphFontFace));
        CFont font(m_font.PreviewFont(IsMultiByteEnabled() != FALSE, Cs(pChoice->GetStringSelection())));
        const CFont* pOld = pDC->SelectObject(&font);
        // Draws the letters alone, without a box in the text background colour behind them.
        pDC->SetBkMode(TRANSPARENT);
        const wxSize size = panel.GetClientSize();
        RECT rect{0, 0, size.x, size.y};
        const std::string text(ZelGetString(IDS_GRAPH_FONT_PREVIEW));
        pDC->DrawText(text, &rect, DT_CENTER | DT_TOP | DT_SINGLELINE);
        // The font is destroyed at the end of this function, before the device context, so it must
        // be selected out first. Deleting a font that is still selected is not allowed in GDI.
        pDC->SelectObject(pOld);
    });
    pFace->Bind(wxEVT_CHOICE, [this, pFace](wxCommandEvent&) {
        m_font.ChooseFace(pFace->GetSelection());
        m_pPreview->Refresh();
    });
    pStyle->Bind(wxEVT_CHOICE, [this, pStyle](wxCommandEvent&) {
        m_font.ChooseStyle(pStyle->GetSelection());
        m_pPreview->Refresh();
    });
    // The step itself is made in m_font, which sets the size that the next paint uses.
    pSize->Bind(wxEVT_SPIN_UP, [this](wxSpinEvent&) {
        m_font.LineUp();
        m_pPreview->Refresh();
    });
    pSize->Bind(wxEVT_SPIN_DOWN, [this](wxSpinEvent&) {
        m_font.LineDown();
        m_pPreview->Refresh();
    });
    new wxButton(this, wxID_OK, wxString(), wxPoint(120, 150));
    new wxButton(this, wxID_CANCEL, wxString(), wxPoint(210, 150));
    // Neither handler skips its event, so wxDialog's own handling of OK and Cancel does not run
    // and EndWith alone sets the result. OpenFont takes the font only when that result is wxID_OK.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(*this, wxID_OK); }, wxID_OK);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(*this, wxID_CANCEL); }, wxID_CANCEL);
    SetClientSize(wxSize(300, 186));
    SetHelpID(fmtdlg::kGraphFontHelpId);
}
