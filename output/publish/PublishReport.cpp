/*
 * Picks a publisher for one request and runs it, and separately maps a path's extension to a
 * format. The request's format alone decides: the path's extension is not compared with it here,
 * so a caller who wants the two to agree asks PublishFormatOfPath first.
 */
#include "PublishReport.h"

#include "PdfPublisher.h"
#include "PublishDocument.h"
#include "XlsxPublisher.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

std::optional<PublishFormat> PublishFormatOfPath(const std::string& path) {
    // Only the last extension counts: "/out/q1.v2.XLSX" gives ".xlsx" after lower-casing, while
    // "report" gives an empty string and so no format.
    std::string extension = std::filesystem::path(path).extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension == ".pdf") return PublishFormat::Pdf;
    if (extension == ".xlsx") return PublishFormat::Xlsx;
    return std::nullopt;
}

bool PublishReportToFile(AtRepFr& report, const ReportPublishRequest& request, CString& error) {
    // Lives until the function returns, so it outlasts whichever publisher is given it.
    PlainPublishDocument plain;
    IPublishDocument& document = request.pDocument != nullptr ? *request.pDocument : plain;
    if (request.format == PublishFormat::Xlsx) {
        BuiltInSpreadsheetVisitorFactory factory;
        XlsxPublisher publisher(report, document, factory);
        // Either publisher is reset before its options are filled and its run starts.
        publisher.Reset();
        XlsxPublishOptions options;
        options.pFormatDC = request.pFormatDC;
        return publisher.RenderPages(request.path, options, error);
    }
    BuiltInRenderingVisitorFactory factory(request.nPdfResolution);
    PdfPublisher publisher(report, factory, &document);
    publisher.Reset();
    PdfPublishOptions options;
    options.title = request.title;
    options.author = request.author;
    options.creator = request.creator;
    options.pFormatDC = request.pFormatDC;
    return publisher.Publish(request.path, options, error);
}
