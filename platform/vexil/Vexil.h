// The string scrambler that hides short secrets stored in files (the
// security-namespace text of a catalog header) from casual reading.
//
// A context is set up from a 32-bit seed; translating then runs the bytes
// through a keystream drawn from the context: direction 1 scrambles, 2
// restores. The byte count never changes, and restoring with a context set
// up from the same seed gives back exactly the bytes that were scrambled.
// The context advances as it translates, so set up a fresh one for every
// piece of text.
//
// This hides text from a glance at the file; it is not encryption. The seed
// is chosen by the caller (from its settings), never built in here.
#pragma once

#include "wintypes.h"

struct VexilContext {
    DWORD dwState = 0;
};

constexpr int VEXIL_SCRAMBLE = 1;
constexpr int VEXIL_RESTORE = 2;

// Results.
constexpr int VEXIL_OK = 0;
constexpr int VEXIL_BAD_ARGUMENT = -1;   // null context, or null buffer with a count
constexpr int VEXIL_BAD_DIRECTION = -2;  // neither 1 nor 2; the buffer is unchanged

// Sets the context up from the seed.
int deInitialize(DWORD dwSeed, VexilContext* pContext);

// Scrambles (1) or restores (2) nCount bytes of pBuffer in place.
int deTranslate(VexilContext* pContext, int nDirection, BYTE* pBuffer, DWORD nCount);
