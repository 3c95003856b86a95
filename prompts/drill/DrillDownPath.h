// DrillDownPath: one drill-through target of a report frame: the file of the
// target report (or of a query-definition file, which goes to a web server),
// the link of the column the user drills from, and the links of the columns
// whose values are handed to the target.
//
// Links are shared: a path holds a reference on each of its links
// (ZelObject counts), copies of a path take their own references on the same
// links, and the last holder frees a link. A link handed to a setter gains
// the path's reference; a link made with new and handed over needs no other
// owner.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "ZelObject.h"

class AtQCol;
class AtQuery;
class MFCArchive;
class ReportColumn;

// The source query columns of a drill, in the order of a path's linked
// columns. For a crosstab query some are temporary copies of the query's
// columns that hold only the key columns the path links: the set owns
// those and frees them with itself, and only those.
class DrillSourceColumns {
public:
    DrillSourceColumns() = default;
    ~DrillSourceColumns();
    DrillSourceColumns(const DrillSourceColumns&) = delete;
    DrillSourceColumns& operator=(const DrillSourceColumns&) = delete;

    // AtQCol elements (the query's own columns are not owned).
    const CObList& GetColumns() const { return m_columns; }
    // TRUE for a column the set made and owns.
    BOOL IsTemporary(const AtQCol* pColumn) const;

    void Add(AtQCol* pColumn);
    // Takes a temporary copy (one reference).
    void AdoptTemporary(AtQCol* pCopy);

private:
    CObList m_columns;
    CObList m_temporaries;
};

class DrillDownPath : public ZelObject {
    DECLARE_SERIAL(DrillDownPath)
public:
    DrillDownPath() = default;
    // The target path and the links (shared, see above).
    DrillDownPath(const DrillDownPath& other);
    DrillDownPath& operator=(const DrillDownPath&) = delete;
    ~DrillDownPath() override;

    const CString& GetTargetPath() const { return m_targetPath; }
    void SetTargetPath(const CString& path) { m_targetPath = path; }
    ReportColumn* GetDrillColumn() const { return m_pDrillColumn; }
    void SetDrillColumn(ReportColumn* pColumn);
    // The linked columns (ReportColumn elements, in stored order); the
    // list stays the path's.
    const CObList& GetLinkedColumns() const { return m_linkedColumns; }
    // Empties the linked list and adds each link of the list at the head, so
    // the stored order is the reverse of the given one.
    void SetLinkedColumns(const CObList& links);

    // TRUE when the path can be drilled from the column: its name (for a
    // column shown by its key columns, the name of one of them) equals the
    // drill column's name without regard to case.
    BOOL MatchesColumn(AtQCol& column) const;
    // TRUE when a linked column stands for the column.
    BOOL HasLinkedColumnFor(const AtQCol& column) const;
    // The columns of the source query whose values go to the target: for
    // each linked column in stored order, the query column it finds, once.
    // drillFromName names the column the user drilled from; for a crosstab
    // query only a column with key columns of that name is taken, as a
    // copy that keeps the key columns this path links.
    void CollectLinkedColumns(DrillSourceColumns& rColumns, AtQuery& query, const CString& drillFromName) const;

    // TRUE when the target is a query-definition file: the text after the
    // last "." of the target path is the query-definition extension (any
    // case); FALSE for an empty path or one without ".".
    BOOL IsQueryDefinition() const;

    // Target path (string), drill column (object reference of class
    // ReportColumn, or the null tag), linked columns (an owned object list,
    // or the null tag). Links read from a file belong to this path alone: a
    // stream that gives one link two owners is refused.
    void Serialize(MFCArchive& ar) override;

private:
    void ReleaseLinks();

    CString m_targetPath;
    ReportColumn* m_pDrillColumn = nullptr;  // one reference
    CObList m_linkedColumns;                 // one reference on each
};
