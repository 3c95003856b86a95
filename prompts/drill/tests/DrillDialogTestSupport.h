// A fake application for the drill-through dialog models: report files in
// a temporary folder, with the headers and report columns the test gives
// them.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "prompts/drill/DrillTargetChecks.h"
#include "prompts/drill/ReportColumn.h"
#include "ZelTestFolder.h"

namespace drilltest {

// Stands in for the application behind the drill dialog models, answering their questions from
// data the test sets. AddReport writes a real file, so checks for existence work, and records the
// report's header and columns under the same path. The reading methods look only in that record
// and never open the file. Folders, the active report and moved files are public members that a
// test changes directly.
const CTime kCatalogStamp(1700000000);
const CTime kOtherStamp(1600000000);

class FakeEnvironment : public IDrillTargetEnvironment {
public:
    struct Report {
        using Columns = std::vector<std::pair<const char*, int>>;  // name, data type
        // An empty initializer gives a report of kind 0 with the matching catalog stamp and a
        // readable but empty column list.
        Report(int k = 0, bool snap = false, CTime t = kCatalogStamp, bool withColumns = true, Columns c = {})
            : kind(k), snapshot(snap), stamp(t), hasColumns(withColumns), columns(std::move(c)) {}
        int kind;  // ReadReportHeader's answer
        bool snapshot;
        CTime stamp;
        // When false, reading the columns fails outright, which differs from success with no
        // columns.
        bool hasColumns;
        Columns columns;
    };

    // A report file in the folder; answers its path.
    CString AddReport(const std::string& name, Report report) {
        const std::string path = m_folder.Write(name, "report");
        m_reports[path] = std::move(report);
        return CString(path);
    }
    CString FolderPath() const { return CString(m_folder.Path()); }
    // Answers a path inside the folder without writing anything there.
    CString MissingFile(const std::string& name) const { return CString(m_folder.File(name)); }

    CString GetReportFolder() const override { return m_reportFolder; }
    void SetReportFolder(const CString& folder) override { m_reportFolder = folder; }
    CString GetActiveReportDirectory() const override { return m_activeDirectory; }
    CString GetActiveReportPath() const override { return m_activePath; }
    BOOL LocateReportFile(const CString&, const CString& path, CString& rFound) override {
        auto it = m_moved.find(std::string(path));
        // Paths are compared as exact strings, and rFound stays untouched when there is no entry.
        if (it == m_moved.end()) return FALSE;
        rFound = it->second.c_str();
        return TRUE;
    }
    int ReadReportHeader(const CString& path, ReportHeader& rHeader) override {
        auto it = m_reports.find(std::string(path));
        // An unrecorded path answers 4 and leaves the header as the caller had it.
        if (it == m_reports.end()) return 4;
        rHeader.snapshotFlag = it->second.snapshot ? 1 : 0;
        rHeader.catalogTime = it->second.stamp;
        return it->second.kind;
    }
    BOOL IsCompatibleCatalogStamp(const CTime& stamp) const override { return stamp == kCatalogStamp; }
    BOOL ReadReportColumns(const CString& path, CObList& rLinks) override {
        auto it = m_reports.find(std::string(path));
        if (it == m_reports.end() || !it->second.hasColumns) return FALSE;
        // The links are new objects without catalog ids. The environment keeps no pointer to them,
        // so releasing them is up to the caller.
        for (const auto& [name, type] : it->second.columns) rLinks.AddTail(new ReportColumn(CatListID(), name, type));
        return TRUE;
    }

    CString m_reportFolder;
    CString m_activeDirectory = "/reports/active";
    CString m_activePath;
    std::map<std::string, std::string> m_moved;

private:
    zeltest::TempFolder m_folder{"drilldlg"};
    std::map<std::string, Report> m_reports;
};

}  // namespace drilltest
