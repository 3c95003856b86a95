/*
 * Searches the rows of one list column for a cell text that fits the find settings and moves the
 * selection to the hit. FindNext takes the starting cell from the selection, reaches column and
 * list through the layout objects and leaves the scan to FindRowInList. That one fetches the row
 * keys first, then walks them in a circle and hands the text of each shown row to MatchFindText.
 * The settings carry the find text between calls, and CanFind overwrites it from a single selected
 * cell.
 */
#include "view/commands/FindCommands.h"

#include "view/ViewCommandTarget.h"

#include "layout/model/AtListFr.h"
#include "layout/model/AtTextFr.h"
#include "output/instances/InListFr.h"
#include "output/instances/InTextFr.h"
#include "query/mediators/ReportQueryMediator.h"

#include <algorithm>
#include <vector>

namespace {

// Only spaces go; tabs and line ends at the end of the text stay.
void DropTrailingBlanks(CString& text) {
    while (!text.IsEmpty() && text[text.GetLength() - 1] == ' ') text = text.Left(text.GetLength() - 1);
}

// Every row of the column's query, in order (all fetched); false when goOn
// stopped the fetch.
bool RowsOf(ReportQueryMediator& query, const std::function<bool()>& goOn, std::vector<DWORD>& rows) {
    DWORD dwRow = 0;
    // An empty query is not a stop: the caller gets true with no rows, fails to find its starting
    // row and answers kNotFound.
    if (!query.FetchFirstRow(dwRow)) return true;
    rows.push_back(dwRow);
    DWORD dwNext = 0;
    // The fetch continues from the row it is given, so dwRow has to move on to dwNext each time
    // round.
    while (query.FetchNextRow(dwRow, dwNext, FALSE)) {
        if (goOn && !goOn()) return false;
        rows.push_back(dwNext);
        dwRow = dwNext;
    }
    return true;
}

// The column shows a value in the row: neither hidden there nor a repeated
// group value the list suppresses.
bool ShowsValue(AtListFr& list, ReportQueryMediator& query, AtTextFr& column, DWORD dwRow) {
    if (!list.IsVisibleFor(column, dwRow)) return false;
    const int nLevel = column.GetGroupLevel();
    if (nLevel == 0) return true;
    return !list.RepeatsGroupValue(query, column, nLevel, dwRow, query.GetGroupBreakLevel(dwRow));
}

// Null for no cell as well as for a cell whose parent is no list, so callers need one test for
// both.
InListFr* ListInstanceOf(InRepObj* pCell) {
    return pCell != nullptr ? dynamic_cast<InListFr*>(pCell->GetParent()) : nullptr;
}

}  // namespace

bool MatchFindText(const ViewFindSettings& settings, const CString& cellText, const CString& pattern) {
    if (pattern.IsEmpty() && settings.findText.IsEmpty()) return false;
    CString text = cellText;
    CString find = pattern.IsEmpty() ? settings.findText : pattern;
    if (!settings.bMatchCase) {
        text.MakeLower();
        find.MakeLower();
    }
    // Compared before trailing blanks are dropped: the find text "ab " misses the cell "ab" as a
    // whole word, yet finds it in the substring search below.
    if (settings.bWholeWord) return text == find;
    DropTrailingBlanks(find);
    return text.Find(find) >= 0;
}

bool CanFind(const ViewCommandTarget& target, ViewFindSettings& settings) {
    InstanceSelection& selection = target.Selection();
    if (dynamic_cast<AtTextFr*>(selection.GetCommonObject()) == nullptr) return false;
    InRepObj* pSingle = selection.GetSingleInstance();
    // Several instances of one column can be searched too, but the find text then stays as it was.
    if (pSingle == nullptr) return true;
    auto* pCell = dynamic_cast<InTextFr*>(pSingle);
    if (pCell == nullptr || ListInstanceOf(pCell) == nullptr) return false;
    settings.findText = pCell->GetText();
    return !settings.findText.IsEmpty();
}

RowSearch FindRowInList(AtListFr& list, AtTextFr& column, DWORD dwStart, const ViewFindSettings& settings,
                        DWORD& rdwFound, const std::function<bool()>& goOn) {
    ReportQueryMediator* pQuery = column.FindQueryMediator();
    if (pQuery == nullptr) return RowSearch::kNotFound;
    std::vector<DWORD> rows;
    if (!RowsOf(*pQuery, goOn, rows)) return RowSearch::kStopped;
    const auto start = std::find(rows.begin(), rows.end(), dwStart);
    if (start == rows.end()) return RowSearch::kNotFound;
    const size_t nCount = rows.size();
    const size_t nStart = static_cast<size_t>(start - rows.begin());
    // Every other row once, from the next one on, round the end.
    for (size_t nStep = 1; nStep < nCount; ++nStep) {
        // With 5 rows and start 3, searching down visits 4, 0, 1, 2 and searching up 2, 1, 0, 4.
        // Adding nCount first keeps the unsigned subtraction from dropping below zero.
        const size_t n = settings.bSearchDown ? (nStart + nStep) % nCount : (nStart + nCount - nStep) % nCount;
        const DWORD dwRow = rows[n];
        if (goOn && !goOn()) return RowSearch::kStopped;
        if (!ShowsValue(list, *pQuery, column, dwRow)) continue;
        CString text;
        column.BuildText(text, dwRow, nullptr);
        if (MatchFindText(settings, text)) {
            rdwFound = dwRow;
            return RowSearch::kFound;
        }
    }
    return RowSearch::kNotFound;
}

bool FindNext(const ViewCommandTarget& target, ViewFindSettings& settings, IFindCommandHost& host) {
    InstanceSelection& selection = target.Selection();
    InRepObj* pCell = selection.GetSingleInstance();
    // With no single cell selected, the search starts from the first instance of the common
    // column.
    if (pCell == nullptr) pCell = selection.GetFirstInstanceOfCommonObject();
    InListFr* pListInstance = ListInstanceOf(pCell);
    auto* pColumn = pCell != nullptr ? dynamic_cast<AtTextFr*>(pCell->GetLayoutObject()) : nullptr;
    auto* pList = pListInstance != nullptr ? dynamic_cast<AtListFr*>(pListInstance->GetLayoutObject()) : nullptr;
    // Without a cell of a list on the page there is nothing to search from.
    if (pColumn == nullptr || pList == nullptr) return false;
    DWORD dwFound = 0;
    const RowSearch result =
        FindRowInList(*pList, *pColumn, pCell->GetKey(), settings, dwFound, [&host] { return host.GoOn(); });
    if (result == RowSearch::kStopped) return true;
    if (result == RowSearch::kFound) {
        // The old marks go with the instances the scroll may replace.
        selection.Clear();
        host.ShowFoundRow(*pListInstance, dwFound);
        // Selected by column and row key, because pCell may no longer exist after the scroll.
        selection.SelectInstance(pColumn, dwFound);
        settings.bRepeatAllowed = true;
        return true;
    }
    settings.bRepeatAllowed = false;
    host.ShowNotFound(settings.findText);
    host.RememberFailure();
    settings.bRepeatAllowed = true;
    return false;
}
