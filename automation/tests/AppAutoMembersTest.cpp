// The application object's members as a table: each name answers its
// dispatch id, a good call does what the member says, and a bad argument
// or state is refused with the member's error before anything changes. No
// member of the object answers the not-built error.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "AutoClientFixture.h"
#include "AutoErrors.h"
#include "ZelAudit.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "AutoReport.h"
#include "app/AppWindows.h"
#include "layout/model/AtRepFr.h"
#include "prompts/drill/DrillFilter.h"
#include "prompts/drill/DrillFilterWarnings.h"
#include "app/ReportDocument.h"
#include "catalog/model/AtTable.h"
#include "query/AtQCol.h"
#include "query/AtQuery.h"
#include "data/sql/Definitions.h"

namespace {

namespace fs = std::filesystem;

// Fixture for the members that need no main window. A test starts with the sample catalog open and
// its database connected, which TheDatabaseConnectsOnceAndDisconnects checks first, and calls the
// application object through m_pApp by member name, as a client would. Files the tests write go
// into m_folder.
class AppAutoMembersTest : public zeltest::AutoClientTest {
protected:
    // The error number of a call (0 when it succeeded) and its text.
    std::pair<WORD, std::string> ErrorOf(IDispatch* p, const char* lpszMember, std::initializer_list<VARIANT> args,
                                         WORD wFlags = DISPATCH_METHOD) {
        // The three outcomes are kept apart: success gives 0 and an empty text, a member's own
        // refusal gives its number and description, and a failure of the dispatch call itself
        // gives 0xFFFF with the HRESULT in the text. A refusal may carry the number 0, so a test
        // that must tell it from success has to look at the text as well.
        EXCEPINFO info;
        VARIANT result;
        const HRESULT hr = DispatchTry(p, lpszMember, wFlags, args, &result, &info);
        if (hr == S_OK) return {0, ""};
        // The call failed without filling in an exception, for instance because the name or the
        // argument count is wrong. Returning info.wCode here would report a number that no member
        // has set.
        if (hr != DISP_E_EXCEPTION) return {0xFFFF, "hr " + std::to_string(hr)};
        return {info.wCode, info.bstrDescription.GetString()};
    }
    // A template of the sample report's layout.
    std::string TemplateFile() {
        const std::string path = m_folder.Path() + "/list.zmt";
        // Written on first use and reused within the test. Making the template first makes the
        // report it is taken from, so revenue.zmr exists too once this has run.
        if (!fs::exists(path)) zeltest::WriteTemplateOfReport(ReportFile(), path);
        return path;
    }
    std::string ReportFile() {
        const std::string path = m_folder.Path() + "/revenue.zmr";
        if (!fs::exists(path)) zeltest::WriteSampleReportFile(m_catalogPath, path);
        return path;
    }
};

TEST_F(AppAutoMembersTest, EveryMemberAnswersItsDispatchId) {
    const struct {
        const char* name;
        DISPID id;
    } members[] = {
        {"ActiveCatalog", 1}, {"DatabaseDefinitions", 2}, {"ActiveDocument", 3}, {"Application", 4},
        {"FullName", 5}, {"Name", 6}, {"CatalogName", 7}, {"DatabaseConnected", 8}, {"CatalogOpened", 9},
        {"ErrorDocument", 10}, {"WindowState", 11}, {"Activate", 12}, {"UseQueryWarnings", 13}, {"Visible", 14},
        {"ShowAboutBox", 15}, {"GetAppVersionInfo", 16}, {"Quit", 17}, {"Interactive", 18},
        {"CreateStoredProcedure", 19},
        {"OpenCatalog", 20}, {"OpenReport", 21}, {"FileSetPrinter", 22}, {"OpenDrillDownReport", 23},
        {"DisconnectDatabase", 24}, {"UpdateCatalog", 25}, {"CloseCatalog", 26}, {"ConnectDatabase", 27},
        {"ChangeUserClass", 28}, {"GenerateReport", 29}, {"AddTable", 30}, {"GetNextQueryError", 31}, {"CreateCatalog", 32},
        {"CreateEmptyCatalog", 33}, {"zqCreateEmptyReport", 34}, {"zqCreateZelvorantExpression", 35},
        {"GetErrorNumber", 36}, {"GetErrorString", 37}, {"BuildBatchDescription", 38},
        {"BuildActiveReportBatchDes", 39}, {"OpenReportWithBatchedResult", 40}, {"DestroyBatchDescription", 41},
        {"RebuildBatchDescription", 42}, {"OpenReportNoExecute", 43}, {"SetSRID", 48}, {"GetPID", 49},
        {"SetDBConnection", 51}, {"ChangeAuthenticatedUserClass", 53}, {"zqRevoke", 54}, {"GetCatalogForReport", 55},
    };
    // The ids are compared one by one with the literal table because a client may bind to the
    // number and not to the name. They do not run on without gaps: 43 is followed by 48, 49, 51
    // and 53, so a row's position cannot stand in for its id.
    for (const auto& member : members) {
        DISPID id = 0;
        EXPECT_EQ(m_pApp->GetIDsOfNames(member.name, &id), S_OK) << member.name;
        EXPECT_EQ(id, member.id) << member.name;
    }
}

TEST_F(AppAutoMembersTest, NoMemberAnswersTheNotBuiltError) {
    // The text is searched for inside an error's description, where a leading %1 would already
    // have been replaced. It is cut off here, so "%1 xyz" is looked up as " xyz"; left in, the
    // search would find nothing and the test would pass whatever the members answer.
    const CString notBuilt = CString(ZelGetString(IDS_NOT_BUILT)).Left(2) == "%1"
                                 ? CString(ZelGetString(IDS_NOT_BUILT)).Mid(2)
                                 : CString(ZelGetString(IDS_NOT_BUILT));
    // Members that end the object or the catalog are called by other tests.
    const std::set<std::string> skipped = {"Quit", "zqRevoke", "CloseCatalog"};
    // Walks the class's own dispatch map and then its bases until base is null, so a member added
    // to a map is covered without a change here.
    for (const DispatchMap* pMap = &CAppAuto::ClassDispatchMap(); pMap != nullptr; pMap = pMap->base) {
        for (size_t i = 0; i < pMap->count; ++i) {
            const DispatchMember& member = pMap->members[i];
            // The loop shares one object between its calls, so a member that ends the object or
            // closes the catalog would spoil the calls after it.
            if (skipped.count(member.name) != 0) continue;
            SCOPED_TRACE(member.name);
            // Methods are called and everything else is read, in both cases without arguments. A
            // refusal over missing arguments is therefore expected and accepted; just the wording
            // of the error is judged.
            const WORD wFlags = member.kind == DispatchKind::Method ? DISPATCH_METHOD : DISPATCH_PROPERTYGET;
            const auto [nError, text] = ErrorOf(m_pApp, member.name, {}, wFlags);
            EXPECT_EQ(text.find(notBuilt.GetString()), std::string::npos) << text;
        }
    }
}

TEST_F(AppAutoMembersTest, CreateStoredProcedureHandsOutAProcedureOnTheCatalogsDatabase) {
    VARIANT procedure = DispatchCallMethod(m_pApp, "CreateStoredProcedure", {});
    IDispatch* pProcedure = procedure.GetDispatch();
    // The raw pointer is borrowed from the VARIANT named procedure, which stays in scope to the
    // end of the test. The assertion ends the test here, because the calls below would go through
    // a null pointer.
    ASSERT_NE(pProcedure, nullptr);
    // Each object is the client's own.
    VARIANT other = DispatchCallMethod(m_pApp, "CreateStoredProcedure", {});
    EXPECT_NE(other.GetDispatch(), pProcedure);
    // Setting the procedure takes its signature as text and gives no error number, even though the
    // database has no such procedure. The database comes into it at Execute.
    EXPECT_EQ(ErrorOf(pProcedure, "SetProcedure", {VARIANT::Bstr("order_lines(INTEGER) status")}).first, 0);
    // The sample's database (SQLite) keeps no procedures: the run is refused
    // with a reason, never as a member that is not there.
    const auto [nError, text] = ErrorOf(pProcedure, "Execute", {VARIANT::I4(3)});
    EXPECT_NE(nError, 0);
    EXPECT_FALSE(text.empty());
    // Both refusals are about the argument's type: a number where the signature text belongs, and
    // a text where GetParameter wants something else. They share the general argument error.
    EXPECT_EQ(ErrorOf(pProcedure, "SetProcedure", {VARIANT::I4(3)}).first, AUTO_ERROR_ARGUMENT);
    EXPECT_EQ(ErrorOf(pProcedure, "GetParameter", {VARIANT::Bstr("first")}).first, AUTO_ERROR_ARGUMENT);
}

TEST_F(AppAutoMembersTest, TheDatabaseConnectsOnceAndDisconnects) {
    // The steps build on each other: connected by the fixture, refused while connected,
    // disconnected, refused over a bad password, connected again. The state is read after each of
    // them, so a refusal that changes the connection shows at once.
    ASSERT_TRUE(DispatchGet(m_pApp, "DatabaseConnected").GetBool());
    // Connected already: refused, the connection kept.
    EXPECT_EQ(ErrorOf(m_pApp, "ConnectDatabase", {VARIANT::Bstr(""), VARIANT::Bstr("")}).first,
              IDS_AUTO_DATABASE_ALREADY_CONNECTED);
    EXPECT_TRUE(DispatchGet(m_pApp, "DatabaseConnected").GetBool());
    DispatchCallMethod(m_pApp, "DisconnectDatabase");
    EXPECT_FALSE(DispatchGet(m_pApp, "DatabaseConnected").GetBool());
    // A password that is no text is refused before anything is tried.
    EXPECT_EQ(ErrorOf(m_pApp, "ConnectDatabase", {VARIANT::Bstr(""), VARIANT::I4(5)}).first, AUTO_ERROR_ARGUMENT);
    EXPECT_FALSE(DispatchGet(m_pApp, "DatabaseConnected").GetBool());
    // The same two empty texts were refused above while the database was connected. That they work
    // now shows the first refusal came from the state and not from the user name or password.
    EXPECT_EQ(ErrorOf(m_pApp, "ConnectDatabase", {VARIANT::Bstr(""), VARIANT::Bstr("")}).first, 0);
    EXPECT_TRUE(DispatchGet(m_pApp, "DatabaseConnected").GetBool());
}

TEST_F(AppAutoMembersTest, UserClassTableAndCatalogMembersCheckTheirArgumentsFirst) {
    // One row is one refused call: the member, its arguments in order and the error number
    // expected. VARIANT::Missing() holds the place of an argument left out, so that the table name
    // in the AddTable rows stays in fourth position.
    const struct {
        const char* member;
        std::vector<VARIANT> args;
        WORD error;
    } cases[] = {
        {"ChangeUserClass", {VARIANT::Bstr("")}, IDS_AUTO_EMPTY_USER_CLASS},
        {"ChangeUserClass", {VARIANT::Bstr("Creator"), VARIANT::Dispatch(m_pApp)}, AUTO_ERROR_ARGUMENT},
        {"ChangeUserClass", {VARIANT::Bstr("No Such Class"), VARIANT::Bstr("")}, IDS_AUTO_NO_SUCH_USER_CLASS},
        {"AddTable", {VARIANT::Bstr(""), VARIANT::Missing(), VARIANT::Missing(), VARIANT::Bstr("t")},
         IDS_AUTO_NO_DATABASE_NAME},
        {"AddTable", {VARIANT::Bstr("Sample"), VARIANT::Missing(), VARIANT::Missing(), VARIANT::Bstr("")},
         IDS_AUTO_NO_TABLE_NAME},
        {"AddTable", {VARIANT::Bstr("Sample"), VARIANT::Missing(), VARIANT::Missing(), VARIANT::Bstr("no_such_table")},
         IDS_AUTO_TABLE_NOT_ADDED},
        {"CreateEmptyCatalog", {VARIANT::Bstr("other.zmc")}, IDS_AUTO_EMPTYCAT_CATALOG_OPEN},
        {"CreateCatalog", {VARIANT::I4(3)}, IDS_AUTO_NEWCAT_PATH_NOT_TEXT},
        {"CreateCatalog", {}, IDS_AUTO_NEWCAT_PATH_MISSING},
        {"CreateCatalog", {VARIANT::Bstr("")}, IDS_AUTO_NEWCAT_PATH_EMPTY},
        {"UpdateCatalog", {}, IDS_AUTO_NO_MASTER_CATALOG},
        {"zqCreateZelvorantExpression", {VARIANT::Bstr("x")}, AUTO_ERROR_ARGUMENT},
        {"OpenDrillDownReport", {VARIANT::Bstr("r.zmr"), VARIANT::Bstr("x")}, 24667},
        {"OpenDrillDownReport", {VARIANT::Bstr("r.zmr"), VARIANT::Bstr("[\"a\"]")}, 24671},
        {"OpenReportNoExecute", {VARIANT::Bstr("/no/such/report.zmr")}, IDS_AUTO_REPORT_NOT_OPENED},
        {"FileSetPrinter", {VARIANT::Bstr("No Such Printer Anywhere")}, IDS_AUTO_PRINTER_NOT_FOUND},
        {"FileSetPrinter", {VARIANT::I4(2)}, AUTO_ERROR_ARGUMENT},
        {"GetAppVersionInfo", {VARIANT::R8(1.0)}, AUTO_ERROR_ARGUMENT},
    };
    // Nobody answers: a refusal is the client's error, not a message.
    m_session->SetInteractive(false);
    for (const auto& c : cases) {
        // A member appears in several rows, as ChangeUserClass does three times, so the trace
        // joins the name with the expected number to tell which row failed.
        SCOPED_TRACE(std::string(c.member) + " " + std::to_string(c.error));
        EXCEPINFO info;
        VARIANT result;
        DISPID id = DISPID_UNKNOWN;
        ASSERT_EQ(m_pApp->GetIDsOfNames(c.member, &id), S_OK);
        // Goes to Invoke directly because ErrorOf takes an initializer_list, while a table row has
        // to keep its arguments in a vector. The number is compared after the result is known to
        // be DISP_E_EXCEPTION, since info is not the member's answer otherwise.
        const HRESULT hr = m_pApp->Invoke(id, DISPATCH_METHOD, c.args, &result, &info);
        ASSERT_EQ(hr, DISP_E_EXCEPTION);
        EXPECT_EQ(info.wCode, c.error) << info.bstrDescription.GetString();
    }
    // Nothing changed: the catalog is still the one opened.
    EXPECT_EQ(DispatchGet(m_pApp, "CatalogName").GetBstr(), CString(m_catalogPath.c_str()));
    EXPECT_FALSE(fs::exists(m_folder.Path() + "/other.zmc"));
}

TEST_F(AppAutoMembersTest, GoodCallsOfTheReportExpressionAndVersionMembers) {
    // The class is named with an empty password and the member answers TRUE. The refused rows of
    // the test before use the same class name with an object as password, and an unknown class
    // with an empty password.
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "ChangeUserClass", {VARIANT::Bstr("Creator"), VARIANT::Bstr("")}).GetBool());

    VARIANT expression = DispatchCallMethod(m_pApp, "zqCreateZelvorantExpression", {});
    ASSERT_NE(expression.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(expression.GetDispatch(), "Formula").GetBstr(), "");

    const std::string report = ReportFile();
    VARIANT plain = DispatchCallMethod(m_pApp, "OpenReportNoExecute", {VARIANT::Bstr(report.c_str())});
    ASSERT_NE(plain.GetDispatch(), nullptr);
    // An empty pair of brackets is a valid list of no values, so the report opens. A text without
    // brackets, such as the "x" in the refused calls, is an error.
    VARIANT drilled =
        DispatchCallMethod(m_pApp, "OpenDrillDownReport", {VARIANT::Bstr(report.c_str()), VARIANT::Bstr("[]")});
    ASSERT_NE(drilled.GetDispatch(), nullptr);
    VARIANT empty = DispatchCallMethod(m_pApp, "zqCreateEmptyReport", {});
    ASSERT_NE(empty.GetDispatch(), nullptr);
    // The answer is compared with the normalised path, in which a part like "/a/./b" has become
    // "/a/b". Comparing with m_catalogPath as it stands could fail over spelling alone.
    EXPECT_EQ(DispatchCallMethod(m_pApp, "GetCatalogForReport", {VARIANT::Bstr(report.c_str())}).GetBstr(),
              CString(fs::path(m_catalogPath).lexically_normal().c_str()));
    EXPECT_EQ(DispatchCallMethod(m_pApp, "GetCatalogForReport", {VARIANT::Bstr("")}).GetBstr(), "");

    // The four variables are output arguments passed by reference and must outlive the call. Their
    // starting types matter to the reads below: major is read as a short, minor as a long, build
    // and database as text.
    VARIANT major = VARIANT::I2(0);
    VARIANT minor = VARIANT::I4(0);
    VARIANT build = VARIANT::Bstr("");
    VARIANT database = VARIANT::Bstr("");
    const long nVersion = DispatchCallMethod(m_pApp, "GetAppVersionInfo",
                                             {VARIANT::ByRef(major), VARIANT::ByRef(minor), VARIANT::ByRef(build),
                                              VARIANT::ByRef(database)})
                              .GetI4();
    // The returned number must consist of the digits of major, minor and build written one after
    // another: parts 1, 2 and "34" make 1234. The comparison is made on text, so zeros inside the
    // build count; a major of 0 could not match, because a number drops its leading zero.
    const std::string digits = std::to_string(major.GetI2()) + std::to_string(minor.GetI4()) + build.GetBstr().GetString();
    EXPECT_EQ(std::to_string(nVersion), digits);
    EXPECT_FALSE(database.GetBstr().IsEmpty());

    DispatchCallMethod(m_pApp, "SetSRID", {VARIANT::Bstr("client-session-7")});
    EXPECT_EQ(ZelAuditLogGetSessionId(), "client-session-7");
    DispatchCallMethod(m_pApp, "SetDBConnection", {VARIANT::Bstr(";;SL;/tmp/x.db")});
    EXPECT_TRUE(IsDefinitionOverrideSet());
    // An empty text takes the override back, so the member both sets and clears it. The state is
    // read through a free function and not through m_pApp, so it does not belong to this client's
    // object.
    DispatchCallMethod(m_pApp, "SetDBConnection", {VARIANT::Bstr("")});
    EXPECT_FALSE(IsDefinitionOverrideSet());
}

// GenerateReport makes a report of one catalog table from a template: one
// query column per column of the table, saved where the client said (or
// under the table's name when that is no usable file name). Each refused
// argument has its error, and nothing is written then.
TEST_F(AppAutoMembersTest, GenerateReportBuildsATablesReportFromATemplate) {
    // Made before the first call so that a refusal can come from the argument under test and not
    // from a missing template.
    const std::string templatePath = TemplateFile();
    const std::string out = m_folder.Path() + "/customers-report.zmr";
    const VARIANT none = VARIANT::Missing();
    // Builds the eight positional arguments of GenerateReport. The defaults stand for a user class
    // left out and an empty catalog level, so a row names just what it varies.
    auto args = [&](const std::string& catalog, const char* lpszTable, const std::string& templ, const std::string& output,
                    const VARIANT& userClass = VARIANT::Missing(), const char* lpszCatalogLevel = "") {
        // The order is the member's own: catalog, a missing one, catalog level, another missing
        // one, table, template, output, user class. The user class is the eighth, which is the
        // position the bad-argument text has to name.
        return std::vector<VARIANT>{VARIANT::Bstr(catalog.c_str()), none, VARIANT::Bstr(lpszCatalogLevel), none,
                                    VARIANT::Bstr(lpszTable), VARIANT::Bstr(templ.c_str()), VARIANT::Bstr(output.c_str()),
                                    userClass};
    };
    // Like ErrorOf, but for a vector of arguments. It returns the number and text of any failed
    // call; success is 0 with an empty text.
    const auto call = [&](const std::vector<VARIANT>& a) {
        EXCEPINFO info;
        VARIANT result;
        DISPID id = DISPID_UNKNOWN;
        EXPECT_EQ(m_pApp->GetIDsOfNames("GenerateReport", &id), S_OK);
        const HRESULT hr = m_pApp->Invoke(id, DISPATCH_METHOD, a, &result, &info);
        return hr == S_OK ? std::make_pair(WORD(0), std::string())
                          : std::make_pair(info.wCode, std::string(info.bstrDescription.GetString()));
    };
    const std::string missing = m_folder.Path() + "/none.cat";
    // The error quotes the path in upper case, so the text searched for is converted the same way.
    CString upper(missing.c_str());
    upper.MakeUpper();
    // Fills the placeholder of the general bad-argument text with the position, counted from 1.
    // Searching for the whole sentence checks that the member blames the eighth argument and not
    // another one.
    CString badEighth = ZelGetString(IDS_AUTO_BAD_ARGUMENT);
    badEighth.Replace("%1", "8");
    // The rows differ from the good call further down mostly in one argument, and they share one
    // output path. That lets a single check after the loop show that none of them wrote the file.
    const struct {
        std::vector<VARIANT> args;
        WORD error;
        std::string text;  // checked when not empty
    } refused[] = {
        {args(missing, "customers", templatePath, out), IDS_AUTO_CATALOG_FILE_MISSING, upper.GetString()},
        {args(m_catalogPath, "customers", m_folder.Path() + "/none.zmt", out), IDS_AUTO_TEMPLATE_FILE_MISSING, ""},
        {args(m_catalogPath, "", templatePath, out), IDS_AUTO_NO_TABLE_NAME, ""},
        {args(m_catalogPath, "no_such_table", templatePath, out), IDS_AUTO_TABLE_NOT_IN_CATALOG, ""},
        // A catalog level without a schema level names no table.
        {args(m_catalogPath, "customers", templatePath, out, VARIANT::Missing(), "main"), IDS_AUTO_TABLE_NOT_IN_CATALOG, ""},
        // A plain report is no template.
        {args(m_catalogPath, "customers", ReportFile(), out), IDS_AUTO_REPORT_NOT_GENERATED, ""},
        {args(m_catalogPath, "customers", templatePath, out, VARIANT::Dispatch(m_pApp)), AUTO_ERROR_ARGUMENT,
         badEighth.GetString()},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.error);
        const auto [nError, text] = call(r.args);
        EXPECT_EQ(nError, r.error) << text;
        if (!r.text.empty()) {
            EXPECT_NE(text.find(r.text), std::string::npos) << text;
        }
    }
    EXPECT_FALSE(fs::exists(out));

    // The same arguments as the refused rows with nothing wrong in them, which shows that each
    // refusal was due to what its row changed.
    ASSERT_EQ(call(args(m_catalogPath, "customers", templatePath, out)).first, 0);
    CZelDoc generated;
    // The saved file is read back into a fresh document, so the checks below judge what reached
    // the disk and not what the call still holds in memory.
    ASSERT_TRUE(generated.OpenDocument(out.c_str(), {}));
    ASSERT_NE(generated.GetQuery(), nullptr);
    // The table belongs to the session's open catalog. It must not be used after the later call
    // that puts another catalog in its place.
    AtTable* pTable = m_session->Catalog().GetRoot<AtRoot>()->FindTable("", "", "", "customers");
    ASSERT_NE(pTable, nullptr);
    // Every column of the table is a query column under its friendly name,
    // beside what the template's own query holds.
    std::set<std::string> queryColumns;
    // Collects the names first, then looks up each table column among them. The template's own
    // query columns may be in the set as well, so the test asks for presence and does not compare
    // the two counts.
    const CObList& own = generated.GetQuery()->GetOwnColumns();
    for (POSITION pos = own.GetHeadPosition(); pos != nullptr;)
        queryColumns.insert(static_cast<AtQCol*>(own.GetNext(pos))->GetName().GetString());
    int nColumns = 0;
    for (POSITION pos = pTable->GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pColumn = dynamic_cast<AtColumn*>(pTable->GetChildList().GetNext(pos));
        // The table's child list can hold objects that are not columns; the cast gives null for
        // those and they are passed over.
        if (pColumn == nullptr) continue;
        ++nColumns;
        // MakeFriendlyName changes the string it is given, so it works on a copy and the catalog's
        // column keeps its name.
        CString name = pColumn->GetName();
        MakeFriendlyName(name);
        EXPECT_EQ(queryColumns.count(name.GetString()), 1u) << name.GetString();
    }
    // Without this check a table with no columns would pass, because the loop above would have
    // compared nothing.
    EXPECT_GT(nColumns, 1);
    // The report is made from a template but must be saved as a plain report, otherwise it would
    // open as a template again.
    EXPECT_FALSE(generated.IsTemplate());

    // Another catalog gives way to the requested one, opened without its
    // database.
    const std::string other = m_folder.Path() + "/other.cat";
    // A copy has the same tables under another path, so the call can succeed with the same table
    // and template, and CatalogName alone tells which of the two catalogs is open.
    fs::copy_file(m_catalogPath, other);
    const std::string second = m_folder.Path() + "/second.zmr";
    ASSERT_EQ(call(args(other, "customers", templatePath, second)).first, 0);
    EXPECT_EQ(DispatchGet(m_pApp, "CatalogName").GetBstr(), CString(other.c_str()));
    // The fixture's catalog had its database connected; that connection does not carry over to the
    // catalog opened for this call.
    EXPECT_FALSE(DispatchGet(m_pApp, "DatabaseConnected").GetBool());
    EXPECT_TRUE(fs::exists(second));
}

// The drill filter dialogs as a user answers them: the warning's details
// asked for, the keep-warning box cleared.
class AnsweringDrillFilterDialogs : public IDrillFilterDialogs {
public:
    // TRUE asks for the details, which is why "details" follows "warning" in the recorded order.
    BOOL ShowDroppedWarning() override {
        shown.push_back("warning");
        return TRUE;
    }
    // FALSE stands for the cleared keep-warning box. The test finds it again as the report's drill
    // option being off. The counts are stored because the lists belong to the caller.
    BOOL ShowDroppedDetails(const CStringList& dropped, const CStringList& applied) override {
        shown.push_back("details");
        nDropped = static_cast<int>(dropped.GetCount());
        nApplied = static_cast<int>(applied.GetCount());
        return FALSE;
    }
    // Hands the option back as it came, so this dialog would leave the report's setting unchanged.
    BOOL ShowReportFilterWithDropped(const CStringList&, const CStringList*, BOOL bOption) override { return bOption; }
    void ShowReportFilter(const CStringList&) override {}
    std::vector<std::string> shown;
    int nDropped = 0;
    int nApplied = 0;
};

// A drill-down value the report has no column for is dropped: without
// windows, or with nobody at them, nobody could be told, and the client
// hears which value was dropped instead of getting the report; with a user
// at them the user is warned as the report's option asks, the filter
// applies to the values kept, and the cleared box switches the report's
// warning off.
TEST_F(AppAutoMembersTest, ADroppedDrillDownValueIsRefusedWithoutAUserAndWarnedAboutWithOne) {
    const std::string report = ReportFile();
    // Two values in one text: "Region Name" is a column of the report and "Colour" is not. One is
    // applied and one dropped, which is what the counts below rest on.
    const VARIANT values = VARIANT::Bstr("[\"Region Name\"=\"Pacific\" \"Colour\"=\"Red\"]");
    const auto refused = ErrorOf(m_pApp, "OpenDrillDownReport", {VARIANT::Bstr(report.c_str()), values});
    EXPECT_EQ(refused.first, IDS_DRILL_VALUES_DROPPED);
    EXPECT_NE(refused.second.find("Colour"), std::string::npos) << refused.second;
    // The dropped name must have been put into the message; a remaining %1 would mean the client
    // was shown the raw text.
    EXPECT_EQ(refused.second.find("%1"), std::string::npos) << refused.second;

    AnsweringDrillFilterDialogs dialogs;
    // The host keeps a plain pointer to this local object, so it has to be set back to null before
    // the test returns.
    m_host->pDrillFilterDialogs = &dialogs;
    m_session->SetInteractive(false);
    EXPECT_EQ(ErrorOf(m_pApp, "OpenDrillDownReport", {VARIANT::Bstr(report.c_str()), values}).first,
              IDS_DRILL_VALUES_DROPPED);
    // Dialogs are available now, but with interactive mode off they must not be used; the refusal
    // is the same as without any.
    EXPECT_TRUE(dialogs.shown.empty());
    m_session->SetInteractive(true);
    VARIANT drilled = DispatchCallMethod(m_pApp, "OpenDrillDownReport", {VARIANT::Bstr(report.c_str()), values});
    // Cleared before the next assertion, because a failing ASSERT returns at once and would leave
    // the host pointing at a destroyed object.
    m_host->pDrillFilterDialogs = nullptr;
    ASSERT_NE(drilled.GetDispatch(), nullptr);
    EXPECT_EQ(dialogs.shown, (std::vector<std::string>{"warning", "details"}));
    // The applied list must hold exactly the one value that fits, while the dropped list is only
    // required not to be empty.
    EXPECT_GE(dialogs.nDropped, 1);
    EXPECT_EQ(dialogs.nApplied, 1);
    CZelDoc& document = static_cast<AutoReportDocument*>(drilled.GetDispatch())->Document();
    auto* pReport = dynamic_cast<AtRepFr*>(document.GetReport());
    ASSERT_NE(pReport, nullptr);
    // The FALSE returned by ShowDroppedDetails has reached the report. Since that changes the
    // report, the document counts as modified.
    EXPECT_FALSE(pReport->GetDrillOption());
    EXPECT_TRUE(document.IsModified());
    const auto* pFilter = dynamic_cast<const DrillFilter*>(document.GetQuery()->GetDrillFilter());
    ASSERT_NE(pFilter, nullptr);
    // The filter keeps both sides: the condition it applies for the fitting value, and the
    // knowledge that another was dropped.
    EXPECT_TRUE(pFilter->HasConditions());
    EXPECT_TRUE(pFilter->HasDroppedValues());
}

TEST_F(AppAutoMembersTest, AnEmptyCatalogIsCreatedOnlyUnderTheCatalogExtension) {
    // The fixture starts with a catalog open, and creating one is refused in that state, so it has
    // to be closed before the extension can be tested.
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "CloseCatalog").GetBool());
    const std::string wrong = m_folder.Path() + "/new.txt";
    const auto refused = ErrorOf(m_pApp, "CreateEmptyCatalog", {VARIANT::Bstr(wrong.c_str())});
    // This refusal carries the number 0 although the call failed, so the text is what proves it. A
    // check of the number alone would take it for a success.
    EXPECT_EQ(refused.first, 0);
    EXPECT_EQ(refused.second, ZelGetString(IDS_AUTO_NEWCAT_EXTENSION));
    EXPECT_EQ(ErrorOf(m_pApp, "CreateEmptyCatalog", {VARIANT::Bstr((m_folder.Path() + "/x").c_str()), VARIANT::I4(4)})
                  .first,
              IDS_AUTO_EMPTYCAT_KIND_RANGE);
    // Neither refused call may leave a catalog open, or the good call below would be refused for
    // that reason.
    EXPECT_FALSE(DispatchGet(m_pApp, "CatalogOpened").GetBool());
    const std::string path = m_folder.Path() + "/fresh";
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "CreateEmptyCatalog", {VARIANT::Bstr(path.c_str())}).GetBool());
    EXPECT_TRUE(DispatchGet(m_pApp, "CatalogOpened").GetBool());
    // A path without an extension gets the catalog's own, so "fresh" becomes "fresh.zmc"; the
    // wrong extension of "new.txt" was refused instead of being replaced.
    EXPECT_TRUE(fs::exists(path + ".zmc"));
    // A second one is refused while this one is open.
    EXPECT_EQ(ErrorOf(m_pApp, "CreateEmptyCatalog", {VARIANT::Bstr((m_folder.Path() + "/second").c_str())}).first,
              IDS_AUTO_EMPTYCAT_CATALOG_OPEN);
}

}  // namespace

namespace {

// A main window that remembers its state.
class FakeMainWindow : public IAppWindows {
public:
    bool RegisterWindowClass() override { return true; }
    void UnregisterWindowClass() override {}
    bool CreateDocumentTemplate() override { return true; }
    bool CreateMainFrame(const std::string&, bool) override { return true; }
    void ShowSplash() override {}
    // Sets the state without adding to the states list. That list therefore counts the calls of
    // SetMainWindowState alone.
    void ShowMainFrame() override { nState = 2; }
    void PostOpenCommandLineFile() override {}
    void PostPendingMacro() override {}
    int Message(UINT, UINT, const std::string&) override { return 1; }
    int GetMainWindowState() const override { return nState; }
    void SetMainWindowState(int n) override { nState = n; states.push_back(n); }
    void BringMainWindowToTop() override { ++nRaised; }
    void ShowAboutBox() override { ++nAbout; }
    // Counts the calls besides setting the flag, because a second lock on a locked window would
    // not show in the flag.
    void ShowLockDialog() override {
        bLocked = true;
        ++nLocks;
    }
    void HideLockDialog() override { bLocked = false; }
    bool IsLockDialogShown() const override { return bLocked; }
    void CloseMainWindow() override { bClosed = true; }

    // -1 stands for a hidden window and 2 for the state it has when first shown; the tests compare
    // with these numbers directly.
    int nState = -1;
    std::vector<int> states;
    int nRaised = 0;
    int nAbout = 0;
    bool bClosed = false;
    bool bLocked = false;
    int nLocks = 0;
};

// Fixture for the members that act on the main window. It swaps the host made by the base for one
// over m_window, so a test can follow a client's call into the fake window and can set the
// window's state behind the client's back.
class AppAutoWindowTest : public zeltest::AutoClientBase {
protected:
    void SetUp() override {
        zeltest::AutoClientBase::SetUp();
        // A failed ASSERT in the base's SetUp returns from that function alone, so without this
        // check the code below would go on with a client object that may not exist.
        if (HasFatalFailure()) return;
        // The client's object over a host with a main window.
        m_pApp->Release();
        // Set to null so that, should the creation below fail, TearDown does not find a pointer
        // that has been released already.
        m_pApp = nullptr;
        RevokeAppAutoClassFactory();
        m_windowHost = std::make_unique<HeadlessAutomationHost>(*m_session, &m_window);
        // The class factory creates the object over the host registered with it. The old one is
        // revoked first and the object is created last; an object made earlier would still work on
        // the base's host.
        RegisterAppAutoClassFactory(m_windowHost.get());
        ASSERT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &m_pApp), S_OK);
    }
    void TearDown() override {
        // The base goes first because the client's object works through m_windowHost, which must
        // still exist while that object is let go.
        zeltest::AutoClientBase::TearDown();
        m_windowHost.reset();
    }
    // Declared before the host that points to it, so it is destroyed after the host.
    FakeMainWindow m_window;
    std::unique_ptr<HeadlessAutomationHost> m_windowHost;
};

TEST_F(AppAutoWindowTest, VisibleWindowStateActivateAndQuitDriveTheMainWindow) {
    m_session->SetInteractive(false);
    EXPECT_EQ(DispatchGet(m_pApp, "WindowState").GetI2(), -1);
    // Kept from its user, the program shows no About box that nobody
    // would close.
    EXPECT_EQ(DispatchErrorNumber(m_pApp, "ShowAboutBox", DISPATCH_METHOD, {}), IDS_AUTO_ABOUT_BOX_NO_USER);
    EXPECT_EQ(m_window.nAbout, 0);
    // Visible() reads; Visible(TRUE) shows and hands the program to the user.
    EXPECT_FALSE(DispatchCallMethod(m_pApp, "Visible", {}).GetBool());
    EXPECT_EQ(m_window.nState, -1);
    // The member answers the state from before the call, so the first Visible(TRUE) returns FALSE
    // although the window is now shown, and the second returns TRUE.
    EXPECT_FALSE(DispatchCallMethod(m_pApp, "Visible", {VARIANT::Bool(TRUE)}).GetBool());
    EXPECT_EQ(m_window.nState, 2);
    EXPECT_TRUE(m_session->IsInteractive());
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "Visible", {VARIANT::Bool(TRUE)}).GetBool());
    // The single entry also shows that the window was shown through SetMainWindowState, as
    // ShowMainFrame leaves no entry.
    EXPECT_EQ(m_window.states.size(), 1u) << "a second Visible(TRUE) does nothing";
    EXPECT_EQ(DispatchErrorNumber(m_pApp, "Visible", DISPATCH_METHOD, {VARIANT::Bstr("yes please")}),
              AUTO_ERROR_ARGUMENT);
    // Maximised; 5 does nothing.
    DispatchPut(m_pApp, "WindowState", VARIANT::I2(1));
    EXPECT_EQ(DispatchGet(m_pApp, "WindowState").GetI2(), 1);
    DispatchPut(m_pApp, "WindowState", VARIANT::I2(5));
    // A value outside the known states is ignored without an error: the window keeps the 1 set
    // just before.
    EXPECT_EQ(m_window.nState, 1);
    DispatchCallMethod(m_pApp, "Activate");
    // Activate raises the window and leaves its state alone, so a maximised window stays
    // maximised.
    EXPECT_EQ(m_window.nState, 1);
    EXPECT_EQ(m_window.nRaised, 1);
    DispatchCallMethod(m_pApp, "ShowAboutBox");
    // The box refused at the start opens now, because Visible(TRUE) turned interactive mode on in
    // between.
    EXPECT_EQ(m_window.nAbout, 1);
    // Hidden again: the user lets go.
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "Visible", {VARIANT::Bool(FALSE)}).GetBool());
    EXPECT_EQ(m_window.nState, -1);
    EXPECT_FALSE(m_session->IsInteractive());
    DispatchCallMethod(m_pApp, "Quit");
    EXPECT_TRUE(m_window.bClosed);
}

TEST_F(AppAutoWindowTest, InteractiveOffLocksTheVisibleWindowUntilTheUserIsLetBack) {
    // Hidden: nothing to lock.
    m_session->SetInteractive(true);
    // Like Visible, Interactive answers the value from before the call: TRUE here, although the
    // call switches it off.
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "Interactive", {VARIANT::Bool(FALSE)}).GetBool());
    EXPECT_FALSE(m_window.bLocked);
    // Shown and kept from the user: locked once.
    DispatchCallMethod(m_pApp, "Interactive", {VARIANT::Bool(TRUE)});
    // Set on the fake directly, so the window becomes visible without the side effects of the
    // client's Visible member.
    m_window.nState = 2;
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "Interactive", {VARIANT::Bool(FALSE)}).GetBool());
    EXPECT_TRUE(m_window.bLocked);
    EXPECT_FALSE(DispatchCallMethod(m_pApp, "Interactive", {VARIANT::Bool(FALSE)}).GetBool());
    EXPECT_FALSE(DispatchCallMethod(m_pApp, "Interactive", {}).GetBool());
    // Neither the repeated Interactive(FALSE) nor the plain read may show the lock again.
    EXPECT_EQ(m_window.nLocks, 1);
    // Let back: unlocked.
    EXPECT_FALSE(DispatchCallMethod(m_pApp, "Interactive", {VARIANT::Bool(TRUE)}).GetBool());
    EXPECT_FALSE(m_window.bLocked);
    // Handing the window to the user or quitting unlocks too.
    DispatchCallMethod(m_pApp, "Interactive", {VARIANT::Bool(FALSE)});
    ASSERT_TRUE(m_window.bLocked);
    // Setting the window's state hands the program to the user, which turns interactive mode on
    // and so has to take the lock away; otherwise the user would face a window that cannot be
    // used.
    DispatchPut(m_pApp, "WindowState", VARIANT::I2(2));
    EXPECT_FALSE(m_window.bLocked);
    EXPECT_TRUE(m_session->IsInteractive());
    // (The user lets go again, which drops the program's lock.)
    DispatchCallMethod(m_pApp, "Visible", {VARIANT::Bool(FALSE)});
    // Puts the window back to shown and interactive by hand, the starting point a new lock needs
    // before Quit can be tested against it.
    m_window.nState = 2;
    m_session->SetInteractive(true);
    DispatchCallMethod(m_pApp, "Interactive", {VARIANT::Bool(FALSE)});
    ASSERT_TRUE(m_window.bLocked);
    DispatchCallMethod(m_pApp, "Quit");
    EXPECT_FALSE(m_window.bLocked);
    EXPECT_TRUE(m_window.bClosed);
}

// Report windows that hold the documents they show, with the state a
// test sets.
class FakeReportWindows : public FakeMainWindow {
public:
    // Takes ownership: the caller's pointer is null afterwards, and the document lives in the
    // shown list until it is taken back or the windows are closed.
    bool ShowReportWindow(std::unique_ptr<CZelDoc>& pDocument) override {
        shown.push_back(std::move(pDocument));
        return true;
    }
    std::unique_ptr<CZelDoc> TakeDocumentFromWindow(CZelDoc& document) override {
        for (auto it = shown.begin(); it != shown.end(); ++it)
            if (it->get() == &document) {
                // Moved out before the erase, which would otherwise destroy the document. The
                // erase also makes the iterator invalid, so the function returns at once. A
                // document without a window gives null.
                std::unique_ptr<CZelDoc> pDocument = std::move(*it);
                shown.erase(it);
                return pDocument;
            }
        return nullptr;
    }
    // One state serves all the windows; -1 is the answer for a document that has none.
    int GetReportWindowState(const CZelDoc& document) const override {
        for (const auto& p : shown)
            if (p.get() == &document) return nReportState;
        return -1;
    }
    void SetReportWindowState(CZelDoc&, int n) override { nReportState = n; }
    // Just a plain pointer to a document owned elsewhere. TakeDocumentFromWindow does not clear
    // it, so a test that closes the active report sets it to null itself.
    void ActivateReportWindow(CZelDoc& document) override { pActive = &document; }
    CZelDoc* GetActiveReportDocument() const override { return pActive; }
    int EditReportQuery(CZelDoc&) override {
        ++nQueryDialogs;
        // With this answer the client's QueryDialog call returns FALSE, as the tests below expect.
        return 1;
    }
    // The windows close as the user closes them: the clients' objects let
    // their documents go first.
    void CloseAll() {
        for (auto& p : shown) {
            // The client's object must drop its pointer while the document still exists; the
            // document is closed next and destroyed by the clear after the loop. There may be no
            // application object any more, hence the check for null.
            if (CAppAuto* pApp = GetAppAuto()) pApp->ForgetClosedDocument(*p);
            p->OnCloseDocument();
        }
        shown.clear();
        pActive = nullptr;
    }

    std::vector<std::unique_ptr<CZelDoc>> shown;
    int nReportState = 2;
    CZelDoc* pActive = nullptr;
    int nQueryDialogs = 0;
};

// Fixture for reports shown in windows. It replaces the host as AppAutoWindowTest does, then
// writes the sample report and opens the catalog through the client's own OpenCatalog, so tests
// can open the report straight away.
class AppAutoReportWindowTest : public zeltest::AutoClientBase {
protected:
    void SetUp() override {
        zeltest::AutoClientBase::SetUp();
        if (HasFatalFailure()) return;
        m_pApp->Release();
        m_pApp = nullptr;
        RevokeAppAutoClassFactory();
        m_windowHost = std::make_unique<HeadlessAutomationHost>(*m_session, &m_windows);
        RegisterAppAutoClassFactory(m_windowHost.get());
        ASSERT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &m_pApp), S_OK);
        m_reportPath = m_folder.Path() + "/revenue.zmr";
        zeltest::WriteSampleReportFile(m_catalogPath, m_reportPath);
        const VARIANT none = VARIANT::Bstr("");
        ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog",
                                       {VARIANT::Bstr(m_catalogPath.c_str()), none, none, none, none, VARIANT::Bool(TRUE)})
                        .GetBool());
    }
    void TearDown() override {
        // The windows close first, while the application object is still there to forget their
        // documents. The client's object follows and the host goes last.
        m_windows.CloseAll();
        zeltest::AutoClientBase::TearDown();
        m_windowHost.reset();
    }
    VARIANT OpenReport() {
        // The result holds the client's report object. The tests keep this VARIANT in a local
        // variable for as long as they use the pointer taken from it.
        return DispatchCallMethod(m_pApp, "OpenReport", {VARIANT::Bstr(m_reportPath.c_str()), VARIANT::Bstr("2021")});
    }
    FakeReportWindows m_windows;
    std::unique_ptr<HeadlessAutomationHost> m_windowHost;
    std::string m_reportPath;
};

TEST_F(AppAutoReportWindowTest, AReportShowsInAWindowAndFollowsTheUserSwitchOfTheMainWindow) {
    m_session->SetInteractive(false);
    VARIANT report = OpenReport();
    IDispatch* pReport = report.GetDispatch();
    ASSERT_NE(pReport, nullptr);
    // Opening a report does not show it: it has no window yet, so its window state reads -1.
    EXPECT_FALSE(DispatchGet(pReport, "Visible").GetBool());
    EXPECT_EQ(DispatchGet(pReport, "WindowState").GetI2(), -1);
    // WindowState on a report without a window does nothing.
    DispatchPut(pReport, "WindowState", VARIANT::I2(1));
    EXPECT_TRUE(m_windows.shown.empty());

    // Shown: in a window, over the main window shown first, and the user's.
    DispatchPut(pReport, "Visible", VARIANT::Bool(TRUE));
    ASSERT_EQ(m_windows.shown.size(), 1u);
    EXPECT_TRUE(DispatchGet(pReport, "Visible").GetBool());
    // Showing a report brings the main window up as well, since a report window cannot be seen in
    // a hidden one.
    EXPECT_EQ(m_windows.nState, 2);
    EXPECT_TRUE(m_session->IsInteractive());
    // The same object is handed out, not a second one for the same document, so a client can
    // compare the pointers.
    EXPECT_EQ(DispatchGet(m_pApp, "ActiveDocument").GetDispatch(), pReport);
    DispatchPut(pReport, "WindowState", VARIANT::I2(0));
    EXPECT_EQ(DispatchGet(pReport, "WindowState").GetI2(), 0);
    DispatchPut(pReport, "WindowState", VARIANT::I2(7));
    EXPECT_EQ(DispatchGet(pReport, "WindowState").GetI2(), 0);
    // The query dialog opens over it.
    EXPECT_FALSE(DispatchCallMethod(pReport, "QueryDialog").GetBool());
    EXPECT_EQ(m_windows.nQueryDialogs, 1);

    // The main window hidden: the report's window goes with it (the
    // document comes back to the client), and comes back when it shows.
    DispatchCallMethod(m_pApp, "Visible", {VARIANT::Bool(FALSE)});
    EXPECT_TRUE(m_windows.shown.empty());
    EXPECT_FALSE(DispatchGet(pReport, "Visible").GetBool());
    // Reading FullName works because the document has moved back from the window to the client's
    // object; had it been destroyed with the window, the object would answer that the report is
    // closed.
    EXPECT_FALSE(DispatchGet(pReport, "FullName").GetBstr().IsEmpty());
    DispatchCallMethod(m_pApp, "Visible", {VARIANT::Bool(TRUE)});
    EXPECT_EQ(m_windows.shown.size(), 1u);
    EXPECT_TRUE(DispatchGet(pReport, "Visible").GetBool());
    // Closing the report closes its window too.
    m_windows.pActive = nullptr;
    // The fake's active pointer was cleared just before because this call takes the document out
    // of its window and ends it. The client's object itself outlives the call and answers the
    // closed error from then on.
    DispatchCallMethod(pReport, "CloseReport");
    EXPECT_TRUE(m_windows.shown.empty());
    EXPECT_EQ(DispatchErrorNumber(pReport, "FullName", DISPATCH_PROPERTYGET, {}), IDS_AUTO_REPORT_CLOSED);
    DispatchCallMethod(m_pApp, "Visible", {VARIANT::Bool(FALSE)});
}

TEST_F(AppAutoReportWindowTest, TheQueryDialogNeedsAUserAtTheScreenAndTheUsersReportIsTheActiveDocument) {
    VARIANT report = OpenReport();
    IDispatch* pReport = report.GetDispatch();
    ASSERT_NE(pReport, nullptr);
    m_session->SetInteractive(false);
    EXPECT_EQ(DispatchErrorNumber(pReport, "QueryDialog", DISPATCH_METHOD, {}), IDS_AUTO_QUERY_DIALOG_NO_USER);
    EXPECT_EQ(m_windows.nQueryDialogs, 0);
    // The refusal comes before anything is shown, so a client without a user does not leave a
    // window behind.
    EXPECT_TRUE(m_windows.shown.empty());
    // With a user the report shows first, then its query dialog.
    m_session->SetInteractive(true);
    EXPECT_FALSE(DispatchCallMethod(pReport, "QueryDialog").GetBool());
    EXPECT_EQ(m_windows.nQueryDialogs, 1);
    EXPECT_EQ(m_windows.shown.size(), 1u);

    // A report the user opened in a window is the active document, one
    // object however often it is asked for.
    auto pUsers = std::make_unique<CZelDoc>();
    // The reference is taken before the pointer is moved into the list, after which pUsers is
    // null. The document itself does not move, so the reference stays good.
    CZelDoc& users = *pUsers;
    m_windows.shown.push_back(std::move(pUsers));
    m_windows.pActive = &users;
    VARIANT first = DispatchGet(m_pApp, "ActiveDocument");
    VARIANT second = DispatchGet(m_pApp, "ActiveDocument");
    ASSERT_NE(first.GetDispatch(), nullptr);
    EXPECT_NE(first.GetDispatch(), pReport);
    // The application has to remember the object it made for this document, since a new one for
    // each request would break a client's comparison.
    EXPECT_EQ(first.GetDispatch(), second.GetDispatch());
    // Goes from the dispatch interface back to the implementing object to check that it stands for
    // the user's document and not for a copy.
    EXPECT_EQ(dynamic_cast<AutoReportDocument*>(CDispatchTarget::FromIDispatch(first.GetDispatch()))->GetDocument(), &users);
    // The user closes its window: the object lets the document go.
    GetAppAuto()->ForgetClosedDocument(users);
    // The document still exists in the shown list at this point. The error therefore shows that
    // the object gave it up when told to, not that it noticed a destroyed document.
    EXPECT_EQ(DispatchErrorNumber(first.GetDispatch(), "Modified", DISPATCH_PROPERTYGET, {}), IDS_AUTO_REPORT_CLOSED);
    m_windows.pActive = nullptr;
}

// Without windows a report cannot show and the query dialog cannot open:
// each says so.
TEST_F(AppAutoReportWindowTest, WithoutWindowsShowingAReportAndItsQueryDialogFailWithTheirErrors) {
    // Replaces the fixture's host once more, this time by one without windows. The catalog opened
    // in SetUp belongs to the session, which both hosts share, so the report can still be opened.
    m_pApp->Release();
    m_pApp = nullptr;
    RevokeAppAutoClassFactory();
    HeadlessAutomationHost windowless(*m_session);
    RegisterAppAutoClassFactory(&windowless);
    ASSERT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &m_pApp), S_OK);
    const VARIANT none = VARIANT::Bstr("");
    VARIANT report = OpenReport();
    IDispatch* pReport = report.GetDispatch();
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(DispatchErrorNumber(pReport, "Visible", DISPATCH_PROPERTYPUT, {VARIANT::Bool(TRUE)}),
              IDS_AUTO_NO_REPORT_WINDOWS);
    // Hiding a report that has no window is no error, as it asks for the state the report is
    // already in.
    EXPECT_EQ(DispatchErrorNumber(pReport, "Visible", DISPATCH_PROPERTYPUT, {VARIANT::Bool(FALSE)}), 0);
    EXPECT_FALSE(DispatchGet(pReport, "Visible").GetBool());
    EXPECT_EQ(DispatchErrorNumber(pReport, "QueryDialog", DISPATCH_METHOD, {}), IDS_AUTO_QUERY_DIALOG_NO_WINDOWS);
    // The host is a local variable, so what works through it has to go before the test returns:
    // the report, then the application object, then the factory registration. With m_pApp null,
    // TearDown has no released pointer to use.
    report = VARIANT();
    m_pApp->Release();
    m_pApp = nullptr;
    RevokeAppAutoClassFactory();
    (void)none;
}

}  // namespace

