// A report file taken the road a user's report takes through the program
// without windows: opened quietly through the catalog session, its catalog
// located and opened as the file names it, its prompts answered, its query
// run, the report published as PDF, spreadsheet and HTML and its rows
// exported through the delimited-text filter plug-in. The damaged-report
// test and the fuzz target that opens reports with their catalog drive
// every file through it, so that what a damaged file reaches is what a user
// who opens it reaches.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CatalogSession;

struct ReportFileRun {
    bool opened = false;         // the document opened
    bool catalogOpened = false;  // its catalog was located and opened
    bool hasReport = false;      // the document holds a report object
    bool ran = false;            // the report's query has its data
    int published = 0;           // outputs written, of four
};

// Runs the file at path. The outputs go into outputFolder (left there, each
// replaced by the next run); answers answer the report's prompts in order.
// A refused open and a failed run or publish are told in the result; the
// road itself throws nothing a user's command would not catch, so an
// exception that comes out is a fault of the road (the not-built error of
// a path not built yet among them).
ReportFileRun RunReportFile(const std::string& path, CatalogSession& session, const std::string& outputFolder,
                            const std::vector<std::string>& answers);

// The setting those files are opened in: the sample database (a new SQLite
// file), the sample catalog over it (sample.cat) opened through a catalog
// session by its creator, and the sample report saved beside it
// (sample-report with the report extension), all in one folder. The
// catalog's creation time is fixed, so that reports saved in one setting
// find their catalog open in another.
class SampleReportSetting {
public:
    SampleReportSetting();
    ~SampleReportSetting();
    SampleReportSetting(const SampleReportSetting&) = delete;
    SampleReportSetting& operator=(const SampleReportSetting&) = delete;

    // Makes the setting in folder from the sample database's script; FALSE
    // with the reason when a step fails.
    bool Make(const std::string& folder, const std::string& sqliteScript, std::string& why);
    // Opens the sample catalog again when a report's catalog took its place
    // or it was closed; FALSE with the reason when it does not open.
    bool KeepCatalogOpen(std::string& why);

    CatalogSession& Session();
    const std::string& CatalogPath() const { return m_catalog; }
    const std::string& ReportPath() const { return m_report; }

private:
    struct Parts;
    std::unique_ptr<Parts> m_pParts;
    std::string m_catalog;
    std::string m_report;
};
