// Data types of the expression language and the type masks built from them.
//
// A type number names the type of one operand; a type mask is a set of type
// numbers, with bit (1 << type) per type. Tokens declare the masks their
// arguments accept and the mask of what they yield; the parser computes a
// type number for every operand and checks it against the masks.
#pragma once

#include "wintypes.h"

namespace ExprType {
constexpr int None = 0;       // no type: missing operand or failed check
constexpr int Boolean = 1;
constexpr int Number = 2;
constexpr int String = 3;
constexpr int Date = 4;
constexpr int Time = 5;
constexpr int DateTime = 6;
constexpr int Interval = 7;
constexpr int Other = 8;      // a column type without scalar operations
}  // namespace ExprType

namespace ExprMask {
constexpr WORD Boolean = 2;
constexpr WORD Number = 4;
constexpr WORD String = 8;
constexpr WORD Date = 16;
constexpr WORD Time = 32;
constexpr WORD DateTime = 64;
constexpr WORD Interval = 128;
constexpr WORD Other = 256;
constexpr WORD AnyScalar = 252;            // every type but boolean and other
constexpr WORD AnyScalarOrBoolean = 254;
constexpr WORD CountArgument = 508;        // any scalar or other
constexpr WORD NumberOrInterval = 132;
constexpr WORD DateOrDateTime = 80;
constexpr WORD DateDateTimeOrInterval = 208;
constexpr WORD DateOrInterval = 144;
constexpr WORD Temporal = 240;             // date, time, date-time, interval
constexpr WORD ScalarButString = 244;
}  // namespace ExprMask

// mask AND (1 << type), within the 16 bits of a mask. Types outside 0..15
// are in no mask.
constexpr WORD IsTypeInMask(int type, unsigned int mask) {
    if (type < 0 || type > 15) return 0;
    return static_cast<WORD>(mask & 0xFFFFu & (1u << type));
}

// Adds the type's bit to the mask; a type outside 0..15 leaves it unchanged.
constexpr void AddTypeToMask(int type, WORD& mask) {
    if (type >= 0 && type <= 15) mask = static_cast<WORD>(mask | (1u << type));
}

// The single-type mask of a type number (0 for type 0 and out-of-range
// numbers).
constexpr WORD MaskOfType(int type) {
    return (type > 0 && type <= 15) ? static_cast<WORD>(1u << type) : 0;
}

// The mask that the right side of a comparison, an IN element, a BETWEEN
// bound, a LOOKUP key or result and the later IF branches accept once the
// left operand (or first branch) has the given type. Date-time accepts date
// or date-time.
constexpr WORD TypeMaskOf(int type) {
    constexpr WORD table[8] = {0, 2, 4, 8, 16, 32, 80, 128};
    return (type >= 0 && type < 8) ? table[type] : 0;
}

// True for the date, time and date-time types, which unify to date-time.
constexpr bool IsDateOrTimeType(int type) {
    return type == ExprType::Date || type == ExprType::Time || type == ExprType::DateTime;
}

// The single type a mask stands for: the type when exactly one of the types
// 1..8 is in the mask; otherwise, when exactly one of the pairs date with
// date-time, time with date-time, number with interval is in the mask and
// neither boolean, string nor type 8 is, that pair's first member; else 0.
constexpr int TypeOfMask(unsigned int mask) {
    int found = 0;
    int count = 0;
    for (int t = 1; t <= 8; ++t)
        if (IsTypeInMask(t, mask)) {
            found = t;
            ++count;
        }
    if (count == 1) return found;
    if (IsTypeInMask(ExprType::Boolean, mask) || IsTypeInMask(ExprType::String, mask) ||
        IsTypeInMask(ExprType::Other, mask))
        return 0;
    const bool hasDateTime = IsTypeInMask(ExprType::DateTime, mask) != 0;
    int pairs = 0;
    int first = 0;
    if (IsTypeInMask(ExprType::Date, mask) && hasDateTime) { ++pairs; first = ExprType::Date; }
    if (IsTypeInMask(ExprType::Time, mask) && hasDateTime) { ++pairs; first = ExprType::Time; }
    if (IsTypeInMask(ExprType::Number, mask) && IsTypeInMask(ExprType::Interval, mask)) {
        ++pairs;
        first = ExprType::Number;
    }
    return pairs == 1 ? first : 0;
}

// The type 1..8 whose bit is the only one of the bits of types 1..8 set in
// the mask; 0 when none or several are set.
constexpr int SingleTypeOfMask(unsigned int mask) {
    int found = 0;
    for (int t = 1; t <= 8; ++t) {
        if (!IsTypeInMask(t, mask)) continue;
        if (found != 0) return 0;
        found = t;
    }
    return found;
}
