// The HTML publisher a client gets from PublishHTML, member by member, and
// the report's exports from ExportASCII to ExportHotfile, over the sample
// report opened as a client opens it.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "AutoClientFixture.h"
#include "AutoErrors.h"
#include "AutoReport.h"
#include "ZelTextIds.h"
#include "app/ReportDocument.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"

namespace {

namespace fs = std::filesystem;
using zeltest::AutoErrorOf;

WORD PutError(IDispatch* pObject, const char* lpszName, const VARIANT& value) {
    return AutoErrorOf(pObject, lpszName, DISPATCH_PROPERTYPUT, {value});
}

std::string FileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AutoPublishersTest : public zeltest::AutoClientBase {
protected:
    void SetUp() override {
        AutoClientBase::SetUp();
        if (HasFatalFailure()) return;
        const std::string reportPath = m_folder.Path() + "/revenue.zmr";
        zeltest::WriteSampleReportFile(m_catalogPath, reportPath);
        if (HasFatalFailure()) return;
        const VARIANT none = VARIANT::Bstr("");
        ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog",
                                       {VARIANT::Bstr(m_catalogPath.c_str()), none, none, none, none, VARIANT::Bool(TRUE)})
                        .GetBool());
        m_session->SetInteractive(false);
        m_report = DispatchCallMethod(m_pApp, "OpenReport", {VARIANT::Bstr(reportPath.c_str()), VARIANT::Bstr("2021")});
        ASSERT_NE(m_report.GetDispatch(), nullptr);
        m_pQuery = dynamic_cast<AutoReportDocument*>(CDispatchTarget::FromIDispatch(m_report.GetDispatch()))
                       ->GetDocument()
                       ->GetQuery();
        ASSERT_NE(m_pQuery, nullptr);
    }
    void TearDown() override {
        m_report = VARIANT();
        AutoClientBase::TearDown();
    }
    IDispatch* Report() { return m_report.GetDispatch(); }

    VARIANT m_report;
    AtQuery* m_pQuery = nullptr;
};

}  // namespace

TEST_F(AutoPublishersTest, TheHtmlPublishersMembersReadBackWhatWasSetAndResetGoesBackToTheReport) {
    VARIANT publisher = DispatchCallMethod(Report(), "PublishHTML", {});
    IDispatch* p = publisher.GetDispatch();
    ASSERT_NE(p, nullptr);
    // The page range: pages count from 1; 0 is refused and keeps the range.
    ASSERT_EQ(PutError(p, "FromPage", VARIANT::I4(2)), 0);
    ASSERT_EQ(PutError(p, "ToPage", VARIANT::I4(5)), 0);
    EXPECT_EQ(DispatchGet(p, "FromPage").GetI4(), 2);
    EXPECT_EQ(DispatchGet(p, "ToPage").GetI4(), 5);
    EXPECT_EQ(PutError(p, "FromPage", VARIANT::I4(0)), IDS_AUTO_BAD_ARGUMENT);
    EXPECT_EQ(PutError(p, "ToPage", VARIANT::Bstr("last")), IDS_AUTO_BAD_ARGUMENT);
    EXPECT_EQ(DispatchGet(p, "FromPage").GetI4(), 2);
    EXPECT_EQ(DispatchGet(p, "ToPage").GetI4(), 5);

    // Each switch reads back both ways; a value that is no Boolean is the
    // argument error.
    for (const char* lpszSwitch : {"TOC", "TOCInFrame", "ExportMetaTags", "SuppressTOCDuplicates", "TOCByPageNumber"}) {
        for (BOOL bOn : {TRUE, FALSE}) {
            ASSERT_EQ(PutError(p, lpszSwitch, VARIANT::Bool(bOn)), 0) << lpszSwitch;
            EXPECT_EQ(DispatchGet(p, lpszSwitch).GetBool() != FALSE, bOn != FALSE) << lpszSwitch;
        }
        EXPECT_EQ(PutError(p, lpszSwitch, VARIANT::Bstr("maybe")), IDS_AUTO_BAD_ARGUMENT) << lpszSwitch;
    }
    // A table of contents by page number switches the table on.
    ASSERT_EQ(PutError(p, "TOC", VARIANT::Bool(FALSE)), 0);
    ASSERT_EQ(PutError(p, "TOCByPageNumber", VARIANT::Bool(TRUE)), 0);
    EXPECT_TRUE(DispatchGet(p, "TOC").GetBool());

    // Columns of the table of contents: a position past the query's columns
    // is no column; an unknown name is the argument error.
    const long nColumns = m_pQuery->GetColumnCount();
    EXPECT_FALSE(DispatchCallMethod(p, "TOCAddColumn", {VARIANT::I2(static_cast<SHORT>(nColumns))}).GetBool());
    EXPECT_EQ(AutoErrorOf(p, "TOCAddColumn", DISPATCH_METHOD, {VARIANT::Bstr("no such column")}), IDS_AUTO_BAD_ARGUMENT);
    EXPECT_EQ(AutoErrorOf(p, "ClearTOCColumns", DISPATCH_METHOD, {}), 0);

    // Reset: the report's own options again.
    EXPECT_TRUE(DispatchCallMethod(p, "Reset", {}).GetBool());
    EXPECT_EQ(DispatchGet(p, "FromPage").GetI4(), 1);
    EXPECT_NE(DispatchGet(p, "ToPage").GetI4(), 5);
    EXPECT_FALSE(DispatchGet(p, "TOCByPageNumber").GetBool());
}

TEST_F(AutoPublishersTest, TheHtmlPublisherPublishesIntoAFolderAndRefusesABadOne) {
    VARIANT publisher = DispatchCallMethod(Report(), "PublishHTML", {});
    IDispatch* p = publisher.GetDispatch();
    ASSERT_NE(p, nullptr);
    const fs::path folder = fs::path(m_folder.Path()) / "html";
    fs::create_directories(folder);
    ASSERT_TRUE(DispatchCallMethod(p, "Publish", {VARIANT::Bstr(folder.c_str()), VARIANT::Bstr("revenue")}).GetBool());
    const std::string page = FileText(folder / "revenue.htm");
    ASSERT_FALSE(page.empty());
    EXPECT_NE(page.find("<html"), std::string::npos) << page.substr(0, 200);
    // A folder that is not there (the error names it), or no base name,
    // publishes nothing.
    EXPECT_EQ(AutoErrorOf(p, "Publish", DISPATCH_METHOD,
                          {VARIANT::Bstr((folder / "missing").c_str()), VARIANT::Bstr("revenue")}),
              IDS_AUTO_OUTPUT_FOLDER_MISSING);
    EXPECT_EQ(AutoErrorOf(p, "Publish", DISPATCH_METHOD, {VARIANT::Bstr(folder.c_str()), VARIANT::I4(3)}),
              IDS_AUTO_BAD_ARGUMENT);
    EXPECT_FALSE(fs::exists(folder / "missing"));
    // A publisher of a closed report says the report is closed.
    DispatchCallMethod(Report(), "CloseReport", {});
    EXPECT_EQ(AutoErrorOf(p, "ToPage", DISPATCH_PROPERTYGET, {}), IDS_AUTO_REPORT_CLOSED);
}

TEST_F(AutoPublishersTest, TheExportsFromExportAsciiToExportHotfileWriteTheirFiles) {
    const fs::path folder = fs::path(m_folder.Path()) / "exports";
    fs::create_directories(folder);
    const std::string firstColumn = m_pQuery->GetColumnAt(1)->GetName().GetString();

    // Delimited text: the headings line with the client's delimiter, then
    // one line a row.
    const fs::path ascii = folder / "revenue.txt";
    ASSERT_EQ(AutoErrorOf(Report(), "ExportASCII", DISPATCH_METHOD,
                          {VARIANT::Bstr(ascii.c_str()), VARIANT::I2(1), VARIANT::I2(0), VARIANT::Bstr(";"), VARIANT::I2(0)}),
              0);
    const std::string text = FileText(ascii);
    ASSERT_FALSE(text.empty());
    const std::string headings = text.substr(0, text.find_first_of("\r\n"));
    EXPECT_NE(headings.find(firstColumn), std::string::npos) << headings;
    EXPECT_NE(headings.find(';'), std::string::npos) << headings;
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 1) << text;
    // A bad delimiter argument (a number) is refused with its position.
    EXPECT_EQ(AutoErrorOf(Report(), "ExportASCII", DISPATCH_METHOD,
                          {VARIANT::Bstr(ascii.c_str()), VARIANT::I2(1), VARIANT::I2(0), VARIANT::I4(59)}),
              IDS_AUTO_BAD_ARGUMENT);

    // The others go through the export filters installed beside the
    // program: each writes its file, or says its format cannot serve (a
    // filter not installed here) and writes none.
    for (const char* lpszMember : {"ExportSQL", "ExportText", "ExportData", "ExportMorphane"}) {
        const fs::path file = folder / (std::string(lpszMember) + ".out");
        const WORD wError = AutoErrorOf(Report(), lpszMember, DISPATCH_METHOD, {VARIANT::Bstr(file.c_str())});
        if (wError == 0) {
            EXPECT_GT(fs::file_size(file), 0u) << lpszMember;
        } else {
            EXPECT_EQ(wError, IDS_EXPORT_FORMAT_NOT_USABLE) << lpszMember;
            EXPECT_FALSE(fs::exists(file)) << lpszMember;
        }
    }
    // The hot file is the program's own: the query's rows in a snapshot
    // file.
    const fs::path hotfile = folder / "revenue.zhf";
    ASSERT_EQ(AutoErrorOf(Report(), "ExportHotfile", DISPATCH_METHOD, {VARIANT::Bstr(hotfile.c_str())}), 0);
    EXPECT_GT(fs::file_size(hotfile), 0u);
    // An output file in a folder that is not there is refused.
    EXPECT_NE(AutoErrorOf(Report(), "ExportHotfile", DISPATCH_METHOD,
                          {VARIANT::Bstr((folder / "missing" / "rows.zhf").c_str())}),
              0);
}
