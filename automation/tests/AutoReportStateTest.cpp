// A report a client opened keeps to what it stands on: it is saved over its
// own file, and once its catalog is closed every member that needs the
// catalog says so instead of answering with no rows.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "AutoClientFixture.h"
#include "ZelTextIds.h"

namespace {

// Drives reports through the automation interface against real files in the test's folder,
// checking both the error numbers and texts a client gets and what is left on disk. SetUp writes a
// sample report, opens its catalog and then the report, so each test on this fixture starts with a
// live report in m_report. Calls expected to fail go through Failure, which turns the outcome into
// a number and a text to compare. The logon test stands on a plain client fixture instead, because
// it needs OpenReport to run with no catalog opened beforehand.
class AutoReportStateTest : public zeltest::AutoClientBase {
protected:
    void SetUp() override {
        AutoClientBase::SetUp();
        // A fatal assertion only leaves the function it is in, so after each helper that may
        // assert the test has to ask and stop by itself.
        if (HasFatalFailure()) return;
        m_reportPath = m_folder.Path() + "/revenue.zmr";
        zeltest::WriteSampleReportFile(m_catalogPath, m_reportPath);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog", {VARIANT::Bstr(m_catalogPath.c_str())}).GetBool());
        EXCEPINFO info;
        ASSERT_EQ(DispatchTry(m_pApp, "OpenReport", DISPATCH_METHOD,
                              {VARIANT::Bstr(m_reportPath.c_str()), VARIANT::Bstr("2021")}, &m_report, &info),
                  S_OK)
            << info.wCode << " " << info.bstrDescription.GetString();
        ASSERT_NE(m_report.GetDispatch(), nullptr);
    }
    void TearDown() override {
        // The report reference is dropped while the application of the base fixture is still
        // there; the base teardown comes after it.
        m_report = VARIANT();
        AutoClientBase::TearDown();
    }
    // The failure of a member: its number and its text.
    // (0, "") when the member succeeded.
    static std::pair<WORD, std::string> Failure(IDispatch* pDispatch, const char* lpszMember,
                                                const std::vector<VARIANT>& args) {
        // Numbers 1 and 2 are made up here for a member that is not found and for a call that
        // fails without an exception. Both carry a text, so a test that compares only the text
        // with "" still notices them.
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(pDispatch->GetIDsOfNames(lpszMember, &id))) return {1, "no such member"};
        VARIANT result;
        EXCEPINFO info;
        const HRESULT hr = pDispatch->Invoke(id, DISPATCH_METHOD, args, &result, &info);
        // Only DISP_E_EXCEPTION fills info, so its number and text are read in this case alone.
        if (hr == DISP_E_EXCEPTION) return {info.wCode, info.bstrDescription.GetString()};
        return FAILED(hr) ? std::pair<WORD, std::string>{2, "the call failed"} : std::pair<WORD, std::string>{0, ""};
    }

    std::string m_reportPath;
    VARIANT m_report;
};

TEST_F(AutoReportStateTest, AReportOpenedByAClientIsSavedOverItsOwnFile) {
    IDispatch* pReport = m_report.GetDispatch();
    // Rows must come back before anything is saved; the same check on the reopened files then
    // shows that the saved copies still work.
    ASSERT_GT(DispatchCallMethod(pReport, "RetrieveAll").GetI4(), 0);
    const auto before = std::filesystem::last_write_time(m_reportPath);
    EXPECT_EQ(Failure(pReport, "Save", {}).second, "");
    EXPECT_EQ(Failure(pReport, "SaveAs", {VARIANT::Bstr(m_reportPath.c_str())}).second, "");
    const std::string elsewhere = m_folder.Path() + "/copy.zmr";
    EXPECT_EQ(Failure(pReport, "SaveAs", {VARIANT::Bstr(elsewhere.c_str())}).second, "");
    EXPECT_TRUE(std::filesystem::exists(elsewhere));
    // Not earlier, rather than later: a quick save can fall within the same tick of the file
    // system's clock and leave an equal time.
    EXPECT_GE(std::filesystem::last_write_time(m_reportPath), before);
    // Back in its own file, saved again, and both files open.
    EXPECT_EQ(Failure(pReport, "SaveAs", {VARIANT::Bstr(m_reportPath.c_str())}).second, "");
    EXPECT_EQ(Failure(pReport, "Save", {}).second, "");
    DispatchCallMethod(pReport, "CloseReport");
    for (const std::string& path : {m_reportPath, elsewhere}) {
        SCOPED_TRACE(path);
        VARIANT reopened;
        EXCEPINFO info;
        ASSERT_EQ(DispatchTry(m_pApp, "OpenReport", DISPATCH_METHOD, {VARIANT::Bstr(path.c_str()), VARIANT::Bstr("2021")},
                              &reopened, &info),
                  S_OK)
            << info.bstrDescription.GetString();
        EXPECT_GT(DispatchCallMethod(reopened.GetDispatch(), "RetrieveAll").GetI4(), 0);
        DispatchCallMethod(reopened.GetDispatch(), "CloseReport");
    }
}

TEST_F(AutoReportStateTest, AReportWhoseCatalogWasClosedSaysSoAndWritesNothing) {
    IDispatch* pReport = m_report.GetDispatch();
    // The publisher is fetched while the catalog is still open, so that Publish itself, and not
    // PublishPDF, is what meets the closed catalog.
    VARIANT publisher = DispatchCallMethod(pReport, "PublishPDF");
    ASSERT_NE(publisher.GetDispatch(), nullptr);
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "CloseCatalog").GetBool());
    const std::string pdfPath = m_folder.Path() + "/revenue.pdf";
    // The list type is spelled out because the nested braces give the compiler nothing to deduce a
    // tuple from.
    for (const auto& [pDispatch, lpszMember, args] :
         std::initializer_list<std::tuple<IDispatch*, const char*, std::vector<VARIANT>>>{
             {pReport, "RetrieveAll", {}},
             {pReport, "Reexecute", {}},
             {publisher.GetDispatch(), "Publish", {VARIANT::Bstr(pdfPath.c_str())}},
             {pReport, "Export", {VARIANT::Bstr((m_folder.Path() + "/revenue.csv").c_str()), VARIANT::Bstr("Plaintab.flt")}},
         }) {
        SCOPED_TRACE(lpszMember);
        const auto [nNumber, text] = Failure(pDispatch, lpszMember, args);
        EXPECT_EQ(nNumber, IDS_AUTO_REPORT_CATALOG_CLOSED) << text;
        EXPECT_NE(text.find("revenue.zmr"), std::string::npos) << text;
    }
    // An error alone is not enough: a refused export must not leave an empty or partial file
    // behind either.
    EXPECT_FALSE(std::filesystem::exists(pdfPath));
    EXPECT_FALSE(std::filesystem::exists(m_folder.Path() + "/revenue.csv"));
    // What needs no catalog still answers, and the report closes.
    EXPECT_EQ(DispatchGet(pReport, "Name").GetBstr(), "revenue.zmr");
    DispatchCallMethod(pReport, "CloseReport");
}

TEST_F(AutoReportStateTest, NoExportOrPublicationIsWrittenOverAReportsName) {
    IDispatch* pReport = m_report.GetDispatch();
    VARIANT pdf = DispatchCallMethod(pReport, "PublishPDF");
    VARIANT sheet = DispatchCallMethod(pReport, "PublishExcel");
    ASSERT_NE(pdf.GetDispatch(), nullptr);
    // Reads the whole file as raw bytes; a file that can't be opened gives an empty string.
    auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string kept = bytes(m_reportPath);
    // No file of this name exists and its extension is in capitals, so the refusal has to come
    // from the name, whatever its case, and not from finding a file there.
    const std::string templatePath = m_folder.Path() + "/revenue.ZMT";
    for (const std::string& path : {m_reportPath, templatePath}) {
        for (const auto& [pDispatch, lpszMember, args] :
             std::initializer_list<std::tuple<IDispatch*, const char*, std::vector<VARIANT>>>{
                 {pdf.GetDispatch(), "Publish", {VARIANT::Bstr(path.c_str())}},
                 {sheet.GetDispatch(), "Publish", {VARIANT::Bstr(path.c_str())}},
                 {pReport, "Export", {VARIANT::Bstr(path.c_str()), VARIANT::Bstr("Plaintab.flt")}},
                 {pReport, "ExportText", {VARIANT::Bstr(path.c_str())}},
                 {pReport, "ExportHotfile", {VARIANT::Bstr(path.c_str())}},
             }) {
            // Only pdf was asserted above. A null sheet is passed over, since Failure calls
            // through the pointer.
            if (pDispatch == nullptr) continue;
            SCOPED_TRACE(std::string(lpszMember) + " " + path);
            const auto [nNumber, text] = Failure(pDispatch, lpszMember, args);
            EXPECT_EQ(nNumber, IDS_AUTO_EXPORT_OVER_REPORT) << text;
            EXPECT_NE(text.find(path), std::string::npos) << text;
        }
    }
    // Nor is the report saved under the name of another kind of file.
    const std::string pdfPath = m_folder.Path() + "/revenue.PDF";
    const auto [nNumber, text] = Failure(pReport, "SaveAs", {VARIANT::Bstr(pdfPath.c_str())});
    EXPECT_EQ(nNumber, IDS_AUTO_REPORT_OVER_OTHER_FORMAT) << text;
    EXPECT_NE(text.find(pdfPath), std::string::npos) << text;
    EXPECT_FALSE(std::filesystem::exists(pdfPath));
    // Compared inside EXPECT_TRUE so that a mismatch doesn't print two whole binary files.
    EXPECT_TRUE(bytes(m_reportPath) == kept);
    EXPECT_FALSE(std::filesystem::exists(templatePath));
    DispatchCallMethod(pReport, "CloseReport");
}

// A program without a user at the screen (started for its clients) opens
// a report whose catalog asks for a logon without a dialog: the call fails
// at once with the reason, and nobody is asked.
class AutoReportLogonTest : public zeltest::AutoClientBase {};

TEST_F(AutoReportLogonTest, AReportWhoseCatalogNeedsALogonFailsWithoutADialogInAProgramForClients) {
    const std::string reportPath = m_folder.Path() + "/revenue.zmr";
    zeltest::WriteSampleReportFile(m_catalogPath, reportPath);
    if (HasFatalFailure()) return;
    // Has to be set before OpenReport, which is the call that meets the logon.
    m_session->SetInteractive(false);
    VARIANT result;
    EXCEPINFO info;
    ASSERT_EQ(DispatchTry(m_pApp, "OpenReport", DISPATCH_METHOD,
                          {VARIANT::Bstr(reportPath.c_str()), VARIANT::Bstr("2021")}, &result, &info),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, IDS_AUTO_REPORT_CATALOG_LOGON) << info.bstrDescription.GetString();
    const std::string text = info.bstrDescription.GetString();
    EXPECT_NE(text.find(reportPath), std::string::npos) << text;
    // A percent sign left in the text would be a placeholder that was never filled in.
    EXPECT_EQ(text.find('%'), std::string::npos) << text;
    // Other questions may have been recorded; only one of the kind "logon" fails the test.
    for (const auto& asked : m_ui.asked) EXPECT_NE(asked.kind, "logon") << asked.text;
    // The failed call leaves nothing half open: no catalog in the session and no report document
    // in the application.
    EXPECT_FALSE(m_session->IsCatalogOpen());
    EXPECT_TRUE(GetAppAuto()->GetReportDocuments().empty());
}

}  // namespace
