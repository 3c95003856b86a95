// Publishing a report to a file without a window: its layout is formatted
// page by page over its query's rows (the report's query mediators run the
// query as the pages ask for data) and written as PDF or as a spreadsheet.
// A caller with an open report document passes the document, so that its
// checks and its screen-layout flag take part; without one a plain document
// stands in (no template, connected, page layout).
//
//     CString error;
//     if (!PublishReportToFile(report, PublishFormat::Xlsx, "/out/revenue.xlsx", error)) Log(error);
//
// User-interface thread only.
#pragma once

#include "CString.h"

#include <optional>
#include <string>

class AtRepFr;
class CDC;
class IPublishDocument;

enum class PublishFormat { Pdf, Xlsx };

// The format of a file name's extension (".pdf", ".xlsx", any case); none
// for another one.
std::optional<PublishFormat> PublishFormatOfPath(const std::string& path);

struct ReportPublishRequest {
    PublishFormat format = PublishFormat::Pdf;
    std::string path;
    IPublishDocument* pDocument = nullptr;  // the open report document, if any
    CDC* pFormatDC = nullptr;              // a 600-dpi reference printer when none
    int nPdfResolution = 600;              // the PDF surface's dots per inch
    // PDF metadata.
    CString title;
    CString author;
    CString creator;
};

// Writes the report to the request's path; false with the error's text
// when it could not (an existing file is then left as it was).
bool PublishReportToFile(AtRepFr& report, const ReportPublishRequest& request, CString& error);
