/*
 * Fills a function table from its definition file or from the cache of an earlier read, and
 * maintains the maps that hold the result. Load finds the path; LoadDefinitions compares
 * modification times, then either takes the cache or has the subclass read the definition file and
 * writes the cache anew. LoadCacheFile and StoreCacheFile must go through the signature, the
 * subclass's extra data and the Serialize data in the same order. The static map helpers share one
 * ownership rule: the name map owns its definitions, and the display-name map only points at them.
 */
#include "CFunctionDefinitionTable.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "CFunctionDefinitionHolder.h"
#include "Cloning.h"
#include "FunctionDefinitionStrings.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelAtomicFile.h"
#include "ZelConfigPaths.h"
#include "ZelMessageHook.h"
#include "ZelProduct.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CFunctionDefinitionTable, ZelObject)

namespace {

unsigned long g_destroyedTables = 0;

// FNV-1a over the text: tells apart definition files of one name in
// different folders (an installed and a build tree) whose caches share
// the one cache folder.
unsigned long long PathHash(const CString& text) {
    unsigned long long hash = 1469598103934665603ULL;
    for (char c : text.View()) {
        // The cast keeps bytes above 127 from being sign-extended, which would flip the upper bits
        // of the hash too.
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// A cache file is read and written as a file of its own: its archive carries
// no report or catalog, so no build gate applies to it, and while it is read
// no catalog counts as being read, even when a catalog's read asked for it.
class CacheArchiveScope {
public:
    CacheArchiveScope() : m_mode(ZEL_ARCHIVE_FILE), m_catalog(FALSE), m_catalogRead(nullptr) {}

private:
    ArchiveModeScope m_mode;
    LoadingCatalogScope m_catalog;
    CatalogBeingReadScope m_catalogRead;
};

// What heads a cache file: the program's version signature and its version
// text, which carries the build, so that a cache written by another build
// (whose stored forms may differ) counts as foreign.
CString CacheSignature() { return CString(ZelGetFileSignatureText()) + " " + ZelGetVersionText(); }

}  // namespace

unsigned long GetFunctionTableGeneration() { return g_destroyedTables; }

BOOL CFunctionDefinitionTable::GetModificationTime(const CString& path, long long& time) {
    struct stat status {};
    if (path.IsEmpty() || ::stat(path, &status) != 0) return FALSE;
    // Seconds and nanoseconds are joined into one number, so two writes within the same second
    // still compare in order: 5 s and 20 ns give 5000000020.
    time = static_cast<long long>(status.st_mtim.tv_sec) * 1000000000LL + status.st_mtim.tv_nsec;
    return TRUE;
}

CFunctionDefinitionTable::CFunctionDefinitionTable(UINT fileStringId) : m_fileStringId(fileStringId) {}

CFunctionDefinitionTable::~CFunctionDefinitionTable() { ++g_destroyedTables; }

void CFunctionDefinitionTable::Serialize(MFCArchive& ar) { ZelObject::Serialize(ar); }

// An override must read exactly what its StoreCached wrote, because Serialize goes on from the
// same place in the archive.
BOOL CFunctionDefinitionTable::LoadCached(MFCArchive&) { return TRUE; }
void CFunctionDefinitionTable::StoreCached(MFCArchive&) {}

// ---------------------------------------------------------------- paths

void CFunctionDefinitionTable::GetDefinitionFilePath(CString& path) {
    path = CString(ZelGetProgramFolder()) + "/" + LoadFunctionDefinitionText(m_fileStringId);
}

void CFunctionDefinitionTable::MakeCacheFileName(const CString& definitionPath, CString& cachePath) {
    // Without a slash ReverseFind answers -1, and Mid(0) takes the whole text. The dot is searched
    // for only after the folder is cut off, so dots in folder names do not count; "a.b.txt"
    // becomes "a.b".
    const int slash = definitionPath.ReverseFind('/');
    CString file = definitionPath.Mid(slash + 1);
    const int dot = file.ReverseFind('.');
    if (dot >= 0) file = file.Left(dot);
    const CString extension = LoadFunctionDefinitionText(IDS_FUNCDEF_CACHE_EXTENSION);
    char hash[24];
    // The hash covers the full path, not just the file name. It is padded to 16 hex digits, which
    // with the closing null fits the buffer.
    std::snprintf(hash, sizeof hash, "%016llx", PathHash(definitionPath));
    cachePath = CString(ZelCacheFolder()) + "/" + file + "." + hash + "." + extension;
}

BOOL CFunctionDefinitionTable::IsCacheOutOfDate(const CString& definitionPath, const CString& cachePath,
                                                 BOOL& missing) {
    missing = FALSE;
    long long definitionTime = 0;
    long long cacheTime = 0;
    // FALSE here does not mean that the cache is current; the caller has to look at missing before
    // it uses the cache.
    if (!GetModificationTime(definitionPath, definitionTime)) {
        missing = TRUE;
        return FALSE;
    }
    if (!GetModificationTime(cachePath, cacheTime)) return TRUE;
    return definitionTime > cacheTime;
}

// ---------------------------------------------------------------- loading

BOOL CFunctionDefinitionTable::Load() {
    CString path;
    GetDefinitionFilePath(path);
    return LoadDefinitions(path);
}

BOOL CFunctionDefinitionTable::LoadDefinitions(const CString& definitionPath) {
    CString cachePath;
    MakeCacheFileName(definitionPath, cachePath);
    BOOL readNeeded = TRUE;
    BOOL missing = FALSE;
    // Three ways lead on from here: no definition file means nothing is read at all, a current
    // cache is tried, and an outdated, absent or failed cache leads to the definition file below.
    if (!IsCacheOutOfDate(definitionPath, cachePath, missing)) {
        BOOL failed = FALSE;
        if (missing) {
            readNeeded = FALSE;
        } else {
            LoadCacheFile(cachePath, failed);
            readNeeded = failed;
        }
        if (!readNeeded) EnsureLoaded();
    }
    if (readNeeded) {
        // What a refused or damaged cache left behind is not used.
        RemoveAllDefinitions();
        // Numbers in definition files are read without the locale (the
        // readers parse them with std::from_chars), so the C locale is not
        // switched around the reading.
        ReadDefinitions(definitionPath);
        // Written before EnsureLoaded, so the cache holds only what the read produced; a load from
        // the cache calls EnsureLoaded itself. The result is ignored because a failed store does
        // not affect the definitions in memory.
        StoreCacheFile(cachePath);
        EnsureLoaded();
    }
    return HasDefinitions();
}

// The return value alone does not show that the cache was usable: a foreign signature or a refusal
// by LoadCached sets failed but still answers TRUE. LoadDefinitions therefore goes by failed.
BOOL CFunctionDefinitionTable::LoadCacheFile(const CString& cachePath, BOOL& failed) {
    failed = FALSE;
    try {
        std::string bytes;
        // Thrown to the handlers below, so an unreadable file takes the same path as damaged
        // content.
        if (!ZelReadWholeFile(cachePath.Str(), bytes)) AfxThrowFileException(CFileException::fileNotFound, ENOENT, cachePath);
        CMemFile file(reinterpret_cast<BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()));
        // Declared before the archive so that it is destroyed after it and covers all of the
        // archive's work.
        CacheArchiveScope scope;
        MFCArchive ar(&file, CArchive::load, 4096);
        CString signature;
        ar.ReadString(signature);
        // Checked before anything else is read, since the data of another build may be laid out
        // differently.
        if (signature != CacheSignature()) {
            failed = TRUE;
        } else if (!LoadCached(ar)) {
            failed = TRUE;
        } else {
            Serialize(ar);
        }
        ar.Close();
        return TRUE;
    } catch (CException&) {
    } catch (std::exception&) {
    }
    // Only an exception leads here. A cache that is merely foreign or refused returned above
    // without a message and is replaced quietly.
    ZelShowMessageText(LoadFunctionDefinitionText(IDS_FUNCDEF_CACHE_UNREADABLE), ZEL_MESSAGE_STYLE_ERROR);
    failed = TRUE;
    return FALSE;
}

BOOL CFunctionDefinitionTable::StoreCacheFile(const CString& cachePath) {
    try {
        // The cache is built in memory and written to disk in one step at the end, so an exception
        // while storing the definitions leaves no half-written file.
        CMemFile file;
        {
            CacheArchiveScope scope;
            MFCArchive ar(&file, CArchive::store, 4096);
            ar.WriteString(CacheSignature());
            StoreCached(ar);
            Serialize(ar);
            // Closing flushes the archive's buffer into the memory file; the length taken below
            // would otherwise miss the last bytes.
            ar.Close();
        }
        const ULONGLONG length = file.GetLength();
        std::string bytes(static_cast<size_t>(length), '\0');
        file.SeekToBegin();
        if (length != 0) file.Read(bytes.data(), static_cast<UINT>(length));
        const std::string folder = ZelCacheFolder();
        if (ZelEnsureFolder(folder) && ZelWriteFileAtomic(cachePath.Str(), bytes)) return TRUE;
    } catch (CException&) {
    } catch (std::exception&) {
    }
    // A cache that could not be renewed must not be taken for current.
    if (::access(cachePath, W_OK) == 0) std::remove(cachePath);
    return FALSE;
}

// ---------------------------------------------------------------- maps

void CFunctionDefinitionTable::EnterDefinition(CMapStringToOb& names, CMapStringToOb& displayNames,
                                               const CString& key, CFunctionDefinitionHolder* definition) {
    CObject* previous = nullptr;
    // Entering the same object again under its key must not release it, hence the comparison with
    // definition.
    if (names.Lookup(key, previous) && previous && previous != definition) {
        // The later definition of a name wins; the earlier one leaves both
        // maps.
        auto* old = static_cast<CFunctionDefinitionHolder*>(previous);
        CObject* shown = nullptr;
        // Another definition may have taken over this display name since, so the entry is removed
        // only if it still points at the old one. This has to happen before the Release, because
        // the display name is read from the old object.
        if (displayNames.Lookup(old->GetDisplayName(), shown) && shown == old) displayNames.RemoveKey(old->GetDisplayName());
        old->Release();
    }
    names.SetAt(key, definition);
    // Two names can share a display name. The later definition then takes the entry here, while
    // the earlier one stays reachable and owned through the name map.
    displayNames.SetAt(definition->GetDisplayName(), definition);
}

void CFunctionDefinitionTable::AddDefinition(CMapStringToOb& names, CMapStringToOb& displayNames,
                                             CFunctionDefinitionHolder* definition) {
    EnterDefinition(names, displayNames, definition->GetName(), definition);
}

BOOL CFunctionDefinitionTable::LookupIn(const CMapStringToOb& map, const CString& key,
                                        CFunctionDefinitionHolder*& definition) {
    CObject* found = nullptr;
    definition = nullptr;
    if (!map.Lookup(key, found)) return FALSE;
    definition = static_cast<CFunctionDefinitionHolder*>(found);
    return TRUE;
}

void CFunctionDefinitionTable::CollectFrom(const CMapStringToOb& map, CObList& list) {
    // The order is that of the map, not that of the definition file. The list receives the map's
    // own pointers, so its user must not release them.
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key;
        CObject* definition = nullptr;
        map.GetNextAssoc(pos, key, definition);
        list.AddTail(definition);
    }
}

void CFunctionDefinitionTable::DeleteDefinitions(CMapStringToOb& names, CMapStringToOb& displayNames) {
    for (POSITION pos = names.GetStartPosition(); pos;) {
        CString key;
        CObject* definition = nullptr;
        names.GetNextAssoc(pos, key, definition);
        // Released through the name map only; the display-name map holds the same pointers, and
        // releasing there too would give each one up twice.
        if (definition) static_cast<CFunctionDefinitionHolder*>(definition)->Release();
    }
    names.RemoveAll();
    displayNames.RemoveAll();
}

void CFunctionDefinitionTable::AddCopies(const CObList& definitions, CMapStringToOb& names,
                                         CMapStringToOb& displayNames) {
    for (POSITION pos = definitions.GetHeadPosition(); pos;) {
        const auto* definition = static_cast<const CFunctionDefinitionHolder*>(definitions.GetNext(pos));
        // The maps own the copies, so the source list and its definitions can go away afterwards.
        // A definition whose clone is null is left out.
        if (CFunctionDefinitionHolder* copy = CloneAs(definition, ZEL_ARCHIVE_DEEP_COPY))
            AddDefinition(names, displayNames, copy);
    }
}

void CFunctionDefinitionTable::SerializeDefinitionMaps(MFCArchive& ar, CMapStringToOb& names,
                                                       CMapStringToOb& displayNames) {
    if (ar.IsStoring()) {
        // Only the name map is stored. The display-name map is rebuilt on loading from the display
        // name in each definition.
        ar.WriteDWord(static_cast<DWORD>(names.GetCount()));
        for (POSITION pos = names.GetStartPosition(); pos;) {
            CString key;
            CObject* definition = nullptr;
            names.GetNextAssoc(pos, key, definition);
            ar.WriteString(key);
            ar.WriteObject(definition);
        }
        return;
    }
    const DWORD count = ar.ReadDWord();
    for (DWORD i = 0; i < count; ++i) {
        CString key;
        ar.ReadString(key);
        auto* definition = ReadTypedOwnedObject<CFunctionDefinitionHolder>(ar);
        // Definitions entered before the exception stay in the maps; when a cache is being loaded,
        // LoadDefinitions clears them with RemoveAllDefinitions before it reads the definition
        // file.
        if (!definition) AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        EnterDefinition(names, displayNames, key, definition);
    }
}
