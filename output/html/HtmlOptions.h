// HTMLOptions: the HTML publish options a report keeps for its interactive
// command (page range, table of contents, its placement and kind, duplicate
// suppression, and the candidate columns of a table of contents by column
// values with their choice). GroupedColumnsListEntry: one candidate column,
// by its query column's identifier.
//
// Candidate columns of a query: for each grouped column in the query's
// order, an entry for it (chosen only for the first), then an entry (not
// chosen) for every column associated with its group level.
//
// Stored form: from page and to page (4 bytes each), TOC, TOC linked and
// TOC by page number (16 bits each), page range chosen (4 bytes), suppress
// duplicates (16 bits; files older than build 15892 lack it and read true),
// then the entries as an object list. An entry stores its chosen flag (16
// bits) and then its identifier.
#pragma once

#include "ObjectID.h"
#include "ZelObject.h"

#include "CollLists.h"
#include "wintypes.h"

class AtQCol;
class AtQuery;

class GroupedColumnsListEntry : public ZelObject {
    DECLARE_SERIAL(GroupedColumnsListEntry)
public:
    GroupedColumnsListEntry() = default;
    GroupedColumnsListEntry(const AtQCol& column, BOOL bSelected);
    GroupedColumnsListEntry(const GroupedColumnsListEntry& other);
    GroupedColumnsListEntry& operator=(const GroupedColumnsListEntry&) = delete;

    void Serialize(MFCArchive& ar) override;

    const ObjectID& GetColumnId() const { return m_columnId; }
    BOOL IsSelected() const { return m_bSelected; }
    void SetSelected(BOOL bSelected) { m_bSelected = bSelected; }

private:
    ObjectID m_columnId;
    BOOL m_bSelected = FALSE;
};

class HTMLOptions : public ZelObject {
    DECLARE_SERIAL(HTMLOptions)
public:
    HTMLOptions() = default;
    ~HTMLOptions() override;
    HTMLOptions(const HTMLOptions&) = delete;
    HTMLOptions& operator=(const HTMLOptions&) = delete;

    void Serialize(MFCArchive& ar) override;

    // Every setting to its default for the query: all pages, a table of
    // contents in a frame, by page number when the query has no grouped
    // columns, duplicates suppressed, the candidate columns.
    void SetDefaults(AtQuery& query);
    // The candidate columns made afresh, each keeping the choice of the old
    // entry of the same column; columns that left the query go.
    void SyncColumns(AtQuery& query);
    // Whether every entry names a column of the query.
    BOOL NamesOnlyColumnsOf(const AtQuery& query) const;

    LONG fromPage = 1;
    LONG toPage = 65535;
    BOOL bToc = TRUE;
    BOOL bTocLinked = FALSE;
    BOOL bTocByPageNumber = TRUE;
    BOOL bSuppressDuplicates = TRUE;
    BOOL bPageRangeChosen = FALSE;

    // GroupedColumnsListEntry*, owned.
    const CObList& GetColumns() const { return m_columns; }
    GroupedColumnsListEntry* GetColumn(int nIndex) const;
    int GetColumnCount() const { return static_cast<int>(m_columns.GetCount()); }

private:
    void DeleteColumns();

    CObList m_columns;
};

// Whether a column can head a table of contents by column values: one of
// the query's grouped columns, or a column associated with the level of one
// of them (the candidate columns).
bool IsTocEligibleColumn(AtQuery& query, const AtQCol& column);
