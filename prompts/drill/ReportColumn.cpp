/*
 * Compares stored column links with other links, with filter values and with the live columns of a
 * query, and reads and writes the links in an archive. Each loose comparison tries the catalog ids
 * first and falls back on the name without regard to case, mostly together with the data type.
 * Matches and MatchesValue may change the link, since they first fill in a missing id time, while
 * the query column searches leave it unchanged. FindQueryColumn and FindSubColumn share one
 * search, FindMatch, and differ only in which column they answer.
 */
#include "ReportColumn.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "CollLists.h"
#include "DrillFilterElement.h"
#include "Exceptions.h"
#include "MFCArchive.h"

#include <cmath>
#include <limits>

IMPLEMENT_SERIAL(ReportColumn, ZelObject, 0)

void ReportColumn::AdoptTime(const CatListID& id) {
    // A time that is already set is never replaced. A time taken here stays even when the
    // comparison that follows fails.
    if (m_id.GetTime().GetTime() == 0 && id.GetTime().GetTime() != 0) m_id.SetTime(id.GetTime());
}

BOOL ReportColumn::NameEquals(const CString& text) const { return m_name.CompareNoCase(text) == 0; }

BOOL ReportColumn::Matches(ReportColumn& other) {
    AdoptTime(other.m_id);
    if (!m_id.IsNull() && !other.m_id.IsNull() && m_id == other.m_id) return TRUE;
    // Also reached when both ids are set but differ: two links named "Region" and "REGION" with
    // the same data type match all the same.
    return NameEquals(other.m_name) && m_dataType == other.m_dataType;
}

BOOL ReportColumn::IsIn(const CObList& links) {
    for (POSITION pos = links.GetHeadPosition(); pos != nullptr;) {
        auto* pLink = dynamic_cast<ReportColumn*>(links.GetNext(pos));
        if (pLink != nullptr && Matches(*pLink)) return TRUE;
    }
    return FALSE;
}

BOOL ReportColumn::MatchesValue(const DrillFilterElement& value) {
    AdoptTime(value.catalogId);
    if (!m_id.IsNull() && !value.catalogId.IsNull() && m_id == value.catalogId) return TRUE;
    // A filter value carries no data type to compare, so the name alone decides here.
    return NameEquals(value.name);
}

BOOL ReportColumn::IsSame(const ReportColumn& other) const {
    return m_name == other.m_name && m_id == other.m_id && m_dataType == other.m_dataType;
}

void ReportColumn::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_id.Write(ar);
        ar.WriteString(m_name);
        // An 8-byte real holds every 32-bit int exactly, so the type comes back unchanged. The
        // reading half below must keep this field order.
        ar << static_cast<double>(m_dataType);
        ar.WriteUInt16(static_cast<UINT>(m_drillColumn));
        ar.WriteUInt16(static_cast<UINT>(m_reserved));
        return;
    }
    m_id.Read(ar);
    ar.ReadString(m_name);
    double dDataType = 0;
    ar >> dDataType;
    // Tested before the cast, because converting a NaN or an out-of-range double to int is
    // undefined in C++. A fraction within the range passes and is cut off, 3.7 becoming 3.
    if (!std::isfinite(dDataType) || dDataType < std::numeric_limits<int>::min() ||
        dDataType > std::numeric_limits<int>::max())
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    m_dataType = static_cast<int>(dDataType);
    m_drillColumn = static_cast<int>(ar.ReadUInt16());
    m_reserved = static_cast<int>(ar.ReadUInt16());
}

CatListID QueryColumnCatalogId(const AtQCol& column) {
    return column.GetExpression() != nullptr ? column.GetExpression()->GetID() : CatListID();
}

ReportColumn* MakeReportColumn(const AtQCol& column) {
    return new ReportColumn(QueryColumnCatalogId(column), column.GetName(), column.GetDataType());
}

BOOL ReportColumn::MatchesQueryColumn(const AtQCol& column) const {
    const CatListID id = QueryColumnCatalogId(column);
    if (!id.IsNull() && !m_id.IsNull() && id == m_id) return TRUE;
    return NameEquals(column.GetName()) && m_dataType == column.GetDataType();
}

AtQCol* ReportColumn::FindMatch(const CObList& columns, AtQCol** ppSubColumn) const {
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = static_cast<AtQCol*>(columns.GetNext(pos));
        if (pColumn == nullptr) continue;
        // Only the keys of such a column are compared, not its own name or id, so one without keys
        // cannot match.
        if (pColumn->IsDetailColumn()) {
            CObList keys;
            pColumn->GetKeyColumns(keys);
            for (POSITION k = keys.GetHeadPosition(); k != nullptr;) {
                auto* pKey = static_cast<AtQCol*>(keys.GetNext(k));
                if (pKey != nullptr && MatchesQueryColumn(*pKey)) {
                    if (ppSubColumn != nullptr) *ppSubColumn = pKey;
                    return pColumn;
                }
            }
        } else if (MatchesQueryColumn(*pColumn)) {
            // A plain column stands for itself, so FindSubColumn and FindQueryColumn give the same
            // answer for it.
            if (ppSubColumn != nullptr) *ppSubColumn = pColumn;
            return pColumn;
        }
    }
    return nullptr;
}

AtQCol* ReportColumn::FindQueryColumn(const CObList& columns) const { return FindMatch(columns, nullptr); }

AtQCol* ReportColumn::FindSubColumn(const CObList& columns) const {
    AtQCol* pSub = nullptr;
    return FindMatch(columns, &pSub) != nullptr ? pSub : nullptr;
}
