// A query whose column list is fixed (a report template) never reaches a
// database: its columns become described columns, and every run makes up
// sample rows in a local snapshot that the query then reads like any
// snapshot. Grouped columns repeat their value over blocks of rows, so that
// a template shows its group breaks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "AtQCol.h"
#include "AtQuery.h"
#include "QColList.h"
#include "QuerySnapshotTable.h"

namespace {

// Data-type classes of the sample values.
constexpr int kNumber = 2;
constexpr int kDate = 4;
constexpr int kTime = 5;
constexpr int kDateTime = 6;
constexpr int kInterval = 7;
constexpr int kLongValue = 8;

// The counter a sample value is made from: the row number, divided for a
// grouped column so that the outermost level changes least often (blocks
// of 5 rows at the deepest level, twice as many one level up), plus one.
WORD SampleCounter(DWORD dwRow, int nLevel, int nMaxLevel) {
    DWORD dwValue = dwRow;
    if (nLevel != 0) {
        const int nShift = nMaxLevel - nLevel;
        // Levels far above the deepest one never change within a sample.
        dwValue = nShift < 0 || nShift >= 28 ? 0 : dwRow / (5u << nShift);
    }
    return static_cast<WORD>(dwValue + 1);
}

// yyyymmdd of month v counted from the start of 1994 (month 0 of a year is
// December of the year before).
LONG SampleDate(WORD wValue) {
    LONG nYear = 1994 + wValue / 12;
    LONG nMonth = wValue % 12;
    if (nMonth == 0) {
        nMonth = 12;
        --nYear;
    }
    return nYear * 10000 + nMonth * 100 + 1;
}

void PutNumber(std::vector<BYTE>& cell, const void* pValue, size_t nBytes) {
    std::memcpy(cell.data(), pValue, std::min(nBytes, cell.size()));
}

// The value bytes of one column in one sample row, in the column's width.
std::vector<BYTE> SampleCell(const AtQCol& column, WORD wValue) {
    const size_t nWidth = static_cast<size_t>(column.GetBufferLength());
    std::vector<BYTE> cell(nWidth, 0);
    switch (column.GetDataType()) {
    case kNumber: {
        const SHORT nValue = static_cast<SHORT>(wValue);
        PutNumber(cell, &nValue, sizeof nValue);
        break;
    }
    case kDate:
    case kDateTime: {
        // A date-time is the date followed by a zero time part.
        const LONG nDate = SampleDate(wValue);
        PutNumber(cell, &nDate, sizeof nDate);
        break;
    }
    case kTime: {
        const LONG nTime = static_cast<LONG>(wValue % 24) * 10000000;
        PutNumber(cell, &nTime, sizeof nTime);
        break;
    }
    case kInterval: {
        const LONG nValue = wValue;
        PutNumber(cell, &nValue, sizeof nValue);
        break;
    }
    case kLongValue:
        std::fill(cell.begin(), cell.end(), static_cast<BYTE>('X'));
        break;
    default: {
        // Text: the column's name and the counter, blank-padded.
        CString text;
        text.Format("%s%u", column.GetName().GetString(), static_cast<unsigned>(wValue));
        std::fill(cell.begin(), cell.end(), static_cast<BYTE>(' '));
        std::memcpy(cell.data(), text.GetString(), std::min(nWidth, static_cast<size_t>(text.GetLength())));
        break;
    }
    }
    // The snapshot keeps a null indicator after the value of a column that
    // can be null; sample values never are.
    if (column.IsNullable()) cell.push_back(0);
    return cell;
}

}  // namespace

void AtQuery::FixColumnList() {
    m_bFixedColumnList = 1;
    ForEachQCol(m_columns, [](AtQCol* pColumn) {
        const CString name = pColumn->GetName();
        const int nType = pColumn->GetDataType();
        pColumn->SetDatabaseName(name);
        pColumn->SetAlias(name);
        pColumn->SetDescribedType(nType);
        pColumn->SetDescribed(TRUE);
    });
    // An extra column that nothing in the report shows goes; the others
    // keep their expressions and take their described type from them.
    CObList unused;
    ForEachQCol(m_extraColumns, [&](AtQCol* pColumn) {
        if (pColumn->HasNoUsers()) {
            unused.AddTail(pColumn);
            return;
        }
        const CString name = pColumn->GetName();
        pColumn->SetDatabaseName(name);
        pColumn->SetAlias(name);
        pColumn->SetDescribedType(pColumn->GetDataType());
        pColumn->SetDescribed(FALSE);
    });
    ForEachQCol(unused, [&](AtQCol* pColumn) {
        RemoveColumn(pColumn);
        delete pColumn;
    });
}

BOOL AtQuery::GenerateSampleRows() {
    SetSnapshotTable(nullptr);
    m_bSourceQueryBound = 0;
    m_nDataSourceSetting = 4;
    m_wDataSource3Marker = 0;
    if (m_columns.IsEmpty()) {
        m_bResultsValid = 1;
        return TRUE;
    }
    m_bResultsValid = 0;
    BindSnapshotSource();
    IQuerySnapshotTable* pSnapshot = QuerySnapshotOf(EnsureSnapshotTable());
    if (pSnapshot == nullptr || !pSnapshot->IsLocalSnapshot()) return FALSE;
    AtQuery& source = pSnapshot->GetSourceQuery() != nullptr ? *pSnapshot->GetSourceQuery() : *this;

    CObList reportColumns;
    source.GetReportColumns(reportColumns);
    CObList columns;
    ForEachQCol(reportColumns, [&](AtQCol* pColumn) {
        if (!pColumn->IsDescribedColumn()) return;
        pColumn->ApplyDescribedType();
        columns.AddTail(pColumn);
    });
    // Without a described column the snapshot gets one placeholder column
    // and no rows.
    AtQCol placeholder(4, "dummy", 2);
    DWORD dwRows = GetSampleRowCount();
    if (columns.IsEmpty()) {
        columns.AddTail(&placeholder);
        dwRows = 0;
    }

    BOOL bWritten = pSnapshot->WriteHeader(&columns, nullptr, TRUE, FALSE);
    const int nMaxLevel = source.GetMaxGroupLevel();
    std::vector<BYTE> row;
    for (DWORD dwRow = 0; bWritten && dwRow < dwRows; ++dwRow) {
        row.clear();
        ForEachQCol(columns, [&](AtQCol* pColumn) {
            const std::vector<BYTE> cell =
                SampleCell(*pColumn, SampleCounter(dwRow, pColumn->GetLevel(), nMaxLevel));
            row.insert(row.end(), cell.begin(), cell.end());
        });
        bWritten = pSnapshot->WriteBytes(row.data(), static_cast<UINT>(row.size()));
    }
    if (bWritten) bWritten = pSnapshot->Close(FALSE);
    if (!bWritten) {
        // A sample that could not be written leaves no file behind.
        pSnapshot->Discard();
        return FALSE;
    }
    // The table's own file holds the rows now.
    pSnapshot->AttachFile(pSnapshot->GetSnapshotName());
    m_bResultsValid = 1;
    return TRUE;
}
