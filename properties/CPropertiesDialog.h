// The Document Properties sheet of a catalog or report file: a Summary page
// whose descriptive texts the user edits and a Statistics page that only
// shows dates, counts and the edit time. This library holds what the pages
// show and what OK writes back; the windows that show them belong to the
// program and come in as an IDocumentPropertiesSheet, so that the library
// stays free of any window toolkit. Nothing is written to storage: the
// caller saves the file when it sees fit.
#pragma once

#include "CString.h"

#include <cstddef>

class CSummaryInfo;
class CDocSummaryInfo;

// The Summary page's values (the dialog's control ids in brackets).
struct SummaryPageValues {
    CString application;  // (133) shown only
    CString title;        // (110)
    CString subject;      // (111)
    CString author;       // (112)
    CString manager;      // (113)
    CString company;      // (114)
    CString category;     // (115)
    CString keywords;     // (116)
    CString comments;     // (117) several lines
    CString templateName; // (118)
    BOOL bSavePreview = FALSE;  // (119) shown only: the summary holds a thumbnail
};

// The Statistics page's values, all shown only.
struct StatisticsPageValues {
    CString created;     // (120)
    CString modified;    // (121)
    CString accessed;    // (122) the last-saved date again
    CString printed;     // (123)
    CString lastAuthor;  // (124)
    CString revision;    // (125)
    CString editTime;    // (126) "%lu Minutes"
    DWORD nPages = 0;    // (130)
    DWORD nWords = 0;    // (131)
    DWORD nChars = 0;    // (132)
    DWORD nSecurity = 0; // (134)
};

// One label of a page and the control it names; a separator line where
// nControlId is 0 and the label empty.
struct PropertiesPageRow {
    const char* lpszLabel;
    int nControlId;
};

struct PropertiesPageLayout {
    const char* lpszCaption;
    int nWidthDlu;   // the page's size in dialog units
    int nHeightDlu;
    const PropertiesPageRow* pRows;
    std::size_t nRows;
};

// The sheet's texts and page layouts, kept with the library.
namespace DocumentPropertiesText {
constexpr const char* kSheetCaption = "Document Properties";
const PropertiesPageLayout& SummaryPage();
const PropertiesPageLayout& StatisticsPage();
}  // namespace DocumentPropertiesText

// The modal sheet that shows the two pages, the first one selected and no
// Help button. Run returns TRUE when the user ends it with OK, with the
// Summary page's editable texts as the user left them.
class IDocumentPropertiesSheet {
public:
    virtual ~IDocumentPropertiesSheet() = default;
    virtual BOOL Run(SummaryPageValues& summary, const StatisticsPageValues& statistics) = 0;
};

class CPropertiesDialog {
public:
    // The pages' values of the two summaries (either may be null: its values
    // stay empty).
    static void FillPages(CSummaryInfo* pSummary, CDocSummaryInfo* pDocSummary, SummaryPageValues& summary,
                          StatisticsPageValues& statistics);
    // Writes the Summary page's editable texts back into the summaries given.
    static void ApplySummaryPage(const SummaryPageValues& summary, CSummaryInfo* pSummary,
                                 CDocSummaryInfo* pDocSummary);
    // Shows the sheet on the two summaries; on OK their descriptive texts
    // take the user's edits, any other ending changes nothing. TRUE on OK.
    static BOOL ShowSummaryInfo(CSummaryInfo* pSummary, CDocSummaryInfo* pDocSummary,
                                IDocumentPropertiesSheet& sheet);
};
