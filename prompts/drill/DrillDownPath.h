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

class MFCArchive;
class ReportColumn;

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
