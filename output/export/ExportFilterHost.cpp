/*
 * Runs one export filter library over a report's query. Run hands the filter the output path and
 * the column count; the filter answers with a mode and with options kept in m_info, and the mode
 * decides whether it gets formatted cells, raw or typed values, or the SQL text. The row modes
 * announce their columns first and then send rows through ExportRows, which also deals with
 * cancelling and with the end of the rows. The terminate entry closes a run that no failure broke
 * off. Reasons for a failure gather in m_failure, so that a run without windows can still report
 * them.
 */
#include "ExportFilterHost.h"

#include "AtExpr.h"
#include "AtExprToken.h"
#include "AtValue.h"
#include "ExprTokenIds.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "ExportDocument.h"
#include "RecentCellsOfColumn.h"
#include "ProcessController.h"
#include "QueryErrorDisplay.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "PrefLocale.h"
#include "data/memory/TableBuffer.h"
#include "layout/format/AtDataFormat.h"
#include "layout/format/DisplayValueFormat.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The message of each error bit, in the order they are shown.
struct ErrorBitText {
    int32_t bit;
    UINT textId;
    // More than the look of the box: NoteErrorBits takes MB_ICONSTOP as the sign of a failure, so
    // an entry with the information icon never gets into the failure text.
    UINT style;
};
constexpr ErrorBitText kErrorBitTexts[] = {
    {EXPORT_ERROR_HOST_1, IDS_EXPORT_NOTE_FILTER_1, MB_ICONINFORMATION},
    {EXPORT_ERROR_HOST_2, IDS_EXPORT_NOTE_FILTER_2, MB_ICONINFORMATION},
    {EXPORT_ERROR_END_OF_FILE, IDS_EXPORT_ERROR_END_OF_FILE, MB_ICONSTOP},
    {EXPORT_ERROR_DISK_FULL, IDS_EXPORT_ERROR_DISK_FULL, MB_ICONSTOP},
    {EXPORT_ERROR_SHARING, IDS_EXPORT_ERROR_SHARING, MB_ICONSTOP},
    {EXPORT_ERROR_HARDWARE_IO, IDS_EXPORT_ERROR_HARDWARE, MB_ICONSTOP},
    {EXPORT_ERROR_DIRECTORY_FULL, IDS_EXPORT_ERROR_DIRECTORY_FULL, MB_ICONSTOP},
    {EXPORT_ERROR_TOO_MANY_FILES, IDS_EXPORT_ERROR_TOO_MANY_FILES, MB_ICONSTOP},
    {EXPORT_ERROR_OTHER, IDS_EXPORT_ERROR_FILE, MB_ICONSTOP},
};

// A fixed set of ASCII blanks, so that trimming does not depend on the locale or on the sign of
// char.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Asks the controller whether to go on every (block + 1) rows.
class RowPacer {
public:
    // With a block of 99 the controller is asked after rows 100, 200 and so on; the rows between
    // cost one division.
    explicit RowPacer(DWORD dwBlock) : m_dwEvery(dwBlock + 1) {}
    BOOL Continue() {
        if (++m_dwCount % m_dwEvery != 0) return TRUE;
        // FALSE means the export is to stop, which ExportRows answers as Cancelled.
        return ContinueProcess();
    }

private:
    DWORD m_dwEvery;
    DWORD m_dwCount = 0;
};

// The deepest group level of the columns an expression's aggregates are
// computed for (the lists after "for"); 0 when they are computed over the
// report.
int ForListLevel(const AtExpr& expression) {
    // Walks the tokens with a flag that is on inside a "for" list. In a list of a column at level
    // 1, a comma and a column at level 2, both are looked at and the answer is 2. Any token other
    // than a value or a comma ends the list, and a later "for" opens it again, so several
    // aggregates give the deepest level among them.
    int nLevel = 0;
    bool bInFor = false;
    for (const AtExprToken* pToken : expression.GetTokens()) {
        const int id = pToken->GetId();
        if (id == TokId::BreakFor) {
            bInFor = true;
        } else if (bInFor && id == TokId::AtValue) {
            const AtValue* pValue = pToken->GetReferencedValue();
            // A value that is no reference to a query column adds no level, but does not end the
            // list either.
            const AtQCol* pColumn = pValue != nullptr && pValue->GetValueKind() == AtValueKind::QueryColumnRef
                                        ? pValue->GetQueryColumn()
                                        : nullptr;
            if (pColumn != nullptr) nLevel = std::max(nLevel, pColumn->GetLevel());
        } else if (id != TokId::Comma) {
            bInFor = false;
        }
    }
    return nLevel;
}

// The row whose value of a column the report shows for a row. A summary
// the report shows only at its group's breaks is computed along the rows
// (its value at the group's last row is the group's: the group of the
// columns it is computed for, the report without them), so every row of the group carries the
// value of the group's last row; any other column is read in the row
// itself. The group end is looked for once per group.
class ShownRow {
public:
    // The last row of the group is used only for a summary of this very query that carries the
    // result order mark. Without an expression, or without a "for" list in it, the level stays 0.
    ShownRow(AtQuery& query, const AtQCol& column)
        : m_query(query), m_bAtGroupEnd(column.GetQuery() == &query && column.IsSummary() && column.GetResultOrderMark()) {
        if (m_bAtGroupEnd && column.GetExpression() != nullptr) m_nLevel = ForListLevel(*column.GetExpression());
    }

    // True when For gives back the row it was asked for, which lets ExportFormattedRows read the
    // value from the row it already has.
    bool IsOwnRow() const { return !m_bAtGroupEnd; }
    DWORD For(DWORD dwRow) {
        if (!m_bAtGroupEnd) return dwRow;
        // If the group of row 4 ends at row 7, the first call scans and keeps 4 to 7; rows 5 to 7
        // are then answered from here, and row 8 starts a new scan.
        if (m_bKnown && dwRow >= m_dwStart && dwRow <= m_dwEnd) return m_dwEnd;
        // Looks ahead until the next row breaks at the level or there is none; dwEnd is the last
        // row before that. This fetches rows the walk has not reached yet, possibly beyond the
        // last row to be exported.
        DWORD dwEnd = dwRow, dwNext = 0;
        while (m_query.FetchNextRow(dwEnd, dwNext, TRUE) && !m_query.BreaksAtLevel(m_nLevel, dwNext)) dwEnd = dwNext;
        m_bKnown = true;
        m_dwStart = dwRow;
        m_dwEnd = dwEnd;
        return dwEnd;
    }

private:
    AtQuery& m_query;
    bool m_bAtGroupEnd;
    int m_nLevel = 0;
    // Needed because the bounds start at 0 and 0, which would otherwise pass for a known group
    // made up of row 0.
    bool m_bKnown = false;
    DWORD m_dwStart = 0;
    DWORD m_dwEnd = 0;
};

// How a walk over the rows ended.
enum class RowsEnd { AllRows, EndReached, Failed, Cancelled, FetchFailed };

// Calls sendRow for every row from dwFirst on, while the query finds another
// and the row is before end (one past the last row; none: no end), and asks
// the controller whether to go on every (fetch block + 1) rows. The rows
// before dwFirst are fetched but not sent. rdwEnd is one past the last row
// sent.
template <typename SendRow>
RowsEnd ExportRows(AtQuery& query, DWORD dwFirst, std::optional<DWORD> end, DWORD& rdwEnd, SendRow sendRow) {
    // Set first, so that a walk that sends nothing reports an empty range.
    rdwEnd = dwFirst;
    RowPacer pacer(query.GetFetchBatchSize(0xFFFF));
    DWORD dwRow = 0;
    // Rows that the query has already fetched are used as they are; the first fetch is made only
    // when there are none.
    BOOL bRow = query.GetFetchedRowCount() > 0 || query.FetchFirstRow(dwRow);
    // A fetch that succeeded without bringing a row must not start the loop.
    bRow = bRow && query.GetFetchedRowCount() > 0;
    // The walk starts at row 0 even when dwFirst is higher, since later rows are reached by
    // fetching through the earlier ones.
    for (dwRow = 0; bRow;) {
        // Tested only when a further row exists. With an end of 10, a query of exactly 10 rows
        // ends as AllRows and one of 11 as EndReached; the row cap message relies on that
        // difference.
        if (end && dwRow >= *end) return RowsEnd::EndReached;
        if (dwRow >= dwFirst) {
            // The refused row is not counted: rdwEnd still stands after the row before it.
            if (!sendRow(dwRow)) return RowsEnd::Failed;
            rdwEnd = dwRow + 1;
        }
        // Asked for skipped rows too, so that a long way to dwFirst can be cancelled. The row just
        // sent is already counted.
        if (!pacer.Continue()) return RowsEnd::Cancelled;
        DWORD dwNext = 0;
        bRow = query.FetchNextRow(dwRow, dwNext, TRUE);
        dwRow = dwNext;
    }
    // The rows also end where a fetch failed: that is no end of the data.
    return query.HasFetchFailed() ? RowsEnd::FetchFailed : RowsEnd::AllRows;
}

void ShowRowCount(IExportDocument& document, BOOL bCancelled, DWORD dwFirst, DWORD dwEnd) {
    // Rows 10 up to, but not including, 25 give 15. The comparison keeps the unsigned difference
    // from wrapping round to a huge count.
    const std::string text = std::string(ZelGetString(bCancelled ? IDS_EXPORT_CANCELLED_ROWS : IDS_EXPORT_DONE_ROWS)) +
                             std::to_string(dwEnd >= dwFirst ? dwEnd - dwFirst : 0);
    document.ShowStatusText(CString(text.c_str()), 5000);
}

}  // namespace

// The width in characters announced for a column. Class 0 takes it from the buffer length and the
// SQL type, the other known classes have fixed widths, and an unknown class gives 0.
int ExportDisplayWidth(const AtQCol& column, int nTypeClass) {
    switch (nTypeClass) {
        case 0: {
            const int nBuffer = column.GetBufferLength();
            switch (column.GetSqlType()) {
                // A buffer of 12 gives a width of 10 here and of 8 for type 3, whose buffer holds
                // four bytes that are not counted.
                case 2: return nBuffer - 2;
                case 3: return nBuffer - 4;
                // Two characters for each byte of the buffer.
                case 6: return 2 * nBuffer;
                case 18: {
                    AtQuery* pQuery = column.GetQuery();
                    const LONG nLimit = pQuery != nullptr ? pQuery->GetBlobTextLimit() : 0;
                    // A limit from 1 to 32766 is the width itself; no limit, no query or anything
                    // larger gives 32766. So 5000 stays 5000, while 0 and 40000 both become 32766.
                    return nLimit > 0 && nLimit < 32767 ? static_cast<int>(nLimit) : 32766;
                }
                default: return nBuffer;
            }
        }
        case 1: return 6;
        case 2: return 11;
        case 3: return 18;
        case 4:
        case 8: return 23;
        case 5: return 19;
        case 6: return 10;
        case 7: return 12;
        case 9: return 20;
        default: return 0;
    }
}

// Widens the year of the short date picture. An empty answer means there is nothing to widen, and
// the caller falls back to the column's own pattern.
CString FourDigitYearExportPattern(int nDataType, const CString& shortDatePicture, BOOL b24HourClock,
                                   const CString& timeSeparator) {
    if (nDataType != 4 && nDataType != 6) return CString();
    CString pattern = shortDatePicture;
    pattern.MakeLower();
    const int nYear = pattern.Find("yy");
    // A picture without a two-digit year, or with four digits already, is left to the column's
    // pattern; without the second test "yyyy" would grow to six letters.
    if (nYear < 0 || pattern.Find("yyyy") >= 0) return CString();
    // For "M/d/yy", lowered to "m/d/yy", nYear is 4: "m/d/" plus "yyyy" plus the empty rest gives
    // "m/d/yyyy". What follows the year is kept.
    pattern = pattern.Left(nYear) + "yyyy" + pattern.Mid(nYear + 2);
    // With ":" as separator and a 12-hour clock the example becomes "m/d/yyyy hh:mm am/pm".
    if (nDataType == 6) {
        pattern += " hh" + timeSeparator + "mm";
        if (!b24HourClock) pattern += " am/pm";
    }
    return pattern;
}

// Cuts blanks off both ends; a text of blanks only comes out empty. With neutral formats and a
// decimal separator of ",", " 12.50 " of class 3 becomes "12,50".
CString ExportCellText(const CString& value, int nTypeClass, BOOL bNeutralFormats, const CString& decimalSeparator) {
    const char* text = value;
    int begin = 0;
    int end = value.GetLength();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // An empty separator changes nothing, as it would join the digits on both sides of the point.
    if (bNeutralFormats && (nTypeClass == 3 || nTypeClass == 4) && decimalSeparator != "." &&
        !decimalSeparator.IsEmpty()) {
        std::string trimmed(text + begin, static_cast<size_t>(end - begin));
        const size_t dot = trimmed.find('.');
        // Only the first point is replaced.
        if (dot != std::string::npos) trimmed.replace(dot, 1, static_cast<const char*>(decimalSeparator));
        return CString(trimmed.c_str());
    }
    if (begin == 0 && end == value.GetLength()) return value;
    return value.Mid(begin, end - begin);
}

// Takes over the dlopen handle: the destructor closes it, so the caller must not. A null handle is
// accepted and makes Run answer FALSE.
ExportFilterHost::ExportFilterHost(void* hModule, std::string outputPath)
    : m_hModule(hModule), m_outputPath(std::move(outputPath)) {}

ExportFilterHost::~ExportFilterHost() {
    if (m_hModule != nullptr) dlclose(m_hModule);
}

// Looks up an entry of the filter by a name from the resource texts; null when there is no library
// or no such entry. Nothing checks the type, so Fn must match the signature the filter was built
// with.
template <typename Fn>
Fn ExportFilterHost::Entry(UINT nNameId) const {
    if (m_hModule == nullptr) return nullptr;
    return reinterpret_cast<Fn>(dlsym(m_hModule, ZelGetString(nNameId)));
}

// Shows one box for each known bit that is set; bits without a row in the table show nothing.
void ExportFilterHost::ShowErrorBits(int32_t bits, BOOL bInteractive) {
    if (bits == 0 || !bInteractive) return;
    for (const auto& entry : kErrorBitTexts)
        if (bits & entry.bit) ZelMessageBoxById(entry.textId, MB_OK | entry.style);
}

// Tells why a run failed after the filter had started. The filter is asked through an entry it
// need not have; when it names no reason, the user gets the general message.
void ExportFilterHost::FetchFilterErrors(BOOL bInteractive) {
    // After a failed fetch the reason is the database's (its dialog showed
    // it when someone is at the screen), not the filter's.
    int32_t bits = 0;
    if (!m_bFetchFailed)
        if (auto getErrors = Entry<ExportGetErrorsFn>(IDS_EXPORT_ENTRY_GET_ERRORS)) getErrors(&bits);
    if (bits != 0)
        NoteErrorBits(bits, bInteractive);
    else if (bInteractive)
        ZelMessageBoxById(IDS_EXPORT_FAILED, MB_OK | MB_ICONSTOP);
}

// Keeps the texts of the real errors for GetFailureText, then shows the boxes. The texts are noted
// with FALSE because ShowErrorBits shows them, and would otherwise appear twice.
void ExportFilterHost::NoteErrorBits(int32_t bits, BOOL bInteractive) {
    for (const auto& entry : kErrorBitTexts)
        if ((bits & entry.bit) && entry.style == MB_ICONSTOP) NoteFailure(entry.textId, FALSE);
    ShowErrorBits(bits, bInteractive);
}

void ExportFilterHost::NoteFailure(UINT nTextId, BOOL bInteractive) {
    // Noted silently, since the box below is made from the text's number.
    NoteFailure(CString(ZelGetString(nTextId)), FALSE);
    if (bInteractive) ZelMessageBoxById(nTextId, MB_OK | MB_ICONSTOP);
}

void ExportFilterHost::NoteFailure(const CString& text, BOOL bInteractive) {
    // A reason already contained in the text is not added again; new ones follow after a space, so
    // "A." and "B." become "A. B.".
    if (m_failure.Find(text) < 0) m_failure += (m_failure.IsEmpty() ? "" : " ") + text;
    if (bInteractive) ZelMessageBoxText(text, MB_OK | MB_ICONSTOP);
}

void ExportFilterHost::NoteFetchFailure(const AtQuery& query) {
    // Must be set before FetchFilterErrors runs, which leaves out the filter's own errors because
    // of it.
    m_bFetchFailed = true;
    NoteFailure(QueryRunFailureText(query), FALSE);
}

// Makes a column's title by the options in m_info, so it may be called only after the filter's
// initialize has filled them.
CString ExportFilterHost::Heading(const AtQCol& column, CStringList& headings) const {
    const BOOL bUnique = (m_info.optionFlags & EXPORT_OPTION_UNIQUE_TITLES) != 0;
    // MakeIdentifier hands over a string that must be deleted. The list of headings is passed only
    // when the filter wants unique titles, and must be the same list for all the columns of a run.
    std::unique_ptr<CString> heading(column.MakeIdentifier(
        bUnique ? &headings : nullptr, m_info.titleLengthLimit, (m_info.optionFlags & EXPORT_OPTION_TITLE_UNDERSCORES) != 0,
        (m_info.optionFlags & EXPORT_OPTION_KEEP_TITLE_CASE) != 0));
    return *heading;
}

BOOL ExportFilterHost::Run(AtQuery& query, IExportDocument& document, BOOL bNeedsData, std::optional<DWORD> firstRow,
                           std::optional<DWORD> lastRow, CObList* pColumns) {
    // Clears what an earlier run left behind, before the first return, so that the row range and
    // the failure text belong to this run.
    m_dwFirstRow = m_dwEndRow = 0;
    m_failure.Empty();
    m_bFetchFailed = false;
    if (m_hModule == nullptr) return FALSE;
    DWORD dwFirst = 0;
    // A given first row is taken as it is. Otherwise the fetch supplies it, and its result is not
    // looked at because ExportRows finds out for itself whether there are rows.
    if (firstRow)
        dwFirst = *firstRow;
    else
        query.FetchFirstRow(dwFirst);
    CObList& columns = pColumns != nullptr ? *pColumns : query.GetColumnList();

    // The same condition as in ExportToFile, written the other way round, for callers that run the
    // host directly.
    if (bNeedsData && !document.IsSnapshotData() && !document.IsDatabaseConnected() &&
        !(!document.CatalogHasDatabase() && document.HasHotFileAttached())) {
        NoteFailure(IDS_EXPORT_NO_DATABASE, TRUE);
        return FALSE;
    }
    auto initialize = Entry<ExportInitializeFn>(IDS_EXPORT_ENTRY_INITIALIZE);
    auto terminate = Entry<ExportTerminateFn>(IDS_EXPORT_ENTRY_TERMINATE);
    // Both entries are required before the filter is started, so that one that can be started can
    // also be finished.
    if (initialize == nullptr || terminate == nullptr) {
        // A library of the filter folder that is no filter: say so rather
        // than end without a word.
        NoteFailure(IDS_EXPORT_NOT_A_FILTER, document.IsInteractive());
        return FALSE;
    }

    try {
        // Fresh values for what the filter may leave unset: no options left from an earlier run,
        // and formatted cells as the mode.
        m_info = ExportFilterInfo{};
        m_mode = EXPORT_MODE_FORMATTED_CELLS;
        // The count includes columns that are left out later for want of a type class. An answer
        // of 0 means the filter could not start, and terminate is then not called.
        if (initialize(m_outputPath.c_str(), static_cast<int32_t>(columns.GetCount()), &m_mode, &m_info) == 0) {
            NoteErrorBits(m_info.errors, document.IsInteractive());
            // A filter that refuses without an error bit still gets a reason, so that the caller
            // is not left with an empty text.
            if (m_failure.IsEmpty()) NoteFailure(IDS_EXPORT_ERROR_FILE, FALSE);
            return FALSE;
        }
        // An optional entry; a filter without it is not told the names.
        if (auto databaseInfo = Entry<ExportDatabaseInfoFn>(IDS_EXPORT_ENTRY_DATABASE_INFO)) {
            const CString database = document.IsSnapshotData() ? CString() : document.GetDatabaseName();
            CString catalog = document.GetReportCatalogName();
            // A report without a stored catalog name gives its title in that place.
            if (catalog.IsEmpty()) catalog = document.GetTitle();
            const CString path = document.GetPathName();
            databaseInfo(database, catalog, path);
        }
        BOOL bDone = FALSE;
        switch (m_mode) {
            case EXPORT_MODE_FORMATTED_CELLS: bDone = ExportFormattedRows(query, document, columns, dwFirst, lastRow); break;
            case EXPORT_MODE_SQL_FULL:
            case EXPORT_MODE_SQL_INCLUDED: bDone = ExportSqlText(query, document, columns, bNeedsData); break;
            case EXPORT_MODE_RAW_VALUES:
            case EXPORT_MODE_TYPED_VALUES: bDone = ExportValues(query, document, columns, dwFirst, lastRow); break;
            // A mode that this host does not know is a failed export, not an empty one.
            default: bDone = FALSE; break;
        }
        if (!bDone) {
            // Asked while the library is still loaded. The terminate entry is not called after a
            // failure.
            FetchFilterErrors(document.IsInteractive());
            return FALSE;
        }
        // Cleared so that bits left from initialize are not taken for errors of terminate, the
        // step that can still fail in finishing the file.
        m_info.errors = 0;
        terminate(&m_info);
        NoteErrorBits(m_info.errors, document.IsInteractive());
        // A file the filter could not finish is no export.
        return (m_info.errors & EXPORT_ERROR_FILE_BITS) == 0;
    } catch (const CFileException& e) {
        char text[256] = {0};
        e.GetErrorMessage(text, sizeof text);
        NoteFailure(CString(text), document.IsInteractive());
        return FALSE;
    }
}

// Sends every row as texts. The columns are announced first, then their formats are made, then the
// rows are walked. A cancelled walk answers TRUE like a complete one, so the file is finished with
// the rows sent so far.
BOOL ExportFilterHost::ExportFormattedRows(AtQuery& query, IExportDocument& document, CObList& columns, DWORD dwFirst,
                                           std::optional<DWORD> last) {
    auto header = Entry<ExportColumnHeaderFn>(IDS_EXPORT_ENTRY_COLUMN_HEADER);
    auto cell = Entry<ExportColumnCellFn>(IDS_EXPORT_ENTRY_COLUMN_CELL);
    if (header == nullptr || cell == nullptr) return FALSE;

    // Each column's display format is made once for the run (its pattern
    // parsed once), not again for every value.
    struct Formatter {
        const AtQCol* column = nullptr;
        int32_t position = 0;
        int typeClass = 0;
        std::unique_ptr<DisplayValueFormat> format;
        // The value is read from the row the walk found once for all the
        // row's columns.
        bool bInRow = false;
        // Cells already made, found again by the raw bytes of the value, so that repeated values
        // are not formatted anew.
        RecentCellsOfColumn recent;
        std::unique_ptr<ShownRow> shown;
    };
    std::vector<Formatter> formatters;
    CStringList headings;
    int32_t position = 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++position) {
        const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
        int nClass = 0;
        // The column is left out but its position is used up: of columns 0, 1 and 2 with no class
        // for 1, the filter hears of 0 and 2.
        if (!pColumn->GetExportTypeClass(nClass)) continue;
        const CString heading = Heading(*pColumn, headings);
        if (header(position, heading, nClass, ExportDisplayWidth(*pColumn, nClass),
                   static_cast<int16_t>(pColumn->GetPrecision()), pColumn->IsSummary() ? 1 : 0) == 0)
            return FALSE;
        // The reference holds for this pass only, because the next emplace_back may move the
        // elements.
        Formatter& f = formatters.emplace_back();
        f.column = pColumn;
        f.position = position;
        f.typeClass = nClass;
        f.shown = std::make_unique<ShownRow>(query, *pColumn);
        // The value can be taken from the row's memory only if the column belongs to this query,
        // its text depends on the row's value alone, and no group end has to be looked up.
        f.bInRow = pColumn->GetQuery() == &query && pColumn->IsTextOfRowValue() && f.shown->IsOwnRow();
    }

    const BOOL bNeutral = (m_info.optionFlags & EXPORT_OPTION_NEUTRAL_FORMATS) != 0;
    for (Formatter& f : formatters) {
        CString pattern;
        // The four-digit year is a preference for people; a filter that asked for neutral formats
        // gets the column's neutral pattern instead.
        if (!bNeutral && PrefGetFourDigitYear())
            pattern = FourDigitYearExportPattern(f.column->GetDataType(), PrefGetShortDatePattern(),
                                                 PrefGetUse24HourClock(), PrefGetTimeSeparator());
        if (pattern.IsEmpty()) f.column->GetFormatPatternName(pattern, bNeutral);
        f.format = std::make_unique<DisplayValueFormat>(DataTypeToFormatType(f.column->GetDataType()), pattern);
    }
    const CString separator = document.GetDecimalSeparator();
    // The end of the rows: the caller's last row, and at most the filter's
    // row cap.
    std::optional<DWORD> end;
    // From an inclusive last row to an exclusive end: a last row of 99 gives 100.
    if (last) end = *last + 1;
    // With a cap of 1000, a last row of 4999 gives an end of 5000 and is capped to 1000, while a
    // last row of 99 stays at 100 and is not. A limit of 0 or less is no cap.
    const bool capped = m_info.rowLimit > 0 && (!end || *end > static_cast<DWORD>(m_info.rowLimit));
    if (capped) end = static_cast<DWORD>(m_info.rowLimit);

    m_dwFirstRow = dwFirst;
    RowsEnd how = RowsEnd::AllRows;
    {
        ShowProcessStatusId(IDS_EXPORT_RUNNING);
        // Lives to the end of this block, so the activity is over before the messages below
        // appear.
        ProcessControllerScope activity(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
        CString value;
        how = ExportRows(query, dwFirst, end, m_dwEndRow, [&](DWORD dwRow) {
            const BYTE* pRow = query.GetRowAddress(dwRow, CTableBuffer::kRead);
            for (Formatter& f : formatters) {
                // The value's text, trimmed as the cell is sent.
                if (!f.bInRow) {
                    // For may fetch rows ahead to find the group's end, and that too can move the
                    // page, so pRow is read again for the columns that follow.
                    f.column->GetValueText(f.shown->For(dwRow), value, *f.format);
                    // A large value's read may have moved the row's page.
                    pRow = query.GetRowAddress(dwRow, CTableBuffer::kRead);
                    if (cell(f.position, ExportCellText(value, f.typeClass, bNeutral, separator)) == 0) return false;
                    continue;
                }
                BOOL bNull = TRUE;
                const BYTE* pValue = f.column->GetValueInRow(pRow, bNull);
                const bool bMissing = bNull || pValue == nullptr;
                // The whole buffer of the value is the key. A missing value has no bytes and is
                // told apart from an empty one by the flag.
                const std::string_view bytes = bMissing ? std::string_view()
                                                        : std::string_view(reinterpret_cast<const char*>(pValue),
                                                                           static_cast<size_t>(f.column->GetBufferLength()));
                const CString* pCell = f.recent.Find(bytes, bMissing);
                if (pCell == nullptr) {
                    f.column->FormatRawValue(pValue, bNull, value, *f.format);
                    // The cell is kept as it is sent, already trimmed and with its separator, so a
                    // hit above needs no further work.
                    pCell = &f.recent.Keep(bytes, bMissing, ExportCellText(value, f.typeClass, bNeutral, separator));
                }
                if (cell(f.position, *pCell) == 0) return false;
            }
            return true;
        });
    }
    // Noted before the return, because Run asks for the filter's errors right after it and must
    // know that the fetch was to blame.
    if (how == RowsEnd::FetchFailed) NoteFetchFailure(query);
    if (how == RowsEnd::Failed || how == RowsEnd::FetchFailed) return FALSE;
    // Only a walk that stopped in front of a further row has hit the cap: 1000 rows under a cap of
    // 1000 give no message.
    const bool bCapReached = capped && how == RowsEnd::EndReached;
    const BOOL bCancelled = how == RowsEnd::Cancelled;
    if (bCapReached && document.IsInteractive()) {
        const std::string cap = std::to_string(m_info.rowLimit);
        ZelMessageBoxById(IDS_EXPORT_ROW_CAP, MB_OK | MB_ICONINFORMATION, cap.c_str());
    }
    ShowRowCount(document, bCancelled, m_dwFirstRow, m_dwEndRow);
    return TRUE;
}

// Sends the query's SQL in place of its rows: the columns first, then one call with the whole
// text. No row is walked, so the exported row range stays at 0.
BOOL ExportFilterHost::ExportSqlText(AtQuery& query, IExportDocument& document, CObList& columns, BOOL bNeedsData) {
    auto header = Entry<ExportColumnHeaderFn>(IDS_EXPORT_ENTRY_COLUMN_HEADER);
    auto sqlText = Entry<ExportSqlTextFn>(IDS_EXPORT_ENTRY_SQL_TEXT);
    if (header == nullptr || sqlText == nullptr) return FALSE;
    CStringList headings;
    int32_t position = 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++position) {
        const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
        const CString heading = Heading(*pColumn, headings);
        if (m_mode == EXPORT_MODE_SQL_FULL) {
            // The header of the full description: the SQL type takes the place
            // of the type class; width and the rest follow as the ABI has them.
            if (header(position, heading, bNeedsData ? pColumn->GetSqlType() : 0, pColumn->IsSummary() ? 1 : 0,
                       pColumn->GetBufferLength(), pColumn->GetPrecision()) == 0)
                return FALSE;
        } else {
            int nClass = 0;
            // Left out, though its position is used up and its heading has been made.
            if (!pColumn->GetExportTypeClass(nClass)) continue;
            if (header(position, heading, nClass, pColumn->IsSummary() ? 1 : 0, 0, 0) == 0) return FALSE;
        }
    }
    // The queries must be ready before a text is asked of them. ExportToFile has done this only
    // for filters that need data, so it is done here for the others.
    if (!document.RunReportQueries()) return FALSE;
    CString text;
    const BOOL bMade = m_mode == EXPORT_MODE_SQL_FULL ? query.GenerateSql(text, nullptr) : query.GetSourceSqlText(text);
    if (!bMade) return FALSE;
    // The text is a local, so the filter may use the pointer only during the call.
    return sqlText(text) != 0;
}

namespace {

// A value of the typed mode, by the column's SQL type: texts as texts,
// decimals as a text, a 32-bit integer or a double by their class, the
// types without a value as null, every other type as its bytes.
ExportCellValue TypedValue(const AtQCol& column, DWORD dwRow, int nClass, CString& text) {
    // Starts as the null value, which is returned as it stands for a null or a type without a
    // value.
    ExportCellValue value{};
    BOOL bNull = FALSE;
    const BYTE* pRaw = column.GetValuePointer(dwRow, bNull, 0);
    if (bNull || pRaw == nullptr) return value;
    switch (column.GetSqlType()) {
        case 1:
        case 2:
        case 3:
        case 11:
            column.GetFormattedValueText(dwRow, text, FALSE, FALSE);
            value.kind = EXPORT_VALUE_TEXT;
            // Points into the caller's string, which must live unchanged until the filter has
            // taken the cell.
            value.text = text;
            return value;
        case 6:
            column.GetFormattedValueText(dwRow, text, TRUE, TRUE);
            // The formatted text "42" goes out as a text for class 0, as the integer 42 for class
            // 2 and as the double 42.0 for any other class.
            if (nClass == 0) {
                value.kind = EXPORT_VALUE_TEXT;
                value.text = text;
            } else if (nClass == 2) {
                value.kind = EXPORT_VALUE_INT32;
                value.i = static_cast<int32_t>(std::strtol(text, nullptr, 10));
            } else {
                value.kind = EXPORT_VALUE_DOUBLE;
                value.d = std::strtod(text, nullptr);
            }
            return value;
        case 9:
        case 10: return value;
        default:
            value.kind = EXPORT_VALUE_BYTES;
            // Points to the value where it lies, without a copy, so it has to be used before
            // another read can move the row.
            value.bytes = pRaw;
            value.size = static_cast<uint32_t>(column.GetBufferLength());
            return value;
    }
}

}  // namespace

// Sends every row as binary values, raw or by type. Raw mode announces and sends all the columns;
// typed mode leaves out those without a type class. As with formatted rows, cancelling answers
// TRUE and keeps the rows sent so far.
BOOL ExportFilterHost::ExportValues(AtQuery& query, IExportDocument& document, CObList& columns, DWORD dwFirst,
                                    std::optional<DWORD> last) {
    auto header = Entry<ExportColumnHeaderFn>(IDS_EXPORT_ENTRY_COLUMN_HEADER);
    auto cell = Entry<ExportColumnValueFn>(IDS_EXPORT_ENTRY_COLUMN_VALUE);
    if (header == nullptr || cell == nullptr) return FALSE;
    struct Included {
        const AtQCol* column;
        int32_t position;
        int typeClass;
        // Behind a pointer, so that For can update the group it remembers although the row walk
        // sees the column as const.
        std::shared_ptr<ShownRow> shown;
    };
    std::vector<Included> included;
    CStringList headings;
    int32_t position = 0;
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr; ++position) {
        const auto* pColumn = static_cast<const AtQCol*>(columns.GetNext(pos));
        const CString heading = Heading(*pColumn, headings);
        // Stands for no class in raw mode, which sends the column all the same and does not use
        // the class.
        int nClass = -1;
        const BOOL bHasClass = pColumn->GetExportTypeClass(nClass);
        if (m_mode == EXPORT_MODE_RAW_VALUES) {
            if (header(position, heading, pColumn->GetSqlType(), pColumn->IsSummary() ? 1 : 0,
                       pColumn->GetBufferLength(), pColumn->GetPrecision()) == 0)
                return FALSE;
            included.push_back({pColumn, position, nClass, std::make_shared<ShownRow>(query, *pColumn)});
        } else if (bHasClass) {
            if (header(position, heading, nClass, ExportDisplayWidth(*pColumn, nClass), pColumn->IsSummary() ? 1 : 0,
                       0) == 0)
                return FALSE;
            included.push_back({pColumn, position, nClass, std::make_shared<ShownRow>(query, *pColumn)});
        }
    }
    m_dwFirstRow = dwFirst;
    std::optional<DWORD> end;
    if (last) end = *last + 1;
    const RowsEnd how = ExportRows(query, dwFirst, end, m_dwEndRow, [&](DWORD dwRow) {
        for (const Included& c : included) {
            // Declared outside the branches because value.text may point into it until the call of
            // cell has returned.
            CString text;
            ExportCellValue value{};
            // The value is read from the row the report shows it in, which for a summary at group
            // breaks is the group's last row.
            const DWORD dwShown = c.shown->For(dwRow);
            if (m_mode == EXPORT_MODE_RAW_VALUES) {
                BOOL bNull = FALSE;
                const BYTE* pRaw = c.column->GetValuePointer(dwShown, bNull, 0);
                if (!bNull && pRaw != nullptr) {
                    value.kind = EXPORT_VALUE_BYTES;
                    value.bytes = pRaw;
                    value.size = static_cast<uint32_t>(c.column->GetBufferLength());
                }
            } else {
                value = TypedValue(*c.column, dwShown, c.typeClass, text);
            }
            // A cell answered with 0 ends the walk as Failed, and Run then asks the filter for its
            // errors.
            if (cell(c.position, &value) == 0) return false;
        }
        return true;
    });
    // Marks the failure as the database's before Run looks for the filter's reasons.
    if (how == RowsEnd::FetchFailed) NoteFetchFailure(query);
    if (how == RowsEnd::Failed || how == RowsEnd::FetchFailed) return FALSE;
    const BOOL bCancelled = how == RowsEnd::Cancelled;
    ShowRowCount(document, bCancelled, m_dwFirstRow, m_dwEndRow);
    return TRUE;
}
