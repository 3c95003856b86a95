// Publishing a report as a PDF document: every formatted page of the report
// (page rows from the first to the last page asked for, each row's panels
// across) is drawn on its own PDF page of the report's paper size, swapped
// when the report is landscape, with the report's margins.
//
// The document is written to a temporary file beside the target, which is
// renamed over the target only when the whole document was written: a failed
// publish leaves an existing file as it was and no half-written one. A run
// of every page fails on a report with more page rows than page numbers
// count (kLastPossiblePage); a page range asked for ends where it says.
//
//     PdfPublisher publisher(report, factory);
//     publisher.Reset();
//     if (!publisher.Publish(path, options, error)) ShowError(error);
//
// For the run the document is in page layout, the activity controller is
// installed and, for a report shown in screen layout, its view does not
// draw; all of it is put back however the run ends. The automation member
// waits (a bounded time) after the run until the view has drawn.
//
// User-interface thread only.
#pragma once

#include "PdfRenderingVisitor.h"
#include "PublishDocument.h"

#include "output/instances/PageIterMech.h"

#include "CString.h"
#include "Geometry.h"
#include "wintypes.h"

#include <optional>
#include <string>

class AtRepFr;
class CDC;

struct PdfPublishOptions {
    CString title;
    CString author;
    CString creator;
    // The application's printer page (0.1 mm), used when the report's page
    // follows the printer; without it the report's own page size.
    std::optional<SIZE> printerPageSize;
    // The context pages are formatted on (mapped to 0.1 mm by the run); a
    // 600-dpi reference printer of the page size when none is given.
    CDC* pFormatDC = nullptr;
    // The last page row (from 0) a run of every page goes to; a report with
    // more page rows is not published. Lower only to try that end cheaply.
    WORD wLastPossiblePage = kLastPossiblePage;
};

class PdfPublisher {
public:
    // Without a document a plain one stands in (page layout, no view).
    PdfPublisher(AtRepFr& report, RenderingVisitorFactory& factory, IPublishDocument* pDocument = nullptr)
        : m_report(report), m_factory(factory), m_document(pDocument != nullptr ? *pDocument : m_plainDocument) {}

    // First page 0, last page the highest one: every page.
    BOOL Reset();
    // The colour overrides the next visitors are made with (fractions of
    // 255).
    BOOL SetDocOverrides(BOOL bFirst, BOOL bSecond, BOOL bThird, short nFirst, short nSecond, short nThird);
    void SetPageRange(WORD wFirst, WORD wLast) {
        m_wFirstPage = wFirst;
        m_wLastPage = wLast;
    }

    // Writes the document; false with the error's text on failure.
    bool Publish(const std::string& path, const PdfPublishOptions& options, CString& error);
    // The automation member: a missing name raises the argument error, a
    // failed run error 24658, each after the wait for the view; TRUE.
    BOOL PublishFromAutomation(const char* lpszFileName, const PdfPublishOptions& options = {});

    // The page size handed to the visitor: (width, height), swapped in
    // landscape.
    SIZE GetPublishedPageSize(const PdfPublishOptions& options) const;

private:
    std::unique_ptr<PdfVisitor> MakeVisitor();
    bool RenderPages(PdfVisitor& visitor, const std::string& path, const PdfPublishOptions& options, CString& error);

    AtRepFr& m_report;
    RenderingVisitorFactory& m_factory;
    PlainPublishDocument m_plainDocument;
    IPublishDocument& m_document;
    std::optional<PdfVisitorOverrides> m_overrides;
    WORD m_wFirstPage = 0;
    WORD m_wLastPage = 0;
};
