// ReportColumn: a link to a query column that outlives changes of the query:
// the catalog id of the column's expression, its name and its data type. A
// drill-through path names the column it is drilled from and the columns
// whose values it hands to its target by such links; a report's summary
// information lists its columns the same way, so that a drill-through target
// can be checked without opening it.
#pragma once

#include "CString.h"
#include "CatListID.h"
#include "ZelObject.h"

class AtQCol;
class CObList;
struct DrillFilterElement;
class MFCArchive;

class ReportColumn : public ZelObject {
    DECLARE_SERIAL(ReportColumn)
public:
    ReportColumn() = default;
    explicit ReportColumn(const CatListID& id) : m_id(id) {}
    ReportColumn(const CatListID& id, const CString& name, int nDataType, int nDrillColumn = 0)
        : m_id(id), m_name(name), m_dataType(nDataType), m_drillColumn(nDrillColumn) {}
    // Copies every field (a new object, count 0).
    ReportColumn(const ReportColumn& other) = default;
    ReportColumn& operator=(const ReportColumn&) = delete;

    const CatListID& GetCatalogId() const { return m_id; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    int GetDataType() const { return m_dataType; }
    void SetDataType(int nDataType) { m_dataType = nDataType; }
    // 1 on the link of the column a target is drilled from.
    int GetDrillColumnFlag() const { return m_drillColumn; }
    void SetDrillColumnFlag(int nFlag) { m_drillColumn = nFlag; }

    // When the link's id has no time and id has one, the link takes it.
    void AdoptTime(const CatListID& id);
    // The name equals the text without regard to case.
    BOOL NameEquals(const CString& text) const;
    // Adopts the other id's time; then TRUE when both ids are set (not
    // null) and equal, or when the names are equal without regard to case
    // and the data types are equal.
    BOOL Matches(ReportColumn& other);
    // TRUE when a link of the list (ReportColumn elements) matches.
    BOOL IsIn(const CObList& links);
    // The same identity exactly: names equal with case, ids and data types
    // equal (a frame drops the paths of a deleted column by it).
    BOOL IsSame(const ReportColumn& other) const;

    // Adopts the value's id time; then TRUE when both ids are set and equal,
    // or when the name equals the value's item name without regard to case.
    BOOL MatchesValue(const DrillFilterElement& value);

    // The link stands for the query column: the catalog id of the column's
    // expression equals the link's (both set), or else the names are equal
    // without regard to case and the data types equal. (Only catalog ids
    // are compared with catalog ids: a column's object identifier is
    // another kind of number.)
    BOOL MatchesQueryColumn(const AtQCol& column) const;
    // The first column of the list (AtQCol elements) that the link matches;
    // a column shown by its key columns (AtQCol::IsDetailColumn) is tested
    // through them and is itself the result when one of them matches.
    AtQCol* FindQueryColumn(const CObList& columns) const;
    // The same, answering the matching key column.
    AtQCol* FindSubColumn(const CObList& columns) const;

    // Catalog id (time, serial), name, data type as an 8-byte real, drill
    // column flag and the reserved word (16 bits each). A stored data type
    // that is no finite number in the range of an int is refused.
    void Serialize(MFCArchive& ar) override;

private:
    // The column that matches, and the key column that did when it is shown
    // by its key columns.
    AtQCol* FindMatch(const CObList& columns, AtQCol** ppSubColumn) const;

    CatListID m_id;
    CString m_name;
    int m_dataType = 0;
    int m_drillColumn = 0;
    int m_reserved = 0;
};

// The catalog id of a query column's expression; the null id without one.
CatListID QueryColumnCatalogId(const AtQCol& column);
// A new link for a query column: the catalog id of its expression, its name,
// its data type and drill-column flag 0 (the caller owns it).
ReportColumn* MakeReportColumn(const AtQCol& column);
