/*
 * Turns a few 32-bit numbers into text and back under a format text, walking the format from left
 * to right. Printing checks each conversion and hands only that piece to snprintf; reading uses
 * its own number reader instead of the C scanner. Both build their result in locals and hand it
 * over only when all values have been used or read. The ById pair loads the format from the string
 * resources: printing falls back after a failed try, while reading checks the format beforehand,
 * because a failed read may be the fault of the text.
 */
#include "IdentifierFormat.h"

#include "ResourceTextOr.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// strchr also matches the terminator of the set, so a format that ends right after its percent
// sign would pass without the second test.
bool IsIntegerConversion(char ch) { return std::strchr("diuxXo", ch) != nullptr && ch != '\0'; }

// One conversion of a printing format: "%[flags][width][.precision]c".
// Answers the length of the conversion (0 when it is not one we accept).
size_t PrintConversionLength(const char* p) {
    size_t n = 1;  // the percent sign
    while (p[n] != '\0' && std::strchr("-+ 0#", p[n]) != nullptr) ++n;
    // At most three digits are taken; a fourth is then no conversion letter, so "%1000d" answers 0
    // and the format is refused.
    for (int i = 0; i < 3 && std::isdigit(static_cast<unsigned char>(p[n])); ++i) ++n;
    if (p[n] == '.') {
        ++n;
        for (int i = 0; i < 3 && std::isdigit(static_cast<unsigned char>(p[n])); ++i) ++n;
    }
    return IsIntegerConversion(p[n]) ? n + 1 : 0;
}

// Reads one number at p as strtoul would for the base, without its locale
// dependence and with a 32-bit limit. Answers the characters used (0 when
// there is no number or it does not fit).
size_t ScanNumber(const char* p, char chConversion, DWORD& rValue) {
    size_t n = 0;
    bool bNegative = false;
    const bool bSigned = chConversion == 'd' || chConversion == 'i';
    if (bSigned && (p[n] == '+' || p[n] == '-')) bNegative = p[n++] == '-';
    int nBase = 10;
    switch (chConversion) {
    case 'x':
    case 'X':
        nBase = 16;
        // The 0x is skipped only when a hexadecimal digit follows; "0xg" reads as 0 and stops at
        // the x.
        if (p[n] == '0' && (p[n + 1] == 'x' || p[n + 1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[n + 2])))
            n += 2;
        break;
    case 'o':
        nBase = 8;
        break;
    // The prefix picks the base: "0x1F" gives 31, "017" gives 15 and "17" gives 17. The leading 0
    // of an octal number is not skipped, so a lone "0" still counts as a digit.
    case 'i':
        if (p[n] == '0' && (p[n + 1] == 'x' || p[n + 1] == 'X') &&
            std::isxdigit(static_cast<unsigned char>(p[n + 2]))) {
            nBase = 16;
            n += 2;
        } else if (p[n] == '0') {
            nBase = 8;
        }
        break;
    default:
        break;
    }
    ULONGLONG nValue = 0;
    size_t nDigits = 0;
    for (;; ++n, ++nDigits) {
        const unsigned char ch = static_cast<unsigned char>(p[n]);
        int nDigit = -1;
        if (ch >= '0' && ch <= '9') nDigit = ch - '0';
        else if (ch >= 'a' && ch <= 'f') nDigit = ch - 'a' + 10;
        else if (ch >= 'A' && ch <= 'F') nDigit = ch - 'A' + 10;
        if (nDigit < 0 || nDigit >= nBase) break;
        nValue = nValue * static_cast<ULONGLONG>(nBase) + static_cast<ULONGLONG>(nDigit);
        // Checked after every digit, so nValue is at most 0xFFFFFFFF before the next one and the
        // 64-bit product cannot wrap.
        if (nValue > 0xFFFFFFFFULL) return 0;
    }
    if (nDigits == 0) return 0;
    if (bSigned) {
        // Signed conversions read the int range.
        if (bNegative ? nValue > 0x80000000ULL : nValue > 0x7FFFFFFFULL) return 0;
        // Two's complement in 32 bits: "-5" becomes 0x100000000 - 5 = 0xFFFFFFFB, and the mask
        // brings "-0" back to 0.
        if (bNegative) nValue = (0x100000000ULL - nValue) & 0xFFFFFFFFULL;
    }
    rValue = static_cast<DWORD>(nValue);
    return n;
}

// TRUE when the scanning format holds exactly nCount integer conversions
// and no other conversion.
bool IsScanFormatUsable(const char* lpszFormat, int nCount) {
    int nConversions = 0;
    for (const char* f = lpszFormat; *f != '\0'; ++f) {
        if (*f != '%') continue;
        if (f[1] == '%') {
            ++f;
            continue;
        }
        // Width and flags are refused here although printing takes them: "%08X" can format a
        // number but not scan one.
        if (!IsIntegerConversion(f[1])) return false;
        ++nConversions;
        ++f;
    }
    return nConversions == nCount;
}

}  // namespace

BOOL ZelFormatNumbers(CString& rText, const char* lpszFormat, const DWORD* pValues, int nCount) {
    rText.Empty();
    if (lpszFormat == nullptr) return FALSE;
    std::string out;
    int nUsed = 0;
    for (const char* p = lpszFormat; *p != '\0';) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p += 2;
            continue;
        }
        const size_t nConversionLength = PrintConversionLength(p);
        // pValues[nUsed] is read further down, so a format with more conversions than values must
        // stop here; one with fewer is caught after the loop.
        if (nConversionLength == 0 || nUsed >= nCount) return FALSE;
        const std::string conversion(p, nConversionLength);
        const char chConversion = p[nConversionLength - 1];
        char buffer[64];
        int n = 0;
        if (chConversion == 'd' || chConversion == 'i')
            n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<int>(static_cast<LONG>(pValues[nUsed])));
        else
            n = std::snprintf(buffer, sizeof buffer, conversion.c_str(), static_cast<unsigned int>(pValues[nUsed]));
        // snprintf answers the full length even when it cut the text, so "%100d" gives 100 and is
        // refused rather than shortened.
        if (n < 0 || static_cast<size_t>(n) >= sizeof buffer) return FALSE;
        out.append(buffer, static_cast<size_t>(n));
        ++nUsed;
        p += nConversionLength;
    }
    if (nUsed != nCount) return FALSE;
    rText = CString(out);
    return TRUE;
}

BOOL ZelScanNumbers(const char* lpszText, const char* lpszFormat, DWORD* pValues, int nCount) {
    if (lpszText == nullptr || lpszFormat == nullptr || nCount <= 0 || nCount > 8) return FALSE;
    DWORD values[8] = {};
    int nRead = 0;
    const char* t = lpszText;
    for (const char* f = lpszFormat; *f != '\0';) {
        const unsigned char chFormat = static_cast<unsigned char>(*f);
        if (std::isspace(chFormat)) {
            while (std::isspace(static_cast<unsigned char>(*t))) ++t;
            ++f;
            continue;
        }
        if (chFormat != '%' || f[1] == '%') {
            const char chLiteral = chFormat == '%' ? '%' : *f;
            // A mismatch ends the walk but need not fail the read: with "%d)" the text "5" still
            // succeeds, as its one number is already read.
            if (*t != chLiteral) break;
            ++t;
            f += chFormat == '%' ? 2 : 1;
            continue;
        }
        const char chConversion = f[1];
        if (!IsIntegerConversion(chConversion) || nRead >= nCount) return FALSE;
        while (std::isspace(static_cast<unsigned char>(*t))) ++t;
        const size_t nUsed = ScanNumber(t, chConversion, values[nRead]);
        if (nUsed == 0) break;
        t += nUsed;
        ++nRead;
        f += 2;
    }
    if (nRead != nCount) return FALSE;
    for (int i = 0; i < nCount; ++i) pValues[i] = values[i];
    return TRUE;
}

void ZelFormatNumbersById(CString& rText, UINT nFormatId, const char* lpszFallback, const DWORD* pValues,
                          int nCount) {
    const CString format = ZelLoadTextOr(nFormatId, lpszFallback);
    if (ZelFormatNumbers(rText, format, pValues, nCount)) return;
    ZelFormatNumbers(rText, lpszFallback, pValues, nCount);
}

BOOL ZelScanNumbersById(const char* lpszText, UINT nFormatId, const char* lpszFallback, DWORD* pValues,
                        int nCount) {
    const CString format = ZelLoadTextOr(nFormatId, lpszFallback);
    // A format that could never read the numbers asked for is not the
    // resource library's intent; the built-in one stands in for it.
    const char* lpszFormat = IsScanFormatUsable(format, nCount) ? static_cast<const char*>(format) : lpszFallback;
    return ZelScanNumbers(lpszText, lpszFormat, pValues, nCount);
}
