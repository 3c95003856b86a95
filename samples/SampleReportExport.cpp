// The main job's export: the report's rows written as delimited text by the
// delimited-text filter plug-in, which the program loads from its filter
// folder, and read back against the plain statement's rows.
#include "SampleQuery.h"
#include "SampleReport.h"

#include "AtPowerQuery.h"
#include "ZelPreferences.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "output/export/DocumentExport.h"
#include "output/export/ExportDocument.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// What the export asks of the sample report: its query has run on the
// database, nobody is at the screen, and it is not saved yet. (The report
// document answers this for a report of the program.)
class SampleExportDocument : public IExportDocument {
public:
    SampleExportDocument(AtQuery& query, std::string catalogName)
        : m_query(query), m_catalogName(std::move(catalogName)) {}

    AtQuery* GetExportQuery() override { return &m_query; }
    BOOL IsReportTemplate() const override { return FALSE; }
    BOOL IsSnapshotData() const override { return FALSE; }
    BOOL IsDatabaseConnected() const override { return TRUE; }
    BOOL CatalogHasDatabase() const override { return TRUE; }
    BOOL HasHotFileAttached() const override { return FALSE; }
    CString GetDatabaseName() const override { return CString(); }
    CString GetReportCatalogName() const override { return m_catalogName.c_str(); }
    CString GetTitle() const override { return "Revenue by region and product line"; }
    CString GetPathName() const override { return CString(); }
    BOOL RunReportQueries() override { return TRUE; }
    BOOL IsInteractive() const override { return FALSE; }
    CString GetDefaultReportFolder() const override { return CString(); }
    CString GetDecimalSeparator() const override { return PrefGetDecimalSeparator(); }
    // A hot file is another export; the main job writes none.
    BOOL WriteHotfile(const char*) override { return FALSE; }
    void ShowStatusText(const CString& text, UINT) override { m_status = text.GetString(); }

    const std::string& GetStatus() const { return m_status; }

private:
    AtQuery& m_query;
    std::string m_catalogName;
    std::string m_status;
};

// The fields of one line of delimited text: double quotes around a field
// keep delimiters in it, and two of them stand for one.
std::vector<std::string> SplitDelimited(const std::string& line, char delimiter) {
    std::vector<std::string> fields(1);
    bool bQuoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (bQuoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                bQuoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            bQuoted = true;
        } else if (c == delimiter) {
            fields.emplace_back();
        } else if (c != '\r') {
            fields.back() += c;
        }
    }
    return fields;
}

}  // namespace

bool ExportSampleReportRows(AtPowerQuery& query, const std::string& catalogName, const std::string& path,
                            const SampleTable& plain, std::string& why) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    SampleExportDocument document(query, catalogName);
    BOOL bDone = FALSE;
    try {
        ExportReport(document, path.c_str(), "Plaintab.flt", &bDone);
    } catch (CatalogAutomationError& e) {
        why = e.GetDescription().GetString();
        return false;
    }
    if (!bDone) {
        why = document.GetStatus().empty() ? std::string("the filter did not write the file") : document.GetStatus();
        return false;
    }
    // The heading line, then one line per row; the report's columns start
    // with the plain statement's.
    std::ifstream in(path, std::ios::binary);
    std::vector<std::vector<std::string>> rows;
    const size_t nColumns = plain.rows.empty() ? 0 : plain.rows.front().size();
    bool bHeading = true;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line == "\r") continue;
        std::vector<std::string> fields = SplitDelimited(line, ',');
        if (bHeading) {
            bHeading = false;
            if (fields.empty() || fields.front() != "Region Name") {
                why = "the file's first line is not the heading line";
                return false;
            }
            continue;
        }
        if (fields.size() < nColumns) {
            why = "a line of the file has " + std::to_string(fields.size()) + " fields";
            return false;
        }
        fields.resize(nColumns);
        rows.push_back(std::move(fields));
    }
    return SameRows(rows, plain.rows, why);
}
