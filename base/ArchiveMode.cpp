// The process-wide archive mode and metadata reference mode.
#include "ArchiveMode.h"

namespace {
int g_nArchiveMode = ZEL_ARCHIVE_FILE;
int g_nMetaRefMode = 0;
}  // namespace

int GetArchiveMode() {
    return g_nArchiveMode;
}
void SetArchiveMode(int nMode) {
    g_nArchiveMode = nMode;
}
BOOL IsDocumentArchiveMode() {
    return g_nArchiveMode == ZEL_ARCHIVE_FILE || g_nArchiveMode == ZEL_ARCHIVE_UNDO;
}

int GetMetaRefMode() {
    return g_nMetaRefMode;
}
void SetMetaRefMode(int nMode) {
    g_nMetaRefMode = nMode;
}
