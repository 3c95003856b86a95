/*
 * Keeps the settings of an HTML publish: page range, table of contents switches and the list of
 * columns that can feed that table. CandidateColumns derives the list from the query's grouping,
 * and SetDefaults and SyncColumns both install its result. Serialize stores and loads the settings
 * in a fixed field order. HTMLOptions owns the entries in m_columns, and DeleteColumns frees them
 * before a list is replaced.
 */
#include "output/html/HtmlOptions.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"

#include <vector>

IMPLEMENT_SERIAL(GroupedColumnsListEntry, ZelObject, 1)
IMPLEMENT_SERIAL(HTMLOptions, ZelObject, 1)

namespace {

// The candidate columns of the query in their order, the first grouped
// column chosen.
std::vector<GroupedColumnsListEntry*> CandidateColumns(AtQuery& query) {
    // The entries are allocated here and belong to the caller, which must put them in a list that
    // DeleteColumns clears.
    std::vector<GroupedColumnsListEntry*> entries;
    CObList grouped;
    query.GetGroupedColumns(grouped);
    for (POSITION pos = grouped.GetHeadPosition(); pos != nullptr;) {
        const auto* pGrouped = static_cast<AtQCol*>(grouped.GetNext(pos));
        // entries.empty() is true only for the first entry. Grouped columns G1 (level 1) and G2
        // (level 2) with an associated column A at level 2 give G1 selected, then G2 and A
        // unselected.
        entries.push_back(new GroupedColumnsListEntry(*pGrouped, entries.empty()));
        CObList& columns = query.GetColumnList();
        for (POSITION at = columns.GetHeadPosition(); at != nullptr;) {
            const auto* pColumn = static_cast<AtQCol*>(columns.GetNext(at));
            if (pColumn->GetGroupingKind() == QColGrouping::Associated && pColumn->GetLevel() == pGrouped->GetLevel())
                entries.push_back(new GroupedColumnsListEntry(*pColumn, FALSE));
        }
    }
    return entries;
}

}  // namespace

// Applies the same test as CandidateColumns, so the two must change together. A grouped column is
// matched by address, so the caller must pass the query's own object, not a copy. A query without
// grouping has no eligible column.
bool IsTocEligibleColumn(AtQuery& query, const AtQCol& column) {
    CObList grouped;
    query.GetGroupedColumns(grouped);
    for (POSITION pos = grouped.GetHeadPosition(); pos != nullptr;) {
        const auto* pGrouped = static_cast<AtQCol*>(grouped.GetNext(pos));
        if (pGrouped == &column) return true;
        if (column.GetGroupingKind() == QColGrouping::Associated && column.GetLevel() == pGrouped->GetLevel())
            return true;
    }
    return false;
}

// ---- GroupedColumnsListEntry ----

GroupedColumnsListEntry::GroupedColumnsListEntry(const AtQCol& column, BOOL bSelected)
    : m_columnId(column.GetObjectID()), m_bSelected(bSelected) {}

GroupedColumnsListEntry::GroupedColumnsListEntry(const GroupedColumnsListEntry& other)
    : ZelObject(), m_columnId(other.m_columnId), m_bSelected(other.m_bSelected) {}

// Reading must follow the order of writing: the choice as a word, then the column's id.
void GroupedColumnsListEntry::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_bSelected ? 1 : 0));
        m_columnId.Write(ar);
    } else {
        m_bSelected = ar.ReadWord() != 0;
        m_columnId.Read(ar);
    }
}

// ---- HTMLOptions ----

HTMLOptions::~HTMLOptions() { DeleteColumns(); }

void HTMLOptions::DeleteColumns() {
    // GetNext moves pos on before the entry is deleted; RemoveAll then drops the pointers left
    // dangling.
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) delete m_columns.GetNext(pos);
    m_columns.RemoveAll();
}

// Answers null when the list has no such index, so callers must check.
GroupedColumnsListEntry* HTMLOptions::GetColumn(int nIndex) const {
    const POSITION pos = m_columns.FindIndex(nIndex);
    return pos != nullptr ? static_cast<GroupedColumnsListEntry*>(m_columns.GetAt(pos)) : nullptr;
}

void HTMLOptions::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDWord(fromPage);
        ar.WriteDWord(toPage);
        ar.WriteWord(static_cast<WORD>(bToc ? 1 : 0));
        ar.WriteWord(static_cast<WORD>(bTocLinked ? 1 : 0));
        ar.WriteWord(static_cast<WORD>(bTocByPageNumber ? 1 : 0));
        // This flag takes a DWORD, unlike the other switches; reading must use the same width or
        // the fields after it shift.
        ar.WriteDWord(static_cast<DWORD>(bPageRangeChosen ? 1 : 0));
        ar.WriteWord(static_cast<WORD>(bSuppressDuplicates ? 1 : 0));
    } else {
        // Frees the present entries so that loading into a used object does not mix them with
        // those read.
        DeleteColumns();
        ar.ReadDWord(fromPage);
        ar.ReadDWord(toPage);
        bToc = ar.ReadWord() != 0;
        bTocLinked = ar.ReadWord() != 0;
        bTocByPageNumber = ar.ReadWord() != 0;
        bPageRangeChosen = ar.ReadDWord() != 0;
        // For a file from an older build the left side is true, so no word is read and the switch
        // is on. Reading one there would consume the start of the column list.
        bSuppressDuplicates = IsFileBuildOlderThan(ar, ZEL_BUILD_HTML_SUPPRESS_DUPLICATES) || ar.ReadWord() != 0;
    }
    SerializeObList(ar, m_columns, TRUE, RUNTIME_CLASS(GroupedColumnsListEntry));
}

void HTMLOptions::SetDefaults(AtQuery& query) {
    fromPage = 1;
    toPage = 65535;
    bToc = TRUE;
    bTocLinked = FALSE;
    bSuppressDuplicates = TRUE;
    bPageRangeChosen = FALSE;
    CObList grouped;
    query.GetGroupedColumns(grouped);
    // Without grouped columns there is nothing to list by, so the contents go by page number.
    bTocByPageNumber = grouped.IsEmpty();
    DeleteColumns();
    for (GroupedColumnsListEntry* pEntry : CandidateColumns(query)) m_columns.AddTail(pEntry);
}

// Rebuilds the list from the query while keeping earlier choices by column id. Columns that are
// gone drop out, and new ones keep the choice CandidateColumns gave them. The old entries must be
// read before DeleteColumns frees them.
void HTMLOptions::SyncColumns(AtQuery& query) {
    std::vector<GroupedColumnsListEntry*> entries = CandidateColumns(query);
    for (GroupedColumnsListEntry* pEntry : entries)
        for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
            const auto* pOld = static_cast<GroupedColumnsListEntry*>(m_columns.GetNext(pos));
            if (pOld->GetColumnId() == pEntry->GetColumnId()) pEntry->SetSelected(pOld->IsSelected());
        }
    DeleteColumns();
    for (GroupedColumnsListEntry* pEntry : entries) m_columns.AddTail(pEntry);
}

// Tests only that each id is still found in the query, not that the column is still grouped. An
// empty list gives TRUE.
BOOL HTMLOptions::NamesOnlyColumnsOf(const AtQuery& query) const {
    for (POSITION pos = m_columns.GetHeadPosition(); pos != nullptr;) {
        const auto* pEntry = static_cast<const GroupedColumnsListEntry*>(m_columns.GetNext(pos));
        if (query.FindColumnById(pEntry->GetColumnId()) == nullptr) return FALSE;
    }
    return TRUE;
}
