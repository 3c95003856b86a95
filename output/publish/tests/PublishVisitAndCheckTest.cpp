// The rendering visitors' dispatch (each instance kind and each band kind to
// its own visit, a list's fixed bands before its bands), the spreadsheet's
// day numbers and number formats, and the checks and error numbers of the
// spreadsheet publisher's automation member.
#include "output/publish/SpreadsheetCells.h"
#include "output/publish/XlsxPublisher.h"

#include "output/instances/InFixedFr.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InGraph.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepBMP.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"
#include "output/instances/InstanceServices.h"
#include "output/instances/tests/InTextFrTestSupport.h"
#include "output/instances/tests/PageTestReport.h"

#include "catalog/logon/CatalogArgumentChecks.h"
#include "layout/format/AtDataFormat.h"
#include "layout/model/ReportInstanceFactory.h"

#include "BrnTypes.h"
#include "QueryPlainValueFormat.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include <vector>

#include <sys/stat.h>

namespace {

// Names each visit it gets.
class NamingVisitor : public RenderingVisitor {
public:
    // Each visit appends its own word and a trailing space, so the text shows both which visits
    // ran and in what order. Expected texts must end in that space too.
    void VisitCrosstabForm(InXFormFr&) override { seen += "crosstab-form "; }
    void VisitBand(ListInst&) override { seen += "band "; }
    void VisitSpacer(InSpacer&) override { seen += "spacer "; }
    void VisitRow(RowInst&) override { seen += "row "; }
    void VisitGroupBand(HFInst&) override { seen += "group-band "; }
    void VisitPage(InRepFr&) override { seen += "page "; }
    void VisitTitle(InTitleFr&) override { seen += "title "; }
    void VisitForm(InFormFr&) override { seen += "form "; }
    void VisitColumnTitles(InColumnTitles&) override { seen += "column-titles "; }
    void VisitText(InTextFr&) override { seen += "text "; }
    void VisitFixed(InFixedFr&) override { seen += "fixed "; }
    void VisitList(InListFr&) override { seen += "list "; }
    void VisitGraph(InGraph&) override { seen += "graph "; }
    void VisitFrame(InFrame&) override { seen += "frame "; }
    void VisitOleObject(InOleObject&) override { seen += "ole "; }
    void VisitPicture(InRepBMP&) override { seen += "picture "; }
    void VisitInstance(InRepObj&) override { seen += "instance "; }
    // Never cleared, so a visitor used for several calls keeps adding to it; a check of a single
    // call needs a new visitor.
    std::string seen;
};

// A band of no kind of its own.
class PlainBand : public ListInst {
public:
    // Derives straight from ListInst and is neither a RowInst nor an HFInst, so the dispatch has
    // no closer match and must fall back to VisitBand. The bodies below are empty or return
    // nothing because the test only looks at which visit is chosen.
    PlainBand() : ListInst(0, 0) {}
    int GetHeight() const override { return 0; }
    DWORD GetKey() const override { return 0; }
    void Draw(CDC*) override {}
    void CollectInstances(std::vector<InRepObj*>&) override {}
    void WriteHtml(IHtmlOutput&, InListFr&) override {}
    InRepObj* FindInstance(const AtRepObj*, DWORD) override { return nullptr; }
    void CollectInstancesOf(const AtRepObj*, std::vector<InRepObj*>&) override {}
    InRepObj* HitTest(const POINT&) override { return nullptr; }
    InFrame* LocateAt(const POINT&, POINT&, BOOL) override { return nullptr; }
    void SetParent(InRepObj*) override {}
    void SplitAt(std::vector<std::unique_ptr<ListInst>>&, int) override {}
    ListInst* CloneForPanel(CDC*, InListFr&, std::vector<std::unique_ptr<ListInst>>&, size_t&) override {
        return nullptr;
    }
};

// Every instance is passed as a plain InRepObj or ListInst, so the right visit can only come from
// the object's run-time type. A kind that the dispatch does not tell apart would show up under the
// word of another visit.
TEST(RenderingVisitorDispatch, EveryKindGetsItsOwnVisit) {
    struct Case {
        std::unique_ptr<InRepObj> instance;
        const char* visit;
    };
    // A plain array, because a unique_ptr can only be moved and a container filled from a braced
    // list would have to copy it. The last row is the base class itself, which must land in the
    // general visit.
    Case cases[] = {
        {std::make_unique<InRepFr>(), "page "},          {std::make_unique<InXFormFr>(), "crosstab-form "},
        {std::make_unique<InTitleFr>(), "title "},       {std::make_unique<InFormFr>(), "form "},
        {std::make_unique<InColumnTitles>(), "column-titles "}, {std::make_unique<InTextFr>(), "text "},
        {std::make_unique<InListFr>(), "list "},         {std::make_unique<InFixedFr>(), "fixed "},
        {std::make_unique<InGraph>(), "graph "},         {std::make_unique<InFrame>(), "frame "},
        {std::make_unique<InOleObject>(), "ole "},       {std::make_unique<InRepBMP>(), "picture "},
        {std::make_unique<InSpacer>(), "spacer "},       {std::make_unique<InRepObj>(), "instance "},
    };
    for (Case& c : cases) {
        NamingVisitor visitor;
        AcceptRenderingVisitor(*c.instance, visitor);
        EXPECT_EQ(visitor.seen, c.visit);
    }
    // One visitor takes all three bands, so the expected text also fixes their order.
    NamingVisitor bands;
    RowInst row(0, 0, 0);
    HFInst group(nullptr, 0, 1, 1, 0);
    PlainBand plain;
    // The list type is spelled out because the three addresses have different types, and a bare
    // braced list would give the loop no common one.
    for (ListInst* pBand : std::initializer_list<ListInst*>{&row, &group, &plain}) AcceptRenderingVisitor(*pBand, bands);
    EXPECT_EQ(bands.seen, "row group-band band ");
}

TEST(RenderingVisitorDispatch, AListsFixedBandsComeBeforeItsBandsInOrder) {
    InListFr list;
    list.SetHeaderBand(new InFormFr);
    // The expected text puts the header band before the title band, and both before anything added
    // with AddBand.
    list.SetTitleBand(new InColumnTitles);
    // The two group bands differ in their third argument, 1 here and 0 for the later one, yet both
    // must arrive as the same visit.
    list.AddBand(new HFInst(nullptr, 0, 1, 1, 0));
    auto* pRow = new RowInst(0, 0, 0);
    // This cell must not show up in the result: the walk over the list's children hands over the
    // row as a single visit and does not go down into its cells, so no "spacer" is expected.
    pRow->AddCell(new InSpacer);
    list.AddBand(pRow);
    list.AddBand(new HFInst(nullptr, 0, 0, 1, 0));
    NamingVisitor visitor;
    AcceptRenderingVisitorForChildren(list, visitor);
    EXPECT_EQ(visitor.seen, "form column-titles group-band row group-band ");
    // Any other frame: its children in order; an instance without children:
    // nothing.
    InFixedFr frame;
    frame.AddChild(new InTextFr);
    frame.AddChild(new InSpacer);
    NamingVisitor children;
    AcceptRenderingVisitorForChildren(frame, children);
    // Child 1 is the spacer, which has no children of its own. The call must add nothing, so the
    // text stays as the walk over the frame left it.
    AcceptRenderingVisitorForChildren(*frame.GetChild(1), children);
    EXPECT_EQ(children.seen, "text spacer ");
}

TEST(SpreadsheetCells, DayNumbersOfTheSpreadsheetsCalendar) {
    struct Case {
        // As the cases show, a date is the digits yyyymmdd and a time the digits hhmmss followed
        // by three for milliseconds. 63000000 is thus 06:30:00.000 with its leading zero gone, and
        // a date of 0 means there is only a time.
        LONG date, time;
        double day;
    };
    // The spreadsheet calendar counts a 29 February 1900 that never was. 28 February is therefore
    // day 59 and 1 March day 61, and every later date carries the extra day.
    const Case cases[] = {
        {19000101, 0, 1},           {19000228, 0, 59},  // before the calendar's leap day of 1900
        {19000301, 0, 61},          {20210105, 0, 44201},
        {0, 120000000L, 0.5},       // noon, a time alone
        {20210105, 63000000L, 44201 + 6.5 / 24},  // 06:30:00
        {20210105, 235959500L, 44201 + (86399.5 / 86400)},  // 23:59:59.500
    };
    // The tolerance of 1e-9 day is about 0.09 milliseconds, so an error of one millisecond in the
    // time part (about 1.2e-8 day) would still fail.
    for (const Case& c : cases)
        EXPECT_NEAR(SpreadsheetDayNumber(c.date, c.time), c.day, 1e-9) << c.date << " " << c.time;
}

TEST(SpreadsheetCells, NumberFormatsFollowTheDisplayFormat) {
    struct Case {
        int nKind;  // format kind
        const char* pattern;
        // In these cases 2 goes with numbers, 4 with dates, 5 with times and 6 with date and time
        // together. The type decides the result only when the kind of the format does not suit it.
        int nDataType;
        std::string expected;
    };
    const Case cases[] = {
        {0, "#,##0.00", 2, "#,##0.00"},
        {0, "0.0;(0.0);\"zero\"", 2, "0.0;(0.0);\"zero\""},
        {0, "0%", 2, "0%"},
        {2, "yyyy-mm-dd", 4, "yyyy-mm-dd"},
        {4, "dd.mm.yyyy hh:mm", 6, "dd.mm.yyyy hh:mm"},
        // A format of another kind says nothing: numbers general, dates in
        // the default form of their type.
        {1, "@", 2, ""},
        {1, "@", 4, "yyyy-mm-dd"},
        {1, "@", 5, "hh:mm:ss"},
        {1, "@", 6, "yyyy-mm-dd hh:mm:ss"},
    };
    for (const Case& c : cases) {
        const AtDataFormat format(c.nKind, FALSE, CString(c.pattern));
        EXPECT_EQ(SpreadsheetNumberFormat(format, c.nDataType, 6, 2), c.expected) << c.pattern;
    }
}

// Integers and packed decimals read from their bytes give the double that
// their plain text reads back to; floating point, and values of more digits
// than a double holds exactly, are left to their texts.
TEST(SpreadsheetCells, ExactNumbersFromTheirBytesEqualTheirTexts) {
    struct Case {
        int nSqlType;
        std::vector<BYTE> bytes;
        // The scale moves the decimal point to the left, and to the right when negative: 123456
        // with scale 2 is 1234.56, -7 with scale -3 is -7000. The precision matters for the packed
        // decimals: 9876543 with precision 4 keeps 6543, which scale 2 makes 65.43.
        int nScale, nPrecision;
        bool bRead;
    };
    // Gives the low n bytes of v, lowest first, in two's complement: -1234 in 2 bytes is 2E FB.
    // The cast to unsigned keeps the sign out of the shift, and n must not be more than 8, or the
    // shift would reach the width of the type.
    auto little = [](std::int64_t v, int n) {
        std::vector<BYTE> out;
        for (int i = 0; i < n; ++i) out.push_back(static_cast<BYTE>(static_cast<std::uint64_t>(v) >> (8 * i)));
        return out;
    };
    // A packed decimal has two digits a byte and its sign in the last half byte, C for plus and D
    // for minus. Four bytes thus hold 7 digits, and the ten-byte case holds 19, more than a double
    // can keep exactly. For the BIGINT cases the border is 2^53: 9007199254740991 is just below it
    // and is read, 9007199254740993 is just above it and is refused.
    const Case cases[] = {
        {BRN_TYPE_SMALLINT, little(-1234, 2), 0, 0, true},
        {BRN_TYPE_INTEGER, little(2147483647, 4), 0, 0, true},
        {BRN_TYPE_INTEGER, little(-128, 1), 0, 0, true},
        {BRN_TYPE_INTEGER, little(-8388608, 3), 0, 0, false},  // an odd length: its text
        {BRN_TYPE_INTEGER, little(123456, 4), 2, 0, true},    // 1234.56
        {BRN_TYPE_INTEGER, little(-7, 4), -3, 0, true},       // -7000
        {BRN_TYPE_BIGINT, little(0, 8), 0, 0, true},
        {BRN_TYPE_BIGINT, little(9007199254740991LL, 8), 0, 0, true},
        {BRN_TYPE_BIGINT, little(1999999999999999LL, 8), 15, 0, true},
        {BRN_TYPE_BIGINT, little(9007199254740993LL, 8), 0, 0, false},  // past the exact doubles
        {BRN_TYPE_DECIMAL, {0x00, 0x12, 0x34, 0x5C}, 2, 7, true},        // +12345 -> 123.45
        {BRN_TYPE_DECIMAL, {0x00, 0x00, 0x99, 0x9D}, 3, 7, true},        // -999 -> -0.999
        {BRN_TYPE_DECIMAL, {0x00, 0x00, 0x00, 0x0D}, 2, 7, true},        // -0
        {BRN_TYPE_DECIMAL, {0x98, 0x76, 0x54, 0x3C}, 2, 4, true},        // the last 4 of 7 digits
        {BRN_TYPE_DECIMAL, {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x9C}, 4, 19, false},
        {BRN_TYPE_DOUBLE, little(0, 8), 0, 0, false},
    };
    const QueryPlainValueFormat plain;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.nSqlType << ", " << c.bytes.size() << " bytes, scale "
                                          << c.nScale << ", precision " << c.nPrecision);
        const int nLength = static_cast<int>(c.bytes.size());
        // No case has -1 as its value, so a read that answered true without storing a result would
        // be noticed.
        double value = -1;
        ASSERT_EQ(ReadExactSpreadsheetNumber(c.nSqlType, nLength, c.nScale, c.nPrecision, c.bytes.data(), value),
                  c.bRead);
        // A refused value has no number to compare; the answer itself was the check.
        if (!c.bRead) continue;
        CString text;
        SqlValueToText(text, static_cast<SHORT>(c.nSqlType), static_cast<WORD>(nLength), static_cast<SHORT>(c.nScale),
                       static_cast<SHORT>(c.nPrecision), c.bytes.data(), plain);
        // Compared for equality, not nearness: a cell must not depend on whether its number came
        // from the bytes or from the text. Scaling is where the two can part: dividing 12345 by
        // 100 rounds once and gives the double nearest to 123.45, while multiplying by 0.01 rounds
        // twice and can miss the last bit.
        EXPECT_EQ(value, std::strtod(text.GetString(), nullptr)) << text.GetString();
    }
}

// ---- the spreadsheet run ----

// Records the calls of a run; writes nothing.
class RecordingSpreadsheetVisitor : public XlsxRenderingVisitor {
public:
    explicit RecordingSpreadsheetVisitor(std::vector<std::string>& calls) : m_calls(calls) {}
    bool Begin(InRepObj& page) override {
        // The question mark makes the comparison of the calls fail if the run begins with
        // something other than a page.
        m_calls.push_back(dynamic_cast<InRepFr*>(&page) != nullptr ? "begin" : "begin?");
        // Begin, EndDocument and SetOutputFileName pass on to the base class after recording, so
        // its own state and answers still drive the run. The other overrides only record.
        return XlsxRenderingVisitor::Begin(page);
    }
    bool EndDocument() override {
        m_calls.push_back("end");
        return XlsxRenderingVisitor::EndDocument();
    }
    void SetOutputFileName(std::string path) override {
        m_calls.push_back("file");
        XlsxRenderingVisitor::SetOutputFileName(std::move(path));
    }
    void SetLastPageRow(bool bLast) override { m_calls.push_back(bLast ? "last" : "more"); }
    void SetView(IReportViewState*) override { m_calls.push_back("view"); }
    // Does not call the base class, so nothing on the page is visited and one page gives exactly
    // one entry.
    void VisitPage(InRepFr&) override { m_calls.push_back("page"); }

private:
    // A reference to the factory's list, because the run owns the visitor and the test reads the
    // calls after it. The factory must outlive the visitor.
    std::vector<std::string>& m_calls;
};

class RecordingSpreadsheetFactory : public SpreadsheetVisitorFactory {
public:
    std::unique_ptr<SpreadsheetVisitor> GetExcelRenderingVisitor() override {
        return std::make_unique<RecordingSpreadsheetVisitor>(calls);
    }
    // Shared by all visitors this factory makes, so a second visitor in one run would show as
    // extra entries.
    std::vector<std::string> calls;
};

// ---- the automation member's checks ----

std::string ReadFile(const std::string& path) {
    // Opened as binary so that a workbook's bytes come through unchanged. A file that is not there
    // gives an empty text, which differs from both the old contents and "PK", so the checks below
    // also catch a lost file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ThrowingFactory : public SpreadsheetVisitorFactory {
public:
    // Fails when the publisher asks for its renderer, before any page can be visited.
    std::unique_ptr<SpreadsheetVisitor> GetExcelRenderingVisitor() override { throw std::runtime_error("no renderer"); }
};

class SpreadsheetAutomation : public ::testing::Test {
protected:
    SpreadsheetAutomation() {
        // Setting the factory to null returns the one in place, which the destructor puts back so
        // that later tests find it unchanged. This must come before the instance services are
        // installed, or their factory would be taken for the previous one.
        m_pPrevious = SetTextInstanceFactory(nullptr);
        InstallInstanceServices();
    }
    ~SpreadsheetAutomation() override { SetTextInstanceFactory(m_pPrevious); }

    // The automation error number of the call; 0 when it answered TRUE.
    UINT ErrorOf(XlsxPublisher& publisher, const char* lpszName) {
        try {
            // An answer of FALSE without an exception is reported here, although the function then
            // still returns 0. An exception of another type is not caught and fails the test.
            EXPECT_TRUE(publisher.PublishFromAutomation(lpszName));
            return 0;
        } catch (const CatalogAutomationError& error) {
            return error.GetNumber();
        }
    }

    // The layout and text services are declared before the report, so they exist when it is built
    // and are destroyed after it.
    insttest::PlainLayoutServices m_layout;
    insttest::DrawingTextServices m_text;
    insttest::PageTestReport m_report{insttest::PageReportOptions{}};
    zeltest::TempFolder m_folder{"xlsxauto"};

private:
    TextInstanceFactory* m_pPrevious = nullptr;
};

TEST_F(SpreadsheetAutomation, ChecksRaiseTheirErrorsAndLeaveTheOldFile) {
    const std::string old = m_folder.Write("old.xlsx", "the old workbook");
    struct Case {
        const char* what;
        const char* name;
        BOOL bTemplate, bConnected, bCatalogHasDatabase, bHotFile;
        UINT error;
    };
    // The folder "none" is never made. The path has its own variable because the cases keep only a
    // pointer into it.
    const std::string missingFolder = m_folder.File("none/new.xlsx");
    // Most cases name the existing file, so a check that let the run go on would overwrite it and
    // be noticed. The two unconnected cases show that a hot file does not help while the catalog
    // names a database, and that a catalog without a database does not help without a hot file.
    // Only both together let an unconnected run pass.
    const Case cases[] = {
        {"no name", nullptr, FALSE, TRUE, TRUE, FALSE, IDS_PUBLISH_NO_FILE_NAME},
        {"an empty name", "", FALSE, TRUE, TRUE, FALSE, IDS_PUBLISH_NO_FILE_NAME},
        {"a template", old.c_str(), TRUE, TRUE, TRUE, FALSE, IDS_EXPORT_TEMPLATE_REFUSED},
        {"not connected", old.c_str(), FALSE, FALSE, TRUE, TRUE, IDS_EXPORT_NO_DATABASE},
        {"not connected, no hot file", old.c_str(), FALSE, FALSE, FALSE, FALSE, IDS_EXPORT_NO_DATABASE},
        {"a folder that is none", missingFolder.c_str(), FALSE, TRUE, TRUE, FALSE, IDS_EXPORT_FILE_NOT_CREATED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlainPublishDocument document;
        document.bTemplate = c.bTemplate;
        document.bConnected = c.bConnected;
        document.bCatalogHasDatabase = c.bCatalogHasDatabase;
        document.bHotFile = c.bHotFile;
        BuiltInSpreadsheetVisitorFactory factory;
        XlsxPublisher publisher(m_report.report, document, factory);
        publisher.Reset();
        EXPECT_EQ(ErrorOf(publisher, c.name), c.error);
        EXPECT_EQ(ReadFile(old), "the old workbook");
    }
    // A failed run is error 24658 and keeps the old file too.
    PlainPublishDocument document;
    ThrowingFactory throwing;
    XlsxPublisher failing(m_report.report, document, throwing);
    EXPECT_EQ(ErrorOf(failing, old.c_str()), IDS_PUBLISH_FAILED);
    EXPECT_EQ(ReadFile(old), "the old workbook");
    // Only old.xlsx may be in the folder at the end: neither the refused calls nor the failed run
    // may leave a partial or temporary file behind.
    int nFiles = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) ++nFiles;
    EXPECT_EQ(nFiles, 1);
}

TEST_F(SpreadsheetAutomation, BeginOnceWithTheFirstPageAndTheLastPageRowMarked) {
    PlainPublishDocument document;
    RecordingSpreadsheetFactory factory;
    XlsxPublisher publisher(m_report.report, document, factory);
    CString error;
    ASSERT_TRUE(publisher.RenderPages(m_folder.File("calls.xlsx"), XlsxPublishOptions{}, error)) << error.GetString();
    // 95 rows, 15 a page: 7 pages.
    std::vector<std::string> expected = {"view", "file", "begin"};
    // 95 rows fill six pages of 15 and put 5 on a seventh, so n == 6 is the last. The mark comes
    // before the page it belongs to, since the visitor must know it while handling that page.
    for (int n = 0; n < 7; ++n) {
        expected.push_back(n == 6 ? "last" : "more");
        expected.push_back("page");
    }
    expected.push_back("end");
    EXPECT_EQ(factory.calls, expected);
}

TEST_F(SpreadsheetAutomation, ABareNameGoesToTheReportFolderAndAHotFileWillDo) {
    // Not connected, but the catalog names no database and a hot file is
    // attached: the run goes on.
    PlainPublishDocument document;
    // These three settings belong together: with a database named in the catalog, or without the
    // hot file, the same call ends in IDS_EXPORT_NO_DATABASE.
    document.bConnected = FALSE;
    document.bCatalogHasDatabase = FALSE;
    document.bHotFile = TRUE;
    // A name without a folder is resolved against this one, so the file is looked for here and not
    // in the working directory.
    document.defaultFolder = m_folder.Path().c_str();
    BuiltInSpreadsheetVisitorFactory factory;
    XlsxPublisher publisher(m_report.report, document, factory);
    EXPECT_EQ(ErrorOf(publisher, "bare.xlsx"), 0u);
    // A workbook is a zip file, with the permissions of any new file.
    EXPECT_EQ(ReadFile(m_folder.File("bare.xlsx")).substr(0, 2), "PK");
    // The mask can only be read by setting it, and it holds for the whole process, so the next
    // call puts it back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    const auto perms = std::filesystem::status(m_folder.File("bare.xlsx")).permissions();
    // With a mask of 022 the file must have 0644. A file still carrying the owner-only 0600 usual
    // for temporary files would fail here.
    EXPECT_EQ(static_cast<mode_t>(perms) & 0777, 0666 & ~mask);
}

// Pages that go on past the last possible page row give no workbook: the
// run names the limit, the automation member fails, the old file stays; a
// report that ends at the limit is written.
TEST_F(SpreadsheetAutomation, PagesPastTheLastPossiblePageGiveNoWorkbook) {
    const std::string old = m_folder.Write("old.xlsx", "the old workbook");
    PlainPublishDocument document;
    BuiltInSpreadsheetVisitorFactory factory;
    XlsxPublisher publisher(m_report.report, document, factory);
    publisher.Reset();
    // 7 page rows: the last row 5 leaves one out.
    XlsxPublishOptions options;
    // Page rows count from 0, so a last row of 5 allows the six rows 0 to 5, and the report's
    // seventh page, row 6, does not fit. This is why the message speaks of 6 pages.
    options.wLastPossiblePage = 5;
    CString error;
    EXPECT_FALSE(publisher.RenderPages(old, options, error));
    EXPECT_EQ(std::string(error.GetString()), "The spreadsheet could not be written to " + old +
                                                  ". The report has more than 6 pages, the most one publish can hold.");
    try {
        // The same limit through the automation member: the caller gets the general error number,
        // not the text that names the limit.
        publisher.PublishFromAutomation(old.c_str(), options);
        ADD_FAILURE() << "the automation member answered success";
    } catch (const CatalogAutomationError& failure) {
        EXPECT_EQ(failure.GetNumber(), static_cast<UINT>(IDS_PUBLISH_FAILED));
    }
    EXPECT_EQ(ReadFile(old), "the old workbook");
    // The run had already started on pages when it met the limit, so this also shows that its
    // unfinished output is gone.
    int nFiles = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) ++nFiles;
    EXPECT_EQ(nFiles, 1);

    // Rows 0 to 6 hold exactly the seven pages. The same publisher, after two failed runs, must
    // now replace the old file with a workbook.
    options.wLastPossiblePage = 6;
    EXPECT_TRUE(publisher.RenderPages(old, options, error)) << error.GetString();
    EXPECT_EQ(ReadFile(old).substr(0, 2), "PK");
}

}  // namespace
