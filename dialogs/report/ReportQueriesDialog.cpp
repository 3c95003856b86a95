/*
 * Lets the user pick one of a report's queries from a tree and hands back its mediator. The
 * constructor lists the queries once and appends one tree item per entry, each carrying its index
 * into m_entries; TryOk maps the selected item back through that index. The list must therefore
 * keep its order while the dialog lives.
 */
#include "dialogs/report/ReportQueriesDialog.h"

#include "layout/model/AtRepObj.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <wx/sizer.h>
#include <wx/treectrl.h>

namespace {

// The tree item's entry index.
class EntryData : public wxTreeItemData {
public:
    explicit EntryData(size_t index) : m_index(index) {}
    size_t Index() const { return m_index; }

private:
    size_t m_index;
};

}  // namespace

CZelReportQueries::CZelReportQueries(wxWindow* pParent, AtRepObj& report, ReportQueryMediator* pInitial)
    : CZelDialog(pParent, 654, wxString::FromUTF8(ZelGetString(IDS_REPORT_QUERIES_CAPTION))),
      m_pChosen(pInitial != nullptr ? pInitial : report.GetQueryMediator()),
      m_entries(ListReportQueries(report)) {
    SetHelpID(961);
    auto* pSizer = new wxBoxSizer(wxVERTICAL);
    m_pTree = new wxTreeCtrl(this, ID_REPORT_QUERIES_TREE, wxDefaultPosition, wxSize(300, 240),
                             wxTR_DEFAULT_STYLE | wxTR_HIDE_ROOT | wxTR_SINGLE);
    const wxTreeItemId root = m_pTree->AddRoot(wxString());
    std::vector<wxTreeItemId> items;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const ReportQueryEntry& entry = m_entries[i];
        // A parent is looked up only among items already appended, so an entry without one, or
        // listed before it, goes under the hidden root. With two items so far, parent 1 picks the
        // second and parent 5 the root.
        const wxTreeItemId parent = entry.parent < items.size() ? items[entry.parent] : root;
        items.push_back(m_pTree->AppendItem(parent, wxString::FromUTF8(entry.text.GetString()), -1, -1,
                                            new EntryData(i)));
    }
    pSizer->Add(m_pTree, 1, wxEXPAND | wxALL, 6);
    pSizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 6);
    SetSizerAndFit(pSizer);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { TryOk(); }, wxID_OK);
    // A double click only opens or closes an entry: the tree's own doing.
    m_pTree->Bind(wxEVT_TREE_ITEM_ACTIVATED, [this](wxTreeEvent& event) {
        if (m_pTree->IsExpanded(event.GetItem()))
            m_pTree->Collapse(event.GetItem());
        else
            m_pTree->Expand(event.GetItem());
    });
}

bool CZelReportQueries::TryOk() {
    const wxTreeItemId selected = m_pTree->GetSelection();
    if (selected.IsOk()) {
        if (auto* pData = dynamic_cast<EntryData*>(m_pTree->GetItemData(selected)))
            m_pChosen = m_entries[pData->Index()].mediator;
    }
    // EndModal is valid only while the dialog runs modally; otherwise just the return code is
    // recorded and the window stays open.
    if (IsModal())
        EndModal(wxID_OK);
    else
        SetReturnCode(wxID_OK);
    return true;
}
