/*
 * Turns one raw database value into display text under the rules of an ISqlValueFormat.
 * SqlValueToText is the way in: it settles an invalid format and a null value first, then reads
 * the bytes by SQL type and hands them on as digits, as a floating number or as characters.
 * Integers and packed decimals are handed to the format as digits and not as doubles, so no digit
 * is lost on the way there. In the numeric paths a positive scale moves the decimal point to the
 * left, and the decimal separator comes from the preferences.
 */
#include "data/values/SqlValueToText.h"

#include "Int64Text.h"
#include "ZelPreferences.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"
#include "data/sql/SqlEnvironmentHost.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace {

// Copies instead of casting the pointer, because a value inside a row need not lie on the
// alignment of its type.
template <typename T> T Get(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

bool IsWhite(char c) { return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' '; }

// A signed little-endian integer of 1 to 8 bytes.
LONGLONG ReadInteger(const BYTE* p, int nLength) {
    switch (nLength) {
    case 0: return 0;
    case 1: return Get<std::int8_t>(p);
    case 2: return Get<std::int16_t>(p);
    case 4: return Get<std::int32_t>(p);
    case 8: return Get<std::int64_t>(p);
    default: {
        // Other widths: the bytes as written, sign-extended from the last.
        std::uint64_t v = 0;
        // With the 3 bytes FE FF FF, v becomes FFFFFE, bit 23 is set, and the ones filled in above
        // it make the result -2.
        for (int i = nLength - 1; i >= 0; --i) v = (v << 8) | p[i];
        const int bits = 8 * nLength;
        // The test for fewer than 64 bits keeps the shift below the width of v, where it is
        // defined.
        if (bits < 64 && (v >> (bits - 1)) & 1) v |= ~std::uint64_t{0} << bits;
        return static_cast<LONGLONG>(v);
    }
    }
}

// Digits of a non-zero integer without its trailing zeros, and the decimal
// exponent of its first digit after scaling.
void IntegerDigits(LONGLONG v, int nScale, CString& digits, int& exponent) {
    if (v == 0) {
        digits.Empty();
        exponent = -nScale;
        return;
    }
    // In a buffer of its own: every integer value of a run comes here.
    char buffer[ZEL_INT64_TEXT_SIZE];
    std::string_view text(Int64ToText(buffer, v));
    const bool negative = text[0] == '-';
    std::string_view body = negative ? text.substr(1) : text;
    int removed = 0;
    // For -12300 with scale 2, two zeros go, the digits are "-123" and the exponent is -2 + 2 + 3
    // - 1 = 2, which stands for -1.23 times 100. At least one digit stays.
    while (body.size() > 1 && body.back() == '0') {
        body.remove_suffix(1);
        ++removed;
    }
    exponent = -nScale + removed + static_cast<int>(body.size()) - 1;
    const std::string_view kept = negative ? text.substr(0, body.size() + 1) : body;
    digits = CString(kept.data(), static_cast<int>(kept.size()));
}

// The text path of CHAR and VARCHAR values.
void TextValue(CString& out, const char* p, int n, SHORT nType, SHORT nScale, const ISqlValueFormat& format) {
    const int trailing = CountTrailingWhiteSpace(p, n);
    if (format.IsPlainText()) {
        int keep = n;
        // An SQL literal keeps its trailing blanks. Otherwise they are cut, but a value of blanks
        // only keeps one: "ab" with two blanks keeps 2 characters, three blanks keep 1, an empty
        // value 0.
        if (!format.IsSqlLiteralFormat()) keep = trailing == n && n > 0 ? 1 : n - trailing;
        out = CString(p, keep);
        return;
    }
    const CString work(p, n - trailing);
    // Leaves out as it came, which is empty because SqlValueToText clears it first.
    if (work.IsEmpty()) return;
    switch (format.GetDataType()) {
    case 0: out = format.FormatFloatText(work, nType, nScale); break;
    case 1: out = ApplyTextPattern(work, format, nType, nScale); break;
    default: out = work; break;
    }
}

CString DropTrailingSeparator(CString text) {
    const CString& sep = PrefGetDecimalSeparator();
    if (!sep.IsEmpty() && text.GetLength() >= sep.GetLength() && text.Right(sep.GetLength()) == sep)
        text = text.Left(text.GetLength() - sep.GetLength());
    return text;
}

// The significant digits of floating values without a pattern: the
// precision, else 15, else for "DB" catalogs the preference (1 to 15).
int FloatDigits(SHORT nPrecision) {
    if (nPrecision >= 1) return nPrecision;
    if (GetSqlEnvironmentHost()->GetCatalogDatabaseCode() == "DB") {
        CString text;
        PrefReadProfileString(text, ZelGetString(IDS_SECTION_QUERY), ZelGetString(IDS_PREF_RAW_VALUE_TEXT_OPTION), "0",
                              PrefGetIniFileForSection(IDS_SECTION_QUERY));
        const long digits = std::atol(text);
        // atol gives 0 for text that is no number, so that ends at 15 too, as does the default
        // "0".
        return digits < 1 || digits > 15 ? 15 : static_cast<int>(digits);
    }
    return 15;
}

void FloatValue(CString& out, double v, SHORT nType, SHORT nScale, SHORT nPrecision, const ISqlValueFormat& format) {
    v = ScaleByPowerOfTen(v, nScale);
    // With a pattern the format lays the number out from 15 digits; without one the text made
    // below is final.
    if (!format.GetSectionTokens(0, nType, nScale).empty()) {
        // Zero is the empty number text, which the format's zero section shows.
        out = format.FormatFloatText(v == 0 ? CString() : DropTrailingSeparator(FloatToLocaleText(v, 15)), nType, nScale);
        return;
    }
    CString text = FloatToLocaleText(v, FloatDigits(nPrecision));
    const CString& sep = PrefGetDecimalSeparator();
    const CString dropped = DropTrailingSeparator(text);
    if (dropped.GetLength() != text.GetLength()) {
        text = dropped;
    } else if (format.IsSqlLiteralFormat() && sep != ".") {
        // An SQL literal needs a point whatever the preference: "1,5" becomes "1.5".
        std::string s = static_cast<const char*>(text);
        if (size_t at = s.find(static_cast<const char*>(sep)); at != std::string::npos) s.replace(at, sep.GetLength(), ".");
        text = CString(s);
    }
    out = text;
}

}  // namespace

CString ISqlValueFormat::FormatScaledDigitText(const CString& digits, int nSqlType, int nScale) const {
    CString text = ScaleDigitText(digits, nScale);
    // Zero goes on as empty text, the form in which FloatValue passes it to the format too.
    if (text == "0" || text == "-0") text.Empty();
    return FormatFloatText(text, nSqlType, nScale);
}

// Text of blanks only gives nLength, and a length of 0 reads nothing.
int CountTrailingWhiteSpace(const char* lpszText, int nLength) {
    int n = 0;
    while (n < nLength && IsWhite(lpszText[nLength - 1 - n])) ++n;
    return n;
}

// A scale of 2 turns 1234 into 12.34, a scale of -2 turns it into 123400.
double ScaleByPowerOfTen(double value, int n) {
    for (; n > 0; --n) value /= 10;
    for (; n < 0; ++n) value *= 10;
    return value;
}

CString FloatToLocaleText(double value, int nDigits) {
    // As printf's "%.*g" writes it, without its cost per call.
    char buf[64];
    const std::to_chars_result end =
        std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::general, nDigits);
    std::string s(buf, end.ptr);
    const CString& sep = PrefGetDecimalSeparator();
    if (sep != ".")
        if (size_t at = s.find('.'); at != std::string::npos) s.replace(at, 1, static_cast<const char*>(sep));
    return CString(s);
}

CString PackedDecimalToText(const BYTE* pBytes, int nLength, int nPrecision) {
    if (nLength <= 0) return "0";
    const int nibbles = nLength * 2;
    // Even positions are the high half of a byte: the bytes 12 3D read as 1, 2, 3, D, which gives
    // "-123".
    auto nib = [&](int i) { return i % 2 == 0 ? pBytes[i / 2] >> 4 : pBytes[i / 2] & 0x0F; };
    const int last = nib(nibbles - 1);
    // A last nibble of 0 to 9 is one more digit; otherwise it is the sign.
    const bool hasSign = last > 9;
    const int digitCount = hasSign ? nibbles - 1 : nibbles;
    // Written into one buffer of the text's greatest length, on the stack for
    // every decimal a database gives: every decimal value of a run comes here.
    char stack[64];
    std::string heap;
    const size_t capacity = static_cast<size_t>(digitCount) + 2;
    if (capacity > sizeof stack) heap.resize(capacity);
    char* const out = capacity > sizeof stack ? heap.data() : stack;
    size_t n = 0;
    if (hasSign && last == 0xD) out[n++] = '-';
    // Digits in front of the precision are dropped: of 5 digits with precision 3, the first 2 are
    // skipped.
    const int first = nPrecision > 0 && nPrecision < digitCount ? digitCount - nPrecision : 0;
    bool started = false;
    for (int i = first; i < digitCount; ++i) {
        // A nibble above 9 among the digits counts as 0, so only digit characters are written.
        const int d = nib(i) > 9 ? 0 : nib(i);
        if (!started && d == 0) continue;
        started = true;
        out[n++] = static_cast<char>('0' + d);
    }
    // Nothing but zeros gives "0", or "-0" with a minus sign; FormatScaledDigitText knows both.
    if (!started) out[n++] = '0';
    return CString(out, static_cast<int>(n));
}

CString ScaleDigitText(const CString& digits, int nScale) {
    // Read as a C string, as the digits always were.
    std::string_view s(digits.GetString());
    std::string_view sign;
    // The sign is set aside so that n counts digits only: "-5" with scale 2 has n = 1 and gives
    // "-0.05" where the separator is a point.
    if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
        sign = s.substr(0, 1);
        s.remove_prefix(1);
    }
    const int n = static_cast<int>(s.size());
    const std::string_view sep(PrefGetDecimalSeparator().GetString());
    std::string out;
    out.reserve(sign.size() + s.size() + sep.size() + static_cast<size_t>(std::abs(nScale)) + 1);
    out += sign;
    if (nScale <= 0) {
        out += s;
        // "12" with scale -3 becomes "12000", while "0" gets no zeros and can still be recognised
        // as zero.
        if (s != "0") out.append(static_cast<size_t>(-nScale), '0');
    } else if (nScale < n) {
        // "12345" with scale 2 is cut into "123" and "45".
        out += s.substr(0, static_cast<size_t>(n - nScale));
        out += sep;
        out += s.substr(static_cast<size_t>(n - nScale));
    } else {
        out += '0';
        out += sep;
        out.append(static_cast<size_t>(nScale - n), '0');
        out += s;
    }
    return CString(out);
}

// Walks the tokens of section 0 with one position in the value and another in the literals. The
// value "ab12" with tokens 5, 7, 0 and the literal "-" gives "A-b12". Characters that no token
// takes are left out.
CString ApplyTextPattern(const CString& value, const ISqlValueFormat& format, int nSqlType, int nScale) {
    const std::string v = static_cast<const char*>(value);
    const std::vector<int> tokens = format.GetSectionTokens(0, nSqlType, nScale);
    const std::vector<CString> literals = format.GetSectionLiterals(0, nSqlType, nScale);
    size_t pos = 0, literal = 0;
    std::string out;
    // Takes the next character, or writes a blank once the value is used up, so a short value
    // still fills its places.
    auto one = [&](int (*conv)(int)) {
        if (pos < v.size()) out += static_cast<char>(conv(static_cast<unsigned char>(v[pos++])));
        else out += ' ';
    };
    for (int t : tokens) {
        switch (t) {
        case 0: out += v.substr(std::min(pos, v.size())); pos = v.size(); break;
        case 1: one([](int c) { return c; }); break;
        case 2: one([](int c) { return std::tolower(c); }); break;
        case 5: one([](int c) { return std::toupper(c); }); break;
        case 3:
        case 4:
            if (pos >= v.size()) {
                out += ' ';
                break;
            }
            for (; pos < v.size(); ++pos)
                out += static_cast<char>(t == 3 ? std::tolower(static_cast<unsigned char>(v[pos]))
                                                : std::toupper(static_cast<unsigned char>(v[pos])));
            break;
        case 6: if (pos < v.size()) ++pos; break;
        case 7:
        case 8:
        case 9:
            if (literal < literals.size()) out += static_cast<const char*>(literals[literal]);
            ++literal;
            break;
        default: break;
        }
    }
    return CString(out);
}

void SqlValueToText(CString& text, SHORT nSqlType, WORD nLength, SHORT nScale, SHORT nPrecision, const void* pValue,
                    const ISqlValueFormat& format) {
    text.Empty();
    if (!format.IsValid()) {
        text = ZelGetString(IDS_INVALID_DATA_FORMAT);
        return;
    }
    if (pValue == nullptr) {
        // Section 3 supplies the text for a missing value, but only when it holds exactly one
        // literal; otherwise the text stays empty.
        const std::vector<CString> missing = format.GetSectionLiterals(3, nSqlType, nScale);
        if (missing.size() == 1) text = missing[0];
        return;
    }
    const auto* p = static_cast<const BYTE*>(pValue);
    switch (nSqlType) {
    case 0: text = "[Unknown SQL type]"; return;
    case 1: TextValue(text, reinterpret_cast<const char*>(p), nLength, nSqlType, nScale, format); return;
    case 2: {
        // The first two bytes hold the length, which is cut to the room behind them: with nLength
        // 12 a stored 50 becomes 10, so nothing past the value is read.
        const int n = nLength >= 2 ? std::min<int>(Get<WORD>(p), nLength - 2) : 0;
        TextValue(text, reinterpret_cast<const char*>(p + 2), n, nSqlType, nScale, format);
        return;
    }
    case 4:
    case 5:
        // Type 5 with 8 bytes skips this block and is treated like type 11. Type 4 is read as 2
        // bytes whatever nLength says.
        if (nSqlType == 4 || nLength != 8) {
            CString digits;
            int exponent = 0;
            IntegerDigits(nSqlType == 4 ? Get<std::int16_t>(p) : ReadInteger(p, nLength), nScale, digits, exponent);
            text = format.FormatNumberText(digits, exponent, nSqlType, nScale);
            return;
        }
        [[fallthrough]];
    case 11: {
        const LONGLONG v = Get<std::int64_t>(p);
        // Zero is passed as empty text at this point, because scaling it first would give "0.00"
        // for scale 2, which no longer compares equal to "0".
        text = v == 0 ? format.FormatFloatText(CString(), nSqlType, nScale)
                      : format.FormatScaledDigitText(Int64ToText(v), nSqlType, nScale);
        return;
    }
    case 6: text = format.FormatScaledDigitText(PackedDecimalToText(p, nLength, nPrecision), nSqlType, nScale); return;
    case 7: FloatValue(text, Get<float>(p), nSqlType, nScale, nPrecision, format); return;
    case 8: FloatValue(text, Get<double>(p), nSqlType, nScale, nPrecision, format); return;
    case 12: text = format.FormatDateTimeText(Get<LONG>(p), 0); return;
    case 13: text = format.FormatDateTimeText(0, Get<LONG>(p)); return;
    // The first four bytes are the date and the next four the time; types 12 and 13 hold one of
    // them and pass 0 for the other.
    case 14: text = format.FormatDateTimeText(Get<LONG>(p), Get<LONG>(p + 4)); return;
    case 15: text = format.FormatIntervalText(Get<LONG>(p), Get<LONG>(p + 4)); return;
    case 17: text = "[Blob]"; return;
    default: text = "[Unsupported type]"; return;
    }
}
