// The document side of an export for the tests: a query and the answers a
// report document gives about itself.
#pragma once

#include "output/export/ExportDocument.h"

#include <string>
#include <vector>

// Answers the export from public fields and fixed names, so a test sets a field to choose a case
// before it exports. Afterwards m_status and m_hotfiles hold, in call order, the messages and hot
// file paths the export passed in. The query is borrowed, so the test must keep it alive while
// exports run.
class FakeExportDocument : public IExportDocument {
public:
    explicit FakeExportDocument(AtQuery* pQuery) : m_pQuery(pQuery) {}

    AtQuery* GetExportQuery() override { return m_pQuery; }
    BOOL IsReportTemplate() const override { return m_bTemplate; }
    BOOL IsSnapshotData() const override { return FALSE; }
    BOOL IsDatabaseConnected() const override { return m_bConnected; }
    BOOL CatalogHasDatabase() const override { return TRUE; }
    BOOL HasHotFileAttached() const override { return FALSE; }
    CString GetDatabaseName() const override { return "Sample"; }
    CString GetReportCatalogName() const override { return "sample.cat"; }
    CString GetTitle() const override { return "Revenue"; }
    CString GetPathName() const override { return "/reports/revenue.rep"; }
    BOOL RunReportQueries() override { return m_bQueriesReady; }
    BOOL IsInteractive() const override { return m_bInteractive; }
    CString GetDefaultReportFolder() const override { return m_defaultFolder.c_str(); }
    CString GetDecimalSeparator() const override { return m_decimalSeparator.c_str(); }
    // Keeps only the path and reports success; no file appears at it.
    BOOL WriteHotfile(const char* lpszPath) override {
        m_hotfiles.push_back(lpszPath);
        return TRUE;
    }
    void ShowStatusText(const CString& text, UINT) override { m_status.push_back(static_cast<const char*>(text)); }

    AtQuery* m_pQuery;
    BOOL m_bTemplate = FALSE;
    BOOL m_bConnected = TRUE;
    BOOL m_bQueriesReady = TRUE;
    // While FALSE, a failed run reaches the caller as a CatalogAutomationError; when TRUE, the
    // tests look for its text in a message box.
    BOOL m_bInteractive = FALSE;
    std::string m_defaultFolder;
    std::string m_decimalSeparator = ".";
    std::vector<std::string> m_status;
    std::vector<std::string> m_hotfiles;
};
