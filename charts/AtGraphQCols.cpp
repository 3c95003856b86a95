#include "AtGraphQCols.h"

#include "AtQCol.h"
#include "Exceptions.h"
#include "MFCArchive.h"

#include <set>

IMPLEMENT_SERIAL(AtGraphQCols, ZelObject, 0)

namespace {

// Reads one list: mediators (claimed, since the list owns them), or in an
// older file the query's columns, which become mediators. Such a column must
// be one the stream gave before (its query's): the query owns it and it is
// not claimed. A list that mixes the two, holds anything else or a column of
// no query is refused, and what its records made is freed.
void LoadColumnList(MFCArchive& ar, QMedList& list) {
    const size_t mark = ar.GetLoadMark();
    CObList read;
    auto freeUnclaimed = [&] {
        std::set<CObject*> made;
        for (POSITION pos = read.GetHeadPosition(); pos != nullptr;) {
            CObject* pOb = read.GetNext(pos);
            if (pOb != nullptr && ar.IsLoadedSince(mark, pOb) && !ar.IsClaimed(pOb)) made.insert(pOb);
        }
        for (CObject* pOb : made) delete pOb;
    };
    try {
        SerializeObList(ar, read, FALSE);
        if (read.IsEmpty()) return;
        const bool mediators = read.GetHead() != nullptr && read.GetHead()->IsKindOf(RUNTIME_CLASS(ReportQColMediator));
        const CRuntimeClass* pKind = mediators ? RUNTIME_CLASS(ReportQColMediator) : RUNTIME_CLASS(AtQCol);
        for (POSITION pos = read.GetHeadPosition(); pos != nullptr;) {
            const CObject* pOb = read.GetNext(pos);
            if (pOb == nullptr || !pOb->IsKindOf(pKind) || (!mediators && ar.IsLoadedSince(mark, pOb))) {
                AfxThrowArchiveException(CArchiveException::badClass);
            }
        }
        if (mediators) {
            for (POSITION pos = read.GetHeadPosition(); pos != nullptr;) ar.ClaimOwnership(read.GetNext(pos));
        }
    } catch (...) {
        freeUnclaimed();
        throw;
    }
    for (POSITION pos = read.GetHeadPosition(); pos != nullptr;) {
        CObject* pOb = read.GetNext(pos);
        if (pOb->IsKindOf(RUNTIME_CLASS(ReportQColMediator))) list.AddTail(pOb);
        else list.AddQCol(static_cast<AtQCol*>(pOb));
    }
}

}  // namespace

AtGraphQCols::AtGraphQCols(const AtGraphQCols& other) : ZelObject() {
    Copy(other);
}

AtGraphQCols& AtGraphQCols::operator=(const AtGraphQCols& other) {
    Copy(other);
    return *this;
}

AtGraphQCols::~AtGraphQCols() = default;  // the lists delete their mediators

void AtGraphQCols::Copy(const AtGraphQCols& other) {
    if (this == &other) return;
    m_available = other.m_available;
    m_chosen = other.m_chosen;
    m_other = other.m_other;
}

void AtGraphQCols::Clear() {
    m_available.RemoveAll();
    m_chosen.RemoveAll();
    m_other.RemoveAll();
}

void AtGraphQCols::RemapChosenColumns(const std::map<const ReportQColMediator*, ReportQColMediator*>& map) {
    for (POSITION pos = m_chosen.GetHeadPosition(); pos != nullptr;) {
        ReportQColMediator* pMediator = m_chosen.MediatorAt(pos);
        m_chosen.GetNext(pos);
        ReportQColMediator* pMapped = nullptr;
        if (pMediator->FindInMap(map, pMapped) && pMapped != nullptr) pMediator->SetQCol(pMapped->GetQCol());
    }
}

void AtGraphQCols::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    QMedList* lists[] = {&m_available, &m_chosen, &m_other};
    for (QMedList* pList : lists) {
        if (ar.IsStoring()) SerializeObList(ar, *pList);
        else LoadColumnList(ar, *pList);
    }
}

void AtGraphQCols::PruneChosen() {
    if (m_available.IsEmpty() || m_chosen.IsEmpty()) return;
    QMedList survivors;
    for (POSITION pos = m_chosen.GetHeadPosition(); pos != nullptr;) {
        const ReportQColMediator* pColumn = m_chosen.MediatorAt(pos);
        m_chosen.GetNext(pos);
        if (pColumn->FindInList(m_available) != nullptr) survivors.AddColumn(*pColumn);
    }
    if (survivors.GetCount() < m_chosen.GetCount()) m_chosen = survivors;
}
