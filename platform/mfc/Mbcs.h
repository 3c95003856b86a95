// Multi-byte character rules of the system's ANSI code page (UTF-8), in the
// shape of the C runtime's _mbs functions. One character is one well-formed
// UTF-8 sequence (no overlong forms, no surrogates, at most U+10FFFF); any
// other byte, including a lead byte whose sequence is broken or cut short by
// the terminator, counts as a character of one byte. Nothing reads past the
// terminating NUL.
#pragma once

#include "wintypes.h"

#include <cstddef>
#include <string>

// Nonzero for a byte that starts a multi-byte sequence (0xC2..0xF4).
int _ismbblead(unsigned int c);
// Nonzero for a continuation byte (0x80..0xBF).
int _ismbbtrail(unsigned int c);

// Byte length (1..4) of the character at p; 1 at the terminator.
size_t _mbclen(const unsigned char* p);
// The character after / before the one at current.
unsigned char* _mbsinc(const unsigned char* current);
unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current);
// Number of characters.
size_t _mbslen(const unsigned char* str);

// Comparisons: byte-wise (_mbscmp) or with letters folded to lower case by
// code point (_mbsicmp). The _mbsnb forms compare at most count bytes,
// never splitting a character of the first string.
int _mbscmp(const unsigned char* a, const unsigned char* b);
int _mbsicmp(const unsigned char* a, const unsigned char* b);
int _mbsnbcmp(const unsigned char* a, const unsigned char* b, size_t count);
int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count);

// Character searches that never match inside a multi-byte sequence. c is a
// one-byte character (0..0xFF) or a multi-byte character given by its bytes
// packed big-endian, as double-byte characters are (0xC3A4 for U+00E4).
unsigned char* _mbschr(const unsigned char* str, unsigned int c);
unsigned char* _mbsrchr(const unsigned char* str, unsigned int c);
unsigned char* _mbsstr(const unsigned char* str, const unsigned char* sub);

// Same functions for plain char strings.
inline size_t _mbclen(const char* p) { return _mbclen(reinterpret_cast<const unsigned char*>(p)); }
inline char* _mbsinc(const char* p) { return reinterpret_cast<char*>(_mbsinc(reinterpret_cast<const unsigned char*>(p))); }
inline char* _mbsdec(const char* s, const char* p) {
    return reinterpret_cast<char*>(_mbsdec(reinterpret_cast<const unsigned char*>(s), reinterpret_cast<const unsigned char*>(p)));
}
inline size_t _mbslen(const char* s) { return _mbslen(reinterpret_cast<const unsigned char*>(s)); }
inline int _mbscmp(const char* a, const char* b) {
    return _mbscmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}
inline int _mbsicmp(const char* a, const char* b) {
    return _mbsicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b));
}
inline int _mbsnbcmp(const char* a, const char* b, size_t n) {
    return _mbsnbcmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b), n);
}
inline int _mbsnbicmp(const char* a, const char* b, size_t n) {
    return _mbsnbicmp(reinterpret_cast<const unsigned char*>(a), reinterpret_cast<const unsigned char*>(b), n);
}

// Helpers the string class shares (not C runtime names).
// Decodes the character at p (at most n bytes available): its code point,
// or the byte value itself with *pLen = 1 for a byte outside a valid
// sequence. Returns 0 with *pLen = 0 when n is 0.
DWORD ZelMbDecode(const unsigned char* p, size_t n, size_t* pLen);
// Byte length of the character at p when n bytes are available (0 when n is 0).
size_t ZelMbCharLen(const unsigned char* p, size_t n);
// Letter case of one code point, independent of the process locale.
DWORD ZelMbToLower(DWORD cp);
DWORD ZelMbToUpper(DWORD cp);

// The text as valid UTF-8, for whatever takes nothing else (Pango, the
// session bus): a byte that starts no character becomes U+FFFD, and a
// length given that ends inside a character (it cut the text there) leaves
// that character out. A negative length reads the whole text up to its
// terminator, whose broken last character is replaced like any other.
std::string ZelValidUtf8(const char* pText, int nLength = -1);
