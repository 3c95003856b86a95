// HtmlPublisher: one report published as HTML files, headless. It holds the
// page range and the table-of-contents settings of a run, formats the report
// page by page through PageIterMech on a reference printer context mapped to
// 0.1 mm at 100 %, and hands every page to an HtmlWriter. Whatever way a run
// ends (done, cancelled, an HtmlException or any other exception), the
// report's layout mode, zoom and page settings are what they were before and
// the default process controller is installed again.
//
// A run of every page (to page 65535, the highest the range takes) fails on a
// report whose pages go on past it, rather than leave the later pages out; a
// range that ends before it ends where it says.
//
// The property setters follow the automation members of the publisher: a
// page outside 1..65535 is refused (the automation layer raises its argument
// error for argument 1 on false).
//
// User-interface thread only.
#pragma once

#include "output/html/HtmlWriter.h"

#include "query/mediators/ReportQColMediator.h"

#include "wintypes.h"

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

class OutputTempFolder;

class CDC;

class AtQCol;
class AtQuery;
class VARIANT;

// A member of the publisher given an argument it cannot take (the
// automation layer raises its argument error for the argument's number).
class HtmlArgumentError : public std::invalid_argument {
public:
    HtmlArgumentError(int nArgument, const std::string& what) : std::invalid_argument(what), m_nArgument(nArgument) {}
    int GetArgument() const { return m_nArgument; }

private:
    int m_nArgument;
};
class AtRepFr;
class HTMLOptions;
class PageIterMech;

// Whether a file name chosen for a run is usable: not empty, none of "/",
// "\\", "..", NUL, a control character, a space or one of < > ^ { } [ ] ' | ~
// and the double quote, and its name without extension not empty.
bool ValidateHtmlFileName(const std::string& fileName);

// Whether the folder is an existing directory and the base name a valid file
// name whose full path (joined in the folder) leaves room for the longest
// name the run makes (14 characters more, 260 at most).
bool ValidateOutputPath(const std::filesystem::path& folder, const std::string& baseName);

// The file name the Publish as HTML command proposes for a document title:
// the title up to its first "." (unless the title starts with it), then its
// spaces taken out from the left for as long as the first space is not the
// first character (a title that starts with a space keeps all of them).
std::string ProposeHtmlFileName(const std::string& title);

class HtmlPublisher {
public:
    // The report is not owned; the information goes to every writer.
    HtmlPublisher(AtRepFr& report, std::string title, HtmlReportInfo info);

    // The report's stored options: the page range, the table of contents
    // and its kind, duplicate suppression, and a column of the query for
    // every chosen entry (an entry whose column left the query is passed
    // over). Export meta tags stays as it was.
    void Reset(const HTMLOptions& options, const AtQuery& query);

    // ---- pages, from 1 ----
    long GetFromPage() const { return m_nFirstPage + 1L; }
    long GetToPage() const { return m_nLastPage + 1L; }
    bool SetFromPage(long nPage);
    bool SetToPage(long nPage);

    // ---- the table of contents ----
    bool GetToc() const { return m_bToc; }
    void SetToc(bool bOn) { m_bToc = bOn; }
    bool GetTocByPageNumber() const { return m_bTocByPageNumber; }
    // Setting it on while the table of contents is off first turns it on in
    // a frame.
    void SetTocByPageNumber(bool bOn);
    bool GetTocInFrame() const { return !m_bTocLinked; }
    // Turns the table of contents on, linked when not in a frame.
    void SetTocInFrame(bool bInFrame);
    bool GetSuppressTocDuplicates() const { return m_bSuppressDuplicates; }
    void SetSuppressTocDuplicates(bool bOn) { m_bSuppressDuplicates = bOn; }
    bool GetExportMetaTags() const { return m_bExportMetaTags; }
    void SetExportMetaTags(bool bOn) { m_bExportMetaTags = bOn; }
    // Appends a copy unless the list holds the same column already.
    void AddTocColumn(const ReportQColMediator& column);
    void ClearTocColumns() { m_tocColumns.clear(); }
    // The query's column at a position (counted from 0; a value that
    // converts to a 16-bit integer), else the first column of exactly that
    // name (a text), becomes a column of the table of contents, which is
    // turned on in a frame when it is off. False for a position that names
    // no column; HtmlArgumentError 1 for a value of neither kind, a name
    // that names no column and a column that cannot head a table of
    // contents (IsTocEligibleColumn).
    bool TocAddColumn(AtQuery& query, const VARIANT& column);
    const std::vector<ReportQColMediator>& GetTocColumns() const { return m_tocColumns; }

    // The "Generator" meta tag's content (tests pin it).
    void SetGeneratorText(const std::string& text) { m_generator = text; }
    // The last page (from 0) a run of every page goes to; lower only to try
    // a report longer than that cheaply.
    void SetLastPossiblePage(WORD nPage) { m_nLastPossiblePage = nPage; }

    // The run into the folder. Throws HtmlException 1 without a printer
    // context, 3 for a file that cannot be written or a name that
    // ValidateOutputPath refuses. A cancelled run keeps what it wrote.
    void Publish(const std::filesystem::path& folder, const std::string& baseName);

    // Counts the pages for "page n of m" on the run's context in place of
    // the plain count (the program's count shows its progress and can be
    // cancelled: 0, and the run stops as cancelled before writing).
    using PageCounter = std::function<WORD(CDC& dc)>;
    void SetPageCounter(PageCounter counter) { m_countPages = std::move(counter); }

    // ---- the view while a run lasts ----
    // The view's publishing flag, and its drawing switched off for a report
    // shown in screen layout: set while the pages are written, cleared
    // however the run ends.
    bool IsPublishing() const { return m_bPublishing; }
    bool IsViewDrawingSuppressed() const { return m_bDrawingSuppressed; }

    // ---- what the last run did ----
    // Pages and panels written; whether the user cancelled.
    unsigned GetPagesWritten() const { return m_nPagesWritten; }
    bool WasCancelled() const { return m_bCancelled; }
    // The writer's problems that did not stop the run (a button image not
    // written), as texts for the user.
    const std::vector<std::string>& GetWarnings() const { return m_warnings; }

private:
    // Writes the run's files into its temporary folder.
    void Run(OutputTempFolder& run, const std::string& baseName);
    void ConfigureWriter(HtmlWriter& writer) const;
    // The cancellable page loop: page numbers from the first page, one more
    // for every new page row.
    void WritePages(PageIterMech& pages, HtmlWriter& writer, unsigned nFirst);

    AtRepFr& m_report;
    std::string m_title;
    HtmlReportInfo m_info;
    WORD m_nFirstPage = 0;
    WORD m_nLastPage = 65534;
    // To page 65535, the highest the range takes.
    WORD m_nLastPossiblePage = 65534;
    bool m_bToc = true;
    bool m_bTocLinked = false;
    bool m_bTocByPageNumber = true;
    bool m_bExportMetaTags = false;
    bool m_bSuppressDuplicates = true;
    std::vector<ReportQColMediator> m_tocColumns;
    std::string m_generator;
    bool m_bPublishing = false;
    bool m_bDrawingSuppressed = false;
    unsigned m_nPagesWritten = 0;
    bool m_bCancelled = false;
    PageCounter m_countPages;
    std::vector<std::string> m_warnings;
};
