#include "SpreadsheetCells.h"

#include "output/instances/InRepObj.h"
#include "output/instances/InTextFr.h"

#include "layout/format/AtDataFormat.h"
#include "layout/format/AtDataFormatUnit.h"
#include "layout/model/AtTextFr.h"
#include "layout/model/AtTextSeg.h"
#include "query/mediators/ReportQColMediator.h"
#include "data/memory/TableBuffer.h"

#include "AtQCol.h"
#include "QueryPlainValueFormat.h"

#include "BrnTypes.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

// Data-type codes of query columns.
constexpr int kBoolean = 1, kNumber = 2, kCharacter = 3, kDate = 4, kTime = 5, kDateTime = 6;

// The largest integer below which every integer is a double, and the
// largest power of ten that is one exactly.
constexpr std::uint64_t kExactIntegers = std::uint64_t{1} << 53;
constexpr int kExactPowersOfTen = 22;

template <typename T> T ReadAs(const BYTE* p) {
    T value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

// The digits of a packed decimal (two a byte, the sign in the last nibble
// when it holds one; only the last nPrecision digits when it has more),
// while they fit an exact double.
bool ReadPackedDecimal(const BYTE* p, int nLength, int nPrecision, std::int64_t& rValue) {
    if (nLength <= 0) {
        rValue = 0;
        return true;
    }
    const int nNibbles = nLength * 2;
    auto nibble = [&](int i) { return i % 2 == 0 ? p[i / 2] >> 4 : p[i / 2] & 0x0F; };
    const int nLast = nibble(nNibbles - 1);
    const bool bSigned = nLast > 9;
    const int nDigits = bSigned ? nNibbles - 1 : nNibbles;
    const int nFirst = nPrecision > 0 && nPrecision < nDigits ? nDigits - nPrecision : 0;
    std::uint64_t value = 0;
    for (int i = nFirst; i < nDigits; ++i) {
        const int d = nibble(i) > 9 ? 0 : nibble(i);
        value = value * 10 + static_cast<std::uint64_t>(d);
        if (value >= kExactIntegers) return false;
    }
    const std::int64_t magnitude = static_cast<std::int64_t>(value);
    rValue = bSigned && nLast == 0xD ? -magnitude : magnitude;
    return true;
}

// The plain form of values, which also keeps the parts of a date or time
// as the conversion hands them over.
class CapturingValueFormat : public QueryPlainValueFormat {
public:
    CString FormatDateTimeText(LONG date, LONG time) const override {
        m_date = date;
        m_time = time;
        m_bDateTime = true;
        return QueryPlainValueFormat::FormatDateTimeText(date, time);
    }
    mutable LONG m_date = 0, m_time = 0;
    mutable bool m_bDateTime = false;
};

// Days from 1970-01-01 of a day of the proleptic Gregorian calendar.
long DaysFromCivil(long y, unsigned m, unsigned d) {
    using namespace std::chrono;
    return static_cast<long>(
        sys_days(year(static_cast<int>(y)) / month(m) / day(d)).time_since_epoch().count());
}

std::string DefaultDateFormat(int nDataType) {
    switch (nDataType) {
        case kDate: return "yyyy-mm-dd";
        case kTime: return "hh:mm:ss";
        default: return "yyyy-mm-dd hh:mm:ss";
    }
}

}  // namespace

bool ReadExactSpreadsheetNumber(int nSqlType, int nLength, int nScale, int nPrecision, const BYTE* pValue,
                                double& rValue) {
    if (pValue == nullptr || nScale > kExactPowersOfTen || nScale < -kExactPowersOfTen) return false;
    std::int64_t value = 0;
    switch (nSqlType) {
    case BRN_TYPE_SMALLINT: value = ReadAs<std::int16_t>(pValue); break;
    case BRN_TYPE_INTEGER:
        // An integer of an odd length keeps the text road.
        switch (nLength) {
        case 1: value = ReadAs<std::int8_t>(pValue); break;
        case 2: value = ReadAs<std::int16_t>(pValue); break;
        case 4: value = ReadAs<std::int32_t>(pValue); break;
        case 8: value = ReadAs<std::int64_t>(pValue); break;
        default: return false;
        }
        break;
    case BRN_TYPE_BIGINT: value = ReadAs<std::int64_t>(pValue); break;
    case BRN_TYPE_DECIMAL:
        if (!ReadPackedDecimal(pValue, nLength, nPrecision, value)) return false;
        break;
    default: return false;
    }
    const std::uint64_t magnitude =
        value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    if (magnitude >= kExactIntegers) return false;
    // Both the integer and the power of ten are exact: their quotient or
    // product is the double nearest the decimal value, as its text reads.
    double power = 1;
    for (int n = nScale < 0 ? -nScale : nScale; n > 0; --n) power *= 10;
    const double exact = static_cast<double>(value);
    rValue = value == 0 ? 0.0 : nScale >= 0 ? exact / power : exact * power;
    return true;
}

double SpreadsheetDayNumber(LONG date, LONG time) {
    double day = 0;
    if (date != 0) {
        const long days = DaysFromCivil(date / 10000, static_cast<unsigned>(date / 100 % 100),
                                        static_cast<unsigned>(date % 100));
        // 1899-12-30 is day 0 from March 1900 on; before it the calendar's
        // leap day of 1900 is not yet counted.
        const long fromBase = days - DaysFromCivil(1899, 12, 30);
        day = static_cast<double>(fromBase < 61 ? fromBase - 1 : fromBase);
    }
    const long h = time / 10000000L, m = time / 100000L % 100, s = time / 1000L % 100, ms = time % 1000;
    return day + (((h * 60.0 + m) * 60.0 + s) * 1000.0 + ms) / 86400000.0;
}

std::string SpreadsheetNumberFormat(const AtDataFormat& format, int nDataType, int nSqlType, int nScale) {
    const bool bDate = nDataType == kDate || nDataType == kTime || nDataType == kDateTime;
    // The format kind that goes with the data type (0 number, 2 date,
    // 3 time, 4 date-time); a format of another kind says nothing here.
    const int nKind = nDataType == kNumber ? 0 : nDataType == kDate ? 2 : nDataType == kTime ? 3 : 4;
    std::string pattern;
    if (format.IsValid() && !format.IsSqlFormat() && format.GetDataType() == nKind) {
        // The missing-value section has no counterpart: a missing value is
        // an empty cell. A date or time has one section.
        const int nSections = bDate ? 1 : 3;
        std::string sections[3];
        int nLast = -1;
        for (int n = 0; n < nSections; ++n) {
            if (n == 1 && format.IsNegativeAbsent()) continue;
            if (n == 2 && format.IsZeroAbsent()) continue;
            sections[n] = format.GetEffectiveUnit(n, nSqlType, nScale).GetPatternText(FALSE).GetString();
            if (!sections[n].empty()) nLast = n;
        }
        // An empty first section is the free form of the value (floating
        // columns in the General format): the sheet's general format. Its
        // other sections alone would show positive numbers and zero blank.
        if (!sections[0].empty())
            for (int n = 0; n <= nLast; ++n) pattern += (n > 0 ? ";" : "") + sections[n];
    }
    if (pattern == "General") pattern.clear();
    if (bDate && pattern.empty()) pattern = DefaultDateFormat(nDataType);
    return pattern;
}

const std::string& SpreadsheetNumberFormats::Find(const AtDataFormat& format, int nDataType, int nSqlType,
                                                  int nScale) {
    const auto key = std::make_tuple(&format, nDataType, nSqlType, nScale);
    auto found = m_formats.find(key);
    if (found == m_formats.end())
        found = m_formats.emplace(key, SpreadsheetNumberFormat(format, nDataType, nSqlType, nScale)).first;
    return found->second;
}

SpreadsheetCellSource ResolveSpreadsheetCellSource(AtRepObj* pLayout, SpreadsheetNumberFormats& formats) {
    SpreadsheetCellSource source;
    source.pLayout = pLayout;
    auto* pFrame = dynamic_cast<AtTextFr*>(pLayout);
    AtTextVal* pValue = nullptr;
    if (pFrame != nullptr && pFrame->GetSegments().GetCount() == 1)
        pValue = dynamic_cast<AtTextVal*>(static_cast<CObject*>(pFrame->GetSegments().GetHead()));
    if (pValue == nullptr || !pValue->GetColumnMediator().IsBound()) return source;
    const ReportQColMediator& column = pValue->GetColumnMediator();
    source.pColumnMediator = &column;
    source.pColumn = column.GetQCol();
    source.nType = column.GetDataType();
    const int nType = source.nType;
    const bool bNumberOrDate =
        nType == kNumber || nType == kBoolean || nType == kDate || nType == kTime || nType == kDateTime;
    source.bRawValue = bNumberOrDate && source.pColumn != nullptr && !source.pColumn->IsDescribedColumn();
    // A varying text keeps its blanks at both ends, as the query returned
    // it (the trailing blanks of a fixed-width text are its padding).
    source.bRawText = nType == kCharacter && source.pColumn != nullptr && !source.pColumn->IsDescribedColumn() &&
                      source.pColumn->GetRefinedSqlType() == BRN_TYPE_VARCHAR;
    if (source.bRawValue) {
        source.nSqlType = source.pColumn->GetRefinedSqlType();
        source.nScale = source.pColumn->GetScale();
        source.nPrecision = source.pColumn->GetPrecision();
    }
    if (nType == kNumber || nType == kDate || nType == kTime || nType == kDateTime) {
        const int nScale = source.pColumn != nullptr ? source.pColumn->GetScale() : 0;
        source.pNumberFormat = &formats.Find(pValue->GetFormat(), nType, column.GetSqlType(), nScale);
    }
    return source;
}

void ReadSpreadsheetValue(const SpreadsheetCellSource& source, DWORD dwRow, const BYTE* pRow, SpreadsheetCell& out) {
    out.kind = SpreadsheetCell::Empty;
    out.number = 0;
    out.text.clear();
    out.pNumberFormat = nullptr;
    if (source.pColumnMediator == nullptr) return;
    const ReportQColMediator& column = *source.pColumnMediator;
    const int nType = source.nType;
    // The bytes of a value read from its place in the row.
    auto rawValue = [&](BOOL& rbNull) {
        return pRow != nullptr ? source.pColumn->GetValueInRow(pRow, rbNull)
                               : source.pColumn->GetValuePointer(dwRow, rbNull, CTableBuffer::kRead);
    };
    if (source.bRawText) {
        BOOL bNull = TRUE;
        const BYTE* pRaw = rawValue(bNull);
        const int nLength = source.pColumn->GetBufferLength();
        if (pRaw == nullptr || bNull || nLength < 2) return;
        WORD nCount = 0;
        std::memcpy(&nCount, pRaw, sizeof nCount);
        out.text.assign(reinterpret_cast<const char*>(pRaw) + 2, std::min<size_t>(nCount, static_cast<size_t>(nLength - 2)));
        out.kind = SpreadsheetCell::Text;
        return;
    }
    CapturingValueFormat capture;
    CString text;
    if (source.bRawValue) {
        // A number or date is never a large value: its bytes in the row are
        // read once, for the null test and the value.
        BOOL bNull = TRUE;
        const BYTE* pRaw = rawValue(bNull);
        if (pRaw == nullptr || bNull) return;
        // Integers, decimals and dates are read from their bytes: making
        // their texts to read them back would double the cell's work.
        if (nType == kNumber &&
            ReadExactSpreadsheetNumber(source.nSqlType, source.pColumn->GetBufferLength(), source.nScale,
                                       source.nPrecision, pRaw, out.number)) {
            out.kind = SpreadsheetCell::Number;
            out.pNumberFormat = source.pNumberFormat;
            return;
        }
        if (nType == kDate || nType == kTime || nType == kDateTime) {
            const bool bDate = source.nSqlType == BRN_TYPE_DATE || source.nSqlType == BRN_TYPE_TIMESTAMP;
            const bool bTime = source.nSqlType == BRN_TYPE_TIME || source.nSqlType == BRN_TYPE_TIMESTAMP;
            if (bDate || bTime) {
                const LONG date = bDate ? ReadAs<LONG>(pRaw) : 0;
                const LONG time = source.nSqlType == BRN_TYPE_TIMESTAMP ? ReadAs<LONG>(pRaw + 4)
                                  : bTime                              ? ReadAs<LONG>(pRaw)
                                                                       : 0;
                out.kind = SpreadsheetCell::DateTime;
                out.number = SpreadsheetDayNumber(date, time);
                out.pNumberFormat = source.pNumberFormat;
                return;
            }
        }
        source.pColumn->FormatRawValue(pRaw, FALSE, text, capture);
    } else {
        if (column.IsNull(dwRow)) return;
        column.GetValueText(dwRow, text, capture);
    }
    switch (nType) {
        case kNumber:
        case kBoolean: {
            char* pEnd = nullptr;
            const double value = std::strtod(text.GetString(), &pEnd);
            if (pEnd != nullptr && *pEnd == '\0' && !text.IsEmpty()) {
                out.kind = nType == kBoolean ? SpreadsheetCell::Boolean : SpreadsheetCell::Number;
                out.number = value;
                if (nType == kNumber) out.pNumberFormat = source.pNumberFormat;
                return;
            }
            break;
        }
        case kDate:
        case kTime:
        case kDateTime:
            if (capture.m_bDateTime) {
                out.kind = SpreadsheetCell::DateTime;
                out.number = SpreadsheetDayNumber(capture.m_date, capture.m_time);
                out.pNumberFormat = source.pNumberFormat;
                return;
            }
            break;
        default: break;
    }
    out.text = text.GetString();
    out.kind = SpreadsheetCell::Text;
}

namespace {

SpreadsheetCell ReadCell(InRepObj& cell, const SpreadsheetCellSource& source) {
    SpreadsheetCell out;
    if (source.pColumnMediator == nullptr) {
        // A literal, a title, a text of several parts: what the cell shows.
        if (auto* pText = dynamic_cast<InTextFr*>(&cell)) {
            out.text = pText->GetText().GetString();
            out.kind = out.text.empty() ? SpreadsheetCell::Empty : SpreadsheetCell::Text;
        }
        return out;
    }
    ReadSpreadsheetValue(source, cell.GetKey(), nullptr, out);
    return out;
}

}  // namespace

SpreadsheetCell ReadSpreadsheetCell(InRepObj& cell, SpreadsheetNumberFormats& formats) {
    return ReadCell(cell, ResolveSpreadsheetCellSource(cell.GetLayoutObject(), formats));
}

SpreadsheetCell SpreadsheetCellReader::Read(size_t nCell, InRepObj& cell) {
    if (nCell >= m_sources.size()) m_sources.resize(nCell + 1);
    SpreadsheetCellSource& source = m_sources[nCell];
    if (source.pLayout == nullptr || source.pLayout != cell.GetLayoutObject())
        source = ResolveSpreadsheetCellSource(cell.GetLayoutObject(), m_formats);
    return ReadCell(cell, source);
}
