/*
 * Keeps the undo and redo lists and moves the document between snapshots of its report. A change
 * calls PushEvent beforehand, which stores the state to return to; undo and redo first save the
 * present state on the opposite list, then load the step's snapshot into the document. The step
 * just loaded stays in m_pCurrent, and TakeCurrentState hands it out again in place of a new
 * write. The re-format and requery flags travel from step to step through RestoreSnapshot until
 * the next push resets them.
 */
#include "UndoStack.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "Exceptions.h"
#include "MFCArchive.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include "layout/model/AtRepFr.h"
#include "layout/model/ReportObjectTreeIter.h"
#include "query/mediators/ReportQueryMediator.h"
#include "AtQuery.h"

#include <new>

// ---- UndoEvent ----

UndoEvent::~UndoEvent() = default;

// Failures end here and do not reach the caller. The document pointer is kept for RestoreSnapshot,
// so the document must outlive the step.
void UndoEvent::TakeSnapshot(IUndoDocument& document) {
    m_pDocument = &document;
    ArchiveModeScope mode(ZEL_ARCHIVE_UNDO);
    m_pStream = std::make_unique<CMemFile>();
    try {
        MFCArchive ar(m_pStream.get(), CArchive::store, 4096);
        // The screen word goes before the report; RestoreSnapshot reads them back in this same
        // order.
        ar << static_cast<DWORD>(document.GetScreenMode());
        ar.WriteObject(document.GetReport());
        // Closing inside the try block flushes the archive's buffer, so a failure of the last
        // write also drops the stream.
        ar.Close();
        m_bReformat = TRUE;
    } catch (...) {
        // A step without a snapshot is still pushed and named.
        m_pStream.reset();
        m_bReformat = FALSE;
    }
}

namespace {

// Visits the report's objects and marks their queries for another run. Objects without a mediator,
// or with one that has no query, are passed over.
void RefreshQueriesOf(AtRepFr& report) {
    PreOrderReportObjectIter walk(&report);
    for (walk.First(); !walk.IsDone(); walk.Next()) {
        AtRepObj* pObject = walk.CurrentItem();
        ReportQueryMediator* pQuery = pObject != nullptr ? pObject->GetQueryMediator() : nullptr;
        if (AtQuery* pBound = pQuery != nullptr ? pQuery->GetQuery() : nullptr) pBound->SetRefreshNeeded();
    }
}

}  // namespace

void UndoEvent::RestoreSnapshot(BOOL& rbStackReformat, DWORD& rdwStackRequery) {
    // The merge comes before the early return below, so a step without a snapshot still hands its
    // flags on. With requery bits 1 in the step and 2 in the stack, both hold 3 afterwards, and
    // the next step restored gets 3 as well.
    m_bReformat = m_bReformat || rbStackReformat;
    rbStackReformat = m_bReformat;
    m_dwRequery |= rdwStackRequery;
    rdwStackRequery = m_dwRequery;
    // A step whose snapshot could not be written restores nothing: the
    // document stays as it is.
    if (m_pDocument == nullptr || m_pStream == nullptr || m_pStream->GetLength() == 0) return;
    ArchiveModeScope mode(ZEL_ARCHIVE_UNDO);
    try {
        m_pStream->SeekToBegin();
        MFCArchive ar(m_pStream.get(), CArchive::load, 4096);
        DWORD dwScreen = 0;
        ar >> dwScreen;
        CObject* pObject = ar.ReadObject(RUNTIME_CLASS(AtRepFr));
        auto* pReport = dynamic_cast<AtRepFr*>(pObject);
        // An object of another class belongs to nobody yet and is deleted here; the exception then
        // leads to the handler below, which empties the document.
        if (pReport == nullptr) {
            delete pObject;
            AfxThrowArchiveException(CArchiveException::badClass);
        }
        ar.Close();
        // SetReport deletes the old report, so its orientation is compared and its picture library
        // detached before that call.
        AtRepFr* pOld = m_pDocument->GetReport();
        bool bLayoutChanged = pOld != nullptr && pOld->IsPortrait() != pReport->IsPortrait();
        // The snapshot's report took the library of pictures over that the
        // present report owns: it must outlive the report it leaves.
        if (pOld != nullptr && pOld->GetPictureLibrary() == pReport->GetPictureLibrary()) pOld->DetachPictureLibrary();
        m_pDocument->SetReport(pReport);
        // A step that changed what a query reads (a crosstab's inner
        // query) restores queries whose rows it did not keep: they run again.
        if (m_dwRequery != 0) RefreshQueriesOf(*pReport);
        if (m_pDocument->GetScreenMode() != static_cast<BOOL>(dwScreen)) {
            m_pDocument->SetScreenReport(static_cast<BOOL>(dwScreen));
            bLayoutChanged = true;
        }
        m_pDocument->ViewsAfterRestore(bLayoutChanged, m_dwRequery != 0 ? 2 : 5);
    } catch (...) {
        m_pDocument->DeleteContents();
    }
}

// ---- Undo ----

Undo::~Undo() { Clear(); }

// Gives the caller an event holding the present state. Reusing m_pCurrent leaves it empty and does
// not raise m_nSnapshots. Without a document the event has a text id but no snapshot.
std::unique_ptr<UndoEvent> Undo::TakeCurrentState(UINT nTextId) {
    // The step restored last already shows the present state.
    if (m_pCurrent) {
        m_pCurrent->SetTextId(nTextId);
        return std::move(m_pCurrent);
    }
    auto pEvent = std::make_unique<UndoEvent>(nTextId);
    if (m_pDocument != nullptr) {
        pEvent->TakeSnapshot(*m_pDocument);
        ++m_nSnapshots;
    }
    return pEvent;
}

void Undo::PushEvent(UINT nTextId, BOOL bClearRedo) {
    if (nTextId == 0) nTextId = IDS_UNDO_DEFAULT;
    if (m_pDocument != nullptr) m_pDocument->SetModifiedFlag(TRUE);
    // Room is made before the insertion: with ten steps listed, the eleventh push drops the first.
    // The bottom of the list is then no longer the starting state, so an empty list stops clearing
    // the modified mark.
    if (static_cast<int>(m_undo.size()) >= kCapacity) {
        m_undo.pop_back();
        m_bClean = false;
    }
    std::unique_ptr<UndoEvent> pEvent = TakeCurrentState(nTextId);
    try {
        m_undo.push_front(std::move(pEvent));
    } catch (const std::bad_alloc&) {
        // The step is not listed.
    }
    if (bClearRedo) m_redo.clear();
    m_pCurrent.reset();
    // A new step ends the run of restores, so flags gathered by earlier ones must not reach later
    // steps.
    m_bReformat = FALSE;
    m_dwRequery = 0;
}

void Undo::AfterRestoreClean() {
    if (m_bClean && m_undo.empty() && m_pDocument != nullptr && m_pDocument->HasPathName()) {
        m_pDocument->SetModifiedFlag(FALSE);
    }
}

// Say a push stored state S0 and the change led to S1. Undo lists S1 for redo under the same text
// id, loads S0 and keeps the S0 step as m_pCurrent. A redo right after puts that step back on the
// undo list without writing S0 again.
void Undo::UndoLastStep() {
    if (m_undo.empty()) return;
    std::unique_ptr<UndoEvent> pStep = std::move(m_undo.front());
    m_undo.pop_front();
    try {
        if (static_cast<int>(m_redo.size()) >= kCapacity) m_redo.pop_back();
        // The present state must be saved before RestoreSnapshot, which replaces the report it is
        // read from.
        m_redo.push_front(TakeCurrentState(pStep->GetTextId()));
    } catch (const std::bad_alloc&) {
        // The redo list stays as it was.
    }
    pStep->RestoreSnapshot(m_bReformat, m_dwRequery);
    m_pCurrent = std::move(pStep);
    AfterRestoreClean();
}

void Undo::RedoLastStep() {
    if (m_redo.empty()) return;
    if (m_pDocument != nullptr) m_pDocument->SetModifiedFlag(m_pDocument->IsLayoutEditAllowed() ? TRUE : FALSE);
    std::unique_ptr<UndoEvent> pStep = std::move(m_redo.front());
    m_redo.pop_front();
    try {
        // Redo adds to the undo list without the capacity check.
        m_undo.push_front(TakeCurrentState(pStep->GetTextId()));
    } catch (const std::bad_alloc&) {
    }
    pStep->RestoreSnapshot(m_bReformat, m_dwRequery);
    m_pCurrent = std::move(pStep);
}

// The present state is thrown away, so m_pCurrent, which may describe it, goes first. The redo
// list is left as it is.
void Undo::RevertLastStep() {
    m_pCurrent.reset();
    if (m_undo.empty()) return;
    std::unique_ptr<UndoEvent> pStep = std::move(m_undo.front());
    m_undo.pop_front();
    pStep->RestoreSnapshot(m_bReformat, m_dwRequery);
    m_pCurrent = std::move(pStep);
    AfterRestoreClean();
}

// Call it when the report changed without a push; otherwise the next push or undo would store the
// outdated snapshot as the present state.
void Undo::DiscardCurrentState() {
    m_pCurrent.reset();
    m_bReformat = TRUE;
}

// The bits take effect when that step is restored. Zero bits still set its re-format flag.
void Undo::MarkLastStep(DWORD dwRequeryBits) {
    if (!m_undo.empty()) m_undo.front()->MarkRequery(dwRequeryBits);
}

void Undo::Clear() {
    m_undo.clear();
    m_redo.clear();
    m_pCurrent.reset();
}

UINT Undo::GetUndoTextId() const { return m_undo.empty() ? IDS_UNDO_NOTHING : m_undo.front()->GetTextId(); }

// Steps on the redo list keep the undo id; the offset is added only here, so a step moving back to
// the undo list needs no conversion.
UINT Undo::GetRedoTextId() const { return m_redo.empty() ? IDS_REDO_NOTHING : m_redo.front()->GetTextId() + 100; }

CString Undo::GetUndoText() const {
    CString text = ZelGetString(GetUndoTextId());
    text += ZelGetString(IDS_UNDO_SUFFIX);
    return text;
}

CString Undo::GetRedoText() const {
    CString text = ZelGetString(GetRedoTextId());
    text += ZelGetString(IDS_REDO_SUFFIX);
    return text;
}
