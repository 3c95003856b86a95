// Saving an open catalog: the contents streams, the header record and the
// summary, made durable by one commit of the transacted root storage.
//
// Whatever stage fails, the file keeps its last committed state (nothing is
// durable before the commit, and the commit replaces the file in one step),
// and the catalog ends open for writing again with its parts in memory and
// marked modified, so that the user can retry or save elsewhere.
#include "CatFile.h"

#include "CatFileInternal.h"
#include "CatFileSummary.h"
#include "CatStreamFile.h"
#include "MFCArchive.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelStatusBar.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "BuildNumbers.h"

namespace {

// Stages of writing the contents: how far the write got.
enum WriteStage : int {
    STAGE_NONE = 0,
    STAGE_WRITE_ROOT = 3,
    STAGE_WRITE_MAP = 4,
    STAGE_WRITE_CATLIST = 6,
    STAGE_WRITE_ADMIN = 8,
    STAGE_WRITE_VALUEDEPS = 10,
    STAGE_WRITE_IDSMAP = 12,
    STAGE_REOPEN = 13,
    STAGE_CONTENTS_STORAGE = 14,
    STAGE_CREATE_ROOT = 15,
    STAGE_CREATE_CATLIST = 16,
    STAGE_CREATE_ADMIN = 17,
    STAGE_CREATE_VALUEDEPS = 18,
    STAGE_CREATE_IDSMAP = 19,
};

IStream* CreateWriteStream(IStorage* pStorage, UINT nStreamId) {
    IStream* pStream = nullptr;
    const HRESULT hr = pStorage->CreateStream(CatElementName(nStreamId),
                                              STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0, &pStream);
    if (FAILED(hr) || pStream == nullptr) CatThrowStorageError(FAILED(hr) ? hr : E_FAIL, CatElementName(nStreamId));
    return pStream;
}

// The status-bar message and the saving mark for the time of a write.
class SavingStatus {
public:
    SavingStatus() { ZelGetStatusBar()->ShowMessageId(IDS_CATFILE_SAVING); }
    ~SavingStatus() { ZelGetStatusBar()->ShowMessageId(0); }
    SavingStatus(const SavingStatus&) = delete;
    SavingStatus& operator=(const SavingStatus&) = delete;

private:
    SavingCatalogScope m_saving;
};

}  // namespace

void CatFile::WriteTreeStream(IStorage* pContents, UINT nStreamId, CatFilePart part, int nCreateStage,
                              int nWriteStage, int& nStage) {
    nStage = nCreateStage;
    CatStreamFile file(CreateWriteStream(pContents, nStreamId), CatElementName(nStreamId));
    nStage = nWriteStage;
    MFCArchive ar(&file, CArchive::store, 4096);
    ar.WriteObject(m_parts[part]);
    ar.Close();
    file.Close();
}

void CatFile::WriteOwnFormStream(IStorage* pContents, UINT nStreamId, CatFilePart part, int nCreateStage,
                                 int nWriteStage, int& nStage) {
    nStage = nCreateStage;
    CatStreamFile file(CreateWriteStream(pContents, nStreamId), CatElementName(nStreamId));
    nStage = nWriteStage;
    MFCArchive ar(&file, CArchive::store, 4096);
    const CatFilePartCodec& codec = CatFileGetPartCodec(part);
    if (m_ownForm[part] != nullptr && codec.pfnStore != nullptr) {
        codec.pfnStore(ar, m_ownForm[part]);
    } else {
        // No map (or none known to the program): the form of an empty map,
        // a zero count per table.
        const int nCounts = part == CATFILE_PART_IDSMAP ? 2 : 1;
        for (int i = 0; i < nCounts; ++i) ar.WriteDWord(static_cast<DWORD>(0));
    }
    ar.Close();
    file.Close();
}

BOOL CatFile::WriteMap(CObject* pMap) {
    if (m_pContents == nullptr) return FALSE;
    try {
        CatStreamFile file(CreateWriteStream(m_pContents, IDS_CATFILE_MAP_STREAM),
                           CatElementName(IDS_CATFILE_MAP_STREAM));
        MFCArchive ar(&file, CArchive::store, 4096);
        ar.WriteObject(pMap);
        ar.Close();
        file.Close();
    } catch (...) {
        return FALSE;
    }
    return TRUE;
}

void CatFile::RecoverAfterFailedSave() {
    // Drop what was written since the last commit and open the file again
    // for writing as it was last committed.
    if (m_pStorage != nullptr) m_pStorage->Revert();
    ReleaseStorage();
    HRESULT hrIgnored = S_OK;
    OpenStorageInMode(CATFILE_MODE_EDIT, hrIgnored);
    m_bModified = TRUE;
}

BOOL CatFile::WriteContents() {
    if (!IsOpen()) return FALSE;
    SavingStatus status;
    int nStage = STAGE_NONE;
    try {
        const CatFileModelHooks& hooks = CatFileGetModelHooks();
        if (m_parts[CATFILE_PART_ADMIN] != nullptr && m_pSummary != nullptr && hooks.pfnUpdateNewHeader != nullptr)
            hooks.pfnUpdateNewHeader(*this, *m_parts[CATFILE_PART_ADMIN]);

        ReleaseStorageAndCompact();

        nStage = STAGE_REOPEN;
        IStorage* pStorage = nullptr;
        HRESULT hr = StgOpenStorage(m_strPath.GetString(), nullptr, CatAccessOfMode(CATFILE_MODE_EDIT), nullptr, 0,
                                    &pStorage);
        if (FAILED(hr) || pStorage == nullptr) CatThrowStorageError(FAILED(hr) ? hr : E_FAIL, m_strPath);
        m_pStorage = pStorage;

        nStage = STAGE_CONTENTS_STORAGE;
        IStorage* pContents = nullptr;
        const char* lpszContents = CatElementName(IDS_CATFILE_CONTENTS_STORAGE);
        hr = m_pStorage->OpenStorage(lpszContents, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, nullptr, 0,
                                     &pContents);
        if (hr == STG_E_FILENOTFOUND)
            hr = m_pStorage->CreateStorage(lpszContents, STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, 0, &pContents);
        if (FAILED(hr) || pContents == nullptr) CatThrowStorageError(FAILED(hr) ? hr : E_FAIL, lpszContents);
        m_pContents = pContents;

        WriteTreeStream(m_pContents, IDS_CATFILE_ROOT_STREAM, CATFILE_PART_ROOT, STAGE_CREATE_ROOT,
                        STAGE_WRITE_ROOT, nStage);
        nStage = STAGE_WRITE_MAP;
        if (!WriteMap(m_parts[CATFILE_PART_MAP])) AfxThrowUserException();
        WriteTreeStream(m_pContents, IDS_CATFILE_CATLIST_STREAM, CATFILE_PART_CATLIST, STAGE_CREATE_CATLIST,
                        STAGE_WRITE_CATLIST, nStage);
        WriteTreeStream(m_pContents, IDS_CATFILE_ADMIN_STREAM, CATFILE_PART_ADMIN, STAGE_CREATE_ADMIN,
                        STAGE_WRITE_ADMIN, nStage);
        WriteOwnFormStream(m_pContents, IDS_CATFILE_IDSMAP_STREAM, CATFILE_PART_IDSMAP, STAGE_CREATE_IDSMAP,
                           STAGE_WRITE_IDSMAP, nStage);
        WriteOwnFormStream(m_pContents, IDS_CATFILE_VALUEDEPS_STREAM, CATFILE_PART_VALUEDEPS,
                           STAGE_CREATE_VALUEDEPS, STAGE_WRITE_VALUEDEPS, nStage);

        CatRelease(m_pContents);
        // The single stream of the old layout goes; a file without it is fine.
        m_pStorage->DestroyElement(CatElementName(IDS_CATFILE_SINGLE_STREAM));
        m_bModified = FALSE;
    } catch (...) {
        ZelMessageBoxById(IDS_CATFILE_CANNOT_SAVE, MB_OK | MB_ICONSTOP);
        // Whatever the stage, the uncommitted writes are dropped and the
        // catalog is opened again for writing, so that its edits can still
        // be saved.
        RecoverAfterFailedSave();
        return FALSE;
    }
    return TRUE;
}

BOOL CatFile::WriteHeader() {
    if (!IsOpen()) return FALSE;
    BOOL bOk = TRUE;
    try {
        const char* lpszHeader = CatElementName(IDS_CATFILE_HEADER_STREAM);
        IStream* pStream = nullptr;
        HRESULT hr = m_pStorage->OpenStream(lpszHeader, nullptr, STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, &pStream);
        if (hr == STG_E_FILENOTFOUND)
            hr = m_pStorage->CreateStream(lpszHeader, STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0, &pStream);
        if (FAILED(hr) || pStream == nullptr) AfxThrowUserException();
        CatStreamFile file(pStream, lpszHeader);
        m_header.SetVersion(ZEL_CURRENT_BUILD);
        m_header.SetVersionText(GetZelApp()->GetVersionText());
        // A shorter record must not keep the tail of a longer one.
        file.SetLength(0);
        m_header.Write(pStream);
        file.Close();
    } catch (...) {
        bOk = FALSE;
    }
    if (!bOk) {
        m_pStorage->Revert();
        ZelMessageBoxById(IDS_CATFILE_CANNOT_SAVE, MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    CatFileWriteSummary(m_pSummary, m_header, m_pStorage);
    return TRUE;
}

BOOL CatFile::Commit() {
    if (!IsOpen()) return FALSE;
    if (SUCCEEDED(m_pStorage->Commit(STGC_DEFAULT))) return TRUE;
    RecoverAfterFailedSave();
    ZelMessageBoxById(IDS_CATFILE_CANNOT_SAVE, MB_OK | MB_ICONSTOP);
    return FALSE;
}

BOOL CatFile::Save() {
    if (!IsOpen() || m_nOpenMode == CATFILE_MODE_SHARED_READ || m_nOpenMode == CATFILE_MODE_READ_DENY_WRITE)
        return FALSE;
    WORD wVersion = 0;
    CString versionText;
    if (!CatFileSummaryVersions(m_pSummary, wVersion, versionText)) {
        wVersion = m_header.GetVersion();
        versionText = m_header.GetVersionText();
    }
    if (wVersion > ZEL_CURRENT_BUILD) {
        if (ZelMessageBoxById(IDS_CATFILE_NEWER_VERSION, MB_OKCANCEL | MB_ICONWARNING, m_strPath.GetString(),
                              versionText.GetString()) != IDOK)
            return FALSE;
    }
    // The header in memory goes back to what the file holds when the save
    // fails.
    const CatFileHeader previous = m_header;
    m_header.SetVersion(ZEL_CURRENT_BUILD);
    if (!WriteContents()) {
        m_header = previous;
        return FALSE;
    }
    m_header.SetModificationTime(CTime::GetCurrentTime());
    if (!WriteHeader()) {
        // The header could not be written: stop here, commit nothing.
        RecoverAfterFailedSave();
        m_header = previous;
        return FALSE;
    }
    if (!Commit()) {
        m_header = previous;
        return FALSE;
    }
    return TRUE;
}

void CatFile::SetDescription(const char* lpszText) {
    m_header.SetDescription(lpszText);
    m_header.SetModificationTime(CTime::GetCurrentTime());
    if (!IsOpen() || m_nOpenMode == CATFILE_MODE_SHARED_READ || m_nOpenMode == CATFILE_MODE_READ_DENY_WRITE) return;
    if (WriteHeader()) Commit();
}

int CatFile::CheckUpgrade(BOOL& bUpgrade, BOOL bAllowed) {
    if (m_header.GetVersion() == ZEL_CURRENT_BUILD) return 0;
    const CString file = PrefGetIniFileForSection(IDS_SECTION_OPTIONS);
    const BOOL bPreference =
        ZelProfileReadInt(file.GetString(), ZelGetString(IDS_SECTION_OPTIONS), ZelGetString(IDS_KEY_AUTO_UPGRADE), 0) != 0;
    const CatFileModelHooks& hooks = CatFileGetModelHooks();
    CObject* pAdmin = m_parts[CATFILE_PART_ADMIN];
    const BOOL bAdmin = pAdmin != nullptr && hooks.pfnAdminAllowsUpgrade != nullptr &&
                        hooks.pfnAdminAllowsUpgrade(*this, *pAdmin);
    if (bPreference || (bAdmin && bAllowed && GetZelApp()->IsInteractive())) {
        bUpgrade = TRUE;
        return 0;
    }
    return 1;
}
