/*
 * Collects what is needed to build a report in a paged dialog: a title, list or crosstab, columns
 * or placeholder bindings, grouping, summaries and a filter. RebuildSequence picks the pages that
 * apply, Step and ShowPage walk through them, and the page handlers edit shared vectors of item
 * pointers from which the trees are refilled. UpdateButtons then recomputes what is enabled and
 * whether Finish is possible. Only Finish writes to the caller's answer, so a cancelled run leaves
 * it as it was. The trees are views: the vectors and the edge model hold the state.
 */
#include "ReportWizardDialog.h"

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/dcmemory.h>
#include <wx/imaglist.h>
#include <wx/dialog.h>
#include <wx/radiobut.h>
#include <wx/simplebook.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "AtExpr.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "Cloning.h"
#include "ListMetaQuery.h"
#include "WxModal.h"
#include "ZelTextIds.h"
#include "controls/BitmapButtons.h"
#include "controls/DialogPictures.h"
#include "controls/TransparentBitmaps.h"
#include "controls/ZelTreeCtrl.h"
#include "catalog/model/AtFolder.h"
#include "dialogs/catalog/CatalogTrees.h"
#include "dialogs/query/ListQueryPages.h"
#include "dialogs/query/model/QueryEditModel.h"
#include "dialogs/report/model/QueryColumnTree.h"
#include "dialogs/report/model/WizardCrosstabEdges.h"
#include "prompts/dialogs/PromptDialogSupport.h"

namespace {

// The GetDataType() value that counts as a number when the grouping page decides whether sums can
// be offered.
constexpr int kNumberType = 2;
// In-memory copies that stay in this process.
constexpr int kCloneInProcess = 2;

wxString Text(UINT nId) { return PromptDialogText(nId); }
wxString NameOf(const AtExpr& item) { return wxString::FromUTF8(item.GetName().GetString()); }

// A tree of the report's columns: catalog items (AtExpr) and a template's
// columns (AtQCol) with the items bound to its placeholders beneath, each
// with its picture and tips (dialogs/report/model/QueryColumnTree.h).
using ColumnTree = CZelTreeCtrl<CObject>;

// The trees' pictures by their numbers: a column, a placeholder (a dashed
// box) and a calculation of its own association (a sum sign); the others
// are empty.
wxImageList* MakeQueryTreeImages() {
    // The list needs a picture for each number up to kQueryTreeOwnCalculationImage, drawn or
    // blank, because pictures are referred to by position. Leaving out a blank one would shift the
    // numbers after it.
    constexpr int kSize = 16;
    auto* pImages = new wxImageList(kSize, kSize, true, kQueryTreeOwnCalculationImage + 1);
    for (int n = 0; n <= kQueryTreeOwnCalculationImage; ++n) {
        wxBitmap picture(kSize, kSize);
        {
            // The inner scope destroys the memory DC before the mask is made: a bitmap has to be
            // deselected from its DC before SetMask and Add read it.
            wxMemoryDC dc(picture);
            // Magenta stands for transparent. The background is filled with it here and the mask
            // below takes it out, so a number without a drawing ends up fully transparent.
            dc.SetBackground(wxBrush(wxColour(255, 0, 255)));
            dc.Clear();
            if (n == kQueryTreeColumnImage) {
                dc.SetPen(wxPen(wxColour(0, 0, 96)));
                dc.SetBrush(*wxWHITE_BRUSH);
                dc.DrawRectangle(4, 1, 8, 14);
                dc.SetBrush(wxBrush(wxColour(40, 90, 200)));
                dc.DrawRectangle(4, 1, 8, 4);
            } else if (n == kQueryTreePlaceholderImage) {
                dc.SetPen(wxPen(wxColour(0, 0, 96), 1, wxPENSTYLE_SHORT_DASH));
                dc.SetBrush(*wxTRANSPARENT_BRUSH);
                dc.DrawRectangle(2, 2, 12, 12);
                dc.SetPen(*wxTRANSPARENT_PEN);
                dc.SetBrush(wxBrush(wxColour(240, 190, 30)));
                dc.DrawRectangle(6, 6, 4, 4);
            } else if (n == kQueryTreeOwnCalculationImage) {
                dc.SetPen(wxPen(wxColour(0, 0, 96), 2));
                dc.DrawLine(12, 2, 3, 2);
                dc.DrawLine(3, 2, 8, 8);
                dc.DrawLine(8, 8, 3, 14);
                dc.DrawLine(3, 14, 12, 14);
            }
        }
        // The bitmap takes ownership of the mask.
        picture.SetMask(new wxMask(picture, wxColour(255, 0, 255)));
        pImages->Add(picture);
    }
    return pImages;
}

ColumnTree* MakeColumnTree(wxWindow* pParent, int nId) {
    auto* pTree = new ColumnTree(pParent, nId, wxDefaultPosition, wxSize(220, 110));
    // The first flag lets items be dragged out, the second lets the tree take drops. Trees start
    // as drop targets only; the crosstab page turns dragging on for its edge trees.
    pTree->SetDragDropOptions(false, true);
    pTree->AssignImageList(MakeQueryTreeImages());
    pTree->SetShowTips(true);
    return pTree;
}

// Fills the tree from the columns; 1 when a required placeholder shows
// without a bound column.
int FillColumnTree(ColumnTree& tree, const std::vector<QueryTreeColumn>& columns) {
    // Freezing holds back repainting while the items are replaced; the Refresh after Thaw then
    // draws the new content in one go.
    tree.Freeze();
    const int nUnbound = FillQueryColumnTree(tree.Book(), columns);
    tree.Thaw();
    tree.Refresh();
    return nUnbound;
}

// Shows items that belong to no placeholder, hence the null second argument. The count of unbound
// placeholders is ignored because none are in the list.
void FillItems(ColumnTree& tree, const std::vector<AtExpr*>& items) {
    std::vector<QueryTreeColumn> columns;
    for (AtExpr* pItem : items) columns.push_back(DescribeChosenItem(*pItem, nullptr));
    FillColumnTree(tree, columns);
}

// The values of the value-source tree's selection that may be dropped into
// a query (no folder, no condition but a single reference).
std::vector<AtExpr*> AddableItems(ValueSourceTreeWindow& tree) {
    // Two checks apply: CanDropSelection turns down the selection as a whole, then CanAddItem
    // sorts out single values from what is left. An empty result means nothing can be added, which
    // callers use to disable buttons and to ignore double clicks.
    std::vector<AtExpr*> items;
    if (!tree.Source().CanDropSelection()) return items;
    for (AtExpr* pItem : tree.Source().GetDroppableSelection())
        if (querydlg::QueryEditModel::CanAddItem(*pItem)) items.push_back(pItem);
    return items;
}

template <class T>
T* SelectedObject(ColumnTree& tree) {
    std::vector<CObject*> objects;
    tree.GetSelectedObjects(objects);
    return objects.empty() ? nullptr : dynamic_cast<T*>(objects.front());
}

// The tree (of the given ones) under the mouse at the end of a drag.
ColumnTree* TreeUnderMouse(const std::vector<ColumnTree*>& trees) {
    // The window found may be a child inside a tree, so the search climbs through the parents
    // until it meets one of the given trees. Null means the mouse is over none of them, or over no
    // window of this program.
    for (wxWindow* pWindow = wxFindWindowAtPoint(wxGetMousePosition()); pWindow != nullptr;
         pWindow = pWindow->GetParent())
        for (ColumnTree* pTree : trees)
            if (pWindow == pTree) return pTree;
    return nullptr;
}

// Stacks a label over a control. The control must already have been created with pParent as its
// parent; the sizer only arranges it and gives it the remaining height.
wxBoxSizer* Labelled(wxWindow* pParent, UINT nLabel, wxWindow* pControl) {
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    pSizer->Add(new wxStaticText(pParent, wxID_ANY, Text(nLabel)));
    pSizer->Add(pControl, 1, wxEXPAND);
    return pSizer;
}

// The wizard's window and its whole state. It keeps references to the runner, the setup and the
// answer, so all three must outlive it. The item and placeholder pointers in its vectors are
// borrowed: nothing here deletes them, and Finish passes the same pointers on in the answer.
class WizardSheet : public wxDialog {
public:
    WizardSheet(wxWindow* pParent, IWxModalRunner& runner, const ReportWizardSetup& setup, ReportWizardAnswer& answer)
        : wxDialog(pParent, wxID_ANY, Text(IDS_REPORT_WIZARD_CAPTION), wxDefaultPosition, wxDefaultSize,
                   wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          m_runner(runner), m_setup(setup), m_answer(answer) {
        // Has to run before RebuildSequence, which chooses pages by whether there are
        // placeholders. Without a query the list stays empty and HasPlaceholders() is false.
        if (setup.pQuery != nullptr) m_placeholders = PlaceholderColumns(*setup.pQuery);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        m_pHeading = new wxStaticText(this, ID_REPORT_WIZARD_HEADING, wxString());
        pSizer->Add(m_pHeading, 0, wxALL, 8);
        m_pBook = new wxSimplebook(this, ID_REPORT_WIZARD_PAGES);
        pSizer->Add(m_pBook, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
        // The pages are all built up front, even those the current sequence leaves out, because
        // switching between list and crosstab only changes the sequence. MakeKindPage also sets
        // m_bCrosstab, so it has to run before RebuildSequence.
        AddPage(ReportWizardPage::Title, MakeTitlePage());
        AddPage(ReportWizardPage::Kind, MakeKindPage());
        AddPage(ReportWizardPage::Data, MakeDataPage());
        AddPage(ReportWizardPage::Group, MakeGroupPage());
        AddPage(ReportWizardPage::Crosstab, MakeCrosstabPage());
        AddPage(ReportWizardPage::Placeholders, MakePlaceholderPage());
        AddPage(ReportWizardPage::Filter, MakeFilterPage());

        // Cancel, a gap, Back, Next, a gap, Finish.
        auto* pButtons = new wxBoxSizer(wxHORIZONTAL);
        pButtons->AddStretchSpacer();
        pButtons->Add(new wxButton(this, wxID_CANCEL), 0, wxRIGHT, 16);
        m_pBack = new wxButton(this, ID_REPORT_WIZARD_BACK, Text(IDS_REPORT_WIZARD_BACK));
        m_pNext = new wxButton(this, ID_REPORT_WIZARD_NEXT, Text(IDS_REPORT_WIZARD_NEXT));
        m_pFinish = new wxButton(this, ID_REPORT_WIZARD_FINISH, Text(IDS_REPORT_WIZARD_FINISH));
        pButtons->Add(m_pBack);
        pButtons->Add(m_pNext, 0, wxRIGHT, 16);
        pButtons->Add(m_pFinish);
        pSizer->Add(pButtons, 0, wxEXPAND | wxALL, 8);
        SetSizerAndFit(pSizer);
        CentreOnParent();
        m_pBack->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(-1); });
        m_pNext->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Step(1); });
        m_pFinish->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Finish(); });
        // The order matters: ShowPage reads the sequence, and through UpdateButtons it touches the
        // Back, Next and Finish buttons as well as controls of several pages, so all of these must
        // exist by now.
        RebuildSequence();
        ShowPage(0);
    }

    // After construction m_nShown stays a valid index: the sequence is rebuilt only while Kind,
    // its second step, is being left, and the first two steps are the same in every sequence.
    ReportWizardPage Shown() const { return m_sequence[m_nShown]; }

private:
    // ---- the sheet

    void AddPage(ReportWizardPage page, wxWindow* pWindow) {
        // The count before adding is the index the new page gets. Book indexes are fixed while
        // positions in m_sequence vary: Filter is book page 6, but step index 3 in a crosstab and
        // 4 in a plain list.
        m_pageIndex[page] = m_pBook->GetPageCount();
        m_pBook->AddPage(pWindow, wxString());
    }

    bool HasPlaceholders() const { return !m_placeholders.empty(); }

    // Chooses the steps from the kind and the template. A crosstab comes before placeholders,
    // since its own page puts them on the edges. The result is four steps for a crosstab or a
    // template with placeholders and five for a plain list.
    void RebuildSequence() {
        m_sequence = {ReportWizardPage::Title, ReportWizardPage::Kind};
        if (m_bCrosstab)
            m_sequence.push_back(ReportWizardPage::Crosstab);
        else if (HasPlaceholders())
            m_sequence.push_back(ReportWizardPage::Placeholders);
        else
            m_sequence.insert(m_sequence.end(), {ReportWizardPage::Data, ReportWizardPage::Group});
        m_sequence.push_back(ReportWizardPage::Filter);
    }

    static UINT PageName(ReportWizardPage page) {
        switch (page) {
            case ReportWizardPage::Title: return IDS_REPORT_WIZARD_TITLE_PAGE;
            case ReportWizardPage::Kind: return IDS_REPORT_WIZARD_KIND_PAGE;
            case ReportWizardPage::Data: return IDS_REPORT_WIZARD_DATA_PAGE;
            case ReportWizardPage::Group: return IDS_REPORT_WIZARD_GROUP_PAGE;
            case ReportWizardPage::Crosstab: return IDS_REPORT_WIZARD_CROSSTAB_PAGE;
            case ReportWizardPage::Placeholders: return IDS_REPORT_WIZARD_PLACEHOLDER_PAGE;
            case ReportWizardPage::Filter: return IDS_REPORT_WIZARD_FILTER_PAGE;
        }
        return IDS_REPORT_WIZARD_TITLE_PAGE;
    }

    // Shows the step at nIndex of the current sequence, which must be in range. The Data, Group,
    // Crosstab and Placeholders pages are refilled before they appear because earlier steps may
    // have changed the shared state: a column removed on Data must be gone from Group.
    void ShowPage(size_t nIndex) {
        m_nShown = nIndex;
        const ReportWizardPage page = m_sequence[nIndex];
        wxString heading = Text(IDS_REPORT_WIZARD_PAGE_TITLE);
        // The page name goes in last, so a %1 or %2 inside it would not be replaced. The third
        // step of a plain list puts 3 for %1 and 5 for %2.
        heading.Replace("%1", wxString::Format("%zu", nIndex + 1));
        heading.Replace("%2", wxString::Format("%zu", m_sequence.size()));
        heading.Replace("%3", Text(PageName(page)));
        m_pHeading->SetLabel(heading);
        switch (page) {
            case ReportWizardPage::Data: FillItems(*m_pDataColumns, m_columns); break;
            case ReportWizardPage::Group: FillGroups(); break;
            case ReportWizardPage::Crosstab: ProposeEdges(); break;
            case ReportWizardPage::Placeholders: FillPlaceholders(); break;
            case ReportWizardPage::Filter:
                if (m_pFilterPage != nullptr) m_pFilterPage->OnSetActive();
                break;
            default: break;
        }
        // The book wants its own index, not the step's, hence the map. ChangeSelection, unlike
        // SetSelection, sends no page change events.
        m_pBook->ChangeSelection(m_pageIndex[page]);
        Layout();
        UpdateButtons();
    }

    // The page may be left: the filter page keeps an incomplete filter.
    bool Leave() {
        // The radio buttons take effect only here, when the Kind page is left. Nothing entered on
        // the other pages is cleared, so switching to the other kind and back keeps the chosen
        // columns, groups and bindings.
        if (Shown() == ReportWizardPage::Kind) {
            const bool bCrosstab = m_pCrosstabKind->GetValue() && m_pCrosstabKind->IsEnabled();
            if (bCrosstab != m_bCrosstab) {
                m_bCrosstab = bCrosstab;
                RebuildSequence();
            }
        }
        // A refusal from OnKillActive keeps the filter page shown. Back and Finish come through
        // here too, so they are held up in the same way as Next.
        if (Shown() == ReportWizardPage::Filter && m_pFilterPage != nullptr) return m_pFilterPage->OnKillActive();
        return true;
    }

    void Step(int nStep) {
        // Signed arithmetic lets Back from step 0 give -1 and be turned away, where size_t would
        // wrap to a huge number. The range is checked before Leave, so an impossible step has no
        // side effects. Leave may exchange the sequence under nTo, but from Kind the targets are 0
        // and 2, which exist in every sequence.
        const long nTo = static_cast<long>(m_nShown) + nStep;
        if (nTo < 0 || nTo >= static_cast<long>(m_sequence.size()) || !Leave()) return;
        ShowPage(static_cast<size_t>(nTo));
    }

    // Looks only at m_bound, the bindings made on the Placeholders page. The crosstab keeps its
    // own bindings in m_edges, which CanFinish asks through IsComplete instead.
    bool RequiredPlaceholderUnbound() const {
        for (AtQCol* pPlaceholder : m_placeholders)
            if (IsRequiredPlaceholder(*pPlaceholder) &&
                std::none_of(m_bound.begin(), m_bound.end(), [&](const auto& b) { return b.first == pPlaceholder; }))
                return true;
        return false;
    }

    // The condition follows the branch in use. A crosstab asks the edge model. A template with
    // placeholders needs its required ones bound and at least one item, so one with only optional
    // placeholders still cannot finish empty. A plain list needs one column.
    bool CanFinish() const {
        if (m_bCrosstab) return m_edges.IsComplete();
        if (HasPlaceholders()) return !RequiredPlaceholderUnbound() && (!m_bound.empty() || !m_extra.empty());
        return !m_columns.empty();
    }

    // Recomputes the buttons from the current state, so handlers call it after changing items or
    // selections. The three page updaters run whichever page is shown.
    void UpdateButtons() {
        m_pBack->Enable(m_nShown > 0);
        m_pNext->Enable(m_nShown + 1 < m_sequence.size());
        // When neither Finish nor Next is enabled, as on the last step of a report that cannot be
        // built yet, the default button is left as it was.
        const bool bFinish = CanFinish();
        m_pFinish->Enable(bFinish);
        // Enter goes on to the next page until the report can be built.
        if (bFinish)
            m_pFinish->SetDefault();
        else if (m_pNext->IsEnabled())
            m_pNext->SetDefault();
        UpdateDataButtons();
        UpdateCrosstabButtons();
        UpdatePlaceholderButtons();
    }

    void Finish() {
        if (!CanFinish() || !Leave()) return;
        // Nothing before this point has touched the answer, so a refusal above leaves it
        // unchanged. The title is taken as typed, and an empty one is accepted.
        m_answer.title = m_pTitle->GetValue().utf8_string();
        WizardReportChoices& choices = m_answer.choices;
        if (m_bCrosstab) {
            // The edge model knows items and placeholders only by number, so the two vectors those
            // numbers index go along with the call. The summary options are then read from the
            // boxes, where an undecided box is passed on as Mixed.
            choices = m_edges.Choices(m_pool, m_placeholders);
            choices.bRowSummary = SummaryOptionOf(SummaryStateOf(*m_pRowSummary));
            choices.bColumnSummary = SummaryOptionOf(SummaryStateOf(*m_pColumnSummary));
        } else if (HasPlaceholders()) {
            // A fresh object drops whatever choices the caller's answer came with before new ones
            // are appended.
            choices = WizardReportChoices();
            for (const auto& [pPlaceholder, pItem] : m_bound) {
                // The index is taken before the item is pushed, so it names the item about to be
                // added. The pairs (P, a) and (Q, b) with the extra c give P bound to 0, Q bound
                // to 1 and the items a, b, c.
                choices.bindings.push_back({pPlaceholder, choices.items.size()});
                choices.items.push_back(pItem);
            }
            choices.items.insert(choices.items.end(), m_extra.begin(), m_extra.end());
        } else {
            choices = WizardReportChoices();
            choices.items = m_columns;
            // Groups are passed as positions in the column list, in grouping order: columns A, B,
            // C grouped by C and then A give 2, 0. The search finds each group because removing a
            // column also removes it from m_grouped.
            for (AtExpr* pGroup : m_grouped)
                choices.grouped.push_back(static_cast<size_t>(
                    std::find(m_columns.begin(), m_columns.end(), pGroup) - m_columns.begin()));
            // The remembered wish counts only while there is an ungrouped number column to sum.
            choices.bSumNumbers = m_bSum && HasUngroupedNumber();
        }
        // The filter the filter page holds, when it was shown and is complete.
        if (m_pFilterModel != nullptr)
            if (AtExpr* pFilter = m_pFilterModel->GetMetaQuery().GetFilterSet().GetFilter(0);
                pFilter != nullptr && pFilter->GetTokenCount() > 0 &&
                !m_pFilterModel->GetMetaQuery().GetFilterSet().IsDisabled(0))
                choices.pFilter.reset(CloneAs<AtExpr>(pFilter, kCloneInProcess));
        // The answer has to be complete before this call, which ends the dialog. Its filter is a
        // clone because the filter model belongs to this sheet and goes away with it.
        EndPromptDialog(*this, wxID_OK);
    }

    // ---- Title and Kind

    wxWindow* MakeTitlePage() {
        auto* pPage = new wxPanel(m_pBook);
        // Starts with the title the caller put into the answer; the text is read back only in
        // Finish.
        m_pTitle = new wxTextCtrl(pPage, ID_REPORT_WIZARD_TITLE, wxString::FromUTF8(m_answer.title));
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(pPage, wxID_ANY, Text(IDS_REPORT_WIZARD_TITLE_LABEL)));
        pSizer->Add(m_pTitle, 0, wxEXPAND);
        pPage->SetSizer(pSizer);
        return pPage;
    }

    wxWindow* MakeKindPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(pPage, wxID_ANY, Text(IDS_REPORT_WIZARD_KIND_LABEL)), 0, wxBOTTOM, 8);
        // wxRB_GROUP opens a new group here and the crosstab button joins it, so choosing one
        // clears the other.
        m_pListKind = new wxRadioButton(pPage, ID_REPORT_WIZARD_LIST, Text(IDS_REPORT_WIZARD_LIST), wxDefaultPosition,
                                        wxDefaultSize, wxRB_GROUP);
        m_pCrosstabKind = new wxRadioButton(pPage, ID_REPORT_WIZARD_CROSSTAB, Text(IDS_REPORT_WIZARD_CROSSTAB));
        // A crosstab needs a list to become.
        const bool bCrosstabPossible = m_setup.bListFrame;
        m_pCrosstabKind->Enable(bCrosstabPossible);
        // A template laid out for a crosstab, or whose query is one, starts
        // on it.
        m_bCrosstab = bCrosstabPossible &&
                      (m_setup.bCrosstabFirst || (m_setup.pQuery != nullptr && m_setup.pQuery->IsXtabQuery()));
        // The buttons and m_bCrosstab have to agree from the start, because Leave compares them
        // and rebuilds the sequence only when they differ.
        m_pListKind->SetValue(!m_bCrosstab);
        m_pCrosstabKind->SetValue(m_bCrosstab);
        pSizer->Add(m_pListKind, 0, wxBOTTOM, 4);
        pSizer->Add(m_pCrosstabKind);
        pPage->SetSizer(pSizer);
        return pPage;
    }

    // ---- Data and Grouping (a list without placeholders)

    wxWindow* MakeDataPage() {
        auto* pPage = new wxPanel(m_pBook);
        // The catalog's values, filtered and filled as folders open; a
        // selection with a folder or a condition drops nothing.
        m_pDataCatalog = new ValueSourceTreeWindow(pPage, ID_REPORT_WIZARD_DATA_CATALOG, wxSize(240, 260));
        m_pDataCatalog->SetRoot(m_setup.pCatalogRoot);
        m_pDataColumns = MakeColumnTree(pPage, ID_REPORT_WIZARD_DATA_COLUMNS);
        m_pDataColumns->SetMinSize(wxSize(220, 260));
        m_pDataAdd = new wxButton(pPage, ID_REPORT_WIZARD_DATA_ADD, Text(IDS_REPORT_WIZARD_ADD));
        m_pDataRemove = new wxButton(pPage, ID_REPORT_WIZARD_DATA_REMOVE, Text(IDS_REPORT_WIZARD_REMOVE_COLUMN));
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        pButtons->Add(m_pDataAdd, 0, wxEXPAND | wxBOTTOM, 4);
        pButtons->Add(m_pDataRemove, 0, wxEXPAND);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        pSizer->Add(Labelled(pPage, IDS_REPORT_WIZARD_CATALOG_LABEL, m_pDataCatalog), 1, wxEXPAND);
        pSizer->Add(pButtons, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
        pSizer->Add(Labelled(pPage, IDS_REPORT_WIZARD_QUERY_LABEL, m_pDataColumns), 1, wxEXPAND);
        pPage->SetSizer(pSizer);

        // Shared by the button, the double click and the drop. Items already in the list are
        // skipped, so m_columns holds no duplicates and a pointer has one position in it. Clearing
        // the catalog's selection turns Add off again until something new is picked.
        auto add = [this] {
            for (AtExpr* pItem : AddableItems(*m_pDataCatalog))
                if (std::find(m_columns.begin(), m_columns.end(), pItem) == m_columns.end()) m_columns.push_back(pItem);
            m_pDataCatalog->Book().ClearSelection();
            FillItems(*m_pDataColumns, m_columns);
            UpdateButtons();
        };
        // A column leaves m_grouped together with m_columns; otherwise Finish would look up a
        // group that is no longer in the list. The selected objects are only compared as pointers,
        // so one that is in neither vector changes nothing.
        auto remove = [this] {
            std::vector<CObject*> selected;
            m_pDataColumns->GetSelectedObjects(selected);
            for (CObject* pObject : selected) {
                m_columns.erase(std::remove(m_columns.begin(), m_columns.end(), pObject), m_columns.end());
                m_grouped.erase(std::remove(m_grouped.begin(), m_grouped.end(), pObject), m_grouped.end());
            }
            FillItems(*m_pDataColumns, m_columns);
            UpdateButtons();
        };
        m_pDataAdd->Bind(wxEVT_BUTTON, [add](wxCommandEvent&) { add(); });
        m_pDataRemove->Bind(wxEVT_BUTTON, [remove](wxCommandEvent&) { remove(); });
        // A click in one tree clears the selection of the other, so Add and Remove refer to one
        // tree at a time. The column tree's click handler below does the same in the other
        // direction.
        m_pDataCatalog->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            m_pDataColumns->Book().ClearSelection();
            UpdateButtons();
            event.Skip();
        });
        // A folder opens and closes; an item becomes a column.
        m_pDataCatalog->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this, add](ZelTreeEvent& event) {
            if (!AddableItems(*m_pDataCatalog).empty()) add();
            event.Skip();
        });
        m_pDataCatalog->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this, add](ZelTreeEvent& event) {
            // The event comes from the catalog tree wherever the drag ends, so the target is
            // tested here; a drop outside the column tree adds nothing.
            if (TreeUnderMouse({m_pDataColumns}) != nullptr) add();
            event.Skip();
        });
        m_pDataColumns->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            m_pDataCatalog->Book().ClearSelection();
            UpdateButtons();
            event.Skip();
        });
        m_pDataColumns->Bind(wxEVT_KEY_DOWN, [this, remove](wxKeyEvent& event) {
            // The Delete key follows the Remove button's state. When it is not used here the event
            // is skipped, so the tree still gets the key.
            if (event.GetKeyCode() == WXK_DELETE && m_pDataRemove->IsEnabled())
                remove();
            else
                event.Skip();
        });
        return pPage;
    }

    void UpdateDataButtons() {
        // The page's controls are null until MakeDataPage has run. The other two updaters begin
        // with the same kind of test.
        if (m_pDataAdd == nullptr) return;
        m_pDataAdd->Enable(!AddableItems(*m_pDataCatalog).empty());
        m_pDataRemove->Enable(m_pDataColumns->GetSelectedCount() > 0);
    }

    // A number column used for grouping does not count. With one number column X and a text column
    // Y, grouping by X makes this false and grouping by Y leaves it true.
    bool HasUngroupedNumber() const {
        for (AtExpr* pItem : m_columns)
            if (pItem->GetDataType() == kNumberType &&
                std::find(m_grouped.begin(), m_grouped.end(), pItem) == m_grouped.end())
                return true;
        return false;
    }

    wxWindow* MakeGroupPage() {
        auto* pPage = new wxPanel(m_pBook);
        m_pGroups = new wxCheckListBox(pPage, ID_REPORT_WIZARD_GROUPS, wxDefaultPosition, wxSize(300, 240));
        m_pSum = new wxCheckBox(pPage, ID_REPORT_WIZARD_SUM_NUMBERS, Text(IDS_REPORT_WIZARD_SUM_NUMBERS));
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(Labelled(pPage, IDS_REPORT_WIZARD_GROUPS_LABEL, m_pGroups), 1, wxEXPAND);
        pSizer->Add(m_pSum, 0, wxTOP, 8);
        pPage->SetSizer(pSizer);
        // Checks group in the order they are made; an unchecked line's
        // column leaves the grouping, the others keep their order.
        m_pGroups->Bind(wxEVT_CHECKLISTBOX, [this](wxCommandEvent& event) {
            // Lines match m_columns one to one because FillGroups appends them in that order. A
            // negative line turns into a huge size_t and is stopped by the range check.
            const auto nLine = static_cast<size_t>(event.GetInt());
            if (nLine >= m_columns.size()) return;
            AtExpr* pItem = m_columns[nLine];
            // Removing first and then appending a checked line covers both cases without
            // duplicates. Checking A and C, then clearing A and checking it again, gives the order
            // C, A.
            m_grouped.erase(std::remove(m_grouped.begin(), m_grouped.end(), pItem), m_grouped.end());
            if (m_pGroups->IsChecked(static_cast<unsigned>(nLine))) m_grouped.push_back(pItem);
            // The whole page is refilled because this change may have taken away or brought back
            // the last ungrouped number, and with it the offer of sums.
            FillGroups();
        });
        // Only the user's click gets here, as SetValue in FillGroups sends no event. That is how
        // m_bSum keeps the wish while the box is shown cleared.
        m_pSum->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { m_bSum = m_pSum->GetValue(); });
        return pPage;
    }

    void FillGroups() {
        m_pGroups->Clear();
        for (AtExpr* pItem : m_columns) {
            const int nLine = m_pGroups->Append(NameOf(*pItem));
            if (std::find(m_grouped.begin(), m_grouped.end(), pItem) != m_grouped.end())
                m_pGroups->Check(static_cast<unsigned>(nLine));
        }
        // The sum is offered while an ungrouped number column is there; the
        // choice itself is kept.
        const bool bOffered = HasUngroupedNumber();
        m_pSum->Enable(bOffered);
        // Grouping the only number column clears and disables the box; ungrouping it brings the
        // check mark back from m_bSum.
        m_pSum->SetValue(bOffered && m_bSum);
    }

    // ---- Crosstab

    wxWindow* MakeCrosstabPage() {
        auto* pPage = new wxPanel(m_pBook);
        m_pCrosstabCatalog = new ValueSourceTreeWindow(pPage, ID_REPORT_WIZARD_CROSSTAB_CATALOG, wxSize(240, 300));
        m_pCrosstabCatalog->SetRoot(m_setup.pCatalogRoot);
        auto* pEdges = new wxBoxSizer(wxVERTICAL);
        // The order of the entries matters. Their position n is cast to WizardCrosstabEdges::Edge
        // further down and also indexes m_edgeTrees and m_edgeAdds, so it has to follow the
        // enumeration's values.
        const struct {
            UINT nLabel, nAdd;
            int nTree, nAddId;
            ButtonGlyph glyph;
        } edges[3] = {
            {IDS_REPORT_WIZARD_ROWS_LABEL, IDS_REPORT_WIZARD_ADD_ROWS, ID_REPORT_WIZARD_ROWS, ID_REPORT_WIZARD_ADD_ROWS,
             ButtonGlyph::AddToRows},
            {IDS_REPORT_WIZARD_COLUMNS_LABEL, IDS_REPORT_WIZARD_ADD_COLUMNS, ID_REPORT_WIZARD_COLUMNS,
             ID_REPORT_WIZARD_ADD_COLUMNS, ButtonGlyph::AddToColumns},
            {IDS_REPORT_WIZARD_CELLS_LABEL, IDS_REPORT_WIZARD_ADD_CELLS, ID_REPORT_WIZARD_CELLS,
             ID_REPORT_WIZARD_ADD_CELLS, ButtonGlyph::AddToCells},
        };
        // The add and remove buttons are pictures (24 pixels a cell), what
        // they do in their tips.
        constexpr int kCell = 24;
        // SizeToContent comes after LoadBitmaps because the size is taken from the loaded
        // pictures.
        const auto pictureButton = [&](int nId, ButtonGlyph glyph, UINT nTip) {
            auto* pButton = new TavBitmapButton(pPage, nId);
            pButton->LoadBitmaps(ZelButtonStrip(glyph, kCell, kCell), kCell, ButtonCells::WithDefaults(0));
            pButton->SizeToContent();
            pButton->SetToolTip(Text(nTip));
            return pButton;
        };
        for (int n = 0; n < 3; ++n) {
            auto* pRow = new wxBoxSizer(wxHORIZONTAL);
            pRow->Add(new wxStaticText(pPage, wxID_ANY, Text(edges[n].nLabel)), 1, wxALIGN_BOTTOM);
            m_edgeAdds[n] = pictureButton(edges[n].nAddId, edges[n].glyph, edges[n].nAdd);
            pRow->Add(m_edgeAdds[n]);
            pEdges->Add(pRow, 0, wxEXPAND | wxTOP, n == 0 ? 0 : 4);
            m_edgeTrees[n] = MakeColumnTree(pPage, edges[n].nTree);
            // Their items are dragged within an edge and to another one.
            m_edgeTrees[n]->SetDragDropOptions(true, true);
            pEdges->Add(m_edgeTrees[n], 1, wxEXPAND);
        }
        m_pEdgeRemove = pictureButton(ID_REPORT_WIZARD_REMOVE, ButtonGlyph::RemoveFromEdge, IDS_REPORT_WIZARD_REMOVE);
        pEdges->Add(m_pEdgeRemove, 0, wxALIGN_RIGHT | wxTOP, 4);
        // Each summary box has its picture before it; a click on the
        // picture hands the focus on to the box.
        const auto summaryRow = [&](int nPictureId, bool bRows, int nBoxId, UINT nText) {
            auto* pRow = new wxBoxSizer(wxHORIZONTAL);
            pRow->Add(new TransBitmapStatic(pPage, nPictureId, ZelCrosstabSummaryPicture(bRows)), 0,
                      wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
            // Undecided only when an existing crosstab's cells differ; the
            // user can only check or clear it.
            auto* pBox = new wxCheckBox(pPage, nBoxId, Text(nText), wxDefaultPosition, wxDefaultSize, wxCHK_3STATE);
            // Matches the starting values of m_rowSummaryShown and m_columnSummaryShown. Box and
            // remembered state have to agree before the first click.
            pBox->Set3StateValue(wxCHK_CHECKED);
            pRow->Add(pBox, 0, wxALIGN_CENTER_VERTICAL);
            pEdges->Add(pRow, 0, wxTOP, 4);
            return pBox;
        };
        m_pRowSummary = summaryRow(ID_REPORT_WIZARD_ROW_SUMMARY_PICTURE, true, ID_REPORT_WIZARD_ROW_SUMMARY,
                                   IDS_REPORT_WIZARD_ROW_SUMMARY);
        m_pColumnSummary = summaryRow(ID_REPORT_WIZARD_COLUMN_SUMMARY_PICTURE, false, ID_REPORT_WIZARD_COLUMN_SUMMARY,
                                      IDS_REPORT_WIZARD_COLUMN_SUMMARY);
        // A click on an undecided box clears it, whatever state the toolkit
        // moved it to.
        const auto decideOnClick = [](wxCheckBox* pBox, wxCheckBoxState* pShown) {
            // The event arrives after the toolkit has already changed the box, so pShown supplies
            // the state before the click. An undecided box that became checked is set to
            // unchecked, and that is recorded; the next click finds unchecked there and its check
            // mark stands.
            pBox->Bind(wxEVT_CHECKBOX, [pBox, pShown](wxCommandEvent&) {
                if (*pShown == wxCHK_UNDETERMINED) pBox->Set3StateValue(wxCHK_UNCHECKED);
                *pShown = pBox->Get3StateValue();
            });
        };
        decideOnClick(m_pRowSummary, &m_rowSummaryShown);
        decideOnClick(m_pColumnSummary, &m_columnSummaryShown);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        pSizer->Add(Labelled(pPage, IDS_REPORT_WIZARD_CATALOG_LABEL, m_pCrosstabCatalog), 1, wxEXPAND | wxRIGHT, 8);
        pSizer->Add(pEdges, 1, wxEXPAND);
        pPage->SetSizer(pSizer);

        for (int n = 0; n < 3; ++n) {
            // The handlers run long after this loop has ended, so they capture edge and n by
            // value.
            const auto edge = static_cast<WizardCrosstabEdges::Edge>(n);
            m_edgeAdds[n]->Bind(wxEVT_BUTTON, [this, edge](wxCommandEvent&) { AddToEdge(edge); });
            m_edgeTrees[n]->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this, n](ZelTreeEvent& event) {
                m_pCrosstabCatalog->Book().ClearSelection();
                // After a click only the clicked tree keeps a selection among the catalog and the
                // three edges, so the Remove button acts on the edge the user is looking at.
                for (int other = 0; other < 3; ++other)
                    if (other != n) m_edgeTrees[other]->Book().ClearSelection();
                UpdateButtons();
                event.Skip();
            });
            m_edgeTrees[n]->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
                if (event.GetKeyCode() == WXK_DELETE && m_pEdgeRemove->IsEnabled())
                    RemoveFromEdges();
                else
                    event.Skip();
            });
        }
        m_pCrosstabCatalog->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            for (ColumnTree* pTree : m_edgeTrees) pTree->Book().ClearSelection();
            UpdateButtons();
            event.Skip();
        });
        // A drop on an edge's tree adds to that edge, before the item it
        // lands on; on a placeholder it binds to it when it may.
        m_pCrosstabCatalog->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
            // The result is null when the drop lands elsewhere. It then equals none of the three
            // trees and nothing is added.
            ColumnTree* pTarget = TreeUnderMouse({m_edgeTrees[0], m_edgeTrees[1], m_edgeTrees[2]});
            for (int n = 0; n < 3; ++n)
                if (pTarget == m_edgeTrees[n]) {
                    // The event belongs to the catalog tree, so the drop point is taken from the
                    // mouse and converted to the coordinates of the target, which DropPlaceIn
                    // expects.
                    const DropPlace place = DropPlaceIn(*pTarget, pTarget->ScreenToClient(wxGetMousePosition()));
                    AddToEdge(static_cast<WizardCrosstabEdges::Edge>(n), place.nBefore, place.nPlaceholder);
                }
            event.Skip();
        });
        // A drag of an edge's items: within the edge or to another one.
        for (int n = 0; n < 3; ++n)
            m_edgeTrees[n]->Bind(ZEL_EVT_TREE_ITEM_HANDLE_DROPPED, [this, n](ZelTreeEvent& event) {
                event.SetAnswer(1);
                // n names the tree the drag started from; MoveOnEdges works out for itself where
                // it ended.
                MoveOnEdges(*m_edgeTrees[n], event);
            });
        m_pEdgeRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveFromEdges(); });
        return pPage;
    }

    // Sets the box and its remembered state together, because the click handler judges by the
    // remembered one. Set3StateValue sends no event, so that handler would not notice this change.
    static void ShowSummaryState(wxCheckBox& box, wxCheckBoxState& shown, WizardSummaryState state) {
        shown = state == WizardSummaryState::Mixed     ? wxCHK_UNDETERMINED
                : state == WizardSummaryState::Checked ? wxCHK_CHECKED
                                                       : wxCHK_UNCHECKED;
        box.Set3StateValue(shown);
    }
    // The reverse of the mapping in ShowSummaryState, used when Finish reads the boxes.
    static WizardSummaryState SummaryStateOf(const wxCheckBox& box) {
        switch (box.Get3StateValue()) {
            case wxCHK_CHECKED: return WizardSummaryState::Checked;
            case wxCHK_UNDETERMINED: return WizardSummaryState::Mixed;
            default: return WizardSummaryState::Unchecked;
        }
    }

    // Gives the item's position in m_pool, adding it on first sight. The edge model stores these
    // numbers, so pool entries are never removed or reordered, even when an item leaves the edges;
    // doing so would make stored numbers point to other items.
    std::size_t PoolIndex(AtExpr* pItem) {
        const auto found = std::find(m_pool.begin(), m_pool.end(), pItem);
        if (found != m_pool.end()) return static_cast<std::size_t>(found - m_pool.begin());
        m_pool.push_back(pItem);
        return m_pool.size() - 1;
    }

    // Columns chosen on the data page before the crosstab was chosen: their
    // proposed edges, once, while no edge holds anything.
    void ProposeEdges() {
        // A query that is a crosstab already starts the edges with its own
        // rows, columns and cells, once (Finish builds the crosstab anew
        // from the edges).
        if (!m_bCrosstabRead) {
            // Set before the attempt, so a query that is no crosstab is not tried again, and edges
            // the user has emptied since are not filled once more on the next visit.
            m_bCrosstabRead = true;
            std::array<std::vector<AtExpr*>, 3> own;
            if (m_setup.pQuery != nullptr && m_setup.pCatalogRoot != nullptr &&
                CrosstabEdgeItems(*m_setup.pQuery, *m_setup.pCatalogRoot, own)) {
                for (int n = 0; n < 3; ++n)
                    for (AtExpr* pItem : own[n])
                        m_edges.AddExisting(PoolIndex(pItem), static_cast<WizardCrosstabEdges::Edge>(n));
                // The summary options start as the crosstab has them.
                WizardSummaryStates states;
                // The states are asked for with the number of rows and columns just placed, so
                // this has to follow the loop above. If there is no answer, the boxes keep their
                // checked start.
                if (CrosstabSummaryStates(*m_setup.pQuery, m_edges.Of(WizardCrosstabEdges::Rows).size(),
                                          m_edges.Of(WizardCrosstabEdges::Columns).size(), states)) {
                    ShowSummaryState(*m_pRowSummary, m_rowSummaryShown, states.row);
                    ShowSummaryState(*m_pColumnSummary, m_columnSummaryShown, states.column);
                }
            }
        }
        if (!m_bPlaceholdersPlaced) {
            // Placeholders enter the edge model in the order of m_placeholders and only once. From
            // then on the same number names a placeholder in both, which FillEdges and DropPlaceIn
            // depend on.
            m_bPlaceholdersPlaced = true;
            for (AtQCol* pPlaceholder : m_placeholders)
                m_edges.AddPlaceholder(pPlaceholder->GetDescribedType(), pPlaceholder->IsMultiValued() != FALSE,
                                       IsRequiredPlaceholder(*pPlaceholder));
        }
        if (!m_bProposed && m_columns.size() > 1) {
            // The flag is set only when a proposal is made. With fewer than two columns it stays
            // clear, so a later visit can still propose after more columns were added on the Data
            // page.
            m_bProposed = true;
            std::vector<int> types;
            for (AtExpr* pItem : m_columns) {
                PoolIndex(pItem);
                types.push_back(pItem->GetDataType());
            }
            m_edges.Suggest(types);
        }
        FillEdges();
    }

    // Each edge's tree: the template's placeholders on it (a required one
    // in bold while unbound) with the items bound to them beneath, then its
    // plain items.
    void FillEdges() {
        for (int n = 0; n < 3; ++n) {
            const auto edge = static_cast<WizardCrosstabEdges::Edge>(n);
            std::vector<QueryTreeColumn> columns;
            // The test against both sizes keeps p valid in each list. The query is not null when
            // the body runs, because m_placeholders is read from it.
            for (std::size_t p = 0; p < m_edges.Placeholders().size() && p < m_placeholders.size(); ++p)
                if (m_edges.Placeholders()[p].edge == edge)
                    columns.push_back(DescribeQueryColumn(*m_placeholders[p], *m_setup.pQuery));
            for (std::size_t nItem : m_edges.Of(edge)) {
                // A number outside m_placeholders means the item is unbound, and it is then
                // described without a placeholder.
                const std::size_t nPlaceholder = m_edges.BoundTo(nItem);
                columns.push_back(DescribeChosenItem(
                    *m_pool[nItem], nPlaceholder < m_placeholders.size() ? m_placeholders[nPlaceholder] : nullptr));
            }
            FillColumnTree(*m_edgeTrees[n], columns);
        }
    }

    // Where a drop at the point of an edge's tree puts an item: before the
    // item under it (else at the edge's end), bound to the placeholder under
    // it or the one of the item under it.
    struct DropPlace {
        // kNone here means the end of the edge; in the next field it means no binding.
        std::size_t nBefore = WizardCrosstabEdges::kNone;
        std::size_t nPlaceholder = WizardCrosstabEdges::kNone;
    };
    DropPlace DropPlaceIn(ColumnTree& tree, const wxPoint& point) {
        DropPlace place;
        const TreeItem hit = tree.HitItem(point);
        if (hit == kNoTreeItem) {
            // Above the first item: the edge's front.
            const std::vector<std::size_t>& items = m_edges.Of(EdgeOfTree(tree));
            if (point.y <= 5 && !items.empty()) place.nBefore = items.front();
            return place;
        }
        auto* pObject = static_cast<CObject*>(tree.Book().GetObject(hit));
        if (auto* pItem = dynamic_cast<AtExpr*>(pObject)) {
            // A drop on an item goes before it and joins its placeholder: over pool item 4, bound
            // to placeholder 1, the result is 4 and 1. A drop on a placeholder sets only the
            // binding, and a column that is not among m_placeholders sets neither.
            place.nBefore = PoolIndex(pItem);
            place.nPlaceholder = m_edges.BoundTo(place.nBefore);
        } else if (auto* pColumn = dynamic_cast<AtQCol*>(pObject)) {
            place.nPlaceholder = PlaceholderIndex(pColumn);
        }
        return place;
    }

    WizardCrosstabEdges::Edge EdgeOfTree(const ColumnTree& tree) const {
        for (int n = 0; n < 3; ++n)
            if (m_edgeTrees[n] == &tree) return static_cast<WizardCrosstabEdges::Edge>(n);
        // Reached only for a tree that is none of the three. The callers here pass edge trees.
        return WizardCrosstabEdges::Columns;
    }

    std::size_t PlaceholderIndex(const AtQCol* pColumn) const {
        const auto found = std::find(m_placeholders.begin(), m_placeholders.end(), pColumn);
        return found != m_placeholders.end() ? static_cast<std::size_t>(found - m_placeholders.begin())
                                             : WizardCrosstabEdges::kNone;
    }

    void AddToEdge(WizardCrosstabEdges::Edge edge, std::size_t nBefore = WizardCrosstabEdges::kNone,
                   std::size_t nPlaceholder = WizardCrosstabEdges::kNone) {
        // Place gets the data type along with the index because the edge model knows an item only
        // by its number. The Add buttons use the defaults, which name no position and no
        // placeholder.
        for (AtExpr* pItem : AddableItems(*m_pCrosstabCatalog))
            m_edges.Place(PoolIndex(pItem), pItem->GetDataType(), edge, nBefore, nPlaceholder);
        m_pCrosstabCatalog->Book().ClearSelection();
        FillEdges();
        UpdateButtons();
    }

    // A drag from an edge's tree let go over an edge's tree: the dragged
    // items (the selection, or the dragged item alone) move there, before
    // the item they were dropped on. A placeholder stays where it is.
    void MoveOnEdges(ColumnTree& source, const ZelTreeEvent& event) {
        // A drag let go outside the three edge trees leaves the edges as they are.
        ColumnTree* pTarget = TreeUnderMouse({m_edgeTrees[0], m_edgeTrees[1], m_edgeTrees[2]});
        if (pTarget == nullptr) return;
        std::vector<CObject*> moved = GetSelectedColumns(source.Book());
        auto* pDragged = static_cast<CObject*>(source.Book().GetObject(event.GetItem()));
        // Dragging a placeholder ends the whole move, even when items are selected along with it.
        if (dynamic_cast<AtQCol*>(pDragged) != nullptr) return;
        if (std::find(moved.begin(), moved.end(), pDragged) == moved.end()) moved = {pDragged};
        const DropPlace place = DropPlaceIn(*pTarget, event.GetPoint());
        const WizardCrosstabEdges::Edge edge = EdgeOfTree(*pTarget);
        // An item is not placed before itself: the one the drop landed on stays put while the
        // other dragged items go before it. Placeholders in the selection fail the cast and are
        // passed over.
        for (CObject* pObject : moved)
            if (auto* pItem = dynamic_cast<AtExpr*>(pObject); pItem != nullptr && PoolIndex(pItem) != place.nBefore)
                m_edges.Place(PoolIndex(pItem), pItem->GetDataType(), edge, place.nBefore, place.nPlaceholder);
        for (ColumnTree* pTree : m_edgeTrees) pTree->Book().ClearSelection();
        FillEdges();
        UpdateButtons();
    }

    // The selection of the first edge tree that has one, rows first: its
    // items leave the edges (a selected placeholder gives up its items).
    void RemoveFromEdges() {
        for (ColumnTree* pTree : m_edgeTrees) {
            if (pTree->GetSelectedCount() == 0) continue;
            // Removed items stay in m_pool, so the numbers of the remaining ones still fit. A
            // placeholder in the selection fails the cast and stays on its edge.
            for (CObject* pObject : GetSelectedColumns(pTree->Book()))
                if (auto* pItem = dynamic_cast<AtExpr*>(pObject)) m_edges.Remove(PoolIndex(pItem));
            break;
        }
        FillEdges();
        UpdateButtons();
    }

    bool EdgeItemsSelected() const {
        // Asks for items and not just for a selection: a selected placeholder with nothing bound
        // to it would give Remove nothing to do.
        return std::any_of(m_edgeTrees.begin(), m_edgeTrees.end(), [](ColumnTree* pTree) {
            const std::vector<CObject*> selected = GetSelectedColumns(pTree->Book());
            return std::any_of(selected.begin(), selected.end(),
                               [](CObject* pObject) { return dynamic_cast<AtExpr*>(pObject) != nullptr; });
        });
    }

    void UpdateCrosstabButtons() {
        if (m_pEdgeRemove == nullptr) return;
        // Adding needs two things at once: an addable selection in the catalog, which is the same
        // for all three buttons, and an edge that can take more, which is asked for each one.
        const bool bAddable = !AddableItems(*m_pCrosstabCatalog).empty();
        for (int n = 0; n < 3; ++n)
            m_edgeAdds[n]->Enable(bAddable && m_edges.CanAdd(static_cast<WizardCrosstabEdges::Edge>(n)));
        m_pEdgeRemove->Enable(EdgeItemsSelected());
        // Each box depends on the opposite edge: the row summary needs something on the columns
        // edge, and the column summary something on the rows edge.
        m_pRowSummary->Enable(!m_edges.Of(WizardCrosstabEdges::Columns).empty());
        m_pColumnSummary->Enable(!m_edges.Of(WizardCrosstabEdges::Rows).empty());
    }

    // ---- Placeholders (a list over a template whose query has them)

    wxWindow* MakePlaceholderPage() {
        auto* pPage = new wxPanel(m_pBook);
        // The catalog's values, offered for the placeholders they may bind.
        m_pPlaceholderCatalog = new ValueSourceTreeWindow(pPage, ID_REPORT_WIZARD_PLACEHOLDER_CATALOG, wxSize(240, 260));
        m_pPlaceholderCatalog->SetRoot(m_setup.pCatalogRoot);
        m_pPlaceholderTree = MakeColumnTree(pPage, ID_REPORT_WIZARD_PLACEHOLDERS);
        m_pPlaceholderTree->SetMinSize(wxSize(240, 260));
        m_pBind = new wxButton(pPage, ID_REPORT_WIZARD_BIND, Text(IDS_REPORT_WIZARD_BIND));
        m_pPlaceholderAdd = new wxButton(pPage, ID_REPORT_WIZARD_PLACEHOLDER_ADD, Text(IDS_REPORT_WIZARD_ADD));
        m_pPlaceholderRemove =
            new wxButton(pPage, ID_REPORT_WIZARD_PLACEHOLDER_REMOVE, Text(IDS_REPORT_WIZARD_REMOVE_COLUMN));
        auto* pButtons = new wxBoxSizer(wxVERTICAL);
        for (wxButton* pButton : {m_pBind, m_pPlaceholderAdd, m_pPlaceholderRemove})
            pButtons->Add(pButton, 0, wxEXPAND | wxBOTTOM, 4);
        auto* pSizer = new wxBoxSizer(wxHORIZONTAL);
        pSizer->Add(Labelled(pPage, IDS_REPORT_WIZARD_CATALOG_LABEL, m_pPlaceholderCatalog), 1, wxEXPAND);
        pSizer->Add(pButtons, 0, wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
        pSizer->Add(Labelled(pPage, IDS_REPORT_WIZARD_PLACEHOLDERS_LABEL, m_pPlaceholderTree), 1, wxEXPAND);
        pPage->SetSizer(pSizer);

        m_pBind->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { BindSelection(SelectedPlaceholder()); });
        m_pPlaceholderAdd->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
            // Add passes the placeholders by: the items become plain columns even where a
            // placeholder would take them.
            for (AtExpr* pItem : AddableItems(*m_pPlaceholderCatalog))
                if (!IsChosen(pItem)) m_extra.push_back(pItem);
            AfterPlaceholderEdit();
        });
        m_pPlaceholderRemove->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RemoveBound(); });
        m_pPlaceholderCatalog->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            m_pPlaceholderTree->Book().ClearSelection();
            UpdateButtons();
            event.Skip();
        });
        m_pPlaceholderCatalog->Bind(ZEL_EVT_TREE_ITEM_DBLCLICKED, [this](ZelTreeEvent& event) {
            // The null target leaves the choice of placeholder to BindSelection. The test keeps a
            // double click on a folder from doing more than opening or closing it.
            if (!AddableItems(*m_pPlaceholderCatalog).empty()) BindSelection(nullptr);
            event.Skip();
        });
        // A drop onto a placeholder (or a column bound to it) binds to it;
        // elsewhere in the tree to the first placeholder that takes it.
        m_pPlaceholderCatalog->Bind(ZEL_EVT_TREE_ITEM_DROPPED, [this](ZelTreeEvent& event) {
            if (TreeUnderMouse({m_pPlaceholderTree}) != nullptr) {
                // The item under the drop may be missing or may be a plain column. Both give a
                // null target, and BindSelection then looks for a placeholder itself.
                AtQCol* pTarget = PlaceholderOfItem(m_pPlaceholderTree->GetDropTargetItem());
                BindSelection(pTarget);
            }
            event.Skip();
        });
        m_pPlaceholderTree->Bind(ZEL_EVT_TREE_ITEM_CLICKED, [this](ZelTreeEvent& event) {
            m_pPlaceholderCatalog->Book().ClearSelection();
            UpdateButtons();
            event.Skip();
        });
        m_pPlaceholderTree->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
            if (event.GetKeyCode() == WXK_DELETE && m_pPlaceholderRemove->IsEnabled())
                RemoveBound();
            else
                event.Skip();
        });
        return pPage;
    }

    // An item may be used only once on this page, either bound or as a plain column. BindSelection
    // and the Add button both ask here before they take one.
    bool IsChosen(const AtExpr* pItem) const {
        return std::find(m_extra.begin(), m_extra.end(), pItem) != m_extra.end() ||
               std::any_of(m_bound.begin(), m_bound.end(), [&](const auto& b) { return b.second == pItem; });
    }
    bool IsBound(const AtQCol* pPlaceholder) const {
        return std::any_of(m_bound.begin(), m_bound.end(), [&](const auto& b) { return b.first == pPlaceholder; });
    }

    // The placeholder an item of the tree stands for: itself, or the one a
    // bound column sits under (the template's other columns stand for none).
    AtQCol* PlaceholderOfItem(TreeItem item) {
        TreeItemBook& book = m_pPlaceholderTree->Book();
        // The climb ends at the first AtQCol it meets. If that column is not one of m_placeholders
        // the answer is null, and its own parents are not tried.
        for (; item != kNoTreeItem; item = book.GetParent(item))
            if (auto* pColumn = dynamic_cast<AtQCol*>(static_cast<CObject*>(book.GetObject(item))))
                return std::find(m_placeholders.begin(), m_placeholders.end(), pColumn) != m_placeholders.end()
                           ? pColumn
                           : nullptr;
        return nullptr;
    }
    AtQCol* SelectedPlaceholder() {
        // The caret alone is not enough: it counts only while the tree has a selection.
        const TreeItem caret = m_pPlaceholderTree->Book().GetCaret();
        return m_pPlaceholderTree->GetSelectedCount() > 0 ? PlaceholderOfItem(caret) : nullptr;
    }

    // Each selected catalog item binds to the target placeholder when it
    // takes it (a single one only while unbound), else to the first
    // placeholder that takes it; an item no placeholder takes becomes a
    // plain column.
    void BindSelection(AtQCol* pTarget) {
        for (AtExpr* pItem : AddableItems(*m_pPlaceholderCatalog)) {
            if (IsChosen(pItem)) continue;
            // Looks at m_bound on each call, so bindings made earlier in this loop count. Take a
            // single-valued target P and a multi-valued Q that both accept a and b: a goes to P,
            // then b finds P bound and goes to Q.
            auto takes = [&](AtQCol* pPlaceholder) {
                return PlaceholderTakes(*pPlaceholder, *pItem) && (pPlaceholder->IsMultiValued() || !IsBound(pPlaceholder));
            };
            AtQCol* pInto = pTarget != nullptr && takes(pTarget) ? pTarget : nullptr;
            // The null test lets the first match win, so the order of m_placeholders decides when
            // several would take the item. It also leaves a target that was already accepted
            // alone.
            for (AtQCol* pPlaceholder : m_placeholders)
                if (pInto == nullptr && takes(pPlaceholder)) pInto = pPlaceholder;
            if (pInto != nullptr)
                m_bound.emplace_back(pInto, pItem);
            else
                m_extra.push_back(pItem);
        }
        AfterPlaceholderEdit();
    }

    // The selected bound or plain columns go; a selected placeholder gives
    // up its bound columns and stays.
    void RemoveBound() {
        // The selected objects are compared only with the items of m_bound and m_extra. A
        // placeholder in the selection matches neither, and m_placeholders itself is not changed.
        for (CObject* pObject : GetSelectedColumns(m_pPlaceholderTree->Book())) {
            m_bound.erase(std::remove_if(m_bound.begin(), m_bound.end(), [&](const auto& b) { return b.second == pObject; }),
                          m_bound.end());
            m_extra.erase(std::remove(m_extra.begin(), m_extra.end(), pObject), m_extra.end());
        }
        AfterPlaceholderEdit();
    }

    // The common end of changes to m_bound and m_extra. The tree is rebuilt from them before the
    // buttons are set, because the Remove button depends on the selection left in the tree.
    void AfterPlaceholderEdit() {
        m_pPlaceholderCatalog->Book().ClearSelection();
        FillPlaceholders();
        UpdateButtons();
    }

    // The template's placeholders and calculations over them at the top, a
    // required placeholder in bold while unbound, each with the items bound
    // to it beneath; then the template's plain columns and the items added
    // as columns of their own.
    void FillPlaceholders() {
        // The query is used without a null test: this page is in the sequence only when
        // placeholders were read from a query.
        std::vector<QueryTreeColumn> columns = DescribeQueryColumns(*m_setup.pQuery);
        // The placeholder goes along so that the tree can put the item beneath it. The extra items
        // get null and stand on their own.
        for (const auto& [pBoundTo, pItem] : m_bound) columns.push_back(DescribeChosenItem(*pItem, pBoundTo));
        for (AtExpr* pItem : m_extra) columns.push_back(DescribeChosenItem(*pItem, nullptr));
        FillColumnTree(*m_pPlaceholderTree, columns);
    }

    void UpdatePlaceholderButtons() {
        if (m_pBind == nullptr) return;
        const bool bAddable = !AddableItems(*m_pPlaceholderCatalog).empty();
        // Bind is offered for any addable selection, even if no placeholder takes it, because
        // BindSelection then adds the item as a plain column.
        m_pBind->Enable(bAddable);
        m_pPlaceholderAdd->Enable(bAddable);
        m_pPlaceholderRemove->Enable(m_pPlaceholderTree->GetSelectedCount() > 0);
    }

    // ---- Filter: the query dialog's filter page over the report's query

    wxWindow* MakeFilterPage() {
        auto* pPage = new wxPanel(m_pBook);
        auto* pSizer = new wxBoxSizer(wxVERTICAL);
        pSizer->Add(new wxStaticText(pPage, wxID_ANY, Text(IDS_REPORT_WIZARD_FILTER_LABEL)));
        if (m_setup.pQuery != nullptr) {
            // The model may turn the query down by throwing. The wizard then goes on without a
            // filter: the page shows just its label, and ShowPage, Leave and Finish pass over the
            // null page or model.
            try {
                m_pFilterModel = std::make_unique<querydlg::QueryEditModel>(*m_setup.pQuery);
            } catch (const std::runtime_error&) {
                m_pFilterModel.reset();
            }
        }
        if (m_pFilterModel != nullptr) {
            querydlg::FilterPageSetup setup;
            setup.pCatalogRoot = m_setup.pCatalogRoot;
            setup.bHasReport = true;
            // The page works on the model's own query, so Finish can read the filter from
            // m_pFilterModel without asking the page.
            m_pFilterPage = querydlg::MakeFilterPage(pPage, m_runner, m_pFilterModel->GetMetaQuery(), setup);
            pSizer->Add(m_pFilterPage, 1, wxEXPAND);
        }
        pPage->SetSizer(pSizer);
        return pPage;
    }

    IWxModalRunner& m_runner;
    const ReportWizardSetup& m_setup;
    // Read for the starting title and written only by Finish.
    ReportWizardAnswer& m_answer;

    wxStaticText* m_pHeading = nullptr;
    wxSimplebook* m_pBook = nullptr;
    // The book index of each page, recorded once by AddPage.
    std::map<ReportWizardPage, size_t> m_pageIndex;
    // The steps for the present kind, in order. Title and Kind come first and Filter last.
    std::vector<ReportWizardPage> m_sequence;
    // A position in m_sequence, not in the book.
    size_t m_nShown = 0;
    wxButton* m_pBack = nullptr;
    wxButton* m_pNext = nullptr;
    wxButton* m_pFinish = nullptr;

    wxTextCtrl* m_pTitle = nullptr;
    wxRadioButton* m_pListKind = nullptr;
    wxRadioButton* m_pCrosstabKind = nullptr;
    // The kind the sequence was built for. It lags behind the radio buttons until the Kind page is
    // left.
    bool m_bCrosstab = false;

    // The list's columns in order, and the grouped ones outermost first.
    std::vector<AtExpr*> m_columns;
    // Holds only items that are also in m_columns: checks add them from there, and removing a
    // column removes it here too.
    std::vector<AtExpr*> m_grouped;
    // The user's wish for sums, kept even while the box is disabled and shown cleared.
    bool m_bSum = true;
    ValueSourceTreeWindow* m_pDataCatalog = nullptr;
    ColumnTree* m_pDataColumns = nullptr;
    wxButton* m_pDataAdd = nullptr;
    wxButton* m_pDataRemove = nullptr;
    wxCheckListBox* m_pGroups = nullptr;
    wxCheckBox* m_pSum = nullptr;

    // Every item the crosstab page saw; the edges index it.
    std::vector<AtExpr*> m_pool;
    // Knows items by their index in m_pool and placeholders by their number in m_placeholders.
    WizardCrosstabEdges m_edges;
    // This flag and the next two let each step of ProposeEdges fill the edges only once, so coming
    // back to the page keeps the user's arrangement.
    bool m_bProposed = false;
    bool m_bPlaceholdersPlaced = false;
    bool m_bCrosstabRead = false;
    ValueSourceTreeWindow* m_pCrosstabCatalog = nullptr;
    // Indexed by the values of WizardCrosstabEdges::Edge, like the buttons below.
    std::array<ColumnTree*, 3> m_edgeTrees{};
    std::array<TavBitmapButton*, 3> m_edgeAdds{};
    TavBitmapButton* m_pEdgeRemove = nullptr;
    wxCheckBox* m_pRowSummary = nullptr;
    wxCheckBox* m_pColumnSummary = nullptr;
    // Each box's state before the user's click.
    wxCheckBoxState m_rowSummaryShown = wxCHK_CHECKED;
    wxCheckBoxState m_columnSummaryShown = wxCHK_CHECKED;

    // Filled in the constructor and not changed afterwards, so positions in it can serve as
    // placeholder numbers in m_edges.
    std::vector<AtQCol*> m_placeholders;
    // Placeholder and item pairs in the order they were bound. A multi-valued placeholder may
    // appear several times, an item only once.
    std::vector<std::pair<AtQCol*, AtExpr*>> m_bound;
    // Items added as plain columns on the Placeholders page; none of them is in m_bound as well.
    std::vector<AtExpr*> m_extra;
    ValueSourceTreeWindow* m_pPlaceholderCatalog = nullptr;
    ColumnTree* m_pPlaceholderTree = nullptr;
    wxButton* m_pBind = nullptr;
    wxButton* m_pPlaceholderAdd = nullptr;
    wxButton* m_pPlaceholderRemove = nullptr;

    // Null when there is no query or when no model could be made from it.
    std::unique_ptr<querydlg::QueryEditModel> m_pFilterModel;
    querydlg::QuerySheetPage* m_pFilterPage = nullptr;
};

}  // namespace

int RunReportWizardDialog(wxWindow* pParent, IWxModalRunner& runner, const ReportWizardSetup& setup,
                          ReportWizardAnswer& answer) {
    WizardSheet sheet(pParent, runner, setup, answer);
    const int nCode = runner.Run(sheet, "report-wizard");
    // Any code but OK is reported as cancel, so callers have just two results to test. The answer
    // holds new choices only with wxID_OK.
    return nCode == wxID_OK ? wxID_OK : wxID_CANCEL;
}

ReportWizardPage ShownReportWizardPage(wxWindow& sheet) {
    // Title is also the result for a window that is not this wizard, so it does not prove that the
    // title page is shown.
    auto* pSheet = dynamic_cast<WizardSheet*>(&sheet);
    return pSheet != nullptr ? pSheet->Shown() : ReportWizardPage::Title;
}
