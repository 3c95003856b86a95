/*
 * Computes crosstab cells from the inner rows they cover and encodes the results in the cell
 * column's row layout. PlainAggregateKind chooses the aggregate, and TypeAsResult has to type the
 * cell column before Aggregate or AverageShare runs, since both take the target layout from that
 * column. Sums, counts and averages go through Accumulate, while a minimum or maximum only names
 * the winning row. No state is kept between calls.
 */
#include "query/snapshot/XtabPlainCells.h"

#include "AtQCol.h"
#include "BrnRowLayout.h"
#include "BrnTypes.h"
#include "DetailSpec.h"
#include "query/snapshot/SnapshotQueryRows.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace xtabcells {

namespace {

// Expression data type of numbers.
constexpr int kNumberDataType = 2;
// The digits a sum of decimals may need beyond its column's.
constexpr int kSumDigits = 9;
// Caps the widened precision: 10 digits become 19, but 35 become 38 and not 44.
constexpr int kMostDecimalDigits = 38;

BOOL IsWholeNumberType(int nSqlType) {
    return nSqlType == BRN_TYPE_SMALLINT || nSqlType == BRN_TYPE_INTEGER || nSqlType == BRN_TYPE_BIGINT;
}

BOOL IsNumberType(int nSqlType) {
    return IsWholeNumberType(nSqlType) || nSqlType == BRN_TYPE_DECIMAL || nSqlType == BRN_TYPE_REAL ||
           nSqlType == BRN_TYPE_DOUBLE;
}

BrnTypeShape ShapeOf(const AtQCol& column) {
    return BrnTypeShape{static_cast<SHORT>(column.GetSqlType()), static_cast<DWORD>(column.GetBufferLength()),
                        static_cast<SHORT>(column.GetScale()), static_cast<SHORT>(column.GetPrecision())};
}

// A decimal text ("-12.3") in units of the scale's last digit; none when it
// does not fit 64 bits.
std::optional<std::int64_t> ScaledUnits(const std::string& text, int nScale) {
    // With scale 2, "-12.3" gathers 123 with one fraction digit, is padded once to 1230 and comes
    // back as -1230. nFraction stays -1 until the point is met, so whole digits are not counted
    // against the scale.
    std::int64_t units = 0;
    int nFraction = -1;
    bool bNegative = false;
    for (char c : text) {
        if (c == '-') {
            bNegative = true;
        } else if (c == '.') {
            nFraction = 0;
        } else if (c >= '0' && c <= '9') {
            // Digits past the scale are cut, not rounded: "12.345" at scale 2 gives 1234.
            if (nFraction >= nScale) continue;  // beyond the scale: the layout has none
            if (__builtin_mul_overflow(units, 10, &units) || __builtin_add_overflow(units, c - '0', &units))
                return std::nullopt;
            if (nFraction >= 0) ++nFraction;
        }
    }
    for (int n = std::max(nFraction, 0); n < nScale; ++n)
        if (__builtin_mul_overflow(units, 10, &units)) return std::nullopt;
    return bNegative ? -units : units;
}

// The units back as a decimal text of the scale.
std::string DecimalText(std::int64_t units, int nScale) {
    const bool bNegative = units < 0;
    // Negating after the cast to unsigned keeps the lowest 64-bit value defined, which has no
    // positive counterpart in the signed type.
    std::string digits = std::to_string(bNegative ? -static_cast<unsigned long long>(units)
                                                  : static_cast<unsigned long long>(units));
    // Zeros in front leave at least one digit before the point: -5 at scale 2 becomes "5", then
    // "005", "0.05" and finally "-0.05".
    if (static_cast<int>(digits.size()) <= nScale) digits.insert(0, static_cast<size_t>(nScale + 1) - digits.size(), '0');
    if (nScale > 0) digits.insert(digits.size() - static_cast<size_t>(nScale), ".");
    return bNegative ? "-" + digits : digits;
}

// The result starts out null and turns into a value only once the encoding has succeeded, so a
// failure leaves neither bytes nor a cleared null flag. bTruncated is not passed on to the caller.
PlainResult Encoded(const AtQCol& cell, const BrnValue& value) {
    PlainResult result;
    const BrnTypeShape shape = ShapeOf(cell);
    result.bytes.assign(shape.length, 0);
    std::string error;
    bool bTruncated = false;
    // A value the cell's type cannot hold is no value.
    if (!BrnEncodeValue(shape, value, result.bytes.data(), error, bTruncated)) {
        result.bytes.clear();
        return result;
    }
    result.bNull = FALSE;
    return result;
}

// The count and the sums of the rows' values of the column, NULLs and
// values of no number kind left out; bCountOnly leaves the sums at zero.
struct Sums {
    // Three sums run side by side because the kind of the values is known only as they are
    // decoded: wholeSum and units are exact, realSum serves averages and stands in when units no
    // longer fit.
    std::int64_t nCount = 0;
    std::int64_t wholeSum = 0;
    std::optional<std::int64_t> units = std::int64_t{0};  // decimals, exactly while they fit
    double realSum = 0;
    bool bWholeFits = true;
};

Sums Accumulate(BOOL bCountOnly, const AtQCol& source, const std::vector<DWORD>& rows) {
    const BrnTypeShape shape = ShapeOf(source);
    Sums sums;
    for (DWORD dwRow : rows) {
        BOOL bNull = TRUE;
        const BYTE* pValue = SnapshotQueryRows::GetValue(source, dwRow, bNull);
        if (pValue == nullptr || bNull) continue;
        ++sums.nCount;
        // A bare count stops before decoding, so values of every kind count, texts and dates
        // included.
        if (bCountOnly) continue;
        const BrnValue value = BrnDecodeValue(shape, pValue);
        switch (value.kind) {
            case BrnValue::Int:
                // Once a sum has overflowed, the flag stays FALSE and the short circuit leaves
                // wholeSum alone; realSum still goes on.
                sums.bWholeFits = sums.bWholeFits && !__builtin_add_overflow(sums.wholeSum, value.i, &sums.wholeSum);
                sums.realSum += static_cast<double>(value.i);
                break;
            case BrnValue::Real:
                sums.realSum += value.d;
                break;
            case BrnValue::Text: {
                sums.realSum += std::strtod(value.s.c_str(), nullptr);
                const std::optional<std::int64_t> more = ScaledUnits(value.s, shape.scale);
                // units is emptied for good by the first overflow or by a text that does not fit,
                // since a sum missing one value would be wrong.
                if (sums.units && more && __builtin_add_overflow(*sums.units, *more, &*sums.units)) sums.units.reset();
                if (!more) sums.units.reset();
                break;
            }
            default:
                // Takes back the count made above, so that a value that adds nothing to a sum does
                // not lower the average.
                --sums.nCount;
                break;
        }
    }
    return sums;
}

}  // namespace

BOOL IsAverageOverSecondColumn(const DetailSpec& cell) {
    return cell.GetTotalFunction() == 1 && cell.GetAggregateKind() == XtabAggregate::Average &&
           cell.GetSecondColumn() != nullptr;
}

// The order of the tests matters: an average over a second column has become a sum by the time the
// kind is checked, so it passes as one.
int PlainAggregateKind(const DetailSpec* pSpec, const AtQCol& column) {
    if (pSpec == nullptr) return 0;
    // An average over a second column is this cell's sum over the second
    // column's cell.
    const int nKind = IsAverageOverSecondColumn(*pSpec) ? XtabAggregate::Sum : pSpec->GetAggregateKind();
    if (nKind < XtabAggregate::Sum || nKind > XtabAggregate::Average) return 0;
    // Such a column is aggregated already; doing it again over the inner rows would count its
    // value once per row.
    if (column.IsSummary() || column.HasAggregateThroughReferences()) return 0;
    const int nSqlType = column.GetSqlType();
    if (nSqlType == BRN_TYPE_BLOB || nSqlType == BRN_TYPE_LONGTEXT) return 0;
    // Count, minimum and maximum need no arithmetic and so pass for other types as well.
    if ((nKind == XtabAggregate::Sum || nKind == XtabAggregate::Average) && !IsNumberType(nSqlType)) return 0;
    return nKind;
}

BOOL TotalAveragesRows(const DetailSpec* pSpec, const AtQCol& column) {
    return pSpec != nullptr && pSpec->GetAggregateKind() == XtabAggregate::Average && !IsAverageOverSecondColumn(*pSpec) &&
           IsNumberType(column.GetSqlType());
}

// On entry the cell still carries its source column's type, from which the result type is derived.
// Call it once per cell: a second sum would widen a decimal again, from 10 to 19 to 28 digits.
void TypeAsResult(AtQCol& cell, int nKind) {
    const int nSource = cell.GetSqlType();
    AtQCol::RowLayout layout = cell.GetRowLayout();
    int nType = nSource;
    switch (nKind) {
        case XtabAggregate::Count:
            nType = BRN_TYPE_INTEGER;
            layout.nBufferLength = 4;
            layout.nScale = layout.nPrecision = 0;
            break;
        case XtabAggregate::Sum:
            if (IsWholeNumberType(nSource)) {
                nType = BRN_TYPE_BIGINT;
                layout.nBufferLength = 8;
                layout.nScale = layout.nPrecision = 0;
            } else if (nSource == BRN_TYPE_DECIMAL) {
                layout.nPrecision = static_cast<WORD>(std::min(layout.nPrecision + kSumDigits, kMostDecimalDigits));
                layout.nBufferLength = static_cast<WORD>(BrnDecimalBytes(layout.nPrecision));
            } else {
                nType = BRN_TYPE_DOUBLE;
                layout.nBufferLength = 8;
            }
            break;
        case XtabAggregate::Average:
            nType = BRN_TYPE_DOUBLE;
            layout.nBufferLength = 8;
            layout.nScale = layout.nPrecision = 0;
            break;
        default:
            return;
    }
    // Set after the switch, when the buffer length of the chosen type is final.
    layout.nDescribedLength = layout.nBufferLength;
    cell.SetSqlType(nType);
    cell.SetRowLayout(layout);
    if (cell.IsDescribedColumn()) cell.SetDescribedType(kNumberDataType);
}

PlainResult Aggregate(int nKind, const AtQCol& source, const std::vector<DWORD>& rows, const AtQCol& cell) {
    PlainResult result;
    const BrnTypeShape shape = ShapeOf(source);
    if (nKind == XtabAggregate::Minimum || nKind == XtabAggregate::Maximum) {
        const BYTE* pBest = nullptr;
        for (DWORD dwRow : rows) {
            BOOL bNull = TRUE;
            const BYTE* pValue = SnapshotQueryRows::GetValue(source, dwRow, bNull);
            if (pValue == nullptr || bNull) continue;
            const int nOrder = pBest == nullptr ? 0 : BrnCompareValues(shape.sqlType, shape.length, pValue, pBest);
            // The strict comparison keeps the first of equal values, so ties go to the row that
            // comes earliest in rows.
            if (pBest == nullptr || (nKind == XtabAggregate::Minimum ? nOrder < 0 : nOrder > 0)) {
                pBest = pValue;
                result.nRow = static_cast<LONG>(dwRow);
            }
        }
        result.bNull = pBest == nullptr;
        return result;
    }

    const Sums sums = Accumulate(nKind == XtabAggregate::Count, source, rows);
    const std::int64_t nCount = sums.nCount;
    // Answered before the test for no values, because a count of nothing is 0 while the other
    // aggregates stay null.
    if (nKind == XtabAggregate::Count) return Encoded(cell, BrnValue::MakeInt(nCount));
    if (nCount == 0) return result;
    if (nKind == XtabAggregate::Average)
        return Encoded(cell, BrnValue::MakeReal(sums.realSum / static_cast<double>(nCount)));
    // A whole sum beyond 64 bits gives null rather than a rounded number.
    if (IsWholeNumberType(shape.sqlType)) return sums.bWholeFits ? Encoded(cell, BrnValue::MakeInt(sums.wholeSum)) : result;
    // Summing in units avoids binary rounding: 0.10 and 0.20 at scale 2 are 10 and 20, together
    // 30, written "0.30". If units was emptied, the double below is used.
    if (shape.sqlType == BRN_TYPE_DECIMAL && sums.units)
        return Encoded(cell, BrnValue::MakeText(DecimalText(*sums.units, shape.scale)));
    return Encoded(cell, BrnValue::MakeReal(sums.realSum));
}

// Counts with the sums switched on, so that it leaves out the same values as AverageShare and the
// shares add up to the true average.
std::int64_t CountValues(const AtQCol& source, const std::vector<DWORD>& rows) {
    return Accumulate(FALSE, source, rows).nCount;
}

// For cells holding 10 and 20, and 60, nTotal is 3: the shares are 30 / 3 = 10 and 60 / 3 = 20,
// and their sum 30 is the average of all three values. Averaging the cells' averages, 15 and 60,
// would give 37.5.
PlainResult AverageShare(const AtQCol& source, const std::vector<DWORD>& rows, std::int64_t nTotal, const AtQCol& cell) {
    const Sums sums = Accumulate(FALSE, source, rows);
    if (sums.nCount == 0 || nTotal <= 0) return PlainResult{};
    return Encoded(cell, BrnValue::MakeReal(sums.realSum / static_cast<double>(nTotal)));
}

}  // namespace xtabcells
