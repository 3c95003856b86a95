#include "dialogs/format/ListSheet.h"

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <memory>

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/format/ListLayoutWindow.h"
#include "dialogs/format/ObjectSheetPages.h"
#include "layout/model/AtListFr.h"

namespace {

constexpr UINT kListSheetTemplate = 214;
// The layout page holds the band outline: a taller page than the others.
const wxSize kListPageSize(460, 300);
// The outline's place on its page: 10 pixels in on the left, top and right,
// 55 above the bottom, where the two choices stand.
constexpr int kOutlineInset = 10;
constexpr int kOutlineBottom = 55;

wxString Text(UINT nId) { return wxString::FromUTF8(ZelGetString(nId)); }
wxString Wx(const CString& text) { return wxString::FromUTF8(text.GetString()); }

std::vector<D_Tab::PageTab> ListPages() {
    return {{fmtdlg::kPageAlign, IDS_TAB_ALIGN},
            {fmtdlg::kPageSize, IDS_TAB_SIZE},
            {fmtdlg::kPageListPrint, IDS_TAB_LIST_PRINT},
            {fmtdlg::kPageListLayout, IDS_TAB_LIST_LAYOUT},
            {fmtdlg::kPageListCrosstab, IDS_TAB_LIST_CROSSTAB},
            {fmtdlg::kPageColumnTitle, IDS_TAB_COLUMN_TITLE}};
}

// The group rows of the outline as the restart column's choice reads them:
// a header breaks with its button 0, a footer with its button 1.
void RowsFromOutline(const ListLayoutSettings& settings, const fmtdlg::ListSheetFields& fields,
                     std::vector<fmtdlg::GroupBandRow>& headers, std::vector<fmtdlg::GroupBandRow>& footers) {
    headers = fields.HeaderRows();
    footers = fields.FooterRows();
    for (size_t n = 0; n < headers.size() && n < settings.headers.size(); ++n)
        headers[n].nBreakWord = settings.headers[n].bButton0 ? 1 : 0;
    for (size_t n = 0; n < footers.size() && n < settings.footers.size(); ++n)
        footers[n].nBreakWord = settings.footers[n].bButton0 ? 1 : 0;
}

}  // namespace

// ---- the sheet

D_ObjTable::D_ObjTable(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage)
    : D_Object(pParent, sheet, nFirstPage, ListPages(), kListSheetTemplate, kListPageSize),
      m_list(dynamic_cast<AtListFr&>(*sheet.Selection().front())) {
    m_fields.Gather(m_list);
    Begin();
    // The print page is the list's own; the column-title page is not in
    // this sheet; the crosstab page only for a crosstab's list.
    EnableTab(fmtdlg::kPageListPrint, true);
    EnableTab(fmtdlg::kPageColumnTitle, false);
    ShowTab(fmtdlg::kPageListCrosstab, m_fields.bCrosstabQuery);
    EnableTab(fmtdlg::kPageListCrosstab, m_fields.bCrosstabQuery);
    StartPages();
}

D_Sub* D_ObjTable::CreatePage(int nPageId) {
    switch (nPageId) {
    case fmtdlg::kPageAlign: return new D_Align(*this, Sheet());
    case fmtdlg::kPageSize: return new D_Size(*this, Sheet());
    case fmtdlg::kPageListPrint: return new D_ListPrintTab(*this);
    case fmtdlg::kPageListLayout: return new D_ListLayoutTab(*this);
    case fmtdlg::kPageListCrosstab: return m_fields.bCrosstabQuery ? new D_Crosstab(*this) : nullptr;
    default: return nullptr;
    }
}

void D_ObjTable::ApplyObjectSpecific() { Sheet().nUpdateHint = m_fields.Apply(m_list); }

// ---- the layout page

D_ListLayoutTab::D_ListLayoutTab(D_ObjTable& host)
    : D_Sub(host, fmtdlg::kPageListLayout, fmtdlg::kPageListLayout), m_table(host) {
    const fmtdlg::ListSheetFields& fields = host.Fields();
    const wxSize client = kListPageSize;
    const int nRowWidth = client.x - 2 * kOutlineInset;
    m_pWindow = new ListLayoutWindow(this, fields.ToLayout(), nRowWidth, [this] { RefillRepeatColumns(); });
    m_pWindow->SetSize(kOutlineInset, kOutlineInset, nRowWidth, client.y - kOutlineInset - kOutlineBottom);

    const int y = client.y - kOutlineBottom + 8;
    // The two choices below the outline, each under its caption, side by
    // side as wide as the longer of the two: a sizer measures them.
    auto row = std::make_unique<wxBoxSizer>(wxHORIZONTAL);
    wxBoxSizer* pRow = row.get();
    auto column = [&](UINT nCaptionId, int nChoiceId) {
        auto* pColumn = new wxBoxSizer(wxVERTICAL);
        pColumn->Add(new wxStaticText(this, wxID_ANY, Text(nCaptionId)), 0, wxBOTTOM, 2);
        auto* pChoice = new wxChoice(this, nChoiceId, wxDefaultPosition, wxSize(200, -1));
        pColumn->Add(pChoice, 0, wxEXPAND);
        pRow->Add(pColumn, 0, wxRIGHT, 20);
        return pChoice;
    };
    m_pLayout = column(IDS_LIST_SCROLL_BARS_LABEL, IDC_LIST_LAYOUT_CHOICE);
    for (const CString& entry : fmtdlg::LayoutEntries()) m_pLayout->Append(Wx(entry));
    m_pLayout->SetSelection(fmtdlg::LayoutEntryOf(fields.nFirstLayoutWord, fields.nSecondLayoutWord));
    m_pRestart = column(IDS_LIST_RESTART_LABEL, IDC_LIST_RESTART_CHOICE);
    // Placed once, below the outline; the sizer is only the measure.
    pRow->SetDimension(wxPoint(kOutlineInset, y), pRow->CalcMin());
    m_restart.Fill(fields.HeaderRows(), fields.FooterRows(), fields.restartColumn);
    ShowRestartChoice();
    m_pRestart->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { m_restart.Select(m_pRestart->GetSelection()); });
}

// The outline goes before the page's window does.
D_ListLayoutTab::~D_ListLayoutTab() = default;

void D_ListLayoutTab::ShowRestartChoice() {
    m_pRestart->Clear();
    for (const CString& entry : m_restart.Entries()) m_pRestart->Append(Wx(entry));
    m_pRestart->SetSelection(m_restart.Selection());
}

void D_ListLayoutTab::RefillRepeatColumns() {
    if (m_pRestart == nullptr) return;
    ListLayoutSettings settings = m_table.Fields().ToLayout();
    m_pWindow->ApplySettings(settings);
    std::vector<fmtdlg::GroupBandRow> headers, footers;
    RowsFromOutline(settings, m_table.Fields(), headers, footers);
    m_restart.Refill(headers, footers);
    ShowRestartChoice();
}

bool D_ListLayoutTab::CanAccept() {
    fmtdlg::ListSheetFields& fields = m_table.Fields();
    ListLayoutSettings settings = fields.ToLayout();
    m_pWindow->ApplySettings(settings);
    fields.FromLayout(settings);
    fmtdlg::LayoutWordsOf(m_pLayout->GetSelection(), fields.nFirstLayoutWord, fields.nSecondLayoutWord);
    fields.restartColumn = m_restart.Chosen();
    return true;
}

// ---- the print page

D_ListPrintTab::D_ListPrintTab(D_ObjTable& host)
    : D_Sub(host, fmtdlg::kPageListPrint, fmtdlg::kPageListPrint), m_table(host) {
    new wxStaticText(this, wxID_ANY, Text(IDS_LIST_REPEAT_LABEL), wxPoint(10, 10));
    m_pColumns = new wxCheckListBox(this, IDC_LIST_PRINT_COLUMNS, wxPoint(10, 30),
                                    wxSize(kListPageSize.x - 20, kListPageSize.y - 40));
    fmtdlg::ListSheetFields& fields = host.Fields();
    // Built again each time the page shows, from the list's columns.
    fields.repeatList = fmtdlg::BuildRepeatList(host.List());
    fields.bRepeatListShown = true;
    for (const fmtdlg::RepeatListEntry& entry : fields.repeatList) {
        const int n = m_pColumns->Append(Wx(entry.text));
        m_pColumns->Check(static_cast<unsigned>(n), entry.bRepeat);
    }
}

bool D_ListPrintTab::CanAccept() {
    std::vector<fmtdlg::RepeatListEntry>& entries = m_table.Fields().repeatList;
    for (size_t n = 0; n < entries.size() && n < m_pColumns->GetCount(); ++n)
        entries[n].bRepeat = m_pColumns->IsChecked(static_cast<unsigned>(n));
    return true;
}

// ---- the crosstab page

D_Crosstab::D_Crosstab(D_ObjTable& host)
    : D_Sub(host, fmtdlg::kPageListCrosstab, fmtdlg::kPageListCrosstab), m_table(host) {
    m_pOrder = new wxCheckBox(this, IDC_LIST_CROSSTAB_ORDER, Text(IDS_LIST_CROSSTAB_ORDER), wxPoint(10, 14));
    m_pOrder->SetValue(host.Fields().bCrosstabOrder);
}

bool D_Crosstab::CanAccept() {
    m_table.Fields().bCrosstabOrder = m_pOrder->GetValue();
    return true;
}
