#include "Vexil.h"

namespace {

// One step of a 32-bit mixing generator (the "splitmix" construction): every
// seed gives a different, well spread keystream.
DWORD NextKey(DWORD& state) {
    state += 0x9E3779B9u;
    DWORD z = state;
    z = (z ^ (z >> 16)) * 0x85EBCA6Bu;
    z = (z ^ (z >> 13)) * 0xC2B2AE35u;
    return z ^ (z >> 16);
}

}  // namespace

int deInitialize(DWORD dwSeed, VexilContext* pContext) {
    if (pContext == nullptr) return VEXIL_BAD_ARGUMENT;
    pContext->dwState = dwSeed;
    return VEXIL_OK;
}

int deTranslate(VexilContext* pContext, int nDirection, BYTE* pBuffer, DWORD nCount) {
    if (pContext == nullptr || (pBuffer == nullptr && nCount != 0)) return VEXIL_BAD_ARGUMENT;
    if (nDirection != VEXIL_SCRAMBLE && nDirection != VEXIL_RESTORE) return VEXIL_BAD_DIRECTION;
    // Each byte is offset by one keystream byte and then mixed with the byte
    // before it (in its scrambled form), so equal plain bytes do not show as
    // equal stored bytes; restoring undoes both steps in reverse.
    BYTE previous = 0;
    for (DWORD i = 0; i < nCount; ++i) {
        const BYTE key = static_cast<BYTE>(NextKey(pContext->dwState) >> 24);
        if (nDirection == VEXIL_SCRAMBLE) {
            const BYTE out = static_cast<BYTE>((pBuffer[i] + key) ^ previous);
            pBuffer[i] = out;
            previous = out;
        } else {
            const BYTE in = pBuffer[i];
            pBuffer[i] = static_cast<BYTE>((in ^ previous) - key);
            previous = in;
        }
    }
    return VEXIL_OK;
}
