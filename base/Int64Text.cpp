#include "Int64Text.h"

#include <charconv>

char* Int64ToText(char* lpszBuffer, LONGLONG nValue) {
    // Every value fits: at most 20 characters and the terminator.
    const std::to_chars_result end =
        std::to_chars(lpszBuffer, lpszBuffer + ZEL_INT64_TEXT_SIZE - 1, static_cast<long long>(nValue));
    *end.ptr = '\0';
    return lpszBuffer;
}

CString Int64ToText(LONGLONG nValue) {
    char buffer[ZEL_INT64_TEXT_SIZE];
    return CString(Int64ToText(buffer, nValue));
}
