#include "SharedCloneStream.h"

#include "CFile.h"
#include "ZelAppContext.h"

CFile* GetSharedCloneStream() { return GetZelApp()->GetSharedCloneStream(); }

void TrimSharedCloneStream() {
    CFile* pStream = GetSharedCloneStream();
    if (pStream == nullptr) return;
    try {
        if (pStream->GetLength() > ZEL_SHARED_CLONE_STREAM_IDLE_LENGTH)
            pStream->SetLength(ZEL_SHARED_CLONE_STREAM_IDLE_LENGTH);
        pStream->SeekToBegin();
    } catch (...) {
        // Idle work must not fail; the next copy rewinds the stream anyway.
    }
}
