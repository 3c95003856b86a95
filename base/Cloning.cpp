// Copies through archives (see Cloning.h).
#include "Cloning.h"

#include "ArchiveMode.h"
#include "AssocList.h"
#include "CFile.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "SharedCloneStream.h"

#include <exception>
#include <memory>
#include <new>

#if ZEL_BASE_HAVE_SUPPORT
#include "ZelProduct.h"
#endif

namespace {

// The copy in progress on this thread: like the archive mode and the clone
// stream, each thread has its own (the value-fetch worker copies request
// trees while this thread copies queries).
thread_local const CObject* g_pCloneSource = nullptr;
thread_local BOOL g_bCloneInProgress = FALSE;
// Installed at start-up (tests: by the test), read by every thread.
ZelCloneLogHandler g_pfnCloneLog = nullptr;

void WriteCloneLog(const char* lpszPrefix, const CObject* pObject) {
    CString text(lpszPrefix);
    text += pObject->GetRuntimeClass()->m_lpszClassName;
    if (g_pfnCloneLog != nullptr) {
        g_pfnCloneLog(text);
        return;
    }
#if ZEL_BASE_HAVE_SUPPORT
    ZelSupportLog(text);
#endif
}

// Sets the copy's values of this thread for its lifetime and puts back the
// ones it found, however the copy ends.
class CloneStateScope {
public:
    CloneStateScope(const CObject* pSource, int nArchiveMode, int nMetaRefMode)
        : m_pPreviousSource(g_pCloneSource),
          m_bPreviousInProgress(g_bCloneInProgress),
          m_archiveMode(nArchiveMode),
          m_metaRefMode(nMetaRefMode) {
        g_pCloneSource = pSource;
        g_bCloneInProgress = TRUE;
    }
    ~CloneStateScope() {
        g_bCloneInProgress = m_bPreviousInProgress;
        g_pCloneSource = m_pPreviousSource;
    }
    CloneStateScope(const CloneStateScope&) = delete;
    CloneStateScope& operator=(const CloneStateScope&) = delete;

    // TRUE when another copy was already in progress.
    BOOL IsNested() const { return m_bPreviousInProgress; }

private:
    const CObject* m_pPreviousSource;
    BOOL m_bPreviousInProgress;
    ArchiveModeScope m_archiveMode;
    MetaRefModeScope m_metaRefMode;
};

void RewindQuietly(CFile* pStream) {
    try {
        pStream->SeekToBegin();
    } catch (...) {
        // A stream that can not even seek is given up with the copy; the
        // next user rewinds it again before use.
    }
}

// Writes the source (the whole record, or only its members when pTarget is
// given) and reads it back. Throws whatever the archive work throws; the
// archives abandon the stream without flushing when that happens.
void StoreAndLoad(CFile& stream, const CObject* pSource, CObject*& pTarget) {
    stream.SeekToBegin();
    {
        MFCArchive ar(&stream, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        if (pTarget != nullptr) {
            // Storing leaves the object as it is; the framework's entry is
            // simply not const.
            const_cast<CObject*>(pSource)->Serialize(ar.GetArchive());
        } else {
            ar.WriteObject(pSource);
        }
        ar.Close();
    }
    stream.SeekToBegin();

    MFCArchive ar(&stream, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    if (pTarget != nullptr) {
        pTarget->Serialize(ar.GetArchive());
        ar.Close();
        return;
    }
    std::unique_ptr<CObject> pCopy(ar.ReadObject(nullptr));
    ar.Close();
    pTarget = pCopy.release();
}

// A list that is copied element by element rather than as an object: every
// CObList except the associative list, which persists itself.
bool IsElementwiseList(const CObject* pObject) {
    return pObject->IsKindOf(RUNTIME_CLASS(CObList)) && !pObject->IsKindOf(RUNTIME_CLASS(CAssocList));
}

}  // namespace

BOOL CloneThroughArchive(const CObject* pSource, CObject*& pTarget, int nArchiveMode, int nMetaRefMode) {
    if (pSource == nullptr) return FALSE;
    CloneStateScope state(pSource, nArchiveMode, nMetaRefMode);

    std::unique_ptr<CMemFile> pOwnStream;
    CFile* pStream = nullptr;
    if (state.IsNested()) {
        pOwnStream.reset(new (std::nothrow) CMemFile);
        pStream = pOwnStream.get();
    } else {
        pStream = GetSharedCloneStream();
    }
    if (pStream == nullptr) return FALSE;

    CObject* pResult = pTarget;
    BOOL bDone = FALSE;
    try {
        StoreAndLoad(*pStream, pSource, pResult);
        bDone = TRUE;
    } catch (CException&) {
        // The user has been told where a message belongs (loss of data);
        // the caller decides what a failed copy means.
    } catch (std::exception&) {
        // Memory and other standard failures end the copy the same way.
    }
    if (!pOwnStream) RewindQuietly(pStream);
    if (!bDone) return FALSE;
    pTarget = pResult;
    return TRUE;
}

CObject* Clone(const CObject* pObject, int nArchiveMode, int nMetaRefMode) {
    if (pObject == nullptr) return nullptr;
    if (IsElementwiseList(pObject))
        return CloneList(static_cast<const CObList*>(pObject), nArchiveMode, nMetaRefMode);

    CObject* pCopy = nullptr;
    if (CloneThroughArchive(pObject, pCopy, nArchiveMode, nMetaRefMode)) return pCopy;
    WriteCloneLog("Clone - Exception encountered - ", pObject);
    pCopy = nullptr;
    if (CloneThroughArchive(pObject, pCopy, nArchiveMode, nMetaRefMode)) return pCopy;
    return nullptr;
}

CObList* CloneList(const CObList* pList, int nArchiveMode, int nMetaRefMode) {
    if (pList == nullptr) return nullptr;
    std::unique_ptr<CObList> pCopy(new CObList(10));
    for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
        const CObject* pElement = pList->GetNext(pos);
        CObject* pElementCopy = nullptr;
        if (pElement != nullptr && IsElementwiseList(pElement))
            pElementCopy = CloneList(static_cast<const CObList*>(pElement), nArchiveMode, nMetaRefMode);
        else
            pElementCopy = Clone(pElement, nArchiveMode, nMetaRefMode);
        pCopy->AddTail(pElementCopy);
    }
    return pCopy.release();
}

BOOL CloneMembers(const CObject* pSource, CObject* pTarget, int nArchiveMode, int nMetaRefMode) {
    if (pSource == nullptr || pTarget == nullptr) return FALSE;
    CObject* pInto = pTarget;
    if (CloneThroughArchive(pSource, pInto, nArchiveMode, nMetaRefMode)) return TRUE;
    WriteCloneLog("CloneMembers - Exception encountered - ", pSource);
    pInto = pTarget;
    return CloneThroughArchive(pSource, pInto, nArchiveMode, nMetaRefMode);
}

const CObject* GetCloneSource() { return g_pCloneSource; }

BOOL IsCloneInProgress() { return g_bCloneInProgress; }

ZelCloneLogHandler ZelSetCloneLogHandler(ZelCloneLogHandler pfnHandler) {
    ZelCloneLogHandler pfnPrevious = g_pfnCloneLog;
    g_pfnCloneLog = pfnHandler;
    return pfnPrevious;
}
