// Compaction of a catalog file: a compound file keeps the sectors that
// rewritten streams freed, so now and then the file is copied into a fresh
// one. The copy is written beside the file and renamed over it in one step:
// at every moment the path names either the old file or the whole new one.
#include "CatFile.h"

#include "CatFileInternal.h"
#include "CFile.h"
#include "NativePath.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kDefaultThreshold = 66;

}  // namespace

// Answers 0 to 100, where DecideFromSizes takes 0 as never compact and 100 as always compact.
int CatFile::GetCompactionThreshold() {
    const CString file = PrefGetIniFileForSection(IDS_SECTION_OPTIONS);
    const std::string section = ZelGetString(IDS_SECTION_OPTIONS);
    const std::string key = ZelGetString(IDS_KEY_COMPACTION_THRESHOLD);
    const std::optional<std::string> value = ZelProfileRead(file.GetString(), section, key);
    int nThreshold = -1;
    // An empty value leaves -1 in place, so it is handled like an absent one; a negative number is
    // replaced by the default as well.
    if (value.has_value() && !value->empty()) nThreshold = ZelParseProfileInt(*value);
    if (nThreshold < 0) {
        // Absent: the default, written back so that it can be found and changed.
        nThreshold = kDefaultThreshold;
        ZelProfileWrite(file.GetString(), section, key, std::to_string(nThreshold));
    }
    // A stored 250 is answered as 100, but the preference itself is not rewritten.
    return nThreshold > 100 ? 100 : nThreshold;
}

// The two threshold extremes are settled before the sizes are looked at. In between, with
// threshold 66, 600 used bytes of 1000 give 60 and code 2, while 670 give 67 and code 4.
int CatFile::DecideFromSizes(LONGLONG nUsed, LONGLONG nLength, int nThreshold) {
    if (nThreshold == 0) return CATFILE_COMPACT_NEVER;
    if (nThreshold >= 100) return CATFILE_COMPACT_FORCED;
    if (nUsed < 0 || nLength <= 0) return CATFILE_COMPACT_UNMEASURABLE;
    // The cast drops the fraction, so 66.9 percent counts as 66 and still compacts at a threshold
    // of 66.
    const int nPercent = static_cast<int>(static_cast<double>(nUsed) * 100.0 / static_cast<double>(nLength));
    return nPercent <= nThreshold ? CATFILE_COMPACT_BELOW_THRESHOLD : CATFILE_COMPACT_ABOVE_THRESHOLD;
}

// Needs the root storage still open: without it the used size is -1, and a threshold from 1 to 99
// ends in code 1.
int CatFile::DecideCompaction() {
    if (m_nCompactionAllowed == 0 && m_bCompactionForced == 0 && m_bCompactionCheckRequested == 0)
        return CATFILE_COMPACT_NOT_REQUESTED;
    CFileStatus status;
    if (m_strPath.IsEmpty() || !CFile::GetStatus(m_strPath.GetString(), status)) return CATFILE_COMPACT_NO_STATUS;
    // Tested before the forced flag, so forcing does not override a read-only file.
    if ((status.m_attribute & CFile::readOnly) != 0) return CATFILE_COMPACT_READ_ONLY;
    if (m_bCompactionForced != 0) return CATFILE_COMPACT_FORCED;
    const int nThreshold = GetCompactionThreshold();
    // The zeros are never evaluated here; this spares walking the storage when the threshold alone
    // decides.
    if (nThreshold == 0 || nThreshold >= 100) return DecideFromSizes(0, 0, nThreshold);
    const LONGLONG nUsed = m_pStorage != nullptr ? SumElementSizes(m_pStorage) : -1;
    return DecideFromSizes(nUsed, GetFileLength(), nThreshold);
}

// Adds up stream sizes through all nested storages by recursion. One unreadable substorage makes
// the whole sum -1, because a sum that is too small would look like wasted space and start a
// compaction.
LONGLONG CatFile::SumElementSizes(IStorage* pStorage) {
    if (pStorage == nullptr) return -1;
    IEnumSTATSTG* pEnum = nullptr;
    if (FAILED(pStorage->EnumElements(0, nullptr, 0, &pEnum)) || pEnum == nullptr) return -1;
    LONGLONG nTotal = 0;
    STATSTG stat{};
    ULONG nFetched = 0;
    // Stops once the total is -1; otherwise later sizes would be added to it and hide the failure.
    while (nTotal >= 0 && pEnum->Next(1, &stat, &nFetched) == S_OK && nFetched == 1) {
        if (stat.type == STGTY_STORAGE) {
            IStorage* pSub = nullptr;
            if (SUCCEEDED(pStorage->OpenStorage(stat.pwcsName, nullptr, STGM_SHARE_EXCLUSIVE | STGM_READ, nullptr, 0,
                                                &pSub)) &&
                pSub != nullptr) {
                const LONGLONG nSub = SumElementSizes(pSub);
                pSub->Release();
                nTotal = nSub < 0 ? -1 : nTotal + nSub;
            } else {
                nTotal = -1;
            }
        } else {
            nTotal += static_cast<LONGLONG>(stat.cbSize.QuadPart & 0xFFFFFFFFull);
        }
        // The enumerator allocates each name and the caller must free it, here only after
        // OpenStorage has used it.
        CoTaskMemFree(stat.pwcsName);
        stat.pwcsName = nullptr;
    }
    pEnum->Release();
    return nTotal;
}

LONGLONG CatFile::GetFileLength() const {
    CFileStatus status;
    if (m_strPath.IsEmpty() || !CFile::GetStatus(m_strPath.GetString(), status)) return -1;
    return static_cast<LONGLONG>(status.m_size);
}

// Answers 0 for nothing to do, which stays distinct from CompactFile's 3 and 4.
int CatFile::CompactIfDecided(int nDecision) {
    if (nDecision != CATFILE_COMPACT_BELOW_THRESHOLD && nDecision != CATFILE_COMPACT_FORCED) return 0;
    return CompactFile();
}

int CatFile::ReleaseStorageAndCompact() {
    // The order matters: the decision measures the open storage, while CompactFile needs it
    // released to open the path exclusively.
    const int nDecision = IsOpen() ? DecideCompaction() : CATFILE_COMPACT_NOT_REQUESTED;
    ReleaseStorage();
    const int nResult = CompactIfDecided(nDecision);
    if (nResult == CATFILE_NOT_COMPACTED && GetZelApp()->IsInteractive())
        ZelMessageBoxById(IDS_CATFILE_CANNOT_COMPACT, MB_OK | MB_ICONWARNING, m_strPath.GetString());
    return nResult;
}

int CatFile::CompactFile() {
    if (m_strPath.IsEmpty()) return CATFILE_NOT_COMPACTED;
    IStorage* pSource = nullptr;
    if (FAILED(StgOpenStorage(m_strPath.GetString(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                              &pSource)) ||
        pSource == nullptr)
        return CATFILE_NOT_COMPACTED;

    // sales.cat is copied into sales.ca~.
    CString tempPath = m_strPath.Left(m_strPath.GetLength() - 1) + "~";
    CFileStatus status;
    // A file already under that name is left alone and compaction is given up. A path that itself
    // ends in "~" yields its own name and stops here too.
    if (CFile::GetStatus(tempPath.GetString(), status)) {
        pSource->Release();
        return CATFILE_NOT_COMPACTED;
    }
    const std::string nativeTemp = ZelNativePath(tempPath.GetString());
    const std::string nativePath = ZelNativePath(m_strPath.GetString());

    IStorage* pTarget = nullptr;
    // Creation fails if the name was taken since the check above, so nothing is overwritten.
    if (FAILED(StgCreateDocfile(tempPath.GetString(), STGM_FAILIFTHERE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0,
                                &pTarget)) ||
        pTarget == nullptr) {
        pSource->Release();
        return CATFILE_NOT_COMPACTED;
    }
    // No element is excluded. Only live streams and storages are copied, so the freed sectors stay
    // behind.
    BOOL bOk = SUCCEEDED(pSource->CopyTo(0, nullptr, nullptr, pTarget));
    if (bOk) {
        pSource->Commit(STGC_DEFAULT);
        // A copy whose commit failed must not replace the catalog, so this result decides on the
        // rename.
        bOk = SUCCEEDED(pTarget->Commit(STGC_DEFAULT));
    }
    pTarget->Release();
    pSource->Release();
    if (bOk) {
        // The copy keeps the file's permissions.
        struct stat st {};
        // The mask keeps the permission bits and drops the file type from st_mode.
        if (::stat(nativePath.c_str(), &st) == 0) ::chmod(nativeTemp.c_str(), st.st_mode & 07777);
        bOk = ::rename(nativeTemp.c_str(), nativePath.c_str()) == 0;
    }
    // Reached after a failed copy, commit or rename. Removing the temporary file matters, as a
    // leftover would make the next attempt stop at the existence check.
    if (!bOk) {
        ::unlink(nativeTemp.c_str());
        return CATFILE_NOT_COMPACTED;
    }
    return CATFILE_COMPACTED;
}
