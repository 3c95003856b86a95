// The main job's report: the revenue query of the sample catalog laid out as
// a grouped list on US Letter paper.
//
//  - the page header: a title with the catalog's name and the order year the
//    prompt was answered with;
//  - the body: a list of region, product line, revenue and orders, its
//    column titles repeated on every page, the region shown once per group;
//    a group header per region, a group footer with the region's revenue and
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

// The display format of revenue amounts.
constexpr const char* SAMPLE_REVENUE_FORMAT = "#,##0.00";

struct SampleReport {
    std::unique_ptr<AtRepFr> pReport;
    AtPowerQuery* pQuery = nullptr;  // the report's
    AtListFr* pList = nullptr;       // in the body
};

// Builds the report; FALSE with the reason when an item of the catalog is
// missing or an expression does not parse.
bool BuildSampleReport(CatFile& catalog, SampleReport& out, std::string& why);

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

// Saves the report as a report file at path (written beside it and renamed
// over it), closes it, and reads it back from the file against the open
// catalog: out then holds the reopened report, its query and its list.
// FALSE with the reason when the file cannot be written or read back.
bool SaveAndReopenSampleReport(CatFile& catalog, const std::string& path, SampleReport& report, std::string& why);

struct SampleTable;
// Exports the query's rows to path through the delimited-text filter
// plug-in of the filter folder and reads them back: TRUE when its lines,
// after the heading line, begin with the plain rows.
bool ExportSampleReportRows(AtPowerQuery& query, const std::string& catalogName, const std::string& path,
                            const SampleTable& plain, std::string& why);

// The main job's report part: opens the catalog, builds the report, answers
// its prompt from answers, runs its query on the SQLite file at
// databasePath, publishes it as SAMPLE_REPORT_PDF in outputFolder and checks
// the document's text against the plain statement's rows.
SampleReportResult RunSampleReport(const std::string& catalogPath, const std::string& databasePath,
                                   const std::string& outputFolder, const std::vector<std::string>& answers,
                                   std::ostream& log);

// An amount as SAMPLE_REVENUE_FORMAT shows it: two decimals, a comma
// between groups of three digits.
std::string FormatSampleAmount(double value);
