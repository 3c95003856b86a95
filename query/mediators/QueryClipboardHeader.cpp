/*
 * Records where copied columns come from as identifiers instead of pointers, so that the record
 * can be compared with queries of another report. Fill takes the values from live mediators,
 * Serialize writes or reads them in one fixed order, and IsFromQuery and HasSameFields compare
 * them. The column identifiers are separate heap objects that this record deletes.
 */
#include "QueryClipboardHeader.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "MFCArchive.h"
#include "QMedList.h"
#include "ReportQueryMediator.h"

IMPLEMENT_SERIAL(QueryClipboardHeader, ZelObject, 0)

QueryClipboardHeader::QueryClipboardHeader(const QueryClipboardHeader& other)
    : ZelObject(),
      m_queryId(other.m_queryId),
      m_bMainColumns(other.m_bMainColumns),
      m_bOwnQuery(other.m_bOwnQuery),
      m_relatedQueryId(other.m_relatedQueryId) {
    // Each identifier is duplicated, because sharing the pointers would make both destructors
    // delete the same objects.
    for (POSITION pos = other.m_columnIds.GetHeadPosition(); pos != nullptr;)
        m_columnIds.AddTail(new ObjectID(*static_cast<const ObjectID*>(other.m_columnIds.GetNext(pos))));
}

QueryClipboardHeader::~QueryClipboardHeader() { DeleteColumnIds(); }

void QueryClipboardHeader::DeleteColumnIds() {
    while (!m_columnIds.IsEmpty()) delete static_cast<ObjectID*>(m_columnIds.RemoveHead());
}

void QueryClipboardHeader::Fill(const ReportQueryMediator& query, const QMedList& columns, BOOL bOwnQuery,
                                const ReportQueryMediator* pRelated) {
    AtQuery* pQuery = query.GetQuery();
    // Checked before a member changes, so a throw leaves the record as it was.
    if (pQuery == nullptr) AfxThrowInvalidArgException();
    m_queryId = pQuery->GetQueryId();
    // Holds borrowed column pointers; the list's destructor does not delete them.
    CObList copied;
    CollectQCols(columns, copied);
    m_bMainColumns = pQuery->AreMainColumns(copied) ? 1 : 0;
    for (POSITION pos = copied.GetHeadPosition(); pos != nullptr;)
        if (const auto* pColumn = static_cast<const AtQCol*>(copied.GetNext(pos)))
            m_columnIds.AddTail(new ObjectID(pColumn->GetObjectID()));
    m_bOwnQuery = bOwnQuery ? 1 : 0;
    // Without a related query the identifier of an earlier call stays.
    if (pRelated != nullptr && pRelated->GetQuery() != nullptr) m_relatedQueryId = pRelated->GetQuery()->GetQueryId();
}

BOOL QueryClipboardHeader::IsFromQuery(const ReportQueryMediator& query) const {
    AtQuery* pQuery = query.GetBoundQuery();
    // A mediator without a bound query matches no record.
    return pQuery != nullptr && pQuery->GetQueryId() == m_queryId;
}

const ObjectID& QueryClipboardHeader::GetColumnIdAt(int nIndex) const {
    POSITION pos = m_columnIds.FindIndex(nIndex);
    if (pos == nullptr) AfxThrowInvalidArgException();
    return *static_cast<const ObjectID*>(m_columnIds.GetAt(pos));
}

// Column identifiers are compared by position, so A, B and B, A count as different.
BOOL QueryClipboardHeader::HasSameFields(const QueryClipboardHeader& other) const {
    if (!(m_queryId == other.m_queryId) || m_bMainColumns != other.m_bMainColumns ||
        m_bOwnQuery != other.m_bOwnQuery || !(m_relatedQueryId == other.m_relatedQueryId) ||
        GetColumnIdCount() != other.GetColumnIdCount())
        return FALSE;
    // The counts are known to be equal here, so GetColumnIdAt cannot throw for the other record.
    for (int i = 0; i < GetColumnIdCount(); ++i)
        if (!(GetColumnIdAt(i) == other.GetColumnIdAt(i))) return FALSE;
    return TRUE;
}

void QueryClipboardHeader::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The order of these writes must match the reads below, as the form carries no field tags.
        m_queryId.Write(ar);
        ar.WriteUInt16(static_cast<UINT>(m_bMainColumns));
        ar.WriteWord(static_cast<WORD>(m_columnIds.GetCount()));
        for (POSITION pos = m_columnIds.GetHeadPosition(); pos != nullptr;)
            static_cast<const ObjectID*>(m_columnIds.GetNext(pos))->Write(ar);
        ar.WriteUInt16(static_cast<UINT>(m_bOwnQuery));
        m_relatedQueryId.Write(ar);
        return;
    }
    m_queryId.Read(ar);
    m_bMainColumns = static_cast<int>(ar.ReadUInt16());
    SHORT nCount = 0;
    ar.ReadWord(nCount);
    // Unlike Fill, a load replaces the identifiers instead of adding to them.
    DeleteColumnIds();
    for (SHORT i = 0; i < nCount; ++i) {
        auto* pId = new ObjectID;
        // The list takes the new identifier before it is read, so if Read throws the destructor
        // still deletes it.
        m_columnIds.AddTail(pId);
        pId->Read(ar);
    }
    m_bOwnQuery = static_cast<int>(ar.ReadUInt16());
    m_relatedQueryId.Read(ar);
}
