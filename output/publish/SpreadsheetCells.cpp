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

#include <chrono>
#include <cstdlib>

namespace {

// Data-type codes of query columns.
constexpr int kBoolean = 1, kNumber = 2, kDate = 4, kTime = 5, kDateTime = 6;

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

namespace {

SpreadsheetCellSource ResolveCellSource(InRepObj& cell, SpreadsheetNumberFormats& formats) {
    SpreadsheetCellSource source;
    source.pLayout = cell.GetLayoutObject();
    auto* pFrame = dynamic_cast<AtTextFr*>(cell.GetLayoutObject());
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
    if (nType == kNumber || nType == kDate || nType == kTime || nType == kDateTime) {
        const int nScale = source.pColumn != nullptr ? source.pColumn->GetScale() : 0;
        source.pNumberFormat = &formats.Find(pValue->GetFormat(), nType, column.GetSqlType(), nScale);
    }
    return source;
}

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
    const ReportQColMediator& column = *source.pColumnMediator;
    const DWORD dwRow = cell.GetKey();
    const int nType = source.nType;
    CapturingValueFormat capture;
    CString text;
    if (source.bRawValue) {
        // A number or date is never a large value: its bytes in the row are
        // read once, for the null test and the value.
        BOOL bNull = TRUE;
        const BYTE* pRaw = source.pColumn->GetValuePointer(dwRow, bNull, CTableBuffer::kRead);
        if (pRaw == nullptr || bNull) return out;
        source.pColumn->FormatRawValue(pRaw, FALSE, text, capture);
    } else {
        if (column.IsNull(dwRow)) return out;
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
                return out;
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
                return out;
            }
            break;
        default: break;
    }
    out.text = text.GetString();
    out.kind = SpreadsheetCell::Text;
    return out;
}

}  // namespace

SpreadsheetCell ReadSpreadsheetCell(InRepObj& cell, SpreadsheetNumberFormats& formats) {
    return ReadCell(cell, ResolveCellSource(cell, formats));
}

SpreadsheetCell SpreadsheetCellReader::Read(size_t nCell, InRepObj& cell) {
    if (nCell >= m_sources.size()) m_sources.resize(nCell + 1);
    SpreadsheetCellSource& source = m_sources[nCell];
    if (source.pLayout == nullptr || source.pLayout != cell.GetLayoutObject())
        source = ResolveCellSource(cell, m_formats);
    return ReadCell(cell, source);
}
