// The shared copy stream: one memory stream, owned by the application
// context, that outermost in-memory copies write to and read back from.
//
// Its users rewind it before and after each use and never close it; a copy
// overwrites it from the beginning and reads back only what its own records
// hold, so it is never truncated by a copy. The application trims it at
// idle so that one large copy does not keep its memory for ever.
#pragma once

#include "wintypes.h"

class CFile;

// The length the idle pass trims the stream to.
constexpr ULONGLONG ZEL_SHARED_CLONE_STREAM_IDLE_LENGTH = 64000;

// The application's shared copy stream; null when it could not be created.
CFile* GetSharedCloneStream();

// The idle pass: a stream longer than ZEL_SHARED_CLONE_STREAM_IDLE_LENGTH
// is cut to that length, and the stream is rewound. Never throws; a stream
// that refuses is left as it is (later copies rewind it before use).
void TrimSharedCloneStream();
