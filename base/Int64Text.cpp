#include "Int64Text.h"

#include <cstdio>

char* Int64ToText(char* lpszBuffer, LONGLONG nValue) {
    // The magnitude as unsigned, so that the most negative value has one.
    ULONGLONG nMagnitude = nValue < 0 ? 0 - static_cast<ULONGLONG>(nValue) : static_cast<ULONGLONG>(nValue);
    constexpr ULONGLONG kGroup = 1000000000ULL;  // 10 to the power 9
    const unsigned long groups[3] = {
        static_cast<unsigned long>(nMagnitude / kGroup / kGroup),
        static_cast<unsigned long>(nMagnitude / kGroup % kGroup),
        static_cast<unsigned long>(nMagnitude % kGroup),
    };
    char* p = lpszBuffer;
    size_t nLeft = ZEL_INT64_TEXT_SIZE;
    if (nValue < 0) {
        *p++ = '-';
        --nLeft;
    }
    bool bStarted = false;
    for (unsigned long nGroup : groups) {
        if (!bStarted && nGroup == 0) continue;
        int n = std::snprintf(p, nLeft, bStarted ? "%09lu" : "%lu", nGroup);
        p += n;
        nLeft -= static_cast<size_t>(n);
        bStarted = true;
    }
    if (!bStarted) *p++ = '0';
    *p = '\0';
    return lpszBuffer;
}

CString Int64ToText(LONGLONG nValue) {
    char buffer[ZEL_INT64_TEXT_SIZE];
    return CString(Int64ToText(buffer, nValue));
}
