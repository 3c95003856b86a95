/*
 * Turns the choices of the list pages into plain data and back, with no window involved. Two
 * functions map a pair of layout words to an entry number and the reverse. The repeat column
 * choice is filled from header and footer rows, refilled when those rows change, and read through
 * its selected entry. The print page's list is built from the frame's columns, edited by the
 * caller and then applied through the stored column pointers, so those columns must still exist at
 * that point.
 */
#include "dialogs/format/model/ListPagesModel.h"

#include "layout/model/AtDetail.h"
#include "layout/model/AtFrame.h"
#include "layout/model/AtListFr.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>

namespace fmtdlg {

int LayoutEntryOf(int nFirstWord, int nSecondWord) { return (nFirstWord != 0 ? 2 : 0) + (nSecondWord != 0 ? 1 : 0); }

void LayoutWordsOf(int nEntry, int& rnFirstWord, int& rnSecondWord) {
    // An entry out of range goes to the nearest end: -1 gives 0 and 0, 7 gives 1 and 1. Entry 2
    // gives 1 and 0, which LayoutEntryOf turns back into 2.
    const int n = std::clamp(nEntry, 0, 3);
    rnFirstWord = n >= 2 ? 1 : 0;
    rnSecondWord = n % 2;
}

std::vector<CString> LayoutEntries() {
    return {ZelGetString(IDS_LIST_LAYOUT_NONE), ZelGetString(IDS_LIST_LAYOUT_ACROSS), ZelGetString(IDS_LIST_LAYOUT_DOWN),
            ZelGetString(IDS_LIST_LAYOUT_BOTH)};
}

void RepeatColumnChoice::Fill(const std::vector<GroupBandRow>& headers, const std::vector<GroupBandRow>& footers,
                              const ReportQColMediator& current) {
    // The old columns go first, so current must not refer to an element of m_columns.
    m_columns.clear();
    auto listed = [&](const ReportQColMediator& column) {
        return std::any_of(m_columns.begin(), m_columns.end(),
                           [&](const ReportQColMediator& c) { return c.GetQCol() == column.GetQCol(); });
    };
    for (const GroupBandRow& row : headers)
        if (row.nBreakWord != 0) m_columns.push_back(row.column);
    for (const GroupBandRow& row : footers)
        if (row.nBreakWord != 0 && !listed(row.column)) m_columns.push_back(row.column);
    m_nSelection = 0;
    if (!current.IsBound()) return;
    // The added 1 leaves room for the no-column entry: a match at index 2 selects entry 3.
    for (size_t i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].GetQCol() == current.GetQCol()) m_nSelection = static_cast<int>(i) + 1;
}

void RepeatColumnChoice::Refill(const std::vector<GroupBandRow>& headers, const std::vector<GroupBandRow>& footers) {
    // Chosen returns a copy, so the column outlives the clearing in Fill.
    const ReportQColMediator kept = Chosen();
    Fill(headers, footers, kept);
}

std::vector<CString> RepeatColumnChoice::Entries() const {
    std::vector<CString> entries{ZelGetString(IDS_LIST_LAYOUT_NONE)};
    for (const ReportQColMediator& column : m_columns) entries.push_back(column.GetName());
    return entries;
}

void RepeatColumnChoice::Select(int nEntry) {
    m_nSelection = nEntry >= 0 && nEntry <= static_cast<int>(m_columns.size()) ? nEntry : 0;
}

ReportQColMediator RepeatColumnChoice::Chosen() const {
    return m_nSelection > 0 ? m_columns[static_cast<size_t>(m_nSelection - 1)] : ReportQColMediator();
}

std::vector<RepeatListEntry> BuildRepeatList(AtListFr& list) {
    std::vector<RepeatListEntry> entries;
    // A list inside another list's band or column.
    bool bNested = false;
    // The walk starts at the parent, so the list does not count as its own outer list.
    for (AtFrame* pUp = list.GetParent(); pUp != nullptr && !bNested; pUp = pUp->GetParent())
        bNested = pUp->IsListFrame() != FALSE;
    const CObList& columns = list.GetColumns();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = dynamic_cast<AtDetail*>(columns.GetNext(pos));
        // GetNext has already moved pos on, so skipping a column cannot stall the loop.
        if (pColumn == nullptr || pColumn->IsRepeatCopy()) continue;
        AtRepObj* pObject = pColumn->GetBody();
        if (pObject == nullptr || (bNested && pObject->GetFormatRole() != 0)) continue;
        CString text = pColumn->GetName();
        if (text == "--") text = text + " <" + pObject->GetName() + ">";
        entries.push_back({pColumn, text, pObject->GetKindCode() == 1});
    }
    return entries;
}

void ApplyRepeatList(const std::vector<RepeatListEntry>& entries) {
    for (const RepeatListEntry& entry : entries)
        if (AtRepObj* pObject = entry.pColumn->GetBody()) pObject->SetKindCode(entry.bRepeat ? 1 : 0);
}

}  // namespace fmtdlg
