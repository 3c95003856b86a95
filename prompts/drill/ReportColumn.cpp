#include "ReportColumn.h"

#include "CollLists.h"
#include "Exceptions.h"
#include "MFCArchive.h"

#include <cmath>
#include <limits>

IMPLEMENT_SERIAL(ReportColumn, ZelObject, 0)

void ReportColumn::AdoptTime(const CatListID& id) {
    if (m_id.GetTime().GetTime() == 0 && id.GetTime().GetTime() != 0) m_id.SetTime(id.GetTime());
}

BOOL ReportColumn::NameEquals(const CString& text) const { return m_name.CompareNoCase(text) == 0; }

BOOL ReportColumn::Matches(ReportColumn& other) {
    AdoptTime(other.m_id);
    if (!m_id.IsNull() && !other.m_id.IsNull() && m_id == other.m_id) return TRUE;
    return NameEquals(other.m_name) && m_dataType == other.m_dataType;
}

BOOL ReportColumn::IsIn(const CObList& links) {
    for (POSITION pos = links.GetHeadPosition(); pos != nullptr;) {
        auto* pLink = dynamic_cast<ReportColumn*>(links.GetNext(pos));
        if (pLink != nullptr && Matches(*pLink)) return TRUE;
    }
    return FALSE;
}

BOOL ReportColumn::IsSame(const ReportColumn& other) const {
    return m_name == other.m_name && m_id == other.m_id && m_dataType == other.m_dataType;
}

void ReportColumn::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        m_id.Write(ar);
        ar.WriteString(m_name);
        ar << static_cast<double>(m_dataType);
        ar.WriteUInt16(static_cast<UINT>(m_drillColumn));
        ar.WriteUInt16(static_cast<UINT>(m_reserved));
        return;
    }
    m_id.Read(ar);
    ar.ReadString(m_name);
    double dDataType = 0;
    ar >> dDataType;
    if (!std::isfinite(dDataType) || dDataType < std::numeric_limits<int>::min() ||
        dDataType > std::numeric_limits<int>::max())
        AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
    m_dataType = static_cast<int>(dDataType);
    m_drillColumn = static_cast<int>(ar.ReadUInt16());
    m_reserved = static_cast<int>(ar.ReadUInt16());
}
