// The main job's report run: the report built over the catalog written by
// the first part (opened through the catalog session), saved through its
// document and opened again, its prompt answered and its query run,
// published as PDF, spreadsheet and HTML and its rows exported, each output
// checked against the plain statement's rows.
#include "SampleCatalogSession.h"
#include "SampleDatabase.h"
#include "SampleQuery.h"
#include "SampleReport.h"
#include "SampleSteps.h"

#include "AtPowerQuery.h"
#include "ZelStrings.h"
#include "data/values/SqlValueToText.h"
#include "ZelTextIds.h"
#include "layout/format/DisplayValueFormat.h"
#include "layout/model/AtRepFr.h"
#include "output/html/HtmlPublisher.h"
#include "output/publish/PdfPublisher.h"
#include "output/publish/PublishReport.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <fstream>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The database layer's type code of a double.
constexpr SHORT kSampleDoubleType = 8;

// The document's text as pdftotext reads it (its layout kept), read from
// its standard output: nothing is written beside the document. The program
// runs without a shell.
bool PdfText(const std::string& pdf, std::string& text, std::string& why) {
    const char* kProgram = "/usr/bin/pdftotext";
    if (!std::filesystem::exists(kProgram)) {
        why = std::string(kProgram) + " is missing (poppler-utils, scripts/install-deps.sh)";
        return false;
    }
    std::vector<std::string> args = {kProgram, "-layout", pdf, "-"};
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        why = "no pipe to read pdftotext's output through";
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    pid_t pid = 0;
    const int nSpawned = posix_spawn(&pid, kProgram, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    text.clear();
    char buffer[4096];
    for (ssize_t n; nSpawned == 0 && (n = ::read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buffer, static_cast<size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    if (nSpawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "pdftotext failed on " + pdf;
        return false;
    }
    return true;
}

}  // namespace

std::string FormatSampleAmount(double value) {
    // As the report's text shows the value: the double as the query summed
    // it, through the display format's own rounding of its significant
    // digits (7819.945 is 7,819.95 there, though the nearest binary double
    // lies a little below it).
    const DisplayValueFormat format(0, SAMPLE_REVENUE_FORMAT);
    CString text;
    SqlValueToText(text, kSampleDoubleType, sizeof value, 0, 0, &value, format);
    return text.GetString();
}

SampleReportResult RunSampleReport(const std::string& catalogPath, const SampleDatabase& database,
                                   const std::string& outputFolder, const std::vector<std::string>& answers,
                                   std::ostream& log) {
    SampleReportResult result;
    SampleCatalogSession session;
    std::string why;
    if (!session.Open(catalogPath, database, why)) {
        SampleStepError("Opening the catalog", why);
        return result;
    }
    // Declared after the session: the report and its query go first.
    SampleReport report;
    if (!BuildSampleReport(session.Catalog(), report, why)) {
        SampleStepError("Building the report", why);
        return result;
    }
    if (!AnswerSampleQuery(*report.pQuery, answers, why)) {
        SampleStepError("Answering the prompts", why);
        return result;
    }
    log << "  Built the report: a list grouped by region, with group and report totals\n";

    // Saved as a report file, closed, and read again from the file against
    // the open catalog: what is published below is the reopened report.
    const std::string reportPath =
        std::filesystem::absolute(std::filesystem::path(outputFolder) / SampleReportFileName()).lexically_normal().string();
    if (!SaveAndReopenSampleReport(session.Session(), reportPath, report, why) ||
        !SampleOutputWritten(reportPath, why)) {
        SampleStepError("Saving and reopening the report", why);
        return result;
    }
    result.reportPath = reportPath;
    log << "  Saved the report, closed it and opened it again from its file\n";
    if (!AnswerSampleQuery(*report.pQuery, answers, why)) {
        SampleStepError("Answering the reopened report's prompts", why);
        return result;
    }
    report.pQuery->Invalidate(FALSE);
    if (!report.pQuery->Execute(FALSE, TRUE)) {
        SampleStepError("Running the report's query", "the run failed");
        return result;
    }
    if (report.pQuery->GetFetchedRowCount() == 0) {
        SampleStepError("Running the report's query", "it fetched no rows");
        return result;
    }
    log << "  Ran the report's query: " << report.pQuery->GetFetchedRowCount() << " rows\n";

    const std::string pdfPath =
        std::filesystem::absolute(std::filesystem::path(outputFolder) / SAMPLE_REPORT_PDF).lexically_normal().string();
    const std::string catalogName = std::filesystem::path(catalogPath).filename().string();
    // An older document never stands for this run's result.
    std::error_code ignored;
    std::filesystem::remove(pdfPath, ignored);
    BuiltInRenderingVisitorFactory factory;
    PdfPublisher publisher(*report.pReport, factory);
    publisher.Reset();
    PdfPublishOptions options;
    options.title = "Revenue by region and product line";
    options.creator = "zelsample";
    CString error;
    if (!publisher.Publish(pdfPath, options, error)) {
        SampleStepError("Publishing the report as PDF", error.GetString());
        return result;
    }
    if (!SampleOutputWritten(pdfPath, why)) {
        SampleStepError("Publishing the report as PDF", why);
        return result;
    }
    result.pdfPath = pdfPath;
    result.nPages = report.pReport->GetPageTotal();
    log << "  Published the report as PDF\n";

    // The check: every row of the plain statement, as the report formats
    // it, on a line of the document's text.
    const int nYear = answers.empty() ? 0 : std::atoi(answers.front().c_str());
    SampleTable plain;
    if (!PlainRevenueRows(database, nYear, plain, why)) {
        SampleStepError("Checking the report", why);
        return result;
    }
    std::string text;
    if (!PdfText(pdfPath, text, why)) {
        SampleStepError("Checking the report", why);
        return result;
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    for (const auto& row : plain.rows) {
        // region, line, revenue, orders, region revenue
        const std::string revenue = FormatSampleAmount(std::strtod(row[2].c_str(), nullptr));
        bool bFound = false;
        for (const std::string& line : lines) {
            const size_t name = line.find(row[1]);
            if (name == std::string::npos) continue;
            const size_t amount = line.find(revenue, name);
            if (amount != std::string::npos && line.find(row[3], amount + revenue.size()) != std::string::npos) {
                bFound = true;
                break;
            }
        }
        if (!bFound) {
            SampleStepError("Checking the report", "no line shows " + row[0] + " / " + row[1] + " with " + revenue + " and " +
                                                 row[3] + " orders");
            return result;
        }
    }
    // The footers: each region's revenue, then the grand total, as the plain
    // rows sum them.
    std::vector<std::string> totals;
    double dGrand = 0;
    for (size_t r = 0; r < plain.rows.size(); ++r) {
        dGrand += std::strtod(plain.rows[r][2].c_str(), nullptr);
        if (r + 1 == plain.rows.size() || plain.rows[r + 1][0] != plain.rows[r][0])
            totals.push_back(FormatSampleAmount(std::strtod(plain.rows[r][4].c_str(), nullptr)));
    }
    totals.push_back(FormatSampleAmount(dGrand));
    size_t nTotal = 0;
    for (const std::string& line : lines)
        if (nTotal < totals.size() && (line.find("Region total") != std::string::npos ||
                                       line.find("Grand total") != std::string::npos)) {
            if (line.find(totals[nTotal]) == std::string::npos) {
                SampleStepError("Checking the report", "the total line \"" + line + "\" does not show " + totals[nTotal]);
                return result;
            }
            ++nTotal;
        }
    if (nTotal != totals.size()) {
        SampleStepError("Checking the report", "the document shows " + std::to_string(nTotal) + " of " +
                                             std::to_string(totals.size()) + " total lines");
        return result;
    }
    log << "  Checked the report's text against plain SQL: all " << plain.rows.size() << " rows and "
        << totals.size() << " totals\n";

    // The spreadsheet: one sheet row per list row (read back by the run's
    // script with an independent reader).
    const std::string xlsxPath =
        std::filesystem::absolute(std::filesystem::path(outputFolder) / SAMPLE_REPORT_XLSX).lexically_normal().string();
    std::filesystem::remove(xlsxPath, ignored);
    ReportPublishRequest spreadsheet;
    spreadsheet.format = PublishFormat::Xlsx;
    spreadsheet.path = xlsxPath;
    if (!PublishReportToFile(*report.pReport, spreadsheet, error)) {
        SampleStepError("Publishing the report as a spreadsheet", error.GetString());
        return result;
    }
    if (!SampleOutputWritten(xlsxPath, why)) {
        SampleStepError("Publishing the report as a spreadsheet", why);
        return result;
    }
    result.xlsxPath = xlsxPath;
    log << "  Published the report as a spreadsheet\n";

    // The HTML files: every row and total, as formatted, in a cell.
    const std::filesystem::path htmlFolder = std::filesystem::path(outputFolder) / SAMPLE_REPORT_HTML_FOLDER;
    // The folder may hold files of the user's: they stay (the earlier
    // run's files went before the job started).
    std::filesystem::create_directories(htmlFolder, ignored);
    try {
        HtmlPublisher html(*report.pReport, "Revenue by region and product line",
                           HtmlReportInfo{"sample-report", catalogName, std::filesystem::path()});
        html.Publish(htmlFolder, "sample-report");
    } catch (const HtmlException& e) {
        SampleStepError("Publishing the report as HTML", e.what());
        return result;
    }
    const std::string htmlMain = std::filesystem::absolute(htmlFolder / "sample-report.htm").lexically_normal().string();
    if (!SampleOutputWritten(htmlMain, why)) {
        SampleStepError("Publishing the report as HTML", why);
        return result;
    }
    std::string htmlText;
    for (const auto& entry : std::filesystem::directory_iterator(htmlFolder, ignored)) {
        if (entry.path().extension() != ".htm") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::stringstream all;
        all << file.rdbuf();
        htmlText += all.str();
    }
    for (const auto& row : plain.rows) {
        const std::string revenue = FormatSampleAmount(std::strtod(row[2].c_str(), nullptr));
        if (htmlText.find(">" + row[1] + "<") == std::string::npos || htmlText.find(revenue) == std::string::npos) {
            SampleStepError("Checking the HTML", "no cell shows " + row[1] + " or " + revenue);
            return result;
        }
    }
    for (const std::string& total : totals)
        if (htmlText.find(total) == std::string::npos) {
            SampleStepError("Checking the HTML", "no cell shows the total " + total);
            return result;
        }
    result.htmlMain = htmlMain;
    log << "  Published the report as HTML and checked its cells against plain SQL\n";

    const std::string csvPath =
        std::filesystem::absolute(std::filesystem::path(outputFolder) / SAMPLE_REPORT_CSV).lexically_normal().string();
    if (!ExportSampleReportRows(*report.pQuery, catalogName, csvPath, plain, why)) {
        SampleStepError("Exporting the rows as delimited text", why);
        return result;
    }
    result.csvPath = csvPath;
    log << "  Exported the rows through the delimited-text filter and checked them against plain SQL\n";
    result.ok = true;
    return result;
}
