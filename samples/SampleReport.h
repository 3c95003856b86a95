// The main job's report: the revenue query of the sample catalog laid out as
// a grouped list on US Letter paper.
//
//  - the page header: a title with the catalog's name and the order year the
//    prompt was answered with;
//  - the body: a list of region, product line, revenue and orders, its
//    column titles repeated on every page; a group header per region that
//    names it (its column blank in the rows), a group footer with the region's revenue and
//    order count, and the report's footer with the grand totals;
//  - the page footer: "Page n of m" and the current date.
//
// Revenue is shown with two decimals and digit grouping.
//
// The report owns its query (the report's own, which the list shares); the
// query is built from the catalog's items and still has to be answered and
// run.
#pragma once

#include "AtPowerQuery.h"
#include "catalog/catfile/CatFile.h"
#include "layout/model/AtRepFr.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

class AtListFr;
class CatalogSession;
class CZelDoc;
struct SampleDatabase;

// The display format of revenue amounts.
constexpr const char* SAMPLE_REVENUE_FORMAT = "#,##0.00";

struct SampleReport {
    std::unique_ptr<AtRepFr> pBuilt;       // the report as built, until its document takes it
    std::unique_ptr<CZelDoc> pDocument;    // the document it was reopened into, which holds it
    AtRepFr* pReport = nullptr;            // the built or the reopened report
    AtPowerQuery* pQuery = nullptr;        // the report's
    AtListFr* pList = nullptr;             // in the body

    SampleReport();
    SampleReport(SampleReport&&) noexcept;
    SampleReport& operator=(SampleReport&&) noexcept;
    ~SampleReport();
};

// Builds the report; FALSE with the reason when an item of the catalog is
// missing or an expression does not parse.
bool BuildSampleReport(CatFile& catalog, SampleReport& out, std::string& why);

// The name of the report file under the output folder: sample-report with
// the report extension of the text resource.
std::string SampleReportFileName();

// The file the main job publishes the report to, under the output folder.
constexpr const char* SAMPLE_REPORT_PDF = "sample-report.pdf";

// The spreadsheet and the folder of HTML files the report is published to.
constexpr const char* SAMPLE_REPORT_XLSX = "sample-report.xlsx";
constexpr const char* SAMPLE_REPORT_HTML_FOLDER = "sample-report-html";
// The file the main job exports the report's rows to.
constexpr const char* SAMPLE_REPORT_CSV = "sample-report.csv";

struct SampleReportResult {
    bool ok = false;      // published and exported, and each output holds the plain rows
    std::string reportPath;  // the report file, once saved and reopened
    std::string pdfPath;  // written when the report was published
    std::string xlsxPath;  // written when the report was published as a spreadsheet
    std::string htmlMain;  // the main HTML file, when the HTML was checked
    std::string csvPath;  // written when the rows were exported
    int nPages = 0;
};

// Saves the built report through a new report document as the report file
// at path (File Save, its Save As answered with path), closes the
// document, and opens the file again with its catalog through the
// session: report then holds the reopened document, its report, query and
// list. FALSE with the reason when the file cannot be written or read back.
bool SaveAndReopenSampleReport(CatalogSession& session, const std::string& path, SampleReport& report,
                               std::string& why);

struct SampleTable;
// Exports the query's rows to path through the delimited-text filter
// plug-in of the filter folder and reads them back: TRUE when its lines,
// after the heading line, begin with the plain rows.
bool ExportSampleReportRows(AtPowerQuery& query, const std::string& catalogName, const std::string& path,
                            const SampleTable& plain, std::string& why);

// The main job's report part: opens the catalog through the catalog
// session, builds the report, saves it through its document and opens it
// again, answers its prompt from answers, runs its query on the database,
// publishes it as PDF, spreadsheet and HTML and exports its rows in
// outputFolder, checking each output against the plain statement's rows.
SampleReportResult RunSampleReport(const std::string& catalogPath, const SampleDatabase& database,
                                   const std::string& outputFolder, const std::vector<std::string>& answers,
                                   std::ostream& log);

// An amount as the report's text shows it in SAMPLE_REVENUE_FORMAT (two
// decimals, a comma between groups of three digits), rounded by the display
// format as the report rounds it.
std::string FormatSampleAmount(double value);
