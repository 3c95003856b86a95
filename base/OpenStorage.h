// Opening catalog and report compound files that other processes may hold:
// retries while another process is replacing the file, a read-only snapshot
// (priority mode) while another process has it open for writing, and the
// storage error turned into the message number the caller shows.
//
// The number of retries and the pause before each are preferences
// (PrefGetStorageRetryCount, PrefGetStorageRetryDelay). The calls block for
// the pauses. User-interface thread.
#pragma once

#include <functional>

#include "Storage.h"
#include "wintypes.h"

// The error record that openers fill and the document and catalog openers
// show: kind 2 is a storage error, code its HRESULT, message number the text
// to show. All 0 when constructed and after Clear.
struct ZelErrorInfo {
    enum Kind : int { none = 0, storageError = 2 };
    int kind = none;
    HRESULT code = S_OK;
    UINT messageId = 0;

    void Clear() {
        kind = none;
        code = S_OK;
        messageId = 0;
    }
    BOOL IsSet() const { return kind != none; }
};

// The message number of a storage result (IDS_STORAGE_OTHER for any result
// the table does not name).
UINT StorageErrorMessageId(HRESULT hr);

// The priority storage (pstgPriority) of the functions below is not
// consumed: the caller keeps its reference and releases it (a retry needs
// it more than once).

// StgOpenStorage in the given mode; while it answers STG_E_LOCKVIOLATION
// and retries are left, pauses and tries again. On failure the record (when
// given) is filled: kind 2, the result, its message number. A success leaves
// the record as it was.
HRESULT OpenStorageFile(const char* lpszPath, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD reserved,
                        IStorage** ppstgOpen, ZelErrorInfo* pError);

// Transacted, deny write (read access); when another process has the file
// open for writing (message IDS_STORAGE_SHARE_VIOLATION) the record is cleared and the file opens
// in priority mode instead: a read-only snapshot of its last saved state.
// A null record uses one of its own.
HRESULT OpenStorageShared(const char* lpszPath, IStorage* pstgPriority, SNB snbExclude, DWORD reserved,
                          IStorage** ppstgOpen, ZelErrorInfo* pError);

// OpenStorageShared, tried again (after a pause, with the record cleared)
// while it fails with a lock violation (message IDS_STORAGE_LOCK_VIOLATION) and retries are left.
// A null record uses one of its own.
HRESULT OpenStorageWithRetry(const char* lpszPath, IStorage* pstgPriority, SNB snbExclude, DWORD reserved,
                             IStorage** ppstgOpen, ZelErrorInfo* pError);

// ---- test hooks -----------------------------------------------------------

// Called with the pause before it is taken (then the pause is taken); an
// empty function removes the hook.
using ZelStorageRetryPauseHook = std::function<void(DWORD dwMilliseconds)>;
void ZelSetStorageRetryPauseHook(ZelStorageRetryPauseHook hook);

// Replaces StgOpenStorage for the functions above; an empty function puts it
// back.
using ZelStgOpenFunction = std::function<HRESULT(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode,
                                                 SNB snbExclude, DWORD reserved, IStorage** ppstgOpen)>;
void ZelSetStgOpenFunction(ZelStgOpenFunction function);
