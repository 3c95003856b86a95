// UTF-8 character rules behind the _mbs functions and CString.
#include "Mbcs.h"

#include <glib.h>

#include <clocale>
#include <cstring>
#include <cwctype>
#include <locale.h>
#include <wctype.h>

namespace {

// A private UTF-8 locale object for case mapping, so that the process locale
// is neither consulted nor changed. Null when the C library has none; then
// only ASCII letters change case.
locale_t CaseLocale() {
    static locale_t loc = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return loc;
}

inline bool IsCont(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

int _ismbblead(unsigned int c) {
    c &= 0xFF;
    return c >= 0xC2 && c <= 0xF4;
}

int _ismbbtrail(unsigned int c) {
    c &= 0xFF;
    return c >= 0x80 && c <= 0xBF;
}

DWORD ZelMbDecode(const unsigned char* p, size_t n, size_t* pLen) {
    if (n == 0) {
        if (pLen) *pLen = 0;
        return 0;
    }
    unsigned char c = p[0];
    size_t len = 1;
    DWORD cp = c;
    if (c >= 0xC2 && c <= 0xDF) {
        if (n >= 2 && IsCont(p[1])) {
            len = 2;
            cp = ((c & 0x1Fu) << 6) | (p[1] & 0x3Fu);
        }
    } else if (c >= 0xE0 && c <= 0xEF) {
        if (n >= 3 && IsCont(p[1]) && IsCont(p[2])) {
            DWORD v = ((c & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            if (v >= 0x800 && (v < 0xD800 || v > 0xDFFF)) {
                len = 3;
                cp = v;
            }
        }
    } else if (c >= 0xF0 && c <= 0xF4) {
        if (n >= 4 && IsCont(p[1]) && IsCont(p[2]) && IsCont(p[3])) {
            DWORD v = ((c & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            if (v >= 0x10000 && v <= 0x10FFFF) {
                len = 4;
                cp = v;
            }
        }
    }
    if (pLen) *pLen = len;
    return cp;
}

size_t ZelMbCharLen(const unsigned char* p, size_t n) {
    size_t len = 0;
    ZelMbDecode(p, n, &len);
    return len;
}

DWORD ZelMbToLower(DWORD cp) {
    if (cp < 0x80) return (cp >= 'A' && cp <= 'Z') ? cp + 32 : cp;
    locale_t loc = CaseLocale();
    if (loc == static_cast<locale_t>(nullptr)) return cp;
    return static_cast<DWORD>(towlower_l(static_cast<wint_t>(cp), loc));
}

DWORD ZelMbToUpper(DWORD cp) {
    if (cp < 0x80) return (cp >= 'a' && cp <= 'z') ? cp - 32 : cp;
    locale_t loc = CaseLocale();
    if (loc == static_cast<locale_t>(nullptr)) return cp;
    return static_cast<DWORD>(towupper_l(static_cast<wint_t>(cp), loc));
}

namespace {

// Bytes available from p up to the terminator, at most 4 (a character is
// never longer).
inline size_t Avail(const unsigned char* p) {
    size_t n = 0;
    while (n < 4 && p[n] != 0) ++n;
    return n;
}

}  // namespace

size_t _mbclen(const unsigned char* p) {
    if (p == nullptr || *p == 0) return 1;
    return ZelMbCharLen(p, Avail(p));
}

unsigned char* _mbsinc(const unsigned char* current) {
    return const_cast<unsigned char*>(current + _mbclen(current));
}

unsigned char* _mbsdec(const unsigned char* start, const unsigned char* current) {
    if (start == nullptr || current == nullptr || current <= start) return nullptr;
    // Step back over at most three continuation bytes and check that the
    // lead found there really spans up to current.
    for (size_t back = 2; back <= 4; ++back) {
        if (static_cast<size_t>(current - start) < back) break;
        const unsigned char* cand = current - back;
        bool contsOk = true;
        for (size_t i = 1; i < back; ++i)
            if (!IsCont(cand[i])) contsOk = false;
        if (!contsOk) break;
        if (ZelMbCharLen(cand, back) == back) return const_cast<unsigned char*>(cand);
    }
    return const_cast<unsigned char*>(current - 1);
}

size_t _mbslen(const unsigned char* str) {
    if (str == nullptr) return 0;
    size_t count = 0;
    while (*str) {
        str += _mbclen(str);
        ++count;
    }
    return count;
}

int _mbscmp(const unsigned char* a, const unsigned char* b) {
    int r = std::strcmp(reinterpret_cast<const char*>(a), reinterpret_cast<const char*>(b));
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

namespace {

// The bytes of a string with every letter folded to lower case, produced
// one at a time: valid characters are re-encoded after folding, other bytes
// pass as they are. Comparing two such streams byte by byte orders strings
// like strcmp would order their folded forms.
class FoldedBytes {
public:
    FoldedBytes(const unsigned char* p, size_t limit, bool fold) : m_p(p), m_limit(limit), m_fold(fold) {}
    // The next byte, or -1 at the end.
    int Next() {
        if (m_pos == m_len) {
            if (m_used >= m_limit || *m_p == 0) return -1;
            Load();
        }
        return m_buf[m_pos++];
    }

private:
    void Load() {
        size_t len = 0;
        DWORD cp = ZelMbDecode(m_p, Avail(m_p), &len);
        m_pos = 0;
        if (!m_fold || (len == 1 && cp >= 0x80)) {
            std::memcpy(m_buf, m_p, len);
            m_len = len;
        } else {
            DWORD f = ZelMbToLower(cp);
            if (f > 0x10FFFF || (f >= 0xD800 && f <= 0xDFFF)) f = cp;
            m_len = Encode(f);
        }
        m_p += len;
        m_used += len;
    }
    size_t Encode(DWORD cp) {
        if (cp < 0x80) {
            m_buf[0] = static_cast<unsigned char>(cp);
            return 1;
        }
        if (cp < 0x800) {
            m_buf[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
            m_buf[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            return 2;
        }
        if (cp < 0x10000) {
            m_buf[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
            m_buf[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
            m_buf[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
            return 3;
        }
        m_buf[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
        m_buf[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        m_buf[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        m_buf[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        return 4;
    }

    const unsigned char* m_p;
    size_t m_limit;
    bool m_fold;
    size_t m_used = 0;
    unsigned char m_buf[4] = {};
    size_t m_len = 0;
    size_t m_pos = 0;
};

// Compares at most limit bytes (whole characters) of each string.
int CompareChars(const unsigned char* a, const unsigned char* b, size_t limit, bool fold) {
    FoldedBytes sa(a, limit, fold), sb(b, limit, fold);
    for (;;) {
        int ca = sa.Next();
        int cb = sb.Next();
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca < 0) return 0;
    }
}

// The packed value of the character at p: its byte for a one-byte
// character, else its bytes big-endian (0xC3A4 for "\xC3\xA4").
unsigned int PackedAt(const unsigned char* p, size_t* pLen) {
    size_t len = _mbclen(p);
    unsigned int v = 0;
    for (size_t i = 0; i < len; ++i) v = (v << 8) | p[i];
    *pLen = len;
    return v;
}

}  // namespace

int _mbsicmp(const unsigned char* a, const unsigned char* b) { return CompareChars(a, b, static_cast<size_t>(-1), true); }

int _mbsnbcmp(const unsigned char* a, const unsigned char* b, size_t count) {
    return CompareChars(a, b, count, false);
}

int _mbsnbicmp(const unsigned char* a, const unsigned char* b, size_t count) {
    return CompareChars(a, b, count, true);
}

unsigned char* _mbschr(const unsigned char* str, unsigned int c) {
    for (const unsigned char* p = str;;) {
        size_t len = 0;
        if (PackedAt(p, &len) == c) return const_cast<unsigned char*>(p);
        if (*p == 0) return nullptr;
        p += len;
    }
}

unsigned char* _mbsrchr(const unsigned char* str, unsigned int c) {
    const unsigned char* found = nullptr;
    for (const unsigned char* p = str;;) {
        size_t len = 0;
        if (PackedAt(p, &len) == c) found = p;
        if (*p == 0) break;
        p += len;
    }
    return const_cast<unsigned char*>(found);
}

unsigned char* _mbsstr(const unsigned char* str, const unsigned char* sub) {
    size_t n = std::strlen(reinterpret_cast<const char*>(sub));
    if (n == 0) return const_cast<unsigned char*>(str);
    for (const unsigned char* p = str; *p; p += _mbclen(p))
        if (std::strncmp(reinterpret_cast<const char*>(p), reinterpret_cast<const char*>(sub), n) == 0)
            return const_cast<unsigned char*>(p);
    return nullptr;
}

std::string ZelValidUtf8(const char* pText, int nLength) {
    if (pText == nullptr) return std::string();
    size_t length = nLength < 0 ? std::strlen(pText) : static_cast<size_t>(nLength);
    const gchar* end = nullptr;
    if (g_utf8_validate(pText, static_cast<gssize>(length), &end)) return std::string(pText, length);
    const gssize rest = static_cast<gssize>(pText + length - end);
    if (nLength >= 0 && g_utf8_get_char_validated(end, rest) == static_cast<gunichar>(-2)) {
        // Only the last character is incomplete: the length cut it.
        length = static_cast<size_t>(end - pText);
        if (g_utf8_validate(pText, static_cast<gssize>(length), nullptr)) return std::string(pText, length);
    }
    gchar* valid = g_utf8_make_valid(pText, static_cast<gssize>(length));
    std::string result(valid);
    g_free(valid);
    return result;
}
