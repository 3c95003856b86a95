/*
 * Keeps an entry per query of the copied objects, stores and loads them, and decides whether a
 * target query may take the columns. AddQuery extends the entry with the same query identifier or
 * appends a new one; IsAcceptedBy walks the entries and stops at the first that does not fit. The
 * list holds plain pointers, so DeleteEntries has to run in the destructor and before a load.
 */
#include "ClipboardHeader.h"

#include "AtPowerQuery.h"
#include "AtQuery.h"
#include "MFCArchive.h"
#include "QMedList.h"
#include "QueryClipboardHeader.h"
#include "ReportQueryMediator.h"

IMPLEMENT_SERIAL(CClipboardHeader, ZelObject, 0)

CClipboardHeader::~CClipboardHeader() { DeleteEntries(); }

void CClipboardHeader::DeleteEntries() {
    while (!m_entries.IsEmpty()) delete static_cast<QueryClipboardHeader*>(m_entries.RemoveHead());
}

void CClipboardHeader::AddQuery(const ReportQueryMediator& mediator, const QMedList& columns, BOOL bOwnQuery,
                                const std::vector<const ReportQueryMediator*>& activeReportQueries) {
    const ReportQueryMediator* pPartner = nullptr;
    if (bOwnQuery) {
        for (const ReportQueryMediator* pOther : activeReportQueries)
            if (pOther != nullptr && !pOther->HasSameQuery(mediator) && pOther->HasCommonPrompts(mediator)) {
                pPartner = pOther;
                break;
            }
    }
    QueryClipboardHeader* pEntry = nullptr;
    const AtQuery* pQuery = mediator.GetQuery();
    // Without a query the search is skipped, and the Fill of the new entry then throws before the
    // list is changed.
    for (POSITION pos = m_entries.GetHeadPosition(); pos != nullptr && pQuery != nullptr;) {
        auto* pCandidate = static_cast<QueryClipboardHeader*>(m_entries.GetNext(pos));
        if (pCandidate->GetQueryId() == pQuery->GetQueryId()) {
            pEntry = pCandidate;
            break;
        }
    }
    if (pEntry == nullptr) {
        // Filled before it joins the list: if Fill throws, the unique_ptr frees the entry and the
        // list stays as it was.
        auto entry = std::make_unique<QueryClipboardHeader>();
        entry->Fill(mediator, columns, bOwnQuery, pPartner);
        m_entries.AddTail(entry.release());
        return;
    }
    pEntry->Fill(mediator, columns, bOwnQuery, pPartner);
}

BOOL CClipboardHeader::IsAcceptedBy(const AtQuery* pQuery) const {
    for (POSITION pos = m_entries.GetHeadPosition(); pos != nullptr;) {
        const auto* pEntry = static_cast<const QueryClipboardHeader*>(m_entries.GetNext(pos));
        // An entry without columns asks nothing of the target, so it passes even when pQuery is
        // null.
        if (pEntry->GetColumnIdCount() == 0) continue;
        if (pQuery == nullptr) return FALSE;
        if (const auto* pPower = dynamic_cast<const AtPowerQuery*>(pQuery)) {
            // Here the query's own rule decides, and the identifiers are not compared in this
            // method.
            if (!pPower->AcceptsPastedColumns(*pEntry)) return FALSE;
            continue;
        }
        // A typed-in statement cannot take columns of another query.
        if (!(pEntry->GetQueryId() == pQuery->GetQueryId())) return FALSE;
        // One missing column refuses the whole paste: with identifiers A and B recorded and B
        // since deleted, the result is FALSE.
        for (int i = 0; i < pEntry->GetColumnIdCount(); ++i)
            if (pQuery->FindColumnById(pEntry->GetColumnIdAt(i)) == nullptr) return FALSE;
    }
    return TRUE;
}

const QueryClipboardHeader& CClipboardHeader::GetEntryAt(int nIndex) const {
    POSITION pos = m_entries.FindIndex(nIndex);
    // An index without an entry throws, since the returned reference cannot be null.
    if (pos == nullptr) AfxThrowInvalidArgException();
    return *static_cast<const QueryClipboardHeader*>(m_entries.GetAt(pos));
}

void CClipboardHeader::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The count goes first because the load takes its number of entries from it.
        ar.WriteWord(static_cast<WORD>(m_entries.GetCount()));
        for (POSITION pos = m_entries.GetHeadPosition(); pos != nullptr;)
            static_cast<QueryClipboardHeader*>(m_entries.GetNext(pos))->Serialize(ar);
        return;
    }
    DeleteEntries();
    WORD nCount = 0;
    ar.ReadWord(nCount);
    for (WORD i = 0; i < nCount; ++i) {
        // An entry joins the list only after it was read in full; if its read throws, the
        // unique_ptr frees it.
        auto entry = std::make_unique<QueryClipboardHeader>();
        entry->Serialize(ar);
        m_entries.AddTail(entry.release());
    }
}
