// Save As through an export filter: the installed filters' types offered
// between the local-data and the spreadsheet types, and the report's rows
// written through the chosen filter (the delimited-text plug-in beside the
// tests) into a file that replaces the target only on success.
#include "ReportTestSupport.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ReportExportSave.h"
#include "SampleQuery.h"
#include "SampleReport.h"
#include "ZelTextIds.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

class ReportExportSaveTest : public ReportSessionTest {
protected:
    // The sample's revenue report, answered for 2021, in a new document on
    // the open catalog with its database connected.
    void MakeRevenueReport(bool bConnect = true) {
        m_ui.logonAnswers.push_back(Logon("User", "", bConnect));
        ASSERT_TRUE(m_session->OpenCatalogFile(m_catalog.c_str(), FALSE, TRUE));
        SampleReport report;
        std::string why;
        ASSERT_TRUE(BuildSampleReport(m_session->Catalog(), report, why)) << why;
        ASSERT_TRUE(AnswerSampleQuery(*report.pQuery, {"2021"}, why)) << why;
        m_doc.SetReport(report.pReport.release());
        ASSERT_TRUE(m_doc.OnNewDocument(m_context));
    }
    // The answer that chooses the request's export type nType.
    static ReportSaveAsAnswer Export(const std::string& path, int nType) {
        ReportSaveAsAnswer answer;
        answer.bOk = TRUE;
        answer.path = path.c_str();
        answer.nKind = REPORT_SAVE_EXPORT_FILTER_FIRST + nType;
        return answer;
    }
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CZelDoc m_doc;
};

// The installed filters' types (the delimited-text plug-in among them, and
// the export tests' own filters when they were built beside it), and the
// index of the delimited-text plug-in's.
std::vector<ReportExportType> InstalledTypes(int& nPlaintab) {
    ReportSaveAsRequest request;
    AddExportFilterTypes(request, FALSE);
    nPlaintab = -1;
    for (size_t i = 0; i < request.exportTypes.size(); ++i)
        if (request.exportTypes[i].library == "Plaintab.flt") nPlaintab = static_cast<int>(i);
    return request.exportTypes;
}

// kinds with n export types in place of the marker -1.
std::vector<int> WithExportTypes(const std::vector<int>& kinds, size_t n) {
    std::vector<int> out;
    for (int nKind : kinds) {
        if (nKind != -1) {
            out.push_back(nKind);
            continue;
        }
        for (size_t i = 0; i < n; ++i) out.push_back(REPORT_SAVE_EXPORT_FILTER_FIRST + static_cast<int>(i));
    }
    return out;
}

TEST_F(ReportExportSaveTest, SaveAsOffersTheInstalledFiltersAndWritesTheRowsThroughTheChosenOne) {
    MakeRevenueReport();
    int nPlaintab = -1;
    const std::vector<ReportExportType> installed = InstalledTypes(nPlaintab);
    ASSERT_GE(nPlaintab, 0);
    const std::string path = Folder() + "/revenue.csv";
    m_docUi.saveAsAnswers.push_back(Export(path, nPlaintab));
    ASSERT_TRUE(m_doc.DoSaveAs(nullptr, m_context)) << ::testing::PrintToString(m_docUi.messages);
    ASSERT_EQ(m_docUi.saveAsRequests.size(), 1u);
    const ReportSaveAsRequest& request = m_docUi.saveAsRequests[0];
    EXPECT_EQ(request.kinds, WithExportTypes({REPORT_SAVE_REPORT, REPORT_SAVE_TEMPLATE, REPORT_SAVE_HOT_FILE, -1,
                                              REPORT_SAVE_SPREADSHEET, REPORT_SAVE_PDF},
                                             installed.size()));
    ASSERT_EQ(request.exportTypes.size(), installed.size());
    const std::string& filterText = request.exportTypes[static_cast<size_t>(nPlaintab)].filterText;
    EXPECT_EQ(filterText.find("*.csv|"), filterText.size() - 6) << filterText;
    // The heading line, then the rows of 2021.
    const std::string text = Contents(path);
    EXPECT_EQ(text.rfind("\"Region Name\"", 0) == 0 || text.rfind("Region Name", 0) == 0, true) << text.substr(0, 80);
    EXPECT_NE(text.find("Mid West"), std::string::npos);
    EXPECT_NE(text.find("Power Tools"), std::string::npos);
    // An export is no save: the report keeps its own name and state.
    EXPECT_TRUE(m_doc.GetPathName().IsEmpty());
    EXPECT_TRUE(m_docUi.messages.empty());
}

TEST_F(ReportExportSaveTest, AFailedExportIsToldAndLeavesTheTargetAsItWas) {
    // Without its database the report's rows cannot be exported.
    MakeRevenueReport(false);
    const std::string path = Folder() + "/kept.csv";
    std::ofstream(path) << "the old contents";
    // The installed filter; a type the dialog did not offer (it names no
    // library, and none is loaded).
    int nPlaintab = -1;
    const size_t nInstalled = InstalledTypes(nPlaintab).size();
    ASSERT_GE(nPlaintab, 0);
    for (const int nType : {nPlaintab, static_cast<int>(nInstalled) + 3}) {
        m_docUi.messages.clear();
        m_docUi.saveAsAnswers.push_back(Export(path, nType));
        EXPECT_FALSE(m_doc.DoSaveAs(nullptr, m_context)) << nType;
        ASSERT_EQ(m_docUi.messages.size(), 1u) << nType;
        EXPECT_EQ(m_docUi.messages[0], static_cast<UINT>(IDS_REPORT_EXPORT_FAILED));
        EXPECT_EQ(Contents(path), "the old contents");
    }
    // Nothing of the export's own is left beside the target.
    int nFiles = 0;
    for (const auto& entry : fs::directory_iterator(Folder()))
        nFiles += entry.path().filename().string().find("zelexport") != std::string::npos ? 1 : 0;
    EXPECT_EQ(nFiles, 0);
}

TEST_F(ReportExportSaveTest, FilterTypesGoAfterTheLocalDataTypeOrBeforeTheSpreadsheet) {
    int nPlaintab = -1;
    const size_t nInstalled = InstalledTypes(nPlaintab).size();
    ASSERT_GE(nInstalled, 1u);
    struct Case {
        std::vector<int> kinds, expected;
    };
    const Case cases[] = {
        {{REPORT_SAVE_HOT_FILE, REPORT_SAVE_SPREADSHEET}, {REPORT_SAVE_HOT_FILE, -1, REPORT_SAVE_SPREADSHEET}},
        {{REPORT_SAVE_REPORT, REPORT_SAVE_SPREADSHEET, REPORT_SAVE_PDF},
         {REPORT_SAVE_REPORT, -1, REPORT_SAVE_SPREADSHEET, REPORT_SAVE_PDF}},
        {{REPORT_SAVE_TEMPLATE}, {REPORT_SAVE_TEMPLATE, -1}},
    };
    for (const Case& c : cases) {
        ReportSaveAsRequest request;
        request.kinds = c.kinds;
        AddExportFilterTypes(request, FALSE);
        EXPECT_EQ(request.kinds, WithExportTypes(c.expected, nInstalled));
        EXPECT_EQ(request.exportTypes.size(), nInstalled);
    }
    // A folder without filters adds nothing.
    ReportSaveAsRequest request;
    request.kinds = {REPORT_SAVE_HOT_FILE};
    AddExportFilterTypes(request, FALSE, Folder());
    EXPECT_EQ(request.kinds, std::vector<int>{REPORT_SAVE_HOT_FILE});
    EXPECT_TRUE(request.exportTypes.empty());
}

}  // namespace
}  // namespace apptest
