// The open catalog: one catalog compound file with its header record, its
// summary information and the six parts of its contents (metadata root, join
// map, folder tree, administration, value dependencies, ids map).
//
// Lifecycle: Create or Open gives an open file with its header read and no
// parts; the first part getter with load mode 1 (or any with mode 2) reads
// all six parts; setters mark the catalog modified; Save writes everything
// back (current layout, format version 15972) and commits; Close releases
// the file (compacting it when asked to) and deletes the parts.
//
// The part getters are templates so that this header needs none of the
// model headers: GetRoot<>() answers an AtRoot* where AtRoot is complete.
//
// Failures: Open answers a code; reading and saving answer FALSE after the
// message was shown; a failed save leaves the last committed file as it was
// and the catalog open for writing with its parts (see Save). Nothing here
// throws to the caller.
//
// User-interface thread only.
#pragma once

#include "CObject.h"
#include "CString.h"
#include "CTime.h"
#include "CatFileHeader.h"
#include "CatFileParts.h"
#include "StorageInterfaces.h"
#include "ZelAppContext.h"
#include "wintypes.h"

#include <vector>

class AtRoot;
class AtMap;
class AtCatList;
class AtCatalogAdmin;
class ValueDependencyMap;
template <class K, class V>
class CIdsMap;
class CatalogSummary;
class FileLocation;
class CatFileAutomation;
class CObList;

// Open modes.
enum CatFileOpenMode : int {
    CATFILE_MODE_SHARED_READ = 0,     // transacted, read, deny none
    CATFILE_MODE_EDIT = 1,            // transacted, read/write, deny write
    CATFILE_MODE_EXCLUSIVE = 2,       // direct, read/write, exclusive (values above 3 too)
    CATFILE_MODE_READ_DENY_WRITE = 3, // transacted, read, deny write
};

// Results of Open.
// Why the last Open (or the contents read after it) failed.
enum CatFileOpenFailure : int {
    CATFILE_FAILURE_NONE = 0,
    CATFILE_FAILURE_MISSING,        // no file at the path
    CATFILE_FAILURE_NOT_A_FILE,     // a folder, a device or a pipe
    CATFILE_FAILURE_NO_PERMISSION,  // the file may not be read
    CATFILE_FAILURE_NOT_A_CATALOG,  // not a compound file
    CATFILE_FAILURE_IN_USE,         // another program holds it
    CATFILE_FAILURE_DAMAGED,        // the compound file, its header or its contents are damaged
    CATFILE_FAILURE_VERSION,        // a format version this program does not read
};

enum CatFileOpenResult : int {
    CATFILE_OPEN_OK = 0,
    CATFILE_OPEN_CANNOT_OPEN = 1,
    CATFILE_OPEN_BAD_HEADER = 2,
    CATFILE_OPEN_BAD_VERSION = 3,
};

// Load modes of the part getters.
constexpr int CATFILE_LOAD_NEVER = 0;
constexpr int CATFILE_LOAD_IF_MISSING = 1;
constexpr int CATFILE_LOAD_RELOAD = 2;

// Compaction decision codes.
enum CatFileCompaction : int {
    CATFILE_COMPACT_UNMEASURABLE = 1,
    CATFILE_COMPACT_BELOW_THRESHOLD = 2,
    CATFILE_COMPACT_FORCED = 3,
    CATFILE_COMPACT_ABOVE_THRESHOLD = 4,
    CATFILE_COMPACT_NEVER = 5,
    CATFILE_COMPACT_NOT_REQUESTED = 6,
    CATFILE_COMPACT_READ_ONLY = 7,
    CATFILE_COMPACT_NO_STATUS = 8,
};
// Results of CompactFile.
constexpr int CATFILE_COMPACTED = 4;
constexpr int CATFILE_NOT_COMPACTED = 3;

class CatFile : public CCmdTarget, public IZelCatalogInUse {
    DECLARE_DYNAMIC(CatFile)
public:
    CatFile();
    ~CatFile() override;
    CatFile(const CatFile&) = delete;
    CatFile& operator=(const CatFile&) = delete;

    // ---- lifecycle ----
    // A new file with its header (no contents yet); FALSE leaves no file.
    BOOL Create(const CString& path);
    // CatFileOpenResult. With bCheckHeader the header is read and its
    // version checked; a refusal leaves the catalog closed and the file
    // untouched.
    int Open(const CString& path, int nMode, BOOL bCheckHeader);
    // Why the last Open, or the contents read of the catalog it opened,
    // failed (CATFILE_FAILURE_NONE when neither did), and the user's text of
    // it naming the path.
    CatFileOpenFailure GetOpenFailure() const { return m_openFailure; }
    CString GetOpenFailureText() const;
    int OpenFile(const CString& path, BOOL bForWriting);
    BOOL ReadHeader();
    BOOL ReadContents();
    BOOL LoadContents();
    // Switches between mode 1 (for writing) and mode 0.
    BOOL Reopen(BOOL bForWriting);
    void Close();
    // The last automation reference went away.
    void OnFinalRelease();

    // ---- parts ----
    // nLoadMode: 0 never loads; 1 loads all parts when no part is loaded yet
    // and the catalog has no unsaved changes (a part missing beside loaded
    // ones stays missing: reading would replace the parts a caller holds);
    // 2 reloads all parts. While the contents are being read, no mode reads
    // them again: the getter answers what is loaded so far. Null when no storage is open (the administration
    // answers what it holds even then). GetPart answers the four trees,
    // GetOwnFormPart the two maps (as the pointer type their codec makes).
    CObject* GetPart(CatFilePart part, int nLoadMode = CATFILE_LOAD_IF_MISSING);
    void* GetOwnFormPart(CatFilePart part, int nLoadMode = CATFILE_LOAD_IF_MISSING);
    // Takes ownership; deletes the old part when it differs and sets the
    // modified flag (the join map: no modified flag; the ids map: the old one
    // is not deleted, as it belongs to whoever set it).
    void SetPart(CatFilePart part, CObject* pPart);
    void SetOwnFormPart(CatFilePart part, void* pPart);

    template <class T = AtRoot>
    T* GetRoot(int nLoadMode = CATFILE_LOAD_IF_MISSING) { return static_cast<T*>(GetPart(CATFILE_PART_ROOT, nLoadMode)); }
    template <class T = AtMap>
    T* GetMap(int nLoadMode = CATFILE_LOAD_IF_MISSING) { return static_cast<T*>(GetPart(CATFILE_PART_MAP, nLoadMode)); }
    template <class T = AtCatList>
    T* GetCatList(int nLoadMode = CATFILE_LOAD_IF_MISSING) { return static_cast<T*>(GetPart(CATFILE_PART_CATLIST, nLoadMode)); }
    template <class T = AtCatalogAdmin>
    T* GetCatalogAdmin(int nLoadMode = CATFILE_LOAD_IF_MISSING) { return static_cast<T*>(GetPart(CATFILE_PART_ADMIN, nLoadMode)); }
    template <class T = ValueDependencyMap>
    T* GetValueDependencies(int nLoadMode = CATFILE_LOAD_IF_MISSING) { return static_cast<T*>(GetOwnFormPart(CATFILE_PART_VALUEDEPS, nLoadMode)); }
    template <class T = CIdsMap<CString, CString>>
    T* GetIdsMap(int nLoadMode = CATFILE_LOAD_IF_MISSING) { return static_cast<T*>(GetOwnFormPart(CATFILE_PART_IDSMAP, nLoadMode)); }
    template <class T>
    void SetRoot(T* p) { SetPart(CATFILE_PART_ROOT, p); }
    template <class T>
    void SetMap(T* p) { SetPart(CATFILE_PART_MAP, p); }
    template <class T>
    void SetCatList(T* p) { SetPart(CATFILE_PART_CATLIST, p); }
    template <class T>
    void SetCatalogAdmin(T* p) { SetPart(CATFILE_PART_ADMIN, p); }
    template <class T>
    void SetValueDependencies(T* p) { SetOwnFormPart(CATFILE_PART_VALUEDEPS, static_cast<void*>(p)); }
    template <class T>
    void SetIdsMap(T* p) { SetOwnFormPart(CATFILE_PART_IDSMAP, static_cast<void*>(p)); }

    // Reads the join map from the contents storage; null when the stream is
    // missing or unreadable.
    CObject* ReadMap();

    // ---- a tree part kept for an edit that may be cancelled ----
    // Reloading the contents to drop an edit would free every part, and
    // with them the folder items and tables that open reports point to; a
    // copy of the one part being edited is put back instead.
    struct PartCopy {
        CatFilePart part = CATFILE_PART_ADMIN;
        std::vector<BYTE> form;  // the part as a save writes it
        BOOL bModified = FALSE;  // the catalog's modified flag when copied
        bool IsEmpty() const { return form.empty(); }
    };
    // Empty when the part is missing or cannot be written.
    PartCopy CopyPart(CatFilePart part);
    // The copy read back in place of its part, which is deleted; the other
    // parts stay as they are and the modified flag is the one of the copy.
    // FALSE (the part unchanged) when the copy cannot be read.
    BOOL RestorePart(const PartCopy& copy);

    // ---- saving (writing goes to the transacted file; Commit makes it durable) ----
    BOOL Save();
    BOOL WriteContents();
    BOOL WriteMap(CObject* pMap);
    BOOL WriteHeader();
    BOOL Commit();
    void SetDescription(const char* lpszText);
    // 0: may be opened for writing (bUpgrade set to 1 when an older catalog
    // is to be upgraded); 1: must stay read-only.
    int CheckUpgrade(BOOL& bUpgrade, BOOL bAllowed);

    // ---- compaction ----
    void SetCompactionAllowed(int nValue) { m_nCompactionAllowed = nValue; }
    void SetCompactionForced(BYTE bValue) { m_bCompactionForced = bValue; }
    void SetCompactionCheckRequested(BYTE bValue) { m_bCompactionCheckRequested = bValue; }
    int IsCompactionAllowed() const { return m_nCompactionAllowed; }
    BYTE IsCompactionForced() const { return m_bCompactionForced; }
    BYTE IsCompactionCheckRequested() const { return m_bCompactionCheckRequested; }
    int DecideCompaction();
    static LONGLONG SumElementSizes(IStorage* pStorage);
    LONGLONG GetFileLength() const;
    // Compacts for codes 2 and 3; answers CompactFile's result, or 0 when
    // nothing was to be done.
    int CompactIfDecided(int nDecision);
    // Decides, releases the root storage, compacts when decided. A failed
    // compaction is shown (when interactive) and answered (3).
    int ReleaseStorageAndCompact();
    int CompactFile();
    // The decision from measured sizes (used bytes of the streams, file
    // length; -1 when unknown) and a threshold percentage.
    static int DecideFromSizes(LONGLONG nUsed, LONGLONG nLength, int nThreshold);
    // The compaction threshold preference (percentage; 66 written back when
    // absent).
    static int GetCompactionThreshold();

    // ---- state and header ----
    BOOL IsOpen() const { return m_pStorage != nullptr; }
    BOOL IsOpenedReadOnly() const { return m_nOpenMode == CATFILE_MODE_SHARED_READ; }
    BOOL IsReadOnly() const;
    BOOL IsModified() const { return m_bModified; }
    const CString& GetPathName() const { return m_strPath; }
    int GetOpenMode() const { return m_nOpenMode; }
    WORD GetVersion() const { return m_header.GetVersion(); }
    CTime GetCreateTime() const { return m_header.GetCreateTime(); }
    void SetCreateTime(CTime t) { m_header.SetCreateTime(t); }
    CTime GetModificationTime() const { return m_header.GetModificationTime(); }
    CTime GetUpdateTime() const { return m_header.GetUpdateTime(); }
    // With nRead 2 the header is read again first (null when that fails).
    const char* GetDescription(int nRead = 0);
    BOOL IsLocked() const { return m_header.GetLockMark() != 0; }
    void SetLocked(BOOL bLocked) { m_header.SetLockMark(bLocked ? 1 : 0); }
    const CString& GetNameSpace() const { return m_header.GetNameSpace(); }
    void SetNameSpace(const CString& s) { m_header.SetNameSpace(s); }
    CatFileHeader& GetHeader() { return m_header; }
    const CatFileHeader& GetHeader() const { return m_header; }
    // The catalog's summary holder (null when the holder is not available).
    CatalogSummary* GetSummary() const { return m_pSummary; }
    FileLocation* GetFileLocation() const { return m_pFileLocation; }
    IStorage* GetStorage() const { return m_pStorage; }
    BOOL IsUserClassChosen() const { return m_bUserClassChosen; }
    void SetUserClassChosen(BOOL b) { m_bUserClassChosen = b; }
    void SetDeleteOnFinalRelease(BOOL b) { m_bDeleteOnFinalRelease = b; }
    CString GetDatabaseCode() override;
    CString GetDatabaseName() override;
    CString GetConnectionString();
    BOOL IsCompatibleStamp(CTime stamp);
    void RefreshPermissionCache();
    void RefreshSelectValuesCache();
    // FALSE when path names this catalog (same full path, or the same
    // creation time in its header).
    BOOL IsOtherCatalog(const CString& path) const;

    // IZelCatalogInUse: the header's format version.
    WORD GetStoredVersion() const override { return m_header.GetVersion(); }

    // ---- files that are not open ----
    static BOOL ReadHeaderFromFile(const CString& path, CatFileHeader& header);
    static BOOL ReadDescriptionFromFile(const CString& path, CString& rDescription);
    static BYTE ReadLockMark(const CString& path);
    static BOOL ReadCreateTimeFromFile(const CString& path, CTime& rTime);

    // Whether open catalogs register in the running-object table (the
    // application's multiple-instance setting, set at start-up).
    static void SetUsesRunningObjectTable(BOOL bUses);
    static BOOL UsesRunningObjectTable();
    // The name under which an open catalog registers (its full path).
    static CString RunningObjectName(const CString& path);
    DWORD GetRegistrationCookie() const { return m_dwRegister; }
    // The catalog's automation identity (what the running-object table holds).
    IUnknown* GetIDispatch();

private:
    // Opens m_strPath in nMode with the fallbacks 0, then 3; keeps the mode
    // that worked.
    BOOL OpenStorageInMode(int nMode, HRESULT& rLastError);
    void ReleaseStorage();
    void DeleteParts();
    void DeletePart(CatFilePart part);
    BOOL MayLoadMissingPart() const;
    // TRUE when no part is held (nothing a caller could be holding).
    BOOL HoldsNoPart() const;
    void ReadCurrentLayout();
    void ReadSingleStream();
    CObject* ReadTreePart(MFCArchive& ar, CatFilePart part);
    void ReadOwnFormPart(IStorage* pContents, UINT nStreamId, CatFilePart part, BOOL bLegacy);
    void WriteTreeStream(IStorage* pContents, UINT nStreamId, CatFilePart part, int nCreateStage, int nWriteStage,
                         int& nStage);
    void WriteOwnFormStream(IStorage* pContents, UINT nStreamId, CatFilePart part, int nCreateStage,
                            int nWriteStage, int& nStage);
    void Register();
    void Revoke();
    // After a failed save: back to the last committed state, open for writing.
    void RecoverAfterFailedSave();

    IStorage* m_pStorage = nullptr;
    IStorage* m_pContents = nullptr;
    CString m_strPath;
    CatFileHeader m_header;
    CatalogSummary* m_pSummary = nullptr;
    CObject* m_parts[CATFILE_PART_COUNT] = {};  // the trees (the map slots stay null)
    void* m_ownForm[CATFILE_PART_COUNT] = {};   // the two maps (the tree slots stay null)
    FileLocation* m_pFileLocation = nullptr;
    int m_nOpenMode = CATFILE_MODE_SHARED_READ;
    BOOL m_bModified = FALSE;
    // TRUE while ReadContents runs: nothing reads the contents again then.
    BOOL m_bReadingContents = FALSE;
    CatFileOpenFailure m_openFailure = CATFILE_FAILURE_NONE;
    CString m_failedPath;
    BOOL m_bDeleteOnFinalRelease = FALSE;
    BOOL m_bUserClassChosen = FALSE;
    int m_nCompactionAllowed = 0;
    BYTE m_bCompactionForced = 0;
    BYTE m_bCompactionCheckRequested = 0;
    DWORD m_dwRegister = 0;
    CatFileAutomation* m_pAutomation = nullptr;
};

// The catalog whose contents are being read, else the application's open
// catalog, else null.
CatFile* GetCurrentCatFile();
// The application's open catalog (the one the windows work on) when it is
// open, else null. The query model reaches it only as the catalog of its
// windows' session (query/QueryCatalogSession.h).
CatFile* GetApplicationCatFile();
