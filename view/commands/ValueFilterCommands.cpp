/*
 * Turns cell values into filter conditions on the selected query. A command id is first mapped to
 * an operator, then the values are gathered from the selection, from the entry dialog or from the
 * pick dialog into a FilterRequest, which keeps one ColumnValueList per query column. The request
 * ends in ApplyAndRebuild or, for crosstab titles, in ApplyToCrosstab. Both push the undo step
 * before the filters change, then clear the selection and rebuild the views. A gathering that
 * yields no value returns before that point, so it leaves no undo step. Nothing is kept between
 * two commands.
 */
#include "view/commands/ValueFilterCommands.h"

#include "view/ViewCommandTarget.h"
#include "view/commands/QueryEditCommands.h"
#include "view/commands/SortCommands.h"
#include "view/commands/ViewQueryHost.h"

#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "BrnRowLayout.h"
#include "layout/format/DisplayValueFormat.h"
#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtXTitle.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQueryMediator.h"

#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <cstdlib>
#include <memory>

namespace viewcmd {
namespace {

bool IsBound(const ReportQueryMediator* p) { return p != nullptr && p->GetQuery() != nullptr; }

// The undo step's mark that its queries run again when it is restored.
constexpr DWORD kRequeryCrosstab = 1;

// The values of one column over the selected rows: each text once, the
// missing value at most once, and for between the smallest and the
// largest value in the database's order.
class ColumnValueList {
public:
    explicit ColumnValueList(const ReportQColMediator& column) : m_column(column) {}

    // Takes row keys as a flat list of inclusive pairs, first and last: {3, 5, 9, 9} reads rows 3,
    // 4, 5 and 9. An empty list adds nothing, and a last entry without a partner is passed over.
    void AddRows(const std::vector<DWORD>& ranges) {
        // Texts are read as SQL literals, since the same texts later go to the query as filter
        // values.
        const DisplayValueFormat sql = MakeSqlLiteralValueFormat(m_column.GetDataType());
        for (size_t i = 0; i + 1 < ranges.size(); i += 2)
            for (DWORD dwRow = ranges[i]; dwRow <= ranges[i + 1]; ++dwRow) {
                // A missing value sets the flag and adds no text, so it can't be mistaken for an
                // empty text or become a bound.
                if (m_column.IsNull(dwRow)) {
                    m_bNull = true;
                    continue;
                }
                CString text;
                m_column.GetValueText(dwRow, text, sql);
                AddText(text);
                // The raw bytes are read besides the text because a text can't give the order: as
                // texts "10" comes before "9".
                BOOL bNull = FALSE;
                if (const BYTE* p = m_column.GetValuePointer(dwRow, bNull, 0); p != nullptr && !bNull)
                    AddTyped(p, text);
                // The test stands after the row's work and before the increment. With a last key
                // of 0xFFFFFFFF the increment would wrap to 0 and the loop condition would hold
                // for ever.
                if (dwRow == ranges[i + 1]) break;  // the last key a DWORD holds
            }
    }
    // Keeps the order in which texts first come, which UseBounds and the entry dialog's start
    // values build on. Each call compares with the texts held so far, so the cost grows with the
    // square of the number of distinct values.
    void AddText(const CString& text) {
        for (const CString& t : m_texts)
            if (t == text) return;
        m_texts.push_back(text);
    }
    void AddNull() { m_bNull = true; }
    // A value read elsewhere than the column's rows (a crosstab title's),
    // with its raw bytes for the order of between's bounds.
    void AddValue(const BYTE* p, BOOL bNull, const CString& text) {
        if (bNull) {
            m_bNull = true;
            return;
        }
        AddText(text);
        if (p != nullptr) AddTyped(p, text);
    }
    // The two bounds of a between condition, the lower first: by the typed
    // values where the rows gave them, else the texts as they came.
    void UseBounds() {
        // Replaces the collected texts, so it has to come after the last value is added. Rows 7, 3
        // and 12 leave {"3", "12"}; a single row 7 leaves {"7", "7"}, two bounds although AddText
        // would hold the text once. Without typed values, three or more texts shrink to the first
        // and the last, and fewer stay as they are. The missing-value flag is not touched.
        if (m_bTyped) {
            m_texts = {m_minText, m_maxText};
        } else if (m_texts.size() > 2) {
            m_texts = {m_texts.front(), m_texts.back()};
        }
    }
    bool IsEmpty() const { return m_texts.empty() && !m_bNull; }
    // Counts texts without the missing value; GatherFilterDropDown adds that one itself.
    int CountValues() const { return static_cast<int>(m_texts.size()); }
    const std::vector<CString>& Texts() const { return m_texts; }
    bool HasNull() const { return m_bNull; }
    const ReportQColMediator& Column() const { return m_column; }

    // The list as the query model takes it (a null pointer for missing).
    std::vector<const CString*> Pointers() const {
        // The pointers lead into m_texts, so they hold only while this list lives and gets no
        // further text. ApplyTo builds them just before its call for that reason.
        std::vector<const CString*> out;
        for (const CString& t : m_texts) out.push_back(&t);
        if (m_bNull) out.push_back(nullptr);
        return out;
    }

private:
    // Keeps a running minimum and maximum, each as a copy of the raw bytes with the text that
    // belongs to it. The pointer must lead to at least GetBufferSize() readable bytes.
    void AddTyped(const BYTE* p, const CString& text) {
        const int nType = m_column.GetSqlType();
        const int nSize = m_column.GetBufferSize();
        // Without a fixed size there is nothing to copy or compare; m_bTyped then stays false and
        // UseBounds falls back on the order of the texts.
        if (nSize <= 0) return;
        // The new value is passed first and the stored one second, so a negative result means that
        // the new value lies below the stored minimum.
        auto less = [&](const std::vector<BYTE>& a, const BYTE* b) {
            return BrnCompareValues(static_cast<SHORT>(nType), static_cast<DWORD>(nSize), b, a.data()) < 0;
        };
        auto greater = [&](const std::vector<BYTE>& a, const BYTE* b) {
            return BrnCompareValues(static_cast<SHORT>(nType), static_cast<DWORD>(nSize), b, a.data()) > 0;
        };
        // The first value becomes both minimum and maximum. Testing m_bTyped first also keeps the
        // comparison away from the still empty byte vectors, and so the flag may be set only after
        // both blocks. An equal later value replaces neither.
        if (!m_bTyped || less(m_min, p)) {
            m_min.assign(p, p + nSize);
            m_minText = text;
        }
        if (!m_bTyped || greater(m_max, p)) {
            m_max.assign(p, p + nSize);
            m_maxText = text;
        }
        m_bTyped = true;
    }

    // The mediator is held by value, so the list doesn't depend on the QMedList it was taken from,
    // which is often a local of a loop.
    ReportQColMediator m_column;
    std::vector<CString> m_texts;
    bool m_bNull = false;
    bool m_bTyped = false;
    // The bytes and texts of the two bounds are meaningful only once m_bTyped is set.
    std::vector<BYTE> m_min, m_max;
    CString m_minText, m_maxText;
};

// Gathers the values of one command, a list per query column in the order the columns are first
// met, and hands them to the query in one call. A column can have a list without any value; such
// lists count in Lists() but are left out of the filter.
class FilterRequest {
public:
    // Finds the list by the query column, so two mediators of the same column share one list and
    // one condition. The reference stays valid when further columns are added, because the vector
    // holds pointers and the lists themselves don't move.
    ColumnValueList& For(const ReportQColMediator& column) {
        for (auto& p : m_lists)
            if (p->Column().GetQCol() == column.GetQCol()) return *p;
        m_lists.push_back(std::make_unique<ColumnValueList>(column));
        return *m_lists.back();
    }
    bool IsEmpty() const {
        for (const auto& p : m_lists)
            if (!p->IsEmpty()) return false;
        return true;
    }
    void UseBounds() {
        for (auto& p : m_lists) p->UseBounds();
    }
    void ApplyTo(const ReportQueryMediator& m, BOOL bSnapshot, int nOp) const {
        QueryColumnValues values;
        // An empty list is skipped, so a column without values gets no condition. A list with
        // nothing but the missing value is not empty and goes along as a single null pointer.
        for (const auto& p : m_lists)
            if (!p->IsEmpty()) values.emplace_back(p->Column().GetQCol(), p->Pointers());
        m.AddFiltersFromValues(values, bSnapshot, nOp);
    }
    const std::vector<std::unique_ptr<ColumnValueList>>& Lists() const { return m_lists; }

private:
    std::vector<std::unique_ptr<ColumnValueList>> m_lists;
};

// Decides by the first selected object alone, whatever follows it, and needs the query to be a
// crosstab as well. An empty selection answers false.
bool FirstIsCrosstabTitle(const ViewCommandTarget& target, const ReportQueryMediator& m) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    return !objects.empty() && objects.front()->IsKindOf(RUNTIME_CLASS(AtXTitleFr)) && m.IsXtabQuery();
}

bool FirstIsTitle(const ViewCommandTarget& target) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    return !objects.empty() && objects.front()->IsKindOf(RUNTIME_CLASS(AtTitleFr));
}

// The values of every selected object's columns over that object's
// selected rows (an object without selected rows takes the rows of the one
// before it).
void CollectSelectionValues(const ViewCommandTarget& target, FilterRequest& request) {
    std::vector<DWORD> ranges;
    for (AtRepObj* pObject : target.SelectedObjects()) {
        // A fresh vector for each object keeps the rows of the one before it in ranges when this
        // object has none. If the first object has no rows either, its columns still get lists,
        // but empty ones.
        std::vector<DWORD> own;
        if (target.Selection().GetObjectRowRanges(pObject, own) && !own.empty()) ranges = own;
        QMedList columns;
        pObject->CollectColumnMediators(columns, FALSE, 0);
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
            const ReportQColMediator& c = *columns.MediatorAt(pos);
            columns.GetNext(pos);
            if (c.IsBound()) request.For(c).AddRows(ranges);
        }
    }
}

void ApplyAndRebuild(const ViewCommandTarget& target, IViewQueryHost& host, const ReportQueryMediator& m,
                     const FilterRequest& request, int nOp) {
    // The step is pushed first so that it holds the query as it was before the new conditions.
    target.PushUndo(IDS_UNDO_FILTER);
    request.ApplyTo(m, host.IsSnapshot(), nOp);
    target.Selection().Clear();
    target.UpdateAllViews(kHintRebuild);
}

void RemoveFilters(const ViewCommandTarget& target, IViewQueryHost& host, const ReportQueryMediator& m) {
    // Several objects using the query change the wording of the question, as all of them are
    // affected by the removal.
    const bool bSeveral = CollectQueryUsers(target).size() > 1;
    const bool bHasFilters = m.GetDetailFilter() != nullptr || m.GetSummaryFilter() != nullptr;
    if (!bHasFilters && !bSeveral) return;
    const UINT nText = bSeveral ? IDS_ASK_REMOVE_FILTERS_SEVERAL : IDS_ASK_REMOVE_FILTERS;
    // The answer is tested before the undo step, so Cancel leaves neither a step nor a change.
    if (host.MessageBox(nText, MB_OKCANCEL | MB_ICONEXCLAMATION) != IDOK || !bHasFilters) return;
    target.PushUndo(IDS_UNDO_FILTER);
    m.SetDetailFilter(nullptr, TRUE);
    m.SetSummaryFilter(nullptr, TRUE);
    target.Selection().Clear();
    target.UpdateAllViews(kHintRebuild);
}

// The values of the selected crosstab titles, in selection order, as a
// list of the first title's edge column (a column of the inner query);
// titles of another column, or without a value of their own (a total's),
// are passed over. Answers the number of titles taken.
int CollectCrosstabTitleValues(const ViewCommandTarget& target, FilterRequest& request) {
    ColumnValueList* pList = nullptr;
    int nTaken = 0;
    for (AtRepObj* pObject : target.SelectedObjects()) {
        auto* pTitle = dynamic_cast<AtXTitleFr*>(pObject);
        if (pTitle == nullptr) continue;
        ReportQColMediator edge;
        // Start values for the call below: no bytes and a missing value, until the title fills
        // them in.
        const BYTE* pValue = nullptr;
        BOOL bNull = TRUE;
        CString literal;
        if (!pTitle->FindFilterValue(edge, pValue, bNull, literal)) continue;
        // The first title with a value settles the column for the whole request. Titles with
        // values A, B and A again give two texts, but the number answered is 3.
        if (pList == nullptr) pList = &request.For(edge);
        else if (pList->Column().GetQCol() != edge.GetQCol()) continue;
        pList->AddValue(pValue, bNull, literal);
        ++nTaken;
    }
    return nTaken;
}

// A crosstab is filtered through its inner query, whose rows the pivot is
// made from: the filter goes there and the crosstab is made again.
void ApplyToCrosstab(const ViewCommandTarget& target, IViewQueryHost& host, const ReportQueryMediator& m,
                     const FilterRequest& request, int nOp) {
    target.PushUndo(IDS_UNDO_FILTER);
    // The step's copy keeps the crosstab as run, not its rows: undone, it
    // runs again.
    target.UndoSteps().MarkLastStep(kRequeryCrosstab);
    // Only the filter goes to the inner query. The refresh request after it goes to the crosstab
    // itself, and both are needed: new rows below, then a new pivot over them.
    const ReportQueryMediator inner = m.GetInnerQueryMediator();
    request.ApplyTo(inner, host.IsSnapshot(), nOp);
    inner.Invalidate(TRUE);
    // The crosstab runs again over the inner query's rows.
    m.SetRefreshNeeded();
    target.Selection().Clear();
    target.UpdateAllViews(kHintRebuild);
}

void FilterOnCrosstabTitles(const ViewCommandTarget& target, IViewQueryHost& host, const ReportQueryMediator& m,
                            int nOp) {
    if (!m.IsXtabQuery()) return;
    FilterRequest request;
    CollectCrosstabTitleValues(target, request);
    // No title with a value of its own: nothing to filter on, and no step.
    if (request.IsEmpty()) return;
    if (nOp == kOpBetween || nOp == kOpNotBetween) request.UseBounds();
    ApplyToCrosstab(target, host, m, request, nOp);
}

void FilterOnSelection(const ViewCommandTarget& target, IViewQueryHost& host, int nOp) {
    ReportQueryMediator* m = GetSelectedQueryFrame(target);
    if (!IsBound(m)) return;
    // The order of the cases matters. Crosstab titles carry values of their own and come first; a
    // list column's title stands for no particular value, so it opens the query dialog's filter
    // page; and only then does a selection without columns mean an offer to remove the filters.
    if (FirstIsCrosstabTitle(target, *m)) {
        FilterOnCrosstabTitles(target, host, *m, nOp);
        return;
    }
    if (FirstIsTitle(target)) {
        RunQueryEditCommand(kQueryFilterPage, target, host);
        return;
    }
    QMedList columns;
    CollectSelectedColumns(target, columns);
    if (columns.IsEmpty()) {
        RemoveFilters(target, host, *m);
        return;
    }
    FilterRequest request;
    CollectSelectionValues(target, request);
    // No selected rows: nothing to filter on, and no step.
    if (request.IsEmpty()) return;
    // Bounds are taken after all rows of all objects are in, so that each column's range spans the
    // whole selection.
    if (nOp == kOpBetween || nOp == kOpNotBetween) request.UseBounds();
    ApplyAndRebuild(target, host, *m, request, nOp);
}

// The first selected column's values, over the first selected object's
// rows.
void CollectFirstColumnValues(const ViewCommandTarget& target, const ReportQColMediator& column,
                              ColumnValueList& list) {
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    std::vector<DWORD> ranges;
    if (!objects.empty() && target.Selection().GetObjectRowRanges(objects.front(), ranges)) list.AddRows(ranges);
    (void)column;
}

void FilterBetweenSelection(const ViewCommandTarget& target, IViewQueryHost& host, int nOp) {
    ReportQueryMediator* m = GetSelectedQueryFrame(target);
    if (!IsBound(m)) return;
    // A title's value is its own, not a column's of the selection.
    if (FirstIsCrosstabTitle(target, *m)) {
        FilterOnCrosstabTitles(target, host, *m, nOp);
        return;
    }
    QMedList columns;
    CollectSelectedColumns(target, columns);
    if (columns.IsEmpty()) return;
    FilterRequest request;
    // Only the first selected column is used, even if more are selected. The list is a reference
    // into the request, so filling it and calling UseBounds on it changes what is applied below.
    ColumnValueList& list = request.For(*columns.MediatorAt(columns.GetHeadPosition()));
    CollectFirstColumnValues(target, list.Column(), list);
    if (request.IsEmpty()) return;
    list.UseBounds();
    ApplyAndRebuild(target, host, *m, request, nOp);
}

// Gives the entry dialog a format hint for data types 4 to 7; other types get an empty text.
CString HintText(int nDataType) {
    switch (nDataType) {
        case 4:
            return ZelGetString(IDS_FILTER_HINT_DATE);
        case 5:
            return ZelGetString(IDS_FILTER_HINT_TIME);
        case 6:
            return ZelGetString(IDS_FILTER_HINT_DATETIME);
        case 7:
            return ZelGetString(IDS_FILTER_HINT_INTERVAL);
        default:
            return CString();
    }
}

// Starts the dialog with the selected values, but filters on what comes back from it. The start
// list and the request are separate objects for this reason: a selected value that the user
// deletes doesn't return.
void FilterWithValueEntry(const ViewCommandTarget& target, IViewQueryHost& host, int nOp) {
    ReportQueryMediator* m = GetSelectedQueryFrame(target);
    // Crosstab titles: the edge column of the first title, started with the
    // titles' values; the dialog shows no label.
    const bool bTitles = IsBound(m) && m->IsXtabQuery() && target.Selection().AnyOfClass(RUNTIME_CLASS(AtXTitleFr));
    FilterRequest titles;
    // Stopping at zero titles also guarantees that the request has a first list, which the lines
    // below read without a test.
    if (bTitles && CollectCrosstabTitleValues(target, titles) == 0) return;
    QMedList columns;
    if (!bTitles) {
        CollectSelectedColumns(target, columns);
        if (columns.IsEmpty()) return;
    }
    // Copied rather than referenced, and used for both the dialog and the request afterwards.
    const ReportQColMediator column =
        bTitles ? titles.Lists().front()->Column() : *columns.MediatorAt(columns.GetHeadPosition());
    const CString label = bTitles ? CString() : column.GetName() + " " + FilterOperatorText(nOp);
    ColumnValueList start(column);
    if (bTitles) {
        for (const CString& text : titles.Lists().front()->Texts()) start.AddText(text);
        if (titles.Lists().front()->HasNull()) start.AddNull();
    } else if (!FirstIsTitle(target)) {
        CollectFirstColumnValues(target, column, start);
    }
    const std::vector<CString>& values = start.Texts();
    // One value is the normal case; the between and the list operators replace it below.
    int nKind = kEntryOneValue;
    CString first = values.empty() ? CString() : values.front();
    CString second = values.size() > 1 ? values.back() : CString();
    if (nOp == kOpBetween || nOp == kOpNotBetween) {
        nKind = kEntryTwoValues;
    } else if (nOp == kOpInList || nOp == kOpNotInList) {
        nKind = kEntryList;
        first = CString();
        // A list is edited as one text with a line per value: A, B and C become "A\r\nB\r\nC".
        for (size_t i = 0; i < values.size(); ++i) first += (i == 0 ? "" : "\r\n") + values[i];
        if (start.HasNull()) first += values.empty() ? "" : "\r\n";
        second = CString();
    }
    std::vector<CString> typed;
    if (!host.EnterFilterValues(column.GetDataType(), label, HintText(column.GetDataType()), nKind, first, second,
                                typed))
        return;
    if (!IsBound(m)) return;
    FilterRequest request;
    ColumnValueList& list = request.For(column);
    // Limits the typed values to what the operator takes: all for a list, two for between, else
    // one. The loop also stops at the end of typed, so a shorter answer does no harm.
    const size_t nTake = nKind == kEntryList ? typed.size() : nKind == kEntryTwoValues ? 2 : 1;
    for (size_t i = 0; i < typed.size() && i < nTake; ++i) list.AddText(typed[i]);
    if (request.IsEmpty()) return;
    if (bTitles)
        ApplyToCrosstab(target, host, *m, request, nOp);
    else
        ApplyAndRebuild(target, host, *m, request, nOp);
}

// The lower of two picked texts first: numbers by their value, other texts
// as texts (the SQL literals of dates and times sort as they read).
void OrderBounds(std::vector<CString>& bounds, int nDataType) {
    if (bounds.size() != 2) return;
    bool bSwap = false;
    // Numbers need their own comparison: 9 and 10 are in order as numbers, but as texts "10" would
    // come first and the bounds would be swapped. If either text doesn't start with a number,
    // strtod leaves its end pointer at the start and both are compared as texts.
    if (nDataType == 2) {
        char* pEnd0 = nullptr;
        char* pEnd1 = nullptr;
        const double a = std::strtod(bounds[0].GetString(), &pEnd0);
        const double b = std::strtod(bounds[1].GetString(), &pEnd1);
        if (pEnd0 != bounds[0].GetString() && pEnd1 != bounds[1].GetString())
            bSwap = a > b;
        else
            bSwap = bounds[0].Compare(bounds[1]) > 0;
    } else {
        bSwap = bounds[0].Compare(bounds[1]) > 0;
    }
    if (bSwap) std::swap(bounds[0], bounds[1]);
}

// Offers the distinct values of the first selected column over the first object's selected rows.
// With a list column's title first, or without selected rows, the dialog gets an empty list of
// pairs and just the column's name, the operator and the number of picks.
void FilterWithValuePicklist(const ViewCommandTarget& target, IViewQueryHost& host, int nOp) {
    ReportQueryMediator* m = GetSelectedQueryFrame(target);
    QMedList columns;
    CollectSelectedColumns(target, columns);
    if (columns.IsEmpty()) return;
    const ReportQColMediator& column = *columns.MediatorAt(columns.GetHeadPosition());
    const bool bBetween = nOp == kOpBetween || nOp == kOpNotBetween;
    const bool bList = nOp == kOpInList || nOp == kOpNotInList;
    const int nPicks = bBetween ? 2 : bList ? 0 : 1;
    // Each pair holds the text to show and the SQL literal that belongs to it.
    std::vector<std::pair<CString, CString>> pairs;
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    std::vector<DWORD> ranges;
    if (!FirstIsTitle(target) && !objects.empty() && target.Selection().GetObjectRowRanges(objects.front(), ranges)) {
        const DisplayValueFormat shown = MakeDefaultDisplayFormat(column.GetDataType());
        const DisplayValueFormat sql = MakeSqlLiteralValueFormat(column.GetDataType());
        std::vector<CString> seen;
        for (size_t i = 0; i + 1 < ranges.size(); i += 2)
            for (DWORD dwRow = ranges[i]; dwRow <= ranges[i + 1]; ++dwRow) {
                // Missing values are not offered for picking.
                if (!column.IsNull(dwRow)) {
                    CString sqlText;
                    column.GetValueText(dwRow, sqlText, sql);
                    bool bNew = true;
                    // Values are told apart by their SQL literal, not by the shown text, so two
                    // values that look alike after display formatting are both listed.
                    for (const CString& s : seen) bNew = bNew && !(s == sqlText);
                    if (bNew) {
                        seen.push_back(sqlText);
                        CString shownText;
                        column.GetValueText(dwRow, shownText, shown);
                        pairs.emplace_back(shownText, sqlText);
                    }
                }
                if (dwRow == ranges[i + 1]) break;
            }
    }
    std::vector<CString> picked;
    if (!host.PickFilterValues(column.GetName(), FilterOperatorText(nOp), nPicks, pairs, picked)) return;
    if (!IsBound(m) || picked.empty()) return;
    std::vector<CString> values = picked;
    if (bBetween) {
        // The first and the last pick become the bounds. They can be picked in either order, so
        // OrderBounds puts the lower one first.
        values = {picked.front(), picked.back()};
        OrderBounds(values, column.GetDataType());
    }
    FilterRequest request;
    ColumnValueList& list = request.For(column);
    for (const CString& v : values) list.AddText(v);
    ApplyAndRebuild(target, host, *m, request, nOp);
}

// Each command block starts at its own operator. The selection block starts at operator 2, so
// 40627 gives 2 and 40634 gives 9; the enter and pick blocks start at 0, so 40635 and 40645 both
// give 0. An id outside the blocks answers equal.
int OpOf(UINT nCommand) {
    if (nCommand == kFilterBetween) return kOpBetween;
    if (nCommand == kFilterNotBetween) return kOpNotBetween;
    if (nCommand >= kFilterSelectionFirst && nCommand <= kFilterSelectionLast)
        return static_cast<int>(nCommand - kFilterSelectionFirst) + kOpInList;
    if (nCommand >= kFilterEnterFirst && nCommand <= kFilterEnterLast)
        return static_cast<int>(nCommand - kFilterEnterFirst);
    if (nCommand >= kFilterPickFirst && nCommand <= kFilterPickLast)
        return static_cast<int>(nCommand - kFilterPickFirst);
    return kOpEqual;
}

// Crosstab titles filter together when each is a title of a bound column,
// all at one level of the headings.
bool CrosstabTitlesFilterTogether(const ViewCommandTarget& target) {
    // Minus one means that no title has been seen yet, so an empty selection ends in false. Titles
    // at levels 1 and 1 pass; levels 1 and 2 don't.
    int nLevel = -1;
    for (AtRepObj* pObject : target.SelectedObjects()) {
        auto* pTitle = dynamic_cast<AtXTitleFr*>(pObject);
        if (pTitle == nullptr) return false;
        ReportQColMediator edge;
        const BYTE* pValue = nullptr;
        BOOL bNull = TRUE;
        CString literal;
        if (!pTitle->FindFilterValue(edge, pValue, bNull, literal)) return false;
        if (nLevel >= 0 && pTitle->GetNestingLevel() != nLevel) return false;
        nLevel = pTitle->GetNestingLevel();
    }
    return nLevel >= 0;
}

bool IsQuickFilterEnabled(const ViewCommandTarget& target) {
    if (!PassesSortBaseRule(target)) return false;
    ReportQueryMediator* m = GetSelectedQueryFrame(target);
    // Crosstab titles are judged by their own rule, since their column belongs to the inner query.
    if (IsBound(m) && m->IsXtabQuery() && target.Selection().AnyOfClass(RUNTIME_CLASS(AtXTitleFr)))
        return CrosstabTitlesFilterTogether(target);
    // The callback answers true to refuse a column. A summary column is tested against the summary
    // filter and any other against the detail filter, as its condition would land there.
    return SelectionColumnsPass(target, [](ReportQueryMediator* p, const ReportQColMediator& c) {
        if (c.GetDataType() == kUnsortableDataType) return true;
        return IsBound(p) && (c.IsSummary() ? p->IsSummaryFilterDisabled() : p->IsDetailFilterDisabled());
    });
}

}  // namespace

// The numbers are the operators that OpOf yields. The negated forms of between and list are put
// together from the word for "not", a space and the plain name; "not equal" has a text of its own.
CString FilterOperatorText(int nOp) {
    const CString notText = CString(ZelGetString(IDS_FILTER_OP_NOT)) + " ";
    switch (nOp) {
        case 0:
            return ZelGetString(IDS_FILTER_OP_BETWEEN);
        case 1:
            return notText + ZelGetString(IDS_FILTER_OP_BETWEEN);
        case 2:
            return ZelGetString(IDS_FILTER_OP_IN_LIST);
        case 3:
            return notText + ZelGetString(IDS_FILTER_OP_IN_LIST);
        case 4:
            return ZelGetString(IDS_COMPARE_EQUAL);
        case 5:
            return ZelGetString(IDS_COMPARE_NOT_EQUAL);
        case 6:
            return ZelGetString(IDS_COMPARE_LESS);
        case 7:
            return ZelGetString(IDS_COMPARE_LESS_EQUAL);
        case 8:
            return ZelGetString(IDS_COMPARE_GREATER);
        case 9:
            return ZelGetString(IDS_COMPARE_GREATER_EQUAL);
        default:
            return CString();
    }
}

bool IsValueFilterCommand(UINT nCommand) {
    // A single range test covers the between, selection, enter and pick commands because their ids
    // run without a gap from 40625 to 40654. The two quick filter ids lie outside and are named.
    return (nCommand >= kFilterBetween && nCommand <= kFilterPickLast) || nCommand == kQuickFilter ||
           nCommand == kQuickFilterButton;
}

bool IsValueFilterCommandEnabled(UINT nCommand, const ViewCommandTarget& target) {
    if (nCommand == kQuickFilter || nCommand == kQuickFilterButton) return IsQuickFilterEnabled(target);
    // The other commands stay enabled; their handlers return without a change when the selection
    // gives them nothing to work on.
    return true;
}

void RunValueFilterCommand(UINT nCommand, const ViewCommandTarget& target, IViewQueryHost& host) {
    // The quick filter is handled before the feature scope is opened, so that scope covers just
    // the other commands.
    if (nCommand == kQuickFilter || nCommand == kQuickFilterButton) {
        if (target.IsCtrlDown())
            RunQueryEditCommand(kQueryFilterPage, target, host);
        else
            FilterOnSelection(target, host, kOpEqual);
        return;
    }
    ViewFeatureScope feature(host, viewfeature::kQueryDirectEdit);
    const int nOp = OpOf(nCommand);
    // The last branch takes the pick commands and also any id not matched before it, so callers
    // should pass ids that IsValueFilterCommand accepts.
    if (nCommand == kFilterBetween || nCommand == kFilterNotBetween)
        FilterBetweenSelection(target, host, nOp);
    else if (nCommand >= kFilterSelectionFirst && nCommand <= kFilterSelectionLast)
        FilterOnSelection(target, host, nOp);
    else if (nCommand >= kFilterEnterFirst && nCommand <= kFilterEnterLast)
        FilterWithValueEntry(target, host, nOp);
    else
        FilterWithValuePicklist(target, host, nOp);
}

FilterDropDownSource GatherFilterDropDown(const ViewCommandTarget& target) {
    FilterDropDownSource source;
    const std::vector<AtRepObj*> objects = target.SelectedObjects();
    if (objects.empty()) return source;
    FilterRequest request;
    ReportQueryMediator* m = GetSelectedQueryFrame(target);
    const bool bTitles = IsBound(m) && FirstIsCrosstabTitle(target, *m);
    if (bTitles)
        CollectCrosstabTitleValues(target, request);
    else
        CollectSelectionValues(target, request);
    // Counts the lists, including those without values, so a column selected without rows still
    // counts. With none or several columns the other fields keep their defaults, as they describe
    // a single column.
    source.nColumns = static_cast<int>(request.Lists().size());
    if (source.nColumns != 1) return source;
    const ColumnValueList& list = *request.Lists().front();
    source.nDataType = list.Column().GetDataType();
    // The missing value counts as one entry: A, B and a missing value make 3.
    source.nValues = list.CountValues() + (list.HasNull() ? 1 : 0);
    // A crosstab title's values are its own: offered as selected values,
    // with no pick list of the column's rows.
    source.bFirstIsTitle = !bTitles && FirstIsTitle(target);
    source.pExpression = bTitles ? nullptr : list.Column().GetExpression();
    return source;
}

}  // namespace viewcmd
