#include "output/html/HtmlPublisher.h"
#include "output/html/HtmlOptions.h"

#include "output/instances/InRepFr.h"
#include "output/instances/PageIterMech.h"

#include "layout/model/AtRepFr.h"
#include "query/mediators/ReportFetchFailure.h"
#include "query/mediators/ReportQueryMediator.h"

#include "AtQCol.h"
#include "AtQuery.h"
#include "Exceptions.h"
#include "OutputFiles.h"
#include "OleVariant.h"
#include "GdiDC.h"
#include "PrefAccessors.h"
#include "ProcessController.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// Room for the longest name a run adds to the base name ("_ctoc.htm", a
// page label) and the longest full path the folder may take.
constexpr size_t kNameRoom = 14;
constexpr size_t kMaxPath = 260;
constexpr long kMaxPage = 65535;

// The report's state that a run changes, put back when the run ends however
// it ends.
class ReportStateGuard {
public:
    explicit ReportStateGuard(AtRepFr& report)
        : m_report(report),
          m_bScreen(report.IsScreenLayout()),
          m_nZoomMode(report.GetZoomMode()),
          m_nZoomPercent(report.GetZoomPercent()),
          m_pageSize(report.GetPageSize()),
          m_nPaperCode(report.GetPaperCode()),
          m_bPortrait(report.IsPortrait()),
          m_margins{report.GetMargin(MARGIN_LEFT), report.GetMargin(MARGIN_TOP), report.GetMargin(MARGIN_RIGHT),
                    report.GetMargin(MARGIN_BOTTOM)} {}
    ~ReportStateGuard() {
        m_report.SetScreenLayout(m_bScreen);
        m_report.SetZoom(m_nZoomMode, m_nZoomPercent);
        const SIZE size = m_report.GetPageSize();
        if (size.cx != m_pageSize.cx || size.cy != m_pageSize.cy) m_report.SetPageSize(m_pageSize);
        const RECT margins{m_report.GetMargin(MARGIN_LEFT), m_report.GetMargin(MARGIN_TOP),
                           m_report.GetMargin(MARGIN_RIGHT), m_report.GetMargin(MARGIN_BOTTOM)};
        if (std::memcmp(&margins, &m_margins, sizeof margins) != 0) m_report.SetMargins(m_margins);
        m_report.SetPaperCode(m_nPaperCode);
        m_report.SetPortrait(m_bPortrait);
    }
    ReportStateGuard(const ReportStateGuard&) = delete;
    ReportStateGuard& operator=(const ReportStateGuard&) = delete;

private:
    AtRepFr& m_report;
    BOOL m_bScreen;
    int m_nZoomMode;
    int m_nZoomPercent;
    SIZE m_pageSize;
    int m_nPaperCode;
    BOOL m_bPortrait;
    RECT m_margins;
};

// The status text of a page: the page label in the resource's text.
std::string PublishingStatus(unsigned nPage, unsigned nPanel) {
    std::string text = ZelGetString(IDS_HTML_PUBLISHING_PAGE);
    if (const size_t at = text.find("%1"); at != std::string::npos) text.replace(at, 2, FormatPageLabel(nPage, nPanel));
    return text;
}

// The text of the failure being handled (inside a catch block).
std::string CurrentHtmlFailureText() {
    try {
        throw;
    } catch (const CException& failure) {
        char text[256] = {0};
        if (failure.GetErrorMessage(text, sizeof text)) return text;
    } catch (const std::exception& failure) {
        return failure.what();
    } catch (...) {
    }
    return ZelGetString(IDS_PDF_UNKNOWN_EXCEPTION);
}

}  // namespace

bool ValidateHtmlFileName(const std::string& fileName) {
    if (!IsValidHtmlBaseName(fileName)) return false;
    static constexpr char kRejected[] = " <>\\^{}[]'|~\"";
    if (fileName.find_first_of(kRejected) != std::string::npos) return false;
    const size_t dot = fileName.rfind('.');
    return dot != 0;  // the name without its extension is not empty
}

bool ValidateOutputPath(const fs::path& folder, const std::string& baseName) {
    std::error_code error;
    if (folder.empty() || !fs::is_directory(folder, error)) return false;
    if (!ValidateHtmlFileName(baseName)) return false;
    return (folder / baseName).string().size() + kNameRoom <= kMaxPath;
}

std::string ProposeHtmlFileName(const std::string& title) {
    std::string name = title;
    if (const size_t dot = name.find('.'); dot != std::string::npos && dot != 0) name.resize(dot);
    for (size_t space = name.find(' '); space != std::string::npos && space != 0; space = name.find(' '))
        name.erase(space, 1);
    return name;
}

HtmlPublisher::HtmlPublisher(AtRepFr& report, std::string title, HtmlReportInfo info)
    : m_report(report),
      m_title(std::move(title)),
      m_info(std::move(info)),
      m_bExportMetaTags(PrefGetHtmlPublishOption() != 0) {}

void HtmlPublisher::Reset(const HTMLOptions& options, const AtQuery& query) {
    // The stored pages were checked when they were set; a damaged file
    // still gives pages inside the range.
    m_nFirstPage = static_cast<WORD>(std::clamp<long>(options.fromPage, 1, kMaxPage) - 1);
    m_nLastPage = static_cast<WORD>(std::clamp<long>(options.toPage, 1, kMaxPage) - 1);
    m_bToc = options.bToc != FALSE;
    m_bTocLinked = options.bTocLinked != FALSE;
    m_bTocByPageNumber = options.bTocByPageNumber != FALSE;
    m_bSuppressDuplicates = options.bSuppressDuplicates != FALSE;
    m_tocColumns.clear();
    for (int i = 0; i < options.GetColumnCount(); ++i) {
        const GroupedColumnsListEntry* pEntry = options.GetColumn(i);
        if (!pEntry->IsSelected()) continue;
        if (AtQCol* pColumn = query.FindColumnById(pEntry->GetColumnId())) AddTocColumn(ReportQColMediator(pColumn));
    }
}

bool HtmlPublisher::SetFromPage(long nPage) {
    if (nPage < 1 || nPage > kMaxPage) return false;
    m_nFirstPage = static_cast<WORD>(nPage - 1);
    return true;
}

bool HtmlPublisher::SetToPage(long nPage) {
    if (nPage < 1 || nPage > kMaxPage) return false;
    m_nLastPage = static_cast<WORD>(nPage - 1);
    return true;
}

void HtmlPublisher::SetTocByPageNumber(bool bOn) {
    if (bOn && !m_bToc) {
        m_bToc = true;
        m_bTocLinked = false;
    }
    m_bTocByPageNumber = bOn;
}

void HtmlPublisher::SetTocInFrame(bool bInFrame) {
    m_bToc = true;
    m_bTocLinked = !bInFrame;
}

void HtmlPublisher::AddTocColumn(const ReportQColMediator& column) {
    if (std::find(m_tocColumns.begin(), m_tocColumns.end(), column) == m_tocColumns.end())
        m_tocColumns.push_back(column);
}

bool HtmlPublisher::TocAddColumn(AtQuery& query, const VARIANT& column) {
    CObList& columns = query.GetColumnList();
    AtQCol* pColumn = nullptr;
    VARIANT converted;
    if (VariantChangeType(converted, column, VT_I2) == S_OK) {
        const SHORT nPosition = converted.GetI2();
        if (nPosition < 0 || nPosition >= columns.GetCount()) return false;
        pColumn = static_cast<AtQCol*>(columns.GetAt(columns.FindIndex(nPosition)));
    } else if (VariantChangeType(converted, column, VT_BSTR) == S_OK) {
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr && pColumn == nullptr;) {
            auto* pCandidate = static_cast<AtQCol*>(columns.GetNext(pos));
            if (pCandidate->GetName() == converted.GetBstr()) pColumn = pCandidate;
        }
        if (pColumn == nullptr) throw HtmlArgumentError(1, "no column of the query has that name");
    } else {
        throw HtmlArgumentError(1, "a column is named by its position or its name");
    }
    if (!IsTocEligibleColumn(query, *pColumn))
        throw HtmlArgumentError(1, "the column is neither grouped nor associated with a group");
    if (!m_bToc) {
        m_bToc = true;
        m_bTocLinked = false;
    }
    AddTocColumn(ReportQColMediator(pColumn));
    return true;
}

void HtmlPublisher::ConfigureWriter(HtmlWriter& writer) const {
    writer.SetSuppressDuplicates(m_bSuppressDuplicates);
    if (m_bToc) {
        if (m_bTocLinked)
            writer.SetTocLinked();
        else
            writer.ClearTocLinked();
        writer.SetPageToc(m_bTocByPageNumber);
        for (const ReportQColMediator& column : m_tocColumns) writer.AddTocColumn(column);
    }
    writer.SetFirstPage(m_nFirstPage);
    writer.SetLastPage(m_nLastPage);
    writer.SetExportMetaTags(m_bExportMetaTags);
    if (!m_generator.empty()) writer.SetGeneratorText(m_generator);
}

void HtmlPublisher::Publish(const fs::path& folder, const std::string& baseName) {
    m_nPagesWritten = 0;
    m_bCancelled = false;
    m_warnings.clear();
    if (!ValidateOutputPath(folder, baseName))
        throw HtmlException(HTML_ERROR_FILE, "not a folder and file name to publish into: " + baseName);
    const fs::path mainFile = folder / (baseName + ".htm");
    if (const std::string refusal = OutputTargetRefusal(mainFile); !refusal.empty())
        throw HtmlException(HTML_ERROR_FILE, "cannot write " + mainFile.string() + ": " + refusal);
    // The run writes into a folder of its own beside its files, which take
    // their places only when it has written them all: a run that fails
    // part-way leaves the files of an earlier one as they were, and no main
    // file that links pages never written. The earlier run's files, once
    // out of the way, go without the publish waiting for them.
    OutputTempFolder run(folder, baseName, "zelhtml", OutputTempFolder::OldFiles::RemovedAfterCommit);
    if (!run.IsOpen()) throw HtmlException(HTML_ERROR_FILE, "cannot write into " + folder.string() + ": " + run.GetError());
    {
        ReportStateGuard restore(m_report);
        // The default controller comes back when the scope ends.
        ProcessControllerScope controller(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
        try {
            Run(run, baseName);
        } catch (const HtmlException& e) {
            // The message names the file by the place it was to take.
            std::string text = e.what();
            const std::string temporary = run.GetPath().string();
            for (size_t at = text.find(temporary); at != std::string::npos; at = text.find(temporary, at))
                text.replace(at, temporary.size(), folder.string());
            throw HtmlException(e.GetCode(), text);
        } catch (...) {
            // Whatever failed the run (a file, a service not built, the
            // database), the caller hears of it as the run's failure.
            throw HtmlException(HTML_ERROR_FILE, CurrentHtmlFailureText());
        }
    }
    // Pages made from rows that stopped early are no pages of the report.
    if (CString reason; ReportFetchFailed(&m_report, reason)) throw HtmlException(HTML_ERROR_FILE, reason.GetString());
    // A cancelled run keeps what it wrote; a page count cancelled wrote nothing.
    if (m_bCancelled && m_nPagesWritten == 0) return;
    std::string error;
    if (!run.Commit(baseName + ".htm", error)) throw HtmlException(HTML_ERROR_FILE, "cannot write " + error);
}

void HtmlPublisher::Run(OutputTempFolder& run, const std::string& baseName) {
    // A report published before its query ran (one a program built, or one
    // just opened from its file) runs it first, through its query mediator:
    // a crosstab's layout then follows the columns its run makes. Nothing
    // is written when it does not run.
    // A crosstab that ran by another road has the layout follow its run's
    // columns; one whose layout cannot is not read.
    if (ReportQueryMediator* pMediator = m_report.GetQueryMediator(); pMediator != nullptr) {
        const int nRan = pMediator->EnsureQueryRan();
        if (nRan != 1)
            throw HtmlException(HTML_ERROR_FILE,
                                ZelGetString(nRan < 0 ? IDS_PUBLISH_STALE_COLUMNS : IDS_PUBLISH_QUERY_NOT_RUN));
    }
    const fs::path& folder = run.GetPath();
    // While its pages are formatted for HTML, list cells whose text is not
    // measured are bound from what their column shares; never stored, and
    // cleared however the run ends.
    struct HtmlCellsScope {
        explicit HtmlCellsScope(AtRepFr& report) : report(report) { report.SetCellsForHtml(TRUE); }
        ~HtmlCellsScope() { report.SetCellsForHtml(FALSE); }
        AtRepFr& report;
    } htmlCells(m_report);
    const bool bScreen = m_report.IsScreenLayout() != FALSE;
    m_report.SetScreenLayout(FALSE);
    m_report.SetZoom(ZOOM_PERCENT, 100);
    const SIZE pageSize = m_report.GetPageSize();
    std::unique_ptr<CDC> pDC = CDC::CreateReferencePrinter(pageSize.cx, pageSize.cy);
    if (!pDC) throw HtmlException(HTML_ERROR_NO_PRINTER, "no printer context to format the pages with");
    SetTenthMillimetreMapping(*pDC, 100);

    WORD nFirst = m_nFirstPage;
    WORD nLast = m_nLastPage;
    if (nLast < nFirst) std::swap(nFirst, nLast);
    if (m_report.ShowsPageCount()) {
        const WORD nTotal = m_countPages ? m_countPages(*pDC) : CountReportPageRows(m_report, pDC.get());
        if (nTotal == 0 && m_countPages) {
            m_bCancelled = true;
            return;
        }
        m_report.SetPageTotal(nTotal);
    }

    // A range that reaches the limit is every page: a stop there with the
    // report going on would leave its later pages out.
    const bool bToLimit = nLast >= m_nLastPossiblePage;
    if (bToLimit) nLast = m_nLastPossiblePage;
    PageIterMech pages(m_report, pDC.get(), nLast, nFirst);
    HtmlWriter writer(folder, baseName, m_title, m_info);
    ConfigureWriter(writer);
    // The system's work on each page file overlaps formatting the next
    // page. A page file whose name is new in the target folder takes its
    // place as soon as it is written (it replaces nothing, and a run that
    // fails removes it again); the main file and every file that replaces
    // one wait for the commit.
    HtmlFileQueue::WrittenCallback moveNewFile;
    if (run.ListTarget()) {
        moveNewFile = [&run, mainName = baseName + ".htm"](const fs::path& path) {
            std::string name = path.filename().string();
            if (name != mainName) run.MoveNewFile(name);
        };
    }
    writer.WriteFilesInBackground(std::move(moveNewFile));
    writer.SetFirstPage(nFirst);
    writer.SetLastPage(nLast);

    // The view's flags while the pages are written, cleared however the
    // run ends.
    struct ViewFlags {
        ViewFlags(bool& rbPublishing, bool& rbDrawingSuppressed, bool bScreen)
            : publishing(rbPublishing), suppressed(rbDrawingSuppressed) {
            publishing = true;
            suppressed = bScreen;
        }
        ~ViewFlags() {
            publishing = false;
            suppressed = false;
        }
        bool& publishing;
        bool& suppressed;
    } flags(m_bPublishing, m_bDrawingSuppressed, bScreen);
    try {
        WritePages(pages, writer, nFirst);
        if (bToLimit && pages.StoppedAtLastRow()) {
            // The run's folder in the text becomes the target's as the
            // failure leaves.
            std::string text = ZelGetString(IDS_HTML_NOT_WRITTEN);
            if (const size_t at = text.find("%1"); at != std::string::npos)
                text.replace(at, 2, (folder / (baseName + ".htm")).string());
            throw HtmlException(HTML_ERROR_FILE, text + " " + PageLimitReason(nLast) + ".");
        }
        writer.FinishFiles();
    } catch (...) {
        writer.CloseTocFiles();
        m_warnings = writer.GetWarnings();
        throw;
    }
    writer.CloseTocFiles();
    m_warnings = writer.GetWarnings();
    if (!writer.TocFilesWritten()) throw HtmlException(HTML_ERROR_FILE, m_warnings.back());
}

void HtmlPublisher::WritePages(PageIterMech& pages, HtmlWriter& writer, unsigned nFirst) {
    unsigned nPage = nFirst;
    bool bFirst = true;
    for (pages.First(); !pages.IsDone(); pages.Next()) {
        InRepFr& page = *pages.Current();
        WORD wDown = 0;
        WORD wAcross = 0;
        page.GetPageNumbers(wDown, wAcross);
        if (wAcross == 0 && !bFirst) ++nPage;
        ShowProcessStatus(PublishingStatus(nPage, wAcross).c_str());
        writer.WritePage(page, nPage, wAcross);
        ++m_nPagesWritten;
        bFirst = false;
        if (!ContinueProcess()) {
            m_bCancelled = true;
            break;
        }
    }
}
