// Values as the backends hand them over, and their encoding into the fixed
// binary row layout (see BrnTypes.h for the layout of each SQL type).
#pragma once

#include "BrnTypes.h"

#include <cstdint>
#include <string>
#include <string_view>

struct BrnValue {
    enum Kind { Null, Int, Real, Text, Bytes } kind = Null;
    std::int64_t i = 0;
    double d = 0.0;
    std::string s;   // Text and Bytes

    static BrnValue MakeNull() { return {}; }
    static BrnValue MakeInt(std::int64_t v) { BrnValue x; x.kind = Int; x.i = v; return x; }
    static BrnValue MakeReal(double v) { BrnValue x; x.kind = Real; x.d = v; return x; }
    static BrnValue MakeText(std::string v) { BrnValue x; x.kind = Text; x.s = std::move(v); return x; }
    static BrnValue MakeBytes(std::string v) { BrnValue x; x.kind = Bytes; x.s = std::move(v); return x; }
};

// A described variable: its SQL type with the length its value takes.
struct BrnTypeShape {
    SHORT sqlType = BRN_TYPE_NONE;
    DWORD length = 0;
    SHORT scale = 0;
    SHORT precision = 0;
};

// The shape of a declared type name ("VARCHAR(40)", "DECIMAL(9,2)", "DATE",
// ...) as written in table definitions; an empty name gives type NONE.
BrnTypeShape BrnShapeOfDeclaredType(std::string_view declared);

// The shape of a type code with a length for text types and precision/scale
// for decimals (PostgreSQL describes types this way).
BrnTypeShape BrnShapeOf(SHORT sqlType, int textBytes = 0, int precision = 0, int scale = 0);

// Packed-decimal bytes for a precision.
DWORD BrnDecimalBytes(int precision);

// Writes one value into dst (all shape.length bytes; a NULL is zeros).
// Large values (17, 18) are not written here. Returns false with a message
// when the value cannot be represented; truncated is set when text was cut.
bool BrnEncodeValue(const BrnTypeShape& shape, const BrnValue& value, BYTE* dst,
                    std::string& error, bool& truncated);

// The same for one kind of value, straight from what the engine hands over
// (no value object, no copy of the text). binary marks bytes that are no
// text (they are never shown in a message).
bool BrnEncodeInt(const BrnTypeShape& shape, std::int64_t value, BYTE* dst, std::string& error, bool& truncated);
bool BrnEncodeReal(const BrnTypeShape& shape, double value, BYTE* dst, std::string& error, bool& truncated);
bool BrnEncodeText(const BrnTypeShape& shape, std::string_view text, BYTE* dst, std::string& error,
                   bool& truncated, bool binary = false);
// A date (yyyymmdd, 0 for none) and a time of day in the layout's encoding.
bool BrnEncodeDateTime(const BrnTypeShape& shape, LONG date, LONG time, BYTE* dst, std::string& error,
                       bool& truncated);
// An interval of whole days (floor) and the time of the remainder.
bool BrnEncodeInterval(const BrnTypeShape& shape, LONG days, LONG time, BYTE* dst, std::string& error,
                       bool& truncated);

// Reads one value back from its layout (parameters bound by type, tests).
BrnValue BrnDecodeValue(const BrnTypeShape& shape, const BYTE* src);

// Helpers shared with the backends.
bool BrnParseDate(std::string_view text, LONG& yyyymmdd, std::string_view* rest = nullptr);
bool BrnParseTime(std::string_view text, LONG& time);
bool BrnParseInterval(std::string_view text, LONG& days, LONG& time);
std::string BrnDateText(LONG yyyymmdd);
std::string BrnTimeText(LONG time);

// Packed decimal from a decimal text ("-12.345"), rounded half away from zero
// to the scale. False when the text is no number or too many digits remain.
bool BrnPackDecimal(std::string_view text, int precision, int scale, BYTE* dst, DWORD bytes);
std::string BrnUnpackDecimal(const BYTE* src, DWORD bytes, int scale);

// Order of two values of one type in their row layout: negative, 0, positive.
int BrnCompareValues(SHORT sqlType, DWORD length, const void* a, const void* b);
