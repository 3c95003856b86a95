/*
 * Opens, creates, reads and closes a catalog, a compound file with a header stream and its
 * contents in parts. Open checks the path, takes the storage in the wanted or a weaker mode, reads
 * the header and registers the catalog if that is switched on. The parts come later: a getter
 * finds them missing and calls LoadContents, which reads them together, in the layout the header's
 * version selects. CatFile owns the parts, so a reload invalidates pointers handed out earlier.
 * The static functions at the end read the header of a file without opening it as a catalog.
 */
#include "CatFile.h"

#include "CatFileInternal.h"
#include "CatFileSummary.h"
#include "ZelAutomationLinks.h"
#include "CatStreamFile.h"
#include "FileLocation.h"
#include "MFCArchive.h"
#include "Mbcs.h"
#include "NativePath.h"
#include "OpenStorage.h"
#include "RunningObjectTable.h"
#include "ZelObject.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "BuildNumbers.h"

#include <cstring>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

IMPLEMENT_DYNAMIC(CatFile, CCmdTarget)

// ---- the catalog's automation identity ---------------------------------------

// What the running-object table holds for an open catalog. Its references
// are the catalog's automation references: when the last one goes, the
// catalog hears of it (OnFinalRelease).
class CatFileAutomation : public IUnknown {
public:
    // The count starts at 0 and the owner is a plain back pointer: CatFile creates this object and
    // deletes it in its destructor.
    explicit CatFileAutomation(CatFile* pOwner) : m_pOwner(pOwner) {}
    ~CatFileAutomation() override = default;

    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (ppv == nullptr) return E_POINTER;
        if (riid == IID_IUnknown) {
            *ppv = static_cast<IUnknown*>(this);
            AddRef();
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++m_nRefs; }
    ULONG Release() override {
        // A surplus Release stays at 0; decrementing would wrap the unsigned count round to a huge
        // value. After the owner has been told, no member may be touched, hence the constant
        // result below.
        if (m_nRefs == 0) return 0;
        if (--m_nRefs == 0) {
            // The owner may delete itself (and this object) here.
            m_pOwner->OnFinalRelease();
            return 0;
        }
        return m_nRefs;
    }
    // Drops a reference without telling the owner (the owner itself is
    // letting go, as when it revokes its registration while closing).
    void ReleaseQuietly() {
        if (m_nRefs > 0) --m_nRefs;
    }

private:
    CatFile* m_pOwner;
    ULONG m_nRefs = 0;
};

// ---- shared helpers -----------------------------------------------------------

const char* CatElementName(UINT nStringId) { return ZelGetString(nStringId); }

// In the transacted modes changes reach the file with a Commit. Shared reading lets others write,
// while edit and read-deny-write keep other writers out. A value that matches no case gets direct,
// exclusive access, which is how CATFILE_MODE_EXCLUSIVE is served.
DWORD CatAccessOfMode(int nMode) {
    switch (nMode) {
        case CATFILE_MODE_SHARED_READ: return STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_NONE;
        case CATFILE_MODE_EDIT: return STGM_TRANSACTED | STGM_READWRITE | STGM_SHARE_DENY_WRITE;
        case CATFILE_MODE_READ_DENY_WRITE: return STGM_TRANSACTED | STGM_READ | STGM_SHARE_DENY_WRITE;
        default: return STGM_DIRECT | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
    }
}

namespace {

// One switch for the whole process, off at the start. Open consults it; Revoke does not, so a
// catalog registered earlier is still withdrawn after the switch is turned off.
BOOL g_bUsesRunningObjectTable = FALSE;

// Writer versions whose value-dependency stream is in the legacy form.
BOOL IsLegacyValueDependencyWriter(const char* lpszVersionText) {
    static const char* const kLegacy[] = {"5.0.213.41", "5.0.213.42", "5.0.213.43",
                                          "5.0.213.44", "5.0.213.45", "5.0.213.46"};
    for (const char* lpszLegacy : kLegacy) {
        if (std::strcmp(lpszVersionText, lpszLegacy) == 0) return TRUE;
    }
    return FALSE;
}

// Opens a stream of pStorage for reading as a framework file.
CatStreamFile* OpenReadStream(IStorage* pStorage, UINT nStreamId) {
    // A failure to open is thrown, so a caller that gets a result can read from it at once. The
    // caller owns the returned file.
    IStream* pStream = nullptr;
    const HRESULT hr =
        pStorage->OpenStream(CatElementName(nStreamId), nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pStream);
    if (FAILED(hr)) CatThrowStorageError(hr, CatElementName(nStreamId));
    return new CatStreamFile(pStream, CatElementName(nStreamId));
}

// Makes two spellings of one path comparable: "/data/../data/sales.cat" becomes "/data/sales.cat",
// and links are resolved. weakly_canonical accepts a path whose end does not exist yet; on any
// other error the native path is used as it is.
CString FullPath(const CString& path) {
    std::error_code ec;
    std::filesystem::path native(ZelNativePath(path.GetString()));
    std::filesystem::path full = std::filesystem::weakly_canonical(std::filesystem::absolute(native, ec), ec);
    if (ec) full = native;
    return CString(full.string());
}

}  // namespace

void CatDestroyPart(CObject* pPart) {
    if (pPart == nullptr) return;
    // A ZelObject is reference counted and may have other holders, so the catalog gives up its
    // reference; other objects are deleted outright.
    if (pPart->IsKindOf(RUNTIME_CLASS(ZelObject))) {
        static_cast<ZelObject*>(pPart)->Release();
    } else {
        delete pPart;
    }
}

// ---- construction -----------------------------------------------------------

CatFile::CatFile() {
    m_header.Clear();
    m_pSummary = CatFileNewSummary();
    m_pFileLocation = new FileLocation();
    // Made together with the catalog, but with no reference counted yet, so the first AddRef comes
    // from the table or from a client.
    m_pAutomation = new CatFileAutomation(this);
}

// Order matters here: the automation object must outlive Close and Revoke, which use it, and is
// deleted last.
CatFile::~CatFile() {
    if (IsOpen()) Close();
    Revoke();
    DeleteParts();
    ZelAppContext* pApp = GetZelApp();
    // The application may still point to this catalog in any of three roles; those pointers are
    // cleared so that none is left to a destroyed object.
    if (pApp->GetOpenCatalog() == this) pApp->SetOpenCatalog(nullptr);
    if (pApp->GetCatalogBeingRead() == this) pApp->SetCatalogBeingRead(nullptr);
    if (pApp->GetCatalogOfWork() == this) pApp->SetCatalogOfWork(nullptr);
    CatFileDeleteSummary(m_pSummary);
    delete m_pFileLocation;
    delete m_pAutomation;
}

// The pointer is handed out without AddRef; a caller that keeps it has to count its own reference.
IUnknown* CatFile::GetIDispatch() { return m_pAutomation; }

// Reached from CatFileAutomation::Release when its count drops to zero. With the flag set the
// catalog is gone on return, and its automation object with it.
void CatFile::OnFinalRelease() {
    if (m_bDeleteOnFinalRelease) delete this;
}

// ---- opening ------------------------------------------------------------------

BOOL CatFile::OpenStorageInMode(int nMode, HRESULT& rLastError) {
    rLastError = S_OK;
    if (nMode > CATFILE_MODE_READ_DENY_WRITE) nMode = CATFILE_MODE_EXCLUSIVE;
    // The wanted mode comes first, then the two reading modes. An edit request on a file that
    // cannot be written thus goes on to shared reading, then to reading that denies writers, and
    // still succeeds if one of these works. Callers that need write access must look at the mode
    // obtained.
    const int tries[] = {nMode, CATFILE_MODE_SHARED_READ, CATFILE_MODE_READ_DENY_WRITE};
    for (int i = 0; i < 3; ++i) {
        const int mode = tries[i];
        // A mode equal to the wanted one has already failed: a request for shared reading makes
        // two attempts, not three.
        if (i > 0 && mode == tries[0]) continue;
        IStorage* pStorage = nullptr;
        ZelErrorInfo error;
        const HRESULT hr =
            OpenStorageFile(m_strPath.GetString(), nullptr, CatAccessOfMode(mode), nullptr, 0, &pStorage, &error);
        if (SUCCEEDED(hr) && pStorage != nullptr) {
            m_pStorage = pStorage;
            m_nOpenMode = mode;
            return TRUE;
        }
        // The last failure wins over the earlier ones. A success that delivers no storage is
        // treated as E_FAIL.
        rLastError = FAILED(hr) ? hr : E_FAIL;
    }
    return FALSE;
}

namespace {

// What the path is, before anything opens it (a pipe would block the open).
CatFileOpenFailure CheckCatalogPath(const CString& path) {
    // stat follows links, so a link to a regular file passes, while a directory or a pipe is
    // reported as not a file. The result is a reason that GetOpenFailureText can turn into words.
    const std::string native = ZelNativePath(path.GetString());
    struct stat st {};
    if (native.empty() || ::stat(native.c_str(), &st) != 0)
        return errno == EACCES ? CATFILE_FAILURE_NO_PERMISSION : CATFILE_FAILURE_MISSING;
    if (!S_ISREG(st.st_mode)) return CATFILE_FAILURE_NOT_A_FILE;
    // stat succeeds on a file that may not be read, so reading permission is asked for separately.
    if (::access(native.c_str(), R_OK) != 0) return CATFILE_FAILURE_NO_PERMISSION;
    return CATFILE_FAILURE_NONE;
}

// Sorts storage errors into the reasons shown to the user. An error that is not listed counts as
// damage.
CatFileOpenFailure FailureOfStorageError(HRESULT hr) {
    switch (hr) {
        case STG_E_FILENOTFOUND:
        case STG_E_PATHNOTFOUND: return CATFILE_FAILURE_MISSING;
        case STG_E_ACCESSDENIED: return CATFILE_FAILURE_NO_PERMISSION;
        // When opening, this code means that the file exists but is not a compound file.
        case STG_E_FILEALREADYEXISTS: return CATFILE_FAILURE_NOT_A_CATALOG;
        case STG_E_SHAREVIOLATION:
        case STG_E_LOCKVIOLATION: return CATFILE_FAILURE_IN_USE;
        default: return CATFILE_FAILURE_DAMAGED;
    }
}

}  // namespace

// Gives the reason for the last failed Open, or for a failed read of the contents, with the path
// that was tried. It uses m_failedPath because Open empties m_strPath when the storage cannot be
// opened.
CString CatFile::GetOpenFailureText() const {
    UINT nText = 0;
    switch (m_openFailure) {
        case CATFILE_FAILURE_NONE: return CString();
        case CATFILE_FAILURE_MISSING: nText = IDS_CATFILE_OPEN_MISSING; break;
        case CATFILE_FAILURE_NOT_A_FILE: nText = IDS_CATFILE_OPEN_NOT_A_FILE; break;
        case CATFILE_FAILURE_NO_PERMISSION: nText = IDS_CATFILE_OPEN_NO_PERMISSION; break;
        case CATFILE_FAILURE_NOT_A_CATALOG: nText = IDS_CATFILE_OPEN_NOT_A_CATALOG; break;
        case CATFILE_FAILURE_IN_USE: nText = IDS_CATFILE_OPEN_IN_USE; break;
        case CATFILE_FAILURE_DAMAGED: nText = IDS_CATFILE_OPEN_DAMAGED; break;
        case CATFILE_FAILURE_VERSION: nText = IDS_CATFILE_OPEN_VERSION; break;
    }
    std::string text = ZelInsertTexts(ZelGetString(nText), m_failedPath.GetString());
    ZelReplaceProductPlaceholders(text);
    return CString(text.c_str());
}

void CatFile::ReleaseStorage() {
    // The contents storage lies inside the catalog's storage, so the inner one goes first. It is
    // still set here when reading broke off in the middle.
    CatRelease(m_pContents);
    CatRelease(m_pStorage);
}

// Makes a file that holds nothing but a header, already committed; the parts are added later. On
// success the catalog stays open.
BOOL CatFile::Create(const CString& path) {
    if (IsOpen()) Close();
    IStorage* pStorage = nullptr;
    HRESULT hr = StgCreateDocfile(path.GetString(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &pStorage);
    if (FAILED(hr) || pStorage == nullptr) return FALSE;
    m_pStorage = pStorage;
    // The storage was created for exclusive use, but the catalog counts as opened for editing, so
    // a later Reopen for writing finds nothing to do.
    m_nOpenMode = CATFILE_MODE_EDIT;
    m_strPath = path;
    CatFileSummaryOnCreate(m_pSummary);

    BOOL bOk = FALSE;
    IStream* pStream = nullptr;
    hr = m_pStorage->CreateStream(CatElementName(IDS_CATFILE_HEADER_STREAM),
                                  STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_WRITE, 0, 0, &pStream);
    if (SUCCEEDED(hr) && pStream != nullptr) {
        m_header.Clear();
        m_header.SetVersionText(GetZelApp()->GetVersionText());
        m_header.SetVersion(ZEL_CURRENT_BUILD);
        const CTime now = CTime::GetCurrentTime();
        m_header.SetCreateTime(now);
        // Both times come from the same reading of the clock, so a new catalog has equal creation
        // and modification times.
        m_header.SetModificationTime(now);
        try {
            m_header.Write(pStream);
            bOk = TRUE;
        } catch (const CException&) {
            bOk = FALSE;
        }
        pStream->Release();
        // The stream is released before the commit. A failed commit counts as a failed creation,
        // just like a failed write.
        if (bOk) bOk = SUCCEEDED(m_pStorage->Commit(STGC_DEFAULT));
    }
    if (!bOk) {
        // The storage is let go before the file is removed, and the path is emptied last, so no
        // file without a usable header stays behind and the object is closed again.
        ReleaseStorage();
        ::unlink(ZelNativePath(path.GetString()).c_str());
        m_strPath.Empty();
        return FALSE;
    }
    return TRUE;
}

// Closes whatever is open, then goes from the cheap checks to the costly ones. The contents are
// not read here, so CATFILE_OPEN_OK says nothing about the parts. Without bCheckHeader the header
// is not read either, and since ReadContents chooses the layout by m_header, ReadHeader must then
// come before it.
int CatFile::Open(const CString& path, int nMode, BOOL bCheckHeader) {
    if (IsOpen()) Close();
    m_openFailure = CheckCatalogPath(path);
    // Recorded before the outcome is known, so that the failure text can name the path on every
    // way out.
    m_failedPath = path;
    if (m_openFailure != CATFILE_FAILURE_NONE) return CATFILE_OPEN_CANNOT_OPEN;
    m_strPath = path;
    HRESULT hrLast = S_OK;
    if (!OpenStorageInMode(nMode, hrLast)) {
        m_strPath.Empty();
        m_openFailure = FailureOfStorageError(hrLast);
        return CATFILE_OPEN_CANNOT_OPEN;
    }
    if (bCheckHeader) {
        // A refused file is released as it was opened: nothing of it changes.
        if (GetDescription(2) == nullptr) {
            ReleaseStorage();
            m_openFailure = CATFILE_FAILURE_DAMAGED;
            return CATFILE_OPEN_BAD_HEADER;
        }
        const WORD wVersion = m_header.GetVersion();
        // Both ends of the range are accepted: the first catalog build and the current build
        // itself can be read, a later one cannot.
        if (wVersion < ZEL_BUILD_FIRST_CATALOG || wVersion > ZEL_CURRENT_BUILD) {
            ReleaseStorage();
            m_openFailure = CATFILE_FAILURE_VERSION;
            return CATFILE_OPEN_BAD_VERSION;
        }
    }
    // Comes last, so that a refused file is not announced to other programs.
    if (UsesRunningObjectTable()) Register();
    return CATFILE_OPEN_OK;
}

int CatFile::OpenFile(const CString& path, BOOL bForWriting) {
    return Open(path, bForWriting ? CATFILE_MODE_EDIT : CATFILE_MODE_SHARED_READ, TRUE);
}

// Reads the summary and the header stream. A bad header stream fails the call; a bad summary does
// not, because it can be filled from the header.
BOOL CatFile::ReadHeader() {
    if (!IsOpen()) return FALSE;
    const BOOL bSummaryRead = CatFileReadSummary(m_pSummary, m_pStorage);
    IStream* pStream = nullptr;
    HRESULT hr = m_pStorage->OpenStream(CatElementName(IDS_CATFILE_HEADER_STREAM), nullptr,
                                        STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pStream);
    if (FAILED(hr) || pStream == nullptr) return FALSE;
    // Read into a copy: a damaged record leaves the header as it was.
    CatFileHeader header = m_header;
    BOOL bOk = FALSE;
    try {
        bOk = header.Read(pStream);
    } catch (const CException&) {
        bOk = FALSE;
    }
    pStream->Release();
    if (!bOk) return FALSE;
    m_header = header;
    // The header is known to be good at this point, so the summary can be derived from it.
    if (!bSummaryRead) CatFileSummaryFromHeader(m_pSummary, m_header);
    return TRUE;
}

// The value 2 reads the header again from the file, and null then means it could not be read.
// Other values answer from memory.
const char* CatFile::GetDescription(int nRead) {
    if (nRead == 2 && !ReadHeader()) return nullptr;
    return m_header.GetDescription();
}

// Changes between reading and editing without touching the parts or the header. No weaker mode is
// tried, unlike in Open, so TRUE means that the catalog really is in the wanted mode.
BOOL CatFile::Reopen(BOOL bForWriting) {
    if (!IsOpen()) return FALSE;
    const int nWanted = bForWriting ? CATFILE_MODE_EDIT : CATFILE_MODE_SHARED_READ;
    if (m_nOpenMode == nWanted) return TRUE;
    IStorage* pStorage = nullptr;
    ZelErrorInfo error;
    const HRESULT hr =
        OpenStorageFile(m_strPath.GetString(), nullptr, CatAccessOfMode(nWanted), nullptr, 0, &pStorage, &error);
    if (SUCCEEDED(hr) && pStorage != nullptr) {
        // The old storage is released after the new one has opened; if opening fails, the catalog
        // goes on in its old mode.
        ReleaseStorage();
        m_pStorage = pStorage;
        m_nOpenMode = nWanted;
    }
    return m_nOpenMode == nWanted;
}

void CatFile::Close() {
    // The catalog's automation wrappers are cut off before its parts go.
    ZelDropAutomationWrappers(this);
    // The registration is withdrawn while the catalog is still complete, so that no other program
    // can reach it through the table during the steps that follow.
    Revoke();
    ReleaseStorageAndCompact();
    DeleteParts();
    // The choice belonged to the catalog now closed and must not carry over to the next one opened
    // with this object.
    m_bUserClassChosen = FALSE;
}

// ---- running-object table ---------------------------------------------------

void CatFile::SetUsesRunningObjectTable(BOOL bUses) { g_bUsesRunningObjectTable = bUses; }
BOOL CatFile::UsesRunningObjectTable() { return g_bUsesRunningObjectTable; }

// The table is searched by this name, so it is built from the full path; different spellings of
// the same file then lead to the same entry.
CString CatFile::RunningObjectName(const CString& path) { return FullPath(path); }

void CatFile::Register() {
    // A cookie other than 0 means registered, so a second call adds no second entry.
    if (m_dwRegister != 0 || m_strPath.IsEmpty()) return;
    IRunningObjectTable* pTable = nullptr;
    if (FAILED(GetRunningObjectTable(0, &pTable)) || pTable == nullptr) return;
    DWORD dwCookie = 0;
    const CString name = RunningObjectName(m_strPath);
    // The flag makes the table hold a counted reference to the automation object. If registering
    // fails, the cookie stays 0 and the catalog works without an entry.
    if (SUCCEEDED(pTable->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, m_pAutomation, name.GetString(), &dwCookie)))
        m_dwRegister = dwCookie;
    pTable->Release();
}

void CatFile::Revoke() {
    // Makes repeated calls harmless: Close and the destructor both get here.
    if (m_dwRegister == 0) return;
    IRunningObjectTable* pTable = nullptr;
    if (SUCCEEDED(GetRunningObjectTable(0, &pTable)) && pTable != nullptr) {
        const DWORD dwCookie = m_dwRegister;
        // Cleared before the table is called, so a nested call to Revoke returns at once.
        m_dwRegister = 0;
        // The table's reference goes while the catalog closes itself: that
        // is no final release by an automation client.
        m_pAutomation->AddRef();
        // With the table as the only holder the count goes from 1 to 2 through the extra
        // reference, back to 1 when the table lets go, and quietly to 0. Without the extra
        // reference it would reach 0 inside this call, and the catalog could delete itself while
        // it is still closing.
        pTable->Revoke(dwCookie);
        pTable->Release();
        m_pAutomation->ReleaseQuietly();
    }
    m_dwRegister = 0;
}

// ---- parts --------------------------------------------------------------------

void CatFile::DeletePart(CatFilePart part) {
    CObject* pOld = m_parts[part];
    // The slot is emptied before the object is destroyed, so code that runs during the destruction
    // and asks for the part gets null, not a half-destroyed object.
    m_parts[part] = nullptr;
    CatDestroyPart(pOld);
    void* pOldOwn = m_ownForm[part];
    m_ownForm[part] = nullptr;
    if (pOldOwn != nullptr) {
        // Parts in their own form are not CObjects, so each needs the destroy function of its
        // codec.
        auto pfnDestroy = CatFileGetPartCodec(part).pfnDestroy;
        if (pfnDestroy != nullptr) pfnDestroy(pOldOwn);
    }
}

void CatFile::DeleteParts() {
    for (int i = 0; i < CATFILE_PART_COUNT; ++i) DeletePart(static_cast<CatFilePart>(i));
}

namespace {
BOOL IsValidPart(int part) { return part >= 0 && part < CATFILE_PART_COUNT; }
}  // namespace

// Reading replaces every part. With unsaved changes (a catalog being built
// in code, or edited) that would throw the changes away and leave callers
// holding deleted parts, so a missing part then stays missing; an explicit
// reload still reads.
BOOL CatFile::MayLoadMissingPart() const { return !m_bModified && !m_bReadingContents && HoldsNoPart(); }

// One part present is enough to block an automatic load, since the read would delete it. If the
// folder tree has been set and the root is missing, asking for the root gives null and leaves the
// folder tree alone.
BOOL CatFile::HoldsNoPart() const {
    for (int i = 0; i < CATFILE_PART_COUNT; ++i)
        if (m_parts[i] != nullptr || m_ownForm[i] != nullptr) return FALSE;
    return TRUE;
}

// Returns the part, which stays the catalog's property, or null. Depending on nLoadMode a read may
// come first, and it brings in all parts, not just the one asked for.
CObject* CatFile::GetPart(CatFilePart part, int nLoadMode) {
    if (!IsValidPart(part) || CatFilePartHasOwnForm(part)) return nullptr;
    // A catalog that is not open can still answer for its administration, if one has been set;
    // other parts need the open file.
    if (!IsOpen()) return part == CATFILE_PART_ADMIN ? m_parts[part] : nullptr;
    // During a read both conditions are false, so a reader that asks for another part gets what
    // has been loaded so far and does not start a second read. The result of LoadContents need not
    // be tested: a failed read leaves the slots null.
    if ((nLoadMode == CATFILE_LOAD_RELOAD && !m_bReadingContents) ||
        (nLoadMode == CATFILE_LOAD_IF_MISSING && m_parts[part] == nullptr && MayLoadMissingPart()))
        LoadContents();
    return m_parts[part];
}

// The counterpart of GetPart for the parts that are not CObjects. The two refuse each other's
// parts, and this one has no exception for a closed catalog.
void* CatFile::GetOwnFormPart(CatFilePart part, int nLoadMode) {
    if (!IsValidPart(part) || !CatFilePartHasOwnForm(part) || !IsOpen()) return nullptr;
    if ((nLoadMode == CATFILE_LOAD_RELOAD && !m_bReadingContents) ||
        (nLoadMode == CATFILE_LOAD_IF_MISSING && m_ownForm[part] == nullptr && MayLoadMissingPart()))
        LoadContents();
    return m_ownForm[part];
}

// The catalog takes over pPart and destroys the part it replaces. Setting the same pointer again
// keeps the object; null empties the slot.
void CatFile::SetPart(CatFilePart part, CObject* pPart) {
    if (!IsValidPart(part) || CatFilePartHasOwnForm(part)) return;
    CObject* pOld = m_parts[part];
    m_parts[part] = pPart;
    if (pOld != pPart) CatDestroyPart(pOld);
    // A new join map does not count as an unsaved change, so it does not by itself stop a later
    // automatic load.
    if (part != CATFILE_PART_MAP) m_bModified = TRUE;
}

void CatFile::SetOwnFormPart(CatFilePart part, void* pPart) {
    // Refuses the parts that SetPart handles, so a pointer cannot end up in the wrong array.
    if (!IsValidPart(part) || !CatFilePartHasOwnForm(part)) return;
    void* pOld = m_ownForm[part];
    m_ownForm[part] = pPart;
    // The ids map that is replaced belongs to whoever set it.
    if (part != CATFILE_PART_IDSMAP && pOld != nullptr && pOld != pPart) {
        auto pfnDestroy = CatFileGetPartCodec(part).pfnDestroy;
        if (pfnDestroy != nullptr) pfnDestroy(pOld);
    }
    // Unlike the join map in SetPart, either of these parts marks the catalog as changed, even
    // when the pointer is the same as before.
    m_bModified = TRUE;
}

// ---- reading the contents ---------------------------------------------------

BOOL CatFile::LoadContents() {
    // The check runs after ReadContents has returned, when the parts are complete and the reading
    // mark is gone.
    if (!ReadContents()) return FALSE;
    const CatFileModelHooks& hooks = CatFileGetModelHooks();
    if (hooks.pfnCheckDatabaseDefinitions != nullptr && m_parts[CATFILE_PART_ROOT] != nullptr)
        hooks.pfnCheckDatabaseDefinitions(*this, *m_parts[CATFILE_PART_ROOT]);
    return TRUE;
}

// The class is looked up by name at run time, so this code needs no knowledge of the model
// classes. The result can be null if the stream holds a null reference; that is left to the
// callers.
CObject* CatFile::ReadTreePart(MFCArchive& ar, CatFilePart part) {
    const CatFilePartCodec& codec = CatFileGetPartCodec(part);
    const CRuntimeClass* pClass = codec.lpszClassName != nullptr ? CRuntimeClass::FromName(codec.lpszClassName) : nullptr;
    // Without its class in the program a part cannot be read.
    if (pClass == nullptr) AfxThrowArchiveException(CArchiveException::badClass);
    return ar.ReadOwnedObject(pClass);
}

// Fills an object that already exists; ReadContents creates it beforehand. The stream is opened
// first, so a missing stream is an error even when there is nothing to fill.
void CatFile::ReadOwnFormPart(IStorage* pContents, UINT nStreamId, CatFilePart part, BOOL bLegacy) {
    const CatFilePartCodec& codec = CatFileGetPartCodec(part);
    const std::unique_ptr<CatStreamFile> file(OpenReadStream(pContents, nStreamId));
    if (m_ownForm[part] != nullptr) {
        // The legacy loader is used if the writer calls for it and the codec has one; otherwise
        // the normal one is.
        auto pfnLoad = bLegacy && codec.pfnLoadLegacy != nullptr ? codec.pfnLoadLegacy : codec.pfnLoad;
        if (pfnLoad != nullptr) {
            MFCArchive ar(file.get(), CArchive::load, 4096);
            ar.SetCatalogRead(this);
            pfnLoad(ar, m_ownForm[part]);
            ar.Close();
        }
    }
}

// Turns any error into null, and ReadCurrentLayout turns null into a failed read. It needs
// m_pContents and so works just while the contents storage is open.
CObject* CatFile::ReadMap() {
    if (m_pContents == nullptr) return nullptr;
    CObject* pMap = nullptr;
    std::unique_ptr<CatStreamFile> file;
    try {
        file.reset(OpenReadStream(m_pContents, IDS_CATFILE_MAP_STREAM));
        MFCArchive ar(file.get(), CArchive::load, 4096);
        ar.SetCatalogRead(this);
        ar.SetEveryObjectOwned();
        pMap = ReadTreePart(ar, CATFILE_PART_MAP);
        ar.RefuseUnclaimedObjects();
        ar.Close();
    } catch (...) {
        // The map may already be complete when a later step throws, for example over unclaimed
        // objects. Nobody else owns it yet, so it is destroyed here.
        CatDestroyPart(pMap);
        pMap = nullptr;
    }
    return pMap;
}

void CatFile::ReadCurrentLayout() {
    IStorage* pContents = nullptr;
    HRESULT hr = m_pStorage->OpenStorage(CatElementName(IDS_CATFILE_CONTENTS_STORAGE), nullptr,
                                         STGM_SHARE_EXCLUSIVE | STGM_READ, nullptr, 0, &pContents);
    if (FAILED(hr) || pContents == nullptr) CatThrowStorageError(FAILED(hr) ? hr : E_FAIL);
    // Kept in the member, not in a local variable, because ReadMap reads from it and
    // ReleaseStorage lets go of it if one of the steps below throws.
    m_pContents = pContents;

    const auto readTree = [&](UINT nStreamId, CatFilePart part) {
        const std::unique_ptr<CatStreamFile> file(OpenReadStream(m_pContents, nStreamId));
        MFCArchive ar(file.get(), CArchive::load, 4096);
        ar.SetCatalogRead(this);
        // Every object of a catalog stream has its owner in the tree.
        ar.SetEveryObjectOwned();
        // Stored before the remaining checks: if one of them throws, the part is already in its
        // slot, and DeleteParts in ReadContents frees it.
        m_parts[part] = ReadTreePart(ar, part);
        ar.RefuseUnclaimedObjects();
        ar.Close();
    };

    // The order counts: while one stream is loading, GetPart can answer with the parts read before
    // it, so the folder tree can find the root and the administration can find both.
    readTree(IDS_CATFILE_ROOT_STREAM, CATFILE_PART_ROOT);
    m_parts[CATFILE_PART_MAP] = ReadMap();
    if (m_parts[CATFILE_PART_MAP] == nullptr) AfxThrowUserException();
    readTree(IDS_CATFILE_CATLIST_STREAM, CATFILE_PART_CATLIST);
    readTree(IDS_CATFILE_ADMIN_STREAM, CATFILE_PART_ADMIN);
    const WORD wVersion = m_header.GetVersion();
    // A file older than one of these builds has no such stream. The part then stays the fresh
    // object from ReadContents and is not null.
    if (wVersion >= ZEL_BUILD_VALUE_DEPENDENCIES)
        ReadOwnFormPart(m_pContents, IDS_CATFILE_VALUEDEPS_STREAM, CATFILE_PART_VALUEDEPS,
                        IsLegacyValueDependencyWriter(m_header.GetVersionText()));
    if (wVersion >= ZEL_BUILD_IDS_MAP)
        ReadOwnFormPart(m_pContents, IDS_CATFILE_IDSMAP_STREAM, CATFILE_PART_IDSMAP, FALSE);
    CatRelease(m_pContents);
}

// Reads the older layout, in which root, folder tree and administration follow one another in a
// single stream. The join map is not in it, so its slot stays empty.
void CatFile::ReadSingleStream() {
    IStream* pStream = nullptr;
    const HRESULT hr = m_pStorage->OpenStream(CatElementName(IDS_CATFILE_SINGLE_STREAM), nullptr,
                                              STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pStream);
    if (FAILED(hr) || pStream == nullptr) AfxThrowUserException();
    CatStreamFile file(pStream, CatElementName(IDS_CATFILE_SINGLE_STREAM));
    // Builds from 15119 on wrote 32-bit object tags into this stream.
    if (m_header.GetVersion() < ZEL_BUILD_32BIT_TAGS) {
        MFCArchive ar(&file, CArchive::load, 4096);
        ar.SetCatalogRead(this);
        ar.SetEveryObjectOwned();
        // The three reads share one archive and must keep this order. Unclaimed objects are
        // checked after the last one, because an object met in one part may get its owner in a
        // later part.
        m_parts[CATFILE_PART_ROOT] = ReadTreePart(ar, CATFILE_PART_ROOT);
        m_parts[CATFILE_PART_CATLIST] = ReadTreePart(ar, CATFILE_PART_CATLIST);
        m_parts[CATFILE_PART_ADMIN] = ReadTreePart(ar, CATFILE_PART_ADMIN);
        ar.RefuseUnclaimedObjects();
        ar.Close();
    } else {
        // The same sequence as above with the archive class that understands the wider tags.
        OldMFCArchive ar(&file, CArchive::load, 4096);
        ar.SetCatalogRead(this);
        ar.SetEveryObjectOwned();
        m_parts[CATFILE_PART_ROOT] = ReadTreePart(ar, CATFILE_PART_ROOT);
        m_parts[CATFILE_PART_CATLIST] = ReadTreePart(ar, CATFILE_PART_CATLIST);
        m_parts[CATFILE_PART_ADMIN] = ReadTreePart(ar, CATFILE_PART_ADMIN);
        ar.RefuseUnclaimedObjects();
        ar.Close();
    }
}

// Replaces all parts with those in the file and reports whether that worked. The parts are deleted
// first, so after a failure the old ones are gone as well, the storage is released, and the user
// has been told.
BOOL CatFile::ReadContents() {
    // A getter inside the read never gets here (it answers what is loaded);
    // a direct call inside a read is refused rather than freeing the parts
    // the read is filling.
    if (!IsOpen() || m_bReadingContents) return FALSE;
    BOOL bOk = TRUE;
    {
        // The mark is taken back by the destructor, so it cannot stay set whichever way the block
        // is left. While it is set, getters do not start a read.
        struct ReadingMark {
            BOOL& b;
            explicit ReadingMark(BOOL& r) : b(r) { b = TRUE; }
            ~ReadingMark() { b = FALSE; }
        } reading(m_bReadingContents);
        LoadingCatalogScope loading(TRUE);
        CatalogBeingReadScope beingRead(this);

        DeleteParts();
        // Both objects are created before the layout is known, so a file without their streams
        // still gives callers an object to work with.
        for (CatFilePart part : {CATFILE_PART_VALUEDEPS, CATFILE_PART_IDSMAP}) {
            const CatFilePartCodec& codec = CatFileGetPartCodec(part);
            if (codec.pfnCreate != nullptr) m_ownForm[part] = codec.pfnCreate();
        }
        try {
            if (m_header.GetVersion() >= ZEL_BUILD_CONTENTS_STORAGE) {
                ReadCurrentLayout();
            } else {
                ReadSingleStream();
            }
            // Every layout holds the metadata root, the folder tree and the
            // administration (the current one the join map too, which its
            // reader checks): a stream that reads as no object (a null
            // reference) is damaged, and a catalog without its
            // administration would open without its user classes and
            // permissions.
            for (CatFilePart part : {CATFILE_PART_ROOT, CATFILE_PART_CATLIST, CATFILE_PART_ADMIN})
                if (m_parts[part] == nullptr) AfxThrowArchiveException(CArchiveException::badSchema);
            // Reached after a complete read, so a failed one does not pass for an unchanged
            // catalog.
            m_bModified = FALSE;
        } catch (...) {
            bOk = FALSE;
        }
        if (!bOk) {
            // A catalog that cannot be read is closed as it was opened: no
            // compaction, nothing written.
            m_openFailure = CATFILE_FAILURE_DAMAGED;
            m_failedPath = m_strPath;
            DeleteParts();
            Revoke();
            ReleaseStorage();
            ZelMessageBoxById(IDS_CATFILE_CANNOT_READ, MB_OK | MB_ICONSTOP);
        }
        const CatFileModelHooks& hooks = CatFileGetModelHooks();
        // After a failure the administration's slot is empty, so this hook is skipped. It runs
        // inside the block, where its own calls to getters cannot start another read.
        if (m_parts[CATFILE_PART_ADMIN] != nullptr && m_pSummary != nullptr && hooks.pfnUpdateNewHeader != nullptr)
            hooks.pfnUpdateNewHeader(*this, *m_parts[CATFILE_PART_ADMIN]);
        const CString savedAs = CatFileSummaryLastSavedAs(m_pSummary);
        if (CatFileSummaryIsReadOk(m_pSummary) && !m_strPath.IsEmpty() && !savedAs.IsEmpty()) {
            m_pFileLocation->Set(savedAs, m_strPath);
            m_pFileLocation->Locate();
        }
    }
    if (!bOk) return FALSE;
    // The folder tree hook waits until the reading mark and the two scopes are gone, so it meets
    // the catalog in its normal state.
    const CatFileModelHooks& hooks = CatFileGetModelHooks();
    if (m_parts[CATFILE_PART_CATLIST] != nullptr && hooks.pfnFolderTreeLoaded != nullptr)
        hooks.pfnFolderTreeLoaded(*this, *m_parts[CATFILE_PART_CATLIST], m_header.GetCreateTime());
    return TRUE;
}

// ---- state ----------------------------------------------------------------------

BOOL CatFile::IsReadOnly() const {
    // Asks the file system anew on each call, so a change of permissions is noticed while the
    // catalog is open. A file that cannot be reached counts as read-only too.
    if (::access(ZelNativePath(m_strPath.GetString()).c_str(), W_OK) != 0) return TRUE;
    return IsOpenedReadOnly() || IsLocked();
}

// Answers from the root already in memory and does not start a load. The empty string therefore
// also means that the contents have not been read or that no hook is installed; the next two
// functions behave the same way.
CString CatFile::GetDatabaseCode() {
    auto pfn = CatFileGetModelHooks().pfnDatabaseCode;
    CObject* pRoot = GetPart(CATFILE_PART_ROOT, CATFILE_LOAD_NEVER);
    return pfn != nullptr && pRoot != nullptr ? pfn(*this, *pRoot) : CString();
}

CString CatFile::GetDatabaseName() {
    auto pfn = CatFileGetModelHooks().pfnDatabaseName;
    CObject* pRoot = GetPart(CATFILE_PART_ROOT, CATFILE_LOAD_NEVER);
    return pfn != nullptr && pRoot != nullptr ? pfn(*this, *pRoot) : CString();
}

CString CatFile::GetConnectionString() {
    auto pfn = CatFileGetModelHooks().pfnConnectionString;
    CObject* pRoot = GetPart(CATFILE_PART_ROOT, CATFILE_LOAD_NEVER);
    return pfn != nullptr && pRoot != nullptr ? pfn(*this, *pRoot) : CString();
}

// FALSE if the administration is not loaded: an unknown stamp is not taken for a compatible one.
BOOL CatFile::IsCompatibleStamp(CTime stamp) {
    auto pfn = CatFileGetModelHooks().pfnIsCompatibleStamp;
    CObject* pAdmin = m_parts[CATFILE_PART_ADMIN];
    return pfn != nullptr && pAdmin != nullptr && pfn(*this, *pAdmin, stamp);
}

// Needs the folder tree and the administration together, so it does nothing as long as one of them
// is missing.
void CatFile::RefreshPermissionCache() {
    auto pfn = CatFileGetModelHooks().pfnRefreshPermissionCache;
    if (pfn != nullptr && m_parts[CATFILE_PART_CATLIST] != nullptr && m_parts[CATFILE_PART_ADMIN] != nullptr)
        pfn(*this, *m_parts[CATFILE_PART_CATLIST], *m_parts[CATFILE_PART_ADMIN]);
}

void CatFile::RefreshSelectValuesCache() {
    auto pfn = CatFileGetModelHooks().pfnRefreshSelectValuesCache;
    if (pfn != nullptr && m_parts[CATFILE_PART_CATLIST] != nullptr && m_parts[CATFILE_PART_ADMIN] != nullptr)
        pfn(*this, *m_parts[CATFILE_PART_CATLIST], *m_parts[CATFILE_PART_ADMIN]);
}

// Compares paths first and then creation times. If sales.cat is copied under a new name, the copy
// has the same creation time in its header and is not another catalog. A file whose header cannot
// be read counts as another one.
BOOL CatFile::IsOtherCatalog(const CString& path) const {
    const CString mine = FullPath(m_strPath);
    const CString other = FullPath(path);
    if (ZelIsSamePath(mine.GetString(), other.GetString())) return FALSE;
    CTime created;
    if (ReadCreateTimeFromFile(path, created) && created == m_header.GetCreateTime()) return FALSE;
    return TRUE;
}

// ---- files that are not open --------------------------------------------------

BOOL CatFile::ReadHeaderFromFile(const CString& path, CatFileHeader& header) {
    // The lock mark is reset before anything can fail; the other fields of the caller's header
    // change only on success.
    header.SetLockMark(0);
    IStorage* pStorage = nullptr;
    ZelErrorInfo error;
    if (FAILED(OpenStorageWithRetry(path.GetString(), nullptr, nullptr, 0, &pStorage, &error)) || pStorage == nullptr)
        return FALSE;
    BOOL bOk = FALSE;
    IStream* pStream = nullptr;
    if (SUCCEEDED(pStorage->OpenStream(CatElementName(IDS_CATFILE_HEADER_STREAM), nullptr,
                                       STGM_SHARE_EXCLUSIVE | STGM_READ, 0, &pStream)) &&
        pStream != nullptr) {
        // Read into a copy, so a record that breaks off halfway does not mix with the caller's
        // values.
        CatFileHeader read = header;
        try {
            // The namespace stays in its stored form here.
            bOk = read.Read(pStream, FALSE);
        } catch (const CException&) {
            bOk = FALSE;
        }
        if (bOk) header = read;
        pStream->Release();
    }
    pStorage->Release();
    return bOk;
}

BOOL CatFile::ReadDescriptionFromFile(const CString& path, CString& rDescription) {
    CatFileHeader header;
    if (!ReadHeaderFromFile(path, header)) return FALSE;
    rDescription = header.GetDescription();
    return TRUE;
}

// The result 0 stands for an unmarked file as well as for one whose header cannot be read; a
// caller that must tell them apart should use ReadHeaderFromFile.
BYTE CatFile::ReadLockMark(const CString& path) {
    CatFileHeader header;
    return ReadHeaderFromFile(path, header) ? header.GetLockMark() : 0;
}

BOOL CatFile::ReadCreateTimeFromFile(const CString& path, CTime& rTime) {
    CatFileHeader header;
    if (!ReadHeaderFromFile(path, header)) return FALSE;
    rTime = header.GetCreateTime();
    return TRUE;
}

// Null if no catalog is in use or if the object in use is not a CatFile. It may be closed; nothing
// here asks.
CatFile* GetCurrentCatFile() { return dynamic_cast<CatFile*>(GetZelApp()->GetCatalogInUse()); }

// Stricter than the function above: a CatFile that is set but not open is reported as null.
CatFile* GetApplicationCatFile() {
    auto* pFile = dynamic_cast<CatFile*>(GetZelApp()->GetOpenCatalog());
    return pFile != nullptr && pFile->IsOpen() ? pFile : nullptr;
}
