// The archive mode and the metadata reference mode of each thread.
#include "ArchiveMode.h"

namespace {
// Per thread: archive work on a worker thread (value fetches, background
// reads) never changes what the user-interface thread's serializers see.
thread_local int t_nArchiveMode = ZEL_ARCHIVE_FILE;
thread_local int t_nMetaRefMode = 0;
}  // namespace

int GetArchiveMode() { return t_nArchiveMode; }
void SetArchiveMode(int nMode) { t_nArchiveMode = nMode; }
BOOL IsDocumentArchiveMode() { return t_nArchiveMode == ZEL_ARCHIVE_FILE || t_nArchiveMode == ZEL_ARCHIVE_UNDO; }

int GetMetaRefMode() { return t_nMetaRefMode; }
void SetMetaRefMode(int nMode) { t_nMetaRefMode = nMode; }
