// Publishing a report as a spreadsheet (XLSX): every formatted page of the
// report, formatted on a printer context, accepts the spreadsheet visitor,
// which writes the rows of the report's lists to one sheet.
//
// For the run the document is in page layout, its view does not draw and
// the activity controller is installed; afterwards the views are updated,
// and an automation run waits (a bounded time) until the view has drawn.
//
// Before the run each list frame narrower than its columns (their widths
// and gaps, plus 5) is widened so that the sheet receives every column;
// afterwards each gets back its exact size and size modes, however the run
// ends, and the report's full-width flag its old value.
//
// Once a page has given rows of a report's one plain list, the pages that
// would follow are not formatted: the visitor reads the list's next rows
// from its query (SpreadsheetListRows.h), which gives the same cells.
//
// The workbook is written to a temporary file beside the target, which is
// renamed over the target only when the whole workbook was written: a
// failed publish leaves an existing file as it was. Pages that would go on
// past the last page row page numbers count (kLastPossiblePage) fail the
// run rather than leave the later rows out.
//
//     XlsxPublisher publisher(report, document, factory);
//     publisher.Reset();
//     publisher.PublishFromAutomation(name);       // raises automation errors
//     publisher.RenderPages(path, options, error);  // Save As: answers false
//
// User-interface thread only.
#pragma once

#include "PublishDocument.h"
#include "XlsxRenderingVisitor.h"

#include "output/instances/PageIterMech.h"

#include "CString.h"
#include "Geometry.h"
#include "wintypes.h"

#include <filesystem>
#include <string>
#include <vector>

class AtListFr;
class AtRepFr;
class CDC;
class InRepObj;

// The size and size modes of a list frame before a spreadsheet run widened
// it.
class AtListFrObj {
public:
    AtListFrObj() = default;
    explicit AtListFrObj(AtListFr& frame);

    AtListFr* GetListFrame() const { return m_pFrame; }
    SIZE GetSize() const { return SIZE{m_nWidth, m_nHeight}; }
    // The frame's stored size and modes again, exactly as they were.
    void Restore() const;

private:
    AtListFr* m_pFrame = nullptr;  // not owned
    int m_nWidth = 0;
    int m_nHeight = 0;
    int m_nHorizontalMode = 0;
    int m_nVerticalMode = 0;
};

struct XlsxPublishOptions {
    // The context pages are formatted on (mapped to 0.1 mm by the run); a
    // 600-dpi reference printer of the report's page size when none is given.
    CDC* pFormatDC = nullptr;
    // The last page row (from 0) the run goes to; a report whose pages go on
    // below it gives no workbook. Lower only to try that end cheaply.
    WORD wLastPossiblePage = kLastPossiblePage;
};

class XlsxPublisher {
public:
    XlsxPublisher(AtRepFr& report, IPublishDocument& document, SpreadsheetVisitorFactory& factory)
        : m_report(report), m_document(document), m_factory(factory) {}
    ~XlsxPublisher();

    // First page 0, last page the highest one (the run does not read them).
    BOOL Reset();

    // The automation member: the checks of the name, the report and its
    // data, then the run. Raises an automation error when a check fails or
    // the run fails; TRUE otherwise.
    BOOL PublishFromAutomation(const char* lpszFileName, const XlsxPublishOptions& options = {});

    // Writes the workbook; false with the error's text on failure.
    bool RenderPages(const std::string& path, const XlsxPublishOptions& options, CString& error);

    // The widening before a run (public for the tests).
    void WidenListFrames(CDC* pDC);
    void WidenListFrame(InRepObj& instance);
    // Every saved list frame gets its size back; the list is emptied.
    void RestoreListFrames();
    const std::vector<AtListFrObj>& GetSavedListFrames() const { return m_saved; }
    WORD GetFirstPage() const { return m_wFirstPage; }
    WORD GetLastPage() const { return m_wLastPage; }

private:
    // The run while the document is in page layout.
    bool RenderInPageLayout(const std::filesystem::path& target, const XlsxPublishOptions& options, CString& error);
    // Writes the workbook at path; the messages name the target.
    bool Render(const std::string& path, const std::string& target, CDC* pDC, WORD wLastPossiblePage,
                CString& error);

    AtRepFr& m_report;
    IPublishDocument& m_document;
    SpreadsheetVisitorFactory& m_factory;
    std::vector<AtListFrObj> m_saved;
    WORD m_wFirstPage = 0;
    WORD m_wLastPage = 0;
};
