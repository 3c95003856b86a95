/*
 * Ties two numeric values to a report column, reached through a mediator that the event creates
 * and deletes itself. The mediator pointer is set in every constructor and replaced in Serialize
 * only by another live object, so the other methods use it without a null check. An event without
 * a column is expressed by an unbound mediator. The setters and assignment keep the event's own
 * mediator and change only the column it refers to.
 */
#include "layout/model/AtBreakEvent.h"

#include "AtQCol.h"
#include "layout/model/OwnedObList.h"
#include "query/mediators/QMedList.h"
#include "query/mediators/ReportQColMediator.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "BuildNumbers.h"
#include "MFCArchive.h"

#include <memory>

IMPLEMENT_SERIAL(AtBreakEvent, ZelObject, 0)

namespace {

// The level mode of a grouping column.
constexpr int kGroupingLevelMode = 1;

}  // namespace

AtBreakEvent::AtBreakEvent() : m_pColumn(new ReportQColMediator) {}

AtBreakEvent::AtBreakEvent(const ReportQColMediator& column, DWORD dwFirst, DWORD dwSecond)
    : m_pColumn(new ReportQColMediator(column)), m_dwFirst(dwFirst), m_dwSecond(dwSecond) {}

AtBreakEvent::AtBreakEvent(const AtBreakEvent& other)
    : ZelObject(other),
      m_pColumn(new ReportQColMediator(*other.m_pColumn)),
      m_dwFirst(other.m_dwFirst),
      m_dwSecond(other.m_dwSecond) {}

AtBreakEvent& AtBreakEvent::operator=(const AtBreakEvent& other) {
    if (this != &other) Set(*other.m_pColumn, other.m_dwFirst, other.m_dwSecond);
    return *this;
}

AtBreakEvent::~AtBreakEvent() { delete m_pColumn; }

// Looks the column up before adding it, so events that share a column get the same position in the
// list. An unbound event adds nothing and returns null.
POSITION AtBreakEvent::CollectColumnMediator(QMedList& list) const {
    if (!m_pColumn->IsBound()) return nullptr;
    POSITION pos = list.Find(*m_pColumn);
    if (pos == nullptr) {
        list.AddColumn(*m_pColumn);
        pos = list.GetTailPosition();
    }
    return pos;
}

// An event without a column is valid; a bound one must have its column in grouping mode.
BOOL AtBreakEvent::IsValid() const {
    return !m_pColumn->IsBound() || m_pColumn->GetLevelMode() == kGroupingLevelMode;
}

void AtBreakEvent::Get(ReportQColMediator& column, DWORD& dwFirst, DWORD& dwSecond) const {
    column.SetQCol(m_pColumn->GetQCol());
    dwFirst = m_dwFirst;
    dwSecond = m_dwSecond;
}

void AtBreakEvent::GetColumn(AtQCol*& pColumn, DWORD& dwFirst, DWORD& dwSecond) const {
    pColumn = m_pColumn->GetQCol();
    dwFirst = m_dwFirst;
    dwSecond = m_dwSecond;
}

void AtBreakEvent::Set(const ReportQColMediator& column, DWORD dwFirst, DWORD dwSecond) {
    m_pColumn->SetQCol(column.GetQCol());
    m_dwFirst = dwFirst;
    m_dwSecond = dwSecond;
}

void AtBreakEvent::SetColumn(AtQCol* pColumn, DWORD dwFirst, DWORD dwSecond) {
    m_pColumn->SetQCol(pColumn);
    m_dwFirst = dwFirst;
    m_dwSecond = dwSecond;
}

void AtBreakEvent::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    const int nMode = GetArchiveMode();
    const bool bRaw = nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_REPORT_OBJECT_COPY;
    if (ar.IsStoring()) {
        // The copy modes store just the mediator's address, so the source event must still exist
        // when the copy is read.
        if (bRaw)
            ar.WriteRawPointer(m_pColumn);
        else
            ar.WriteObject(m_pColumn);
        // The record holds 16 bits per value: 0x10002 would read back as 2.
        ar.WriteWord(static_cast<WORD>(m_dwFirst));
        ar.WriteWord(static_cast<WORD>(m_dwSecond));
        return;
    }
    // The new binding is taken only once the whole event is read.
    const size_t nMark = ar.GetLoadMark();
    std::unique_ptr<ReportQColMediator> pRead;
    if (bRaw) {
        // The mediator behind the address belongs to the source event, so a new one is made for
        // the same column.
        const auto* pOther = static_cast<const ReportQColMediator*>(ar.ReadRawPointer());
        pRead = std::make_unique<ReportQColMediator>(pOther != nullptr ? pOther->GetQCol() : nullptr);
    } else if (IsFileBuildOlderThan(ar, ZEL_BUILD_BREAK_EVENT_MEDIATOR)) {
        // Files from older builds hold the column itself, which gets its mediator here.
        pRead = std::make_unique<ReportQColMediator>(ReadQColObject(ar));
    } else {
        ReportQColMediator* pMediator = ReadTypedOwnedObject<ReportQColMediator>(ar);
        // A stored null keeps an unbound mediator: the event always has one.
        pRead.reset(pMediator != nullptr ? pMediator : new ReportQColMediator);
    }
    WORD wFirst = 0;
    WORD wSecond = 0;
    try {
        ar.ReadWord(wFirst);
        ar.ReadWord(wSecond);
    } catch (...) {
        // A column that this record made belongs to the query that would
        // have listed it later in the stream; the stream ends here.
        FreeUnclaimedSince(ar, nMark, pRead->GetQCol());
        // Unwinding deletes the new mediator, so the archive must drop its reference first.
        ar.ForgetObject(pRead.get());
        throw;
    }
    // The old mediator may have come from this archive too.
    ar.ForgetObject(m_pColumn);
    delete m_pColumn;
    m_pColumn = pRead.release();
    m_dwFirst = wFirst;
    m_dwSecond = wSecond;
}
