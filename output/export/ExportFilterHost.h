// Drives one export filter library through one export: Initialize, the
// database information, the headings and cells of the mode the filter asks
// for (0 formatted texts, 1 and 2 SQL text, 3 raw and 4 typed values), and
// Terminate, with the filter's error bits shown as messages (and kept as the
// run's failure text). Rows that a failed fetch ended early (the database
// refused the next batch, or the connection was lost) fail the run.
//
// The library is one that the filter scan found (see ExportFormatInfo.h);
// the host owns its handle and unloads it when it goes.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "platform/support/ExportFilterAbi.h"
#include "wintypes.h"

#include <optional>
#include <string>

class AtQCol;
class AtQuery;
class IExportDocument;

class ExportFilterHost {
public:
    // Takes a dlopen handle (may be null: the run then does nothing).
    ExportFilterHost(void* hModule, std::string outputPath);
    ~ExportFilterHost();
    ExportFilterHost(const ExportFilterHost&) = delete;
    ExportFilterHost& operator=(const ExportFilterHost&) = delete;

    // The whole export; TRUE on success. A run whose filter reports a
    // failure of the output file in Terminate has failed.
    BOOL Run(AtQuery& query, IExportDocument& document, BOOL bNeedsData, std::optional<DWORD> firstRow = std::nullopt,
             std::optional<DWORD> lastRow = std::nullopt, CObList* pColumns = nullptr);

    // Why the last run failed, as texts for the user (the filter's error
    // messages, a fetch that failed part-way and its reason): what a run
    // without windows hands to its caller, since it shows no message.
    const CString& GetFailureText() const { return m_failure; }

    // The rows sent by the last run: first and one past the last.
    DWORD GetFirstRowSent() const { return m_dwFirstRow; }
    DWORD GetEndRowSent() const { return m_dwEndRow; }

    // One message per set bit (interactive only), in the order 1, 2, 4 ... 256.
    static void ShowErrorBits(int32_t bits, BOOL bInteractive);

private:
    template <typename Fn>
    Fn Entry(UINT nNameId) const;
    void FetchFilterErrors(BOOL bInteractive);
    // ShowErrorBits, the texts kept as the run's failure too.
    void NoteErrorBits(int32_t bits, BOOL bInteractive);
    void NoteFailure(UINT nTextId, BOOL bInteractive);
    void NoteFailure(const CString& text, BOOL bInteractive);
    void NoteFetchFailure(const AtQuery& query);
    CString Heading(const AtQCol& column, CStringList& headings) const;
    BOOL ExportFormattedRows(AtQuery& query, IExportDocument& document, CObList& columns, DWORD dwFirst,
                             std::optional<DWORD> last);
    BOOL ExportSqlText(AtQuery& query, IExportDocument& document, CObList& columns, BOOL bNeedsData);
    BOOL ExportValues(AtQuery& query, IExportDocument& document, CObList& columns, DWORD dwFirst,
                      std::optional<DWORD> last);

    void* m_hModule;
    std::string m_outputPath;
    int32_t m_mode = 0;
    ExportFilterInfo m_info{};
    DWORD m_dwFirstRow = 0;
    DWORD m_dwEndRow = 0;
    CString m_failure;
    bool m_bFetchFailed = false;
};

// The width a column's values take, by its export type class.
int ExportDisplayWidth(const AtQCol& column, int nTypeClass);
// A cell text as the filter gets it: without its surrounding white space,
// and for single and double values with neutral formats the first "." as
// the given decimal separator.
CString ExportCellText(const CString& value, int nTypeClass, BOOL bNeutralFormats, const CString& decimalSeparator);

// The pattern a date (data type 4) or date-time (6) column is exported with
// under the four-digit-year preference: the short date picture in lower
// case with its first two-letter year made a four-letter one (a date-time
// adds its hours and minutes, and "am/pm" on the 12-hour clock). Empty -
// the column's General format stands - for other types and for a picture
// that has a four-letter year already or no year of two letters.
CString FourDigitYearExportPattern(int nDataType, const CString& shortDatePicture, BOOL b24HourClock,
                                   const CString& timeSeparator);
