/*
 * Opens storage files in three layers. OpenStorageFile opens in one given mode and repeats on a
 * lock violation, OpenStorageShared falls back from shared to priority mode on a sharing
 * violation, and OpenStorageWithRetry repeats that pair while the lock violation lasts. The upper
 * two decide by the message id in the error record, so that record must be filled and cleared
 * correctly between attempts. Retry count and delay come from the preferences.
 */
#include "OpenStorage.h"

#include <chrono>
#include <thread>

#include "FileLocationPreferences.h"
#include "ZelTextIds.h"

namespace {

constexpr DWORD kSharedMode = STGM_TRANSACTED | STGM_SHARE_DENY_WRITE;  // 0x10020, read access
constexpr DWORD kPriorityMode = STGM_PRIORITY;                          // 0x40000

ZelStorageRetryPauseHook& PauseHook() {
    static ZelStorageRetryPauseHook hook;
    return hook;
}

ZelStgOpenFunction& OpenFunction() {
    static ZelStgOpenFunction function;
    return function;
}

void Pause(DWORD dwMilliseconds) {
    // The hook runs in addition to the sleep, not in place of it.
    if (PauseHook()) PauseHook()(dwMilliseconds);
    std::this_thread::sleep_for(std::chrono::milliseconds(dwMilliseconds));
}

// One StgOpenStorage. It gives up the priority storage it is handed, so it
// is handed a reference of its own each time.
HRESULT OpenOnce(const char* lpszPath, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD reserved,
                 IStorage** ppstgOpen) {
    if (pstgPriority != nullptr) pstgPriority->AddRef();
    if (OpenFunction()) return OpenFunction()(lpszPath, pstgPriority, grfMode, snbExclude, reserved, ppstgOpen);
    return StgOpenStorage(lpszPath, pstgPriority, grfMode, snbExclude, reserved, ppstgOpen);
}

}  // namespace

// The share and lock violation ids also steer the fallback and the outer retry below, so remapping
// either code changes how files are opened, not just the message.
UINT StorageErrorMessageId(HRESULT hr) {
    switch (hr) {
    case STG_E_FILENOTFOUND: return IDS_STORAGE_FILE_NOT_FOUND;
    case STG_E_PATHNOTFOUND: return IDS_STORAGE_PATH_NOT_FOUND;
    case STG_E_TOOMANYOPENFILES: return IDS_STORAGE_TOO_MANY_OPEN_FILES;
    case STG_E_ACCESSDENIED: return IDS_STORAGE_ACCESS_DENIED;
    case STG_E_INSUFFICIENTMEMORY: return IDS_STORAGE_INSUFFICIENT_MEMORY;
    case STG_E_NOMOREFILES: return IDS_STORAGE_NO_MORE_FILES;
    case STG_E_DISKISWRITEPROTECTED: return IDS_STORAGE_DISK_WRITE_PROTECTED;
    case STG_E_SHAREVIOLATION: return IDS_STORAGE_SHARE_VIOLATION;
    case STG_E_LOCKVIOLATION: return IDS_STORAGE_LOCK_VIOLATION;
    case STG_E_FILEALREADYEXISTS: return IDS_STORAGE_FILE_ALREADY_EXISTS;
    case STG_E_MEDIUMFULL: return IDS_STORAGE_MEDIUM_FULL;
    default: return IDS_STORAGE_OTHER;
    }
}

HRESULT OpenStorageFile(const char* lpszPath, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD reserved,
                        IStorage** ppstgOpen, ZelErrorInfo* pError) {
    // This early answer leaves pError untouched.
    if (ppstgOpen == nullptr) return STG_E_INVALIDPOINTER;
    *ppstgOpen = nullptr;
    HRESULT hr = OpenOnce(lpszPath, pstgPriority, grfMode, snbExclude, reserved, ppstgOpen);
    // Other failures are returned at once. A retry count of 3 allows four attempts in all.
    if (*ppstgOpen == nullptr && hr == STG_E_LOCKVIOLATION) {
        const DWORD dwDelay = PrefGetStorageRetryDelay();
        for (int nLeft = PrefGetStorageRetryCount(); nLeft > 0 && *ppstgOpen == nullptr && hr == STG_E_LOCKVIOLATION;
             --nLeft) {
            Pause(dwDelay);
            hr = OpenOnce(lpszPath, pstgPriority, grfMode, snbExclude, reserved, ppstgOpen);
        }
    }
    // Only a failure is an error: a success code other than S_OK (a
    // converted file, say) opened the file and leaves the record alone.
    if (FAILED(hr) && pError != nullptr) {
        pError->kind = ZelErrorInfo::storageError;
        pError->code = hr;
        pError->messageId = StorageErrorMessageId(hr);
    }
    return hr;
}

HRESULT OpenStorageShared(const char* lpszPath, IStorage* pstgPriority, SNB snbExclude, DWORD reserved,
                          IStorage** ppstgOpen, ZelErrorInfo* pError) {
    // Stands in when the caller passes no record, because the fallback test below needs the
    // message id.
    ZelErrorInfo own;
    ZelErrorInfo& error = pError != nullptr ? *pError : own;
    HRESULT hr = OpenStorageFile(lpszPath, pstgPriority, kSharedMode, snbExclude, reserved, ppstgOpen, &error);
    if (FAILED(hr) && error.messageId == IDS_STORAGE_SHARE_VIOLATION) {
        // A successful open does not write to the record, so without this the sharing violation
        // would remain in it after the fallback worked.
        error.Clear();
        hr = OpenStorageFile(lpszPath, pstgPriority, kPriorityMode, snbExclude, reserved, ppstgOpen, &error);
    }
    return hr;
}

HRESULT OpenStorageWithRetry(const char* lpszPath, IStorage* pstgPriority, SNB snbExclude, DWORD reserved,
                             IStorage** ppstgOpen, ZelErrorInfo* pError) {
    ZelErrorInfo own;
    ZelErrorInfo& error = pError != nullptr ? *pError : own;
    HRESULT hr = OpenStorageShared(lpszPath, pstgPriority, snbExclude, reserved, ppstgOpen, &error);
    if (FAILED(hr) && error.messageId == IDS_STORAGE_LOCK_VIOLATION) {
        // These retries multiply with those inside OpenStorageFile: with a count of 2 and a lock
        // that never clears, each OpenStorageShared call makes 3 opens and this function calls it
        // 3 times, so 9 opens and 8 pauses.
        const DWORD dwDelay = PrefGetStorageRetryDelay();
        for (int nLeft = PrefGetStorageRetryCount();
             nLeft > 0 && FAILED(hr) && error.messageId == IDS_STORAGE_LOCK_VIOLATION; --nLeft) {
            // Cleared so that the loop condition and the caller see only the outcome of the new
            // attempt.
            error.Clear();
            Pause(dwDelay);
            hr = OpenStorageShared(lpszPath, pstgPriority, snbExclude, reserved, ppstgOpen, &error);
        }
    }
    return hr;
}

void ZelSetStorageRetryPauseHook(ZelStorageRetryPauseHook hook) { PauseHook() = std::move(hook); }

// Applies to the whole process; an empty function brings StgOpenStorage back.
void ZelSetStgOpenFunction(ZelStgOpenFunction function) { OpenFunction() = std::move(function); }
