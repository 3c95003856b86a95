// Compound files (OLE structured storage) over libgsf: the entry points that
// create and open them, the compound-file test and in-memory streams.
//
// Paths are stored (Windows-form) paths; they are mapped with ZelNativePath
// before the file is touched.
//
// Modes:
//   - Transacted (STGM_TRANSACTED): the open keeps an element tree in memory
//     (stream bytes are read from the file when first used); changes stay in
//     memory until the root is committed. Commit writes the whole tree to a
//     temporary file beside the original and renames it over the original, so
//     a failed commit leaves the file as it was. Revert drops the changes.
//   - Direct (no STGM_TRANSACTED): the same tree, written to the file on every
//     Commit of the root and on its final Release when anything changed.
//     Direct opens with write access must be STGM_SHARE_EXCLUSIVE.
//   - Priority (STGM_PRIORITY): a direct read-only view of the last committed
//     state; it does not prevent writers from committing.
//   Sub-storages opened in a transacted storage commit into their parent.
//   Streams and sub-storages must be opened STGM_SHARE_EXCLUSIVE; an element
//   is open at most once at a time.
//
// Sharing: the share mode of StgOpenStorage/StgCreateDocfile is enforced
// between processes and between opens inside one process (open-file
// -description locks); a conflict answers STG_E_SHAREVIOLATION, an open
// during another open's commit STG_E_LOCKVIOLATION. A share mode of 0 counts
// as STGM_SHARE_DENY_NONE.
//
// Threads: the objects of one open file are used by one thread at a time;
// separate files may be used from separate threads.
#pragma once

#include "ComBase.h"
#include "StgDefs.h"
#include "StorageInterfaces.h"

// Creates a compound file. pwcsName null creates a temporary file that is
// deleted on release. Needs write access. STGM_CREATE replaces an existing
// file, STGM_CONVERT keeps its bytes in a stream "CONTENTS" (STG_S_CONVERTED),
// otherwise an existing file answers STG_E_FILEALREADYEXISTS.
HRESULT StgCreateDocfile(LPCOLESTR pwcsName, DWORD grfMode, DWORD reserved, IStorage** ppstgOpen);

// Opens an existing compound file. Missing file: STG_E_FILENOTFOUND (missing
// folder: STG_E_PATHNOTFOUND); not a compound file: STG_E_FILEALREADYEXISTS;
// damaged header: STG_E_INVALIDHEADER; damaged structure: STG_E_DOCFILECORRUPT.
// pstgPriority, when given, names the file instead of pwcsName and is released.
// snbExclude (transacted opens only) names root elements that open empty.
HRESULT StgOpenStorage(LPCOLESTR pwcsName, IStorage* pstgPriority, DWORD grfMode, SNB snbExclude, DWORD reserved,
                       IStorage** ppstgOpen);

// S_OK for a compound file, S_FALSE for another file, STG_E_FILENOTFOUND /
// STG_E_PATHNOTFOUND / STG_E_ACCESSDENIED when it cannot be read.
HRESULT StgIsStorageFile(LPCOLESTR pwcsName);

// A growable stream in memory (read/write), positioned at 0.
HRESULT CreateMemoryStream(IStream** ppstm);
// The same in the form of the global-memory stream call: hGlobal must be null
// (no global memory blocks here; E_INVALIDARG otherwise), the flag is ignored.
HRESULT CreateMemoryStream(HANDLE hGlobal, BOOL fDeleteOnRelease, IStream** ppstm);
