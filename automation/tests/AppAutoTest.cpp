// The application object as a client drives it: made through its class
// factory, it opens the sample catalog, walks its databases and closes it;
// its call levels, errors and query errors.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "AutoClientFixture.h"
#include "AppAuto.h"
#include "AutoCatalog.h"
#include "AutoErrors.h"
#include "RunningObjectTable.h"
#include "SampleCatalog.h"
#include "SampleReport.h"
#include "ZelAppContext.h"
#include "ZelArchiveTestBytes.h"
#include "ZelPasswordHash.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"
#include "ZelRunProgram.h"
#include "ZelSecurityService.h"
#include "ZelStrings.h"
#include "ZelTestFolder.h"
#include "ZelTextIds.h"
#include "app/CatalogDocuments.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "data/errors/QueryExeError.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace {

// The number of the automation error a failed call reports.
WORD ErrorOf(IDispatch* pDispatch, const char* lpszMember, WORD wFlags, std::initializer_list<VARIANT> args) {
    // The flags say whether a method call, a property read or a property write is tried, so one
    // helper covers refusals of all three; the tests compare its answer with the product's error
    // numbers.
    return DispatchErrorNumber(pDispatch, lpszMember, wFlags, args);
}

// Adds report, PostgreSQL and catalog-editing steps to the shared client fixture, whose
// application object, host, session, temporary folder and catalog path the tests work on. The
// helpers return void so that they can use the ASSERT macros; a fatal failure leaves only the
// helper, and its caller goes on unless it asks HasFatalFailure.
class AppAutoTest : public zeltest::AutoClientBase {
protected:
    // The client script: open the catalog (dbUser and dbPassword its
    // database logon, empty when its definition needs none), open a report
    // with the answer of its prompt, run it and publish it.
    void RunReportClientScript(const std::string& dbUser, const std::string& dbPassword);
    // Points the catalog's database at the PostgreSQL test server.
    void PointCatalogAtPostgres(const BrnTestDb& pg);
    // The catalog opened and connected through the client.
    void OpenAndConnectCatalog(const std::string& dbUser, const std::string& dbPassword);
    // This body and the next expect the catalog to be open already and close it themselves at
    // their end. They are named in the ZEL_AUTO_ON_BOTH_ENGINES uses, which open and connect the
    // catalog first.
    void BuildANewFolderItemsValue();
    void LinkTwoTablesThroughACondition();
};

TEST_F(AppAutoTest, AClientOpensTheCatalogWalksItsDatabasesAndClosesIt) {
    // One object per process: a second request gets the same one.
    IDispatch* pAgain = nullptr;
    // The creation hands out a reference in a raw pointer, so it has to be released by hand.
    // Without the Release below, the one object would be held beyond the fixture's own reference.
    ASSERT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &pAgain), S_OK);
    EXPECT_EQ(pAgain, m_pApp);
    pAgain->Release();

    // The application is its own Application, and the comparison is of interface pointers, so a
    // second wrapper with equal contents would not pass.
    EXPECT_EQ(DispatchGet(m_pApp, "Application").GetDispatch(), m_pApp);
    // The product's name, not the placeholder of its title text.
    EXPECT_EQ(DispatchGet(m_pApp, "Name").GetBstr(), ZelGetProductName());
    EXPECT_FALSE(DispatchGet(m_pApp, "FullName").GetBstr().IsEmpty());
    // The object lives in the test's own process, so its answer can be compared with getpid
    // directly.
    EXPECT_EQ(DispatchCallMethod(m_pApp, "GetPID").GetI4(), static_cast<LONG>(getpid()));
    EXPECT_FALSE(DispatchGet(m_pApp, "CatalogOpened").GetBool());
    // With no catalog open the property answers an empty object and no error, while the method
    // that needs a catalog fails with a number of its own.
    EXPECT_EQ(DispatchGet(m_pApp, "ActiveCatalog").GetDispatch(), nullptr);
    EXPECT_EQ(ErrorOf(m_pApp, "CloseCatalog", DISPATCH_METHOD, {}), IDS_AUTO_NO_CATALOG_OPEN);

    // A path inside the test's fresh temporary folder, so the file is sure to be missing on every
    // machine.
    const VARIANT missingFile = VARIANT::Bstr((m_folder.Path() + "/none.cat").c_str());
    EXPECT_EQ(ErrorOf(m_pApp, "OpenCatalog", DISPATCH_METHOD, {missingFile}), IDS_AUTO_CATALOG_FILE_MISSING);
    // The number outlives the call that failed: GetErrorNumber reads it without resetting it
    // first. It comes back as a 16-bit value, hence the cast of the constant to the same width.
    EXPECT_EQ(DispatchCallMethod(m_pApp, "GetErrorNumber").GetI2(), static_cast<SHORT>(IDS_AUTO_CATALOG_FILE_MISSING));
    // A user class that is not a text is argument 2.
    EXPECT_EQ(ErrorOf(m_pApp, "OpenCatalog", DISPATCH_METHOD, {VARIANT::Bstr(m_catalogPath.c_str()), VARIANT::I4(3)}),
              AUTO_ERROR_ARGUMENT);

    // The path alone is enough here; the user class, the logon texts and the connect flag can be
    // left out.
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog", {VARIANT::Bstr(m_catalogPath.c_str())}).GetBool());
    EXPECT_TRUE(DispatchGet(m_pApp, "CatalogOpened").GetBool());
    EXPECT_EQ(DispatchGet(m_pApp, "CatalogName").GetBstr(), m_catalogPath.c_str());

    // The variant keeps the wrapper alive, so the next check can tell that a second read answers
    // the same wrapper instead of a new one.
    VARIANT catalog = DispatchGet(m_pApp, "ActiveCatalog");
    ASSERT_NE(catalog.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(m_pApp, "ActiveCatalog").GetDispatch(), catalog.GetDispatch());
    EXPECT_EQ(DispatchGet(catalog.GetDispatch(), "Filename").GetBstr(), m_catalogPath.c_str());
    EXPECT_FALSE(DispatchGet(catalog.GetDispatch(), "IsDistributed").GetBool());

    VARIANT databases = DispatchGet(catalog.GetDispatch(), "Databases");
    EXPECT_EQ(DispatchGet(catalog.GetDispatch(), "Databases").GetDispatch(), databases.GetDispatch());
    ASSERT_EQ(DispatchGet(databases.GetDispatch(), "Count").GetI4(), 1);
    // Items count from 1. With a count of 1, number 1 is the first and last one, and number 2
    // below is already out of range.
    VARIANT database = DispatchCallMethod(databases.GetDispatch(), "Item", {VARIANT::I4(1)});
    const CString name = DispatchGet(database.GetDispatch(), "Name").GetBstr();
    ASSERT_FALSE(name.IsEmpty());
    // Item takes a number or a name, and both ways lead to the same wrapper.
    EXPECT_EQ(DispatchCallMethod(databases.GetDispatch(), "Item", {VARIANT::Bstr(name)}).GetDispatch(),
              database.GetDispatch());
    CString otherCase = name;
    otherCase.MakeUpper();
    // Names match by exact case: the upper-case form finds nothing and answers an empty object,
    // not an error. The test is skipped for a name without lower-case letters, because its
    // upper-case form is the name itself and would be found.
    if (otherCase != name) {
        EXPECT_EQ(DispatchCallMethod(databases.GetDispatch(), "Item", {VARIANT::Bstr(otherCase)}).GetDispatch(), nullptr);
    }
    // A number out of range raises an error, unlike an unknown name, which answers an empty
    // object.
    EXPECT_EQ(ErrorOf(databases.GetDispatch(), "Item", DISPATCH_METHOD, {VARIANT::I4(2)}), IDS_AUTO_BAD_INDEX);

    // The sample's seven tables lie directly under the database.
    VARIANT tables = DispatchGet(database.GetDispatch(), "Tables");
    ASSERT_EQ(DispatchGet(tables.GetDispatch(), "Count").GetI4(), 7);
    VARIANT regions = DispatchCallMethod(tables.GetDispatch(), "Item", {VARIANT::Bstr("regions")});
    ASSERT_NE(regions.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(regions.GetDispatch(), "Name").GetBstr(), "regions");
    VARIANT columns = DispatchGet(regions.GetDispatch(), "Columns");
    ASSERT_GT(DispatchGet(columns.GetDispatch(), "Count").GetI4(), 0);
    VARIANT first = DispatchCallMethod(columns.GetDispatch(), "Item", {VARIANT::I4(1)});
    EXPECT_FALSE(DispatchGet(first.GetDispatch(), "Name").GetBstr().IsEmpty());
    // Parent leads to the table's wrapper itself, not to the Columns collection the column was
    // taken from.
    EXPECT_EQ(DispatchGet(first.GetDispatch(), "Parent").GetDispatch(), regions.GetDispatch());
    // Walking every table's columns through the enumerators.
    LONG nColumns = 0;
    // QueryInterface adds a reference of its own beside the one in tablesEnum. Both are let go
    // after the loop, by the Release and by the empty variant, so that no enumerator is left when
    // the catalog closes.
    IEnumVARIANT* pTables = nullptr;
    VARIANT tablesEnum = DispatchGet(tables.GetDispatch(), "_NewEnum");
    ASSERT_EQ(tablesEnum.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pTables)), S_OK);
    // One element is asked for at a time, so the fetched count may be null; at the end Next
    // answers something other than S_OK and the loop stops.
    for (VARIANT table; pTables->Next(1, &table, nullptr) == S_OK;)
        nColumns += DispatchGet(DispatchGet(table.GetDispatch(), "Columns").GetDispatch(), "Count").GetI4();
    pTables->Release();
    tablesEnum = VARIANT();
    // The sum over all seven tables of the sample catalog. A change to the sample's tables or
    // columns needs this number and the 7 above changed with it.
    EXPECT_EQ(nColumns, 36);

    // The catalog closes while the client still holds seven wrappers, which lets the loop below
    // check what happens to them. They stay valid COM objects, but their members answer that they
    // are disconnected.
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "CloseCatalog").GetBool());
    EXPECT_FALSE(DispatchGet(m_pApp, "CatalogOpened").GetBool());
    // The client's wrappers of the closed catalog are cut off.
    for (const VARIANT* pHeld : {&catalog, &databases, &database, &tables, &regions, &columns, &first})
        EXPECT_EQ(DispatchTry(pHeld->GetDispatch(), "Application", DISPATCH_PROPERTYGET, {}, nullptr, nullptr),
                  RPC_E_DISCONNECTED);
}

// The client script: open the catalog, open a report with the answer of its
// prompt, run it and publish it as PDF.
TEST_F(AppAutoTest, AClientOpensRunsAndPublishesAReport) {
    RunReportClientScript("", "");
}

// The same over the sample loaded into the PostgreSQL test server.
TEST_F(AppAutoTest, AClientOpensRunsAndPublishesAReportOnPostgres) {
    // This comes before the availability check, because a server that failed to start may look
    // like one that was never set up, and the test would then be skipped instead of failing.
    if (std::getenv("ZEL_PG_START_FAILED") != nullptr)
        FAIL() << "the PostgreSQL test server did not start (scripts/pg-test-server.sh)";
    if (!BrnTestDb::PgAvailable()) GTEST_SKIP() << "no PostgreSQL test server (ZEL_PG_TEST_PORT unset)";
    BrnTestDb pg;
    std::string why;
    ASSERT_TRUE(pg.Create("PostgreSQL", why)) << why;
    // The catalog file has to be changed before the script runs, because the script opens it by
    // its path. The database must exist by then, as its user and password are handed on to the
    // script.
    PointCatalogAtPostgres(pg);
    RunReportClientScript(pg.user, pg.password);
    // Reached even when the script stops at a fatal failure, since that returns from the script
    // function only; the test database is thus removed in that case too.
    pg.Destroy();
}

void AppAutoTest::PointCatalogAtPostgres(const BrnTestDb& pg) { zeltest::PointCatalogAtDatabase(m_catalogPath, pg); }

// Leaves the catalog open and connected for the bodies that follow; neither logon text may be
// null, but both may be empty.
void AppAutoTest::OpenAndConnectCatalog(const std::string& dbUser, const std::string& dbPassword) {
    const VARIANT none = VARIANT::Bstr("");
    // Arguments go by position, so empty texts fill places 2 and 3 to let the database logon stand
    // in 4 and 5. With TRUE in place 6 the database is connected when the call returns, which the
    // next check confirms.
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog",
                                   {VARIANT::Bstr(m_catalogPath.c_str()), none, none, VARIANT::Bstr(dbUser.c_str()),
                                    VARIANT::Bstr(dbPassword.c_str()), VARIANT::Bool(TRUE)})
                    .GetBool());
    EXPECT_TRUE(DispatchGet(m_pApp, "DatabaseConnected").GetBool());
}

// Runs the same steps on either engine; the engine is settled by the catalog file, and the logon
// is the one thing the caller passes. The order matters: the report file is written first, then
// the catalog is opened and connected, then the report is opened, published and closed before the
// catalog.
void AppAutoTest::RunReportClientScript(const std::string& dbUser, const std::string& dbPassword) {
    // The report file the sample job's code builds over this catalog, on a
    // session of its own (the catalog's logon answered for its creator).
    const std::string reportPath = m_folder.Path() + "/revenue.zmr";
    zeltest::WriteSampleReportFile(m_catalogPath, reportPath, dbUser, dbPassword);
    // An ASSERT that fails inside the sample writer returns from the writer alone. Without this
    // check the script would go on with a report file that may not exist.
    if (HasFatalFailure()) return;
    const VARIANT none = VARIANT::Bstr("");
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog",
                                   {VARIANT::Bstr(m_catalogPath.c_str()), none, none, VARIANT::Bstr(dbUser.c_str()),
                                    VARIANT::Bstr(dbPassword.c_str()), VARIANT::Bool(TRUE)})
                    .GetBool());
    EXPECT_TRUE(DispatchGet(m_pApp, "DatabaseConnected").GetBool());
    const VARIANT path = VARIANT::Bstr(reportPath.c_str());
    // The catalog is open and connected here, so the refusal can come only from the file name that
    // does not exist.
    EXPECT_EQ(ErrorOf(m_pApp, "OpenReport", DISPATCH_METHOD, {VARIANT::Bstr((m_folder.Path() + "/none.zmr").c_str())}),
              IDS_AUTO_REPORT_NOT_OPENED);
    // With interaction off, a prompt without an answer ends the call with an error. Nobody is
    // there to answer a question during a test run.
    m_session->SetInteractive(false);
    EXPECT_EQ(ErrorOf(m_pApp, "OpenReport", DISPATCH_METHOD, {path}), IDS_AUTO_REPORT_PROMPTS_UNANSWERED);

    VARIANT report;
    EXCEPINFO info;
    // The same report opens once the answer "2021" is passed after the path. DispatchTry is used
    // so that a failure prints the error number and its description.
    ASSERT_EQ(DispatchTry(m_pApp, "OpenReport", DISPATCH_METHOD, {path, VARIANT::Bstr("2021")}, &report, &info), S_OK)
        << info.wCode << " " << info.bstrDescription.GetString();
    IDispatch* pReport = report.GetDispatch();
    ASSERT_NE(pReport, nullptr);
    EXPECT_EQ(DispatchGet(pReport, "Name").GetBstr(), "revenue.zmr");
    EXPECT_EQ(DispatchGet(pReport, "FullName").GetBstr(), reportPath.c_str());
    EXPECT_EQ(DispatchGet(pReport, "Application").GetDispatch(), m_pApp);
    // The report just opened becomes the active document, answered as the same wrapper the client
    // got from OpenReport.
    EXPECT_EQ(DispatchGet(m_pApp, "ActiveDocument").GetDispatch(), pReport);
    EXPECT_EQ(DispatchGet(m_pApp, "ErrorDocument").GetDispatch(), nullptr);
    EXPECT_GT(DispatchCallMethod(pReport, "RetrieveAll").GetI4(), 0);

    const std::string pdfPath = m_folder.Path() + "/revenue.pdf";
    VARIANT publisher = DispatchCallMethod(pReport, "PublishPDF");
    ASSERT_NE(publisher.GetDispatch(), nullptr);
    // Each PublishPDF call makes a new publisher, unlike properties such as ActiveCatalog, which
    // answer one wrapper again and again. The first publisher is still held during the comparison,
    // so the second cannot take over its address.
    EXPECT_NE(DispatchCallMethod(pReport, "PublishPDF").GetDispatch(), publisher.GetDispatch());
    EXPECT_TRUE(DispatchCallMethod(publisher.GetDispatch(), "Reset").GetBool());
    // Publish without a file path is an argument error; Reset just before it supplies no path.
    EXPECT_EQ(ErrorOf(publisher.GetDispatch(), "Publish", DISPATCH_METHOD, {}), AUTO_ERROR_ARGUMENT);
    EXPECT_TRUE(DispatchCallMethod(publisher.GetDispatch(), "Publish", {VARIANT::Bstr(pdfPath.c_str())}).GetBool());
    ASSERT_TRUE(std::filesystem::exists(pdfPath));
    // A file can exist and still be empty or cut short; the lower bound of 1000 bytes catches that
    // without tying the test to an exact size.
    EXPECT_GT(std::filesystem::file_size(pdfPath), 1000u);
    // Each format's metadata: the report's title (its title frame), the
    // program as the PDF's creator, the catalog's name in the HTML pages'
    // tag; no placeholder of a text left unfilled.
    const std::string catalogName = std::filesystem::path(m_catalogPath).stem().string();
    const std::string title = "Revenue by region and product line, catalog " + catalogName + ", order year";
    // The metadata is read back by the external program pdfinfo, which must be installed at this
    // path. If it cannot run or rejects the file, the assertion stops the script and prints its
    // error output.
    const zeltest::ProgramRun pdfInfo = zeltest::RunProgram({"/usr/bin/pdfinfo", pdfPath});
    ASSERT_EQ(pdfInfo.status, 0) << pdfInfo.err;
    // pdfinfo pads its labels to a fixed column, so the spaces count: "Creator:" has 8 characters
    // and 9 spaces, "Title:" has 6 and 11, 17 in both cases. The line end in the search text makes
    // sure that nothing follows the value.
    EXPECT_NE(pdfInfo.out.find("Creator:         " + std::string(ZelGetProductName()) + "\n"), std::string::npos)
        << pdfInfo.out;
    EXPECT_NE(pdfInfo.out.find("Title:           " + title + "\n"), std::string::npos) << pdfInfo.out;
    // Any percent sign in the whole output counts as an unfilled placeholder, so a sample title
    // that contained one would fail here.
    EXPECT_EQ(pdfInfo.out.find('%'), std::string::npos) << pdfInfo.out;
    VARIANT html = DispatchCallMethod(pReport, "PublishHTML");
    ASSERT_NE(html.GetDispatch(), nullptr);
    // The HTML publisher takes a folder and a base name instead of one file path; the page then
    // appears in that folder as revenue.htm.
    EXPECT_TRUE(DispatchCallMethod(html.GetDispatch(), "Publish",
                                   {VARIANT::Bstr(m_folder.Path().c_str()), VARIANT::Bstr("revenue")})
                    .GetBool());
    // The HTML publisher is let go while the report is open, as the Excel one is below. The PDF
    // publisher is kept on purpose, to be tried after the report has closed.
    html = VARIANT();
    const std::string page = zeltest::ReadFileText(m_folder.Path() + "/revenue.htm");
    EXPECT_NE(page.find("<title>" + title + "</title>"), std::string::npos) << page.substr(0, 600);
    EXPECT_NE(page.find("<meta name= \"Catalog\" content=\"" + catalogName + "\">"), std::string::npos)
        << page.substr(0, 600);
    EXPECT_EQ(page.find("<title> : "), std::string::npos);

    const std::string xlsxPath = m_folder.Path() + "/revenue.xlsx";
    VARIANT sheet = DispatchCallMethod(pReport, "PublishExcel");
    EXPECT_TRUE(DispatchCallMethod(sheet.GetDispatch(), "Reset").GetBool());
    EXPECT_TRUE(DispatchCallMethod(sheet.GetDispatch(), "Publish", {VARIANT::Bstr(xlsxPath.c_str())}).GetBool());
    ASSERT_TRUE(std::filesystem::exists(xlsxPath));
    EXPECT_GT(std::filesystem::file_size(xlsxPath), 1000u);
    sheet = VARIANT();

    // The variant still holds a reference to the report, so pReport stays a valid pointer. The
    // calls below therefore reach the closed report and get its error.
    DispatchCallMethod(pReport, "CloseReport");
    EXPECT_EQ(DispatchGet(m_pApp, "ActiveDocument").GetDispatch(), nullptr);
    // A closed report's members say so; its publisher cannot publish.
    EXPECT_EQ(ErrorOf(pReport, "RetrieveAll", DISPATCH_METHOD, {}), IDS_AUTO_REPORT_CLOSED);
    // The path is a proper argument this time, so the refusal comes from the closed report and not
    // from the argument check seen earlier.
    EXPECT_EQ(ErrorOf(publisher.GetDispatch(), "Publish", DISPATCH_METHOD, {VARIANT::Bstr(pdfPath.c_str())}),
              IDS_AUTO_REPORT_CLOSED);
    // The client lets go of its last wrappers of the report before it closes the catalog.
    publisher = VARIANT();
    report = VARIANT();
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "CloseCatalog").GetBool());
}

// An instance registered before: asked to give its registration up.
class OlderInstance : public CDispatchTarget {
public:
    // The tables are local statics, built on the first call and shared afterwards. The member's
    // name must be the one a newer instance calls, or Revoke would not run and the counter in the
    // test would stay 0.
    static const DispatchMap& ClassDispatchMap() {
        static const DispatchMember kMembers[] = {
            {"zqRevoke", 54, DispatchKind::Method, &DispatchThunk<OlderInstance, &OlderInstance::Revoke>, nullptr},
        };
        static const DispatchMap kMap{nullptr, kMembers, std::size(kMembers)};
        return kMap;
    }
    // The registration's key, filled in by the test through Register; 0 means that nothing is
    // registered.
    DWORD key = 0;
    // Counts the requests themselves, even one that finds no registration left.
    int revoked = 0;

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }
    // The object is a local variable of the test, so its last release must not destroy it; its
    // scope ends its life.
    void OnFinalRelease() override {}

private:
    // Takes the entry out of the running object table and clears the key, so a second request is
    // counted but revokes nothing.
    void Revoke(DispatchCall&) {
        ++revoked;
        ZelComPtr<IRunningObjectTable> pTable;
        if (SUCCEEDED(GetRunningObjectTable(0, pTable.Put())) && key != 0) pTable->Revoke(key);
        key = 0;
    }
};

TEST_F(AppAutoTest, TheNewestInstanceIsTheRegisteredOneAndLocksKeepItAlive) {
    ZelComPtr<IRunningObjectTable> pTable;
    ASSERT_EQ(GetRunningObjectTable(0, pTable.Put()), S_OK);
    ZelComPtr<IUnknown> pFound;
    ASSERT_EQ(pTable->GetObject(AUTO_APPLICATION_PROGID, pFound.Put()), S_OK);
    EXPECT_EQ(pFound.Get(), static_cast<IUnknown*>(m_pApp));
    // The table handed out a reference of its own. It must go before the client's Release below,
    // or the object would live on and GetAppAuto would not be null.
    pFound.Reset();

    // The object goes with its last reference, and its registrations too.
    m_pApp->Release();
    // The reference behind this pointer is gone, so the fixture's member is cleared until the next
    // creation fills it again.
    m_pApp = nullptr;
    EXPECT_EQ(GetAppAuto(), nullptr);
    // S_FALSE is the table's regular answer for a name that is not registered, not a failure.
    EXPECT_EQ(pTable->IsRunning(AUTO_APPLICATION_PROGID), S_FALSE);

    OlderInstance older;
    ASSERT_EQ(pTable->Register(0, older.GetIDispatch(FALSE), AUTO_APPLICATION_PROGID, &older.key), S_OK);
    // Making a new object asks the registered one to step back, exactly once, and then registers
    // the new object under the same name. The table therefore answers m_pApp and no longer the
    // older instance.
    ASSERT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &m_pApp), S_OK);
    EXPECT_EQ(older.revoked, 1);
    ASSERT_EQ(pTable->GetObject(AUTO_APPLICATION_PROGID, pFound.Put()), S_OK);
    EXPECT_EQ(pFound.Get(), static_cast<IUnknown*>(m_pApp));
    pFound.Reset();

    // A borrowed pointer without a reference of its own, so the locks and the client's reference
    // alone decide how long the object lives.
    CAppAuto* pApp = GetAppAuto();
    // The first flag asks for a lock, the second for a further one even if a lock is held. The
    // count goes 1, 1, 2 over the three calls: the repeated call with FALSE adds nothing, the one
    // with TRUE does.
    pApp->RegisterRunning(TRUE, FALSE);
    pApp->RegisterRunning(TRUE, FALSE);
    EXPECT_EQ(pApp->GetExternalLockCount(), 1);
    pApp->RegisterRunning(TRUE, TRUE);
    EXPECT_EQ(pApp->GetExternalLockCount(), 2);
    // The client lets go: the locks keep the object.
    m_pApp->Release();
    m_pApp = nullptr;
    ASSERT_EQ(GetAppAuto(), pApp);
    // The count falls from 2 to 1, and the one lock left is enough to keep the object without any
    // client.
    pApp->ReleaseExternalLock();
    EXPECT_EQ(GetAppAuto(), pApp);
    // zqRevoke drops every registration and lock at once.
    EXPECT_EQ(DispatchTry(pApp->GetIDispatch(FALSE), "zqRevoke", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(GetAppAuto(), nullptr);
    EXPECT_EQ(pTable->IsRunning(AUTO_APPLICATION_PROGID), S_FALSE);
}

TEST_F(AppAutoTest, ErrorStringsAndWindowMembers) {
    // The text given for numbers that are not automation errors. 0 and 28671 both get it, while
    // 24608 gets its own string; the number may come as a 16-bit or a 32-bit integer.
    const CString outside = ZelGetString(AUTO_ERROR_NOT_AUTOMATION);
    EXPECT_EQ(DispatchCallMethod(m_pApp, "GetErrorString", {VARIANT::I2(0)}).GetBstr(), outside);
    EXPECT_EQ(DispatchCallMethod(m_pApp, "GetErrorString", {VARIANT::I4(28671)}).GetBstr(), outside);
    EXPECT_EQ(DispatchCallMethod(m_pApp, "GetErrorString", {VARIANT::I4(24608)}).GetBstr(), ZelGetString(24608));
    // Without a main window the program reads as hidden, nothing shows it,
    // and the About box says there is none.
    EXPECT_FALSE(DispatchCallMethod(m_pApp, "Visible", {}).GetBool());
    // Called without an argument Visible only reads; with TRUE it asks for the window to be shown,
    // and still answers FALSE because there is none.
    EXPECT_FALSE(DispatchCallMethod(m_pApp, "Visible", {VARIANT::Bool(TRUE)}).GetBool());
    EXPECT_EQ(DispatchGet(m_pApp, "WindowState").GetI2(), -1);
    DispatchCallMethod(m_pApp, "Activate");
    {
        EXCEPINFO info;
        VARIANT result;
        // A member that fails with an error of its own answers the general DISP_E_EXCEPTION, and
        // the product's number travels in the wCode field of the exception data.
        EXPECT_EQ(DispatchTry(m_pApp, "ShowAboutBox", DISPATCH_METHOD, {}, &result, &info), DISP_E_EXCEPTION);
        EXPECT_EQ(info.wCode, IDS_AUTO_NO_WINDOWS);
    }
    // Name can be read but not written. The refusal is the result code itself here, so there is no
    // exception data to look at.
    EXPECT_EQ(DispatchTry(m_pApp, "Name", DISPATCH_PROPERTYPUT, {VARIANT::Bstr("x")}, nullptr, nullptr),
              CTL_E_SETNOTSUPPORTED);
    // Interactive answers the flag as it was.
    m_session->SetInteractive(true);
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "Interactive", {VARIANT::Bool(FALSE)}).GetBool());
    EXPECT_FALSE(m_session->IsInteractive());
    EXPECT_FALSE(DispatchCallMethod(m_pApp, "Interactive", {}).GetBool());
    DispatchCallMethod(m_pApp, "UseQueryWarnings", {VARIANT::Bool(FALSE)});
    // The host's flag has the opposite sense of the member's argument: FALSE for using warnings
    // turns noQueryWarnings on.
    EXPECT_TRUE(m_host->noQueryWarnings);
    DispatchCallMethod(m_pApp, "Quit");
    EXPECT_TRUE(m_host->quitAsked);
}

TEST_F(AppAutoTest, ACallIsRefusedWhileAModalDialogIsUp) {
    CAppAuto* pApp = GetAppAuto();
    ASSERT_NE(pApp, nullptr);
    m_host->modalDialogUp = TRUE;
    // No catalog is open, so without the dialog this call would fail with
    // IDS_AUTO_NO_CATALOG_OPEN. The busy error shows that the dialog is checked before the method
    // does its own work.
    EXPECT_EQ(ErrorOf(m_pApp, "CloseCatalog", DISPATCH_METHOD, {}), AUTO_ERROR_BUSY);
    // A refused call must leave both nesting counts at 0, or later calls would look as if they ran
    // inside one that never ended.
    EXPECT_EQ(pApp->GetWaitNesting(), 0);
    EXPECT_EQ(pApp->GetBusyNesting(), 0);
    EXPECT_EQ(pApp->GetLastErrorNumber(), static_cast<short>(AUTO_ERROR_BUSY));
    // Even a member that needs neither a catalog nor a window is refused while the dialog is up.
    EXPECT_EQ(ErrorOf(m_pApp, "Interactive", DISPATCH_METHOD, {VARIANT::Bool(TRUE)}), AUTO_ERROR_BUSY);
}

TEST_F(AppAutoTest, QueryErrorsEndEveryCallAndAreReadInOrder) {
    // The lists hold plain pointers and do not delete their elements, so the test frees what is
    // left in them at its end.
    CObList reportErrors;
    CObList environmentErrors;
    reportErrors.AddTail(new QueryExeError(ObjectID(), 11, 0, QueryErrorSeverity::Error));
    reportErrors.AddTail(new QueryExeError(ObjectID(), 12, 0, QueryErrorSeverity::Error));
    // The host gets pointers to local lists, which is why they are taken back before the test
    // returns.
    m_host->pActiveReportErrors = &reportErrors;
    m_host->pEnvironmentErrors = &environmentErrors;

    // The environment's errors are cleared when a call starts; the report's
    // stay, and every scoped call ends with the query-error error.
    environmentErrors.AddTail(new QueryExeError(ObjectID(), 40, 0, QueryErrorSeverity::Error));
    // The call succeeds and answers TRUE, yet the last error number tells of query errors, because
    // 11 and 12 are still in the report's list. Error 40 was cleared when the call started and
    // does not turn up in the readings below.
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog", {VARIANT::Bstr(m_catalogPath.c_str())}).GetBool());
    EXPECT_TRUE(environmentErrors.IsEmpty());
    EXPECT_EQ(GetAppAuto()->GetLastErrorNumber(), static_cast<short>(AUTO_ERROR_QUERY_ERRORS));
    // A failing call with pending query errors comes out as the query error.
    EXPECT_EQ(ErrorOf(m_pApp, "OpenCatalog", DISPATCH_METHOD, {VARIANT::Bstr("/nonexistent/x.cat")}),
              AUTO_ERROR_QUERY_ERRORS);

    // Added after the last OpenCatalog, whose start would have cleared it. GetNextQueryError does
    // not clear the environment's list, otherwise 13 could not be read below.
    environmentErrors.AddTail(new QueryExeError(ObjectID(), 13, 0, QueryErrorSeverity::Error));
    auto next = [this] { return CString(DispatchCallMethod(m_pApp, "GetNextQueryError").GetBstr()); };
    // The report's errors come first, then the environment's: 11, 12, 13. An empty text marks the
    // end, and the call after it starts again with 11. The compared three characters are the
    // error's number and a blank.
    EXPECT_EQ(next().Left(3), "11 ");
    EXPECT_EQ(next().Left(3), "12 ");
    EXPECT_EQ(next().Left(3), "13 ");
    EXPECT_EQ(next(), "");
    EXPECT_EQ(next().Left(3), "11 ");

    // The host's pointers are cleared before the errors are deleted, so nothing can read a freed
    // error through the host.
    m_host->pActiveReportErrors = nullptr;
    m_host->pEnvironmentErrors = nullptr;
    for (CObList* pList : {&reportErrors, &environmentErrors})
        while (!pList->IsEmpty()) delete pList->RemoveHead();
}

}  // namespace

namespace {

// The description of a failed call (the folders facade's refusals carry
// error number 0 and the text of their string).
CString DescriptionOf(IDispatch* pDispatch, const char* lpszMember, WORD wFlags, std::initializer_list<VARIANT> args) {
    EXCEPINFO info;
    VARIANT ignored;
    // A call that succeeds against expectation marks the test as failed, with the member's name in
    // the message, but the function still returns.
    EXPECT_NE(DispatchTry(pDispatch, lpszMember, wFlags, args, &ignored, &info), S_OK) << lpszMember;
    return info.bstrDescription;
}

}  // namespace

TEST_F(AppAutoTest, AClientEditsTheCatalogsFolders) {
    // The catalog is opened without a database logon or connection; editing folders needs the
    // catalog alone.
    ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog", {VARIANT::Bstr(m_catalogPath.c_str())}).GetBool());
    VARIANT catalog = DispatchGet(m_pApp, "ActiveCatalog");
    VARIANT folders = DispatchGet(catalog.GetDispatch(), "Folders");
    IDispatch* pFolders = folders.GetDispatch();
    ASSERT_NE(pFolders, nullptr);
    EXPECT_EQ(DispatchGet(catalog.GetDispatch(), "Folders").GetDispatch(), pFolders);
    // The sample may have top folders of its own, so later counts and positions are taken relative
    // to this number.
    const LONG nTop = DispatchGet(pFolders, "Count").GetI4();

    VARIANT a = DispatchCallMethod(pFolders, "AddFolder", {VARIANT::Bstr("Zel A")});
    VARIANT b = DispatchCallMethod(pFolders, "AddFolder", {VARIANT::Bstr("Zel B")});
    EXPECT_EQ(DispatchGet(pFolders, "Count").GetI4(), nTop + 2);
    EXPECT_EQ(DispatchCallMethod(pFolders, "Item", {VARIANT::Bstr("Zel A")}).GetDispatch(), a.GetDispatch());
    // New folders go to the end: after Zel A at nTop + 1 comes Zel B at nTop + 2. The numbers
    // refused below, 0 and nTop + 3, are the nearest ones on either side of the valid range.
    EXPECT_EQ(DispatchCallMethod(pFolders, "Item", {VARIANT::I4(nTop + 2)}).GetDispatch(), b.GetDispatch());
    EXPECT_EQ(DispatchCallMethod(pFolders, "Item", {VARIANT::Bstr("zel a")}).GetDispatch(), nullptr);
    for (LONG n : {LONG{0}, static_cast<LONG>(nTop + 3)})
        EXPECT_EQ(ErrorOf(pFolders, "Item", DISPATCH_METHOD, {VARIANT::I4(n)}), IDS_AUTO_FOLDER_INDEX_RANGE) << n;
    // Two folders of the same name cannot stand side by side. The same string comes back when an
    // item with a taken name is committed.
    EXPECT_EQ(DescriptionOf(pFolders, "AddFolder", DISPATCH_METHOD, {VARIANT::Bstr("Zel A")}), ZelGetString(36332));
    EXPECT_EQ(ErrorOf(pFolders, "AddFolder", DISPATCH_METHOD, {VARIANT::I4(1)}), AUTO_ERROR_ARGUMENT);

    // A folder inside Zel A; parents lead up to the catalog.
    VARIANT aItems = DispatchGet(a.GetDispatch(), "Items");
    VARIANT inner = DispatchCallMethod(aItems.GetDispatch(), "AddFolder", {VARIANT::Bstr("Inner")});
    // Parent skips the Items collection and names the folder that owns it; for a top folder it is
    // the catalog.
    EXPECT_EQ(DispatchGet(inner.GetDispatch(), "Parent").GetDispatch(), a.GetDispatch());
    EXPECT_EQ(DispatchGet(a.GetDispatch(), "Parent").GetDispatch(), catalog.GetDispatch());
    EXPECT_GT(DispatchGet(inner.GetDispatch(), "ID").GetI4(), 0);

    // Moves the facade refuses, and one it makes.
    EXPECT_EQ(DescriptionOf(a.GetDispatch(), "MoveTo", DISPATCH_METHOD, {VARIANT::Dispatch(inner.GetDispatch())}),
              ZelGetString(36339));
    EXPECT_EQ(DescriptionOf(a.GetDispatch(), "MoveTo", DISPATCH_METHOD, {VARIANT::Dispatch(a.GetDispatch())}),
              ZelGetString(36399));
    // The catalog is the parent of the top folders, but it is no target for a move; the top level
    // is reached through the Folders collection, as the next move does.
    EXPECT_EQ(ErrorOf(a.GetDispatch(), "MoveTo", DISPATCH_METHOD, {VARIANT::Dispatch(catalog.GetDispatch())}),
              IDS_AUTO_FOLDER_TARGET);
    DispatchCallMethod(inner.GetDispatch(), "MoveTo", {folders});
    EXPECT_EQ(DispatchGet(inner.GetDispatch(), "Parent").GetDispatch(), catalog.GetDispatch());
    // The Items collection fetched before the move shows the folder's present contents, so it need
    // not be read again.
    EXPECT_EQ(DispatchGet(aItems.GetDispatch(), "Count").GetI4(), 0);

    // Renames and copies.
    EXPECT_EQ(DescriptionOf(b.GetDispatch(), "Name", DISPATCH_PROPERTYPUT, {VARIANT::Bstr("bad\\name")}),
              ZelGetString(36344));
    // The wrapper stays bound to the renamed folder, so the same variable goes on standing for
    // what was Zel B.
    ASSERT_EQ(DispatchTry(b.GetDispatch(), "Name", DISPATCH_PROPERTYPUT, {VARIANT::Bstr("Zel C")}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(b.GetDispatch(), "Name").GetBstr(), "Zel C");
    // The copy is a new object that keeps the name. A second copy into Zel A is refused because
    // Zel C is already there.
    VARIANT copy = DispatchCallMethod(b.GetDispatch(), "CopyTo", {a});
    EXPECT_NE(copy.GetDispatch(), b.GetDispatch());
    EXPECT_EQ(DispatchGet(copy.GetDispatch(), "Name").GetBstr(), "Zel C");
    EXPECT_EQ(DescriptionOf(b.GetDispatch(), "CopyTo", DISPATCH_METHOD, {a}), ZelGetString(36341));

    // A distributed item cannot be edited; cleared again, it is deleted,
    // and its wrapper then refuses every call.
    ASSERT_EQ(DispatchTry(b.GetDispatch(), "IsDistributed", DISPATCH_PROPERTYPUT, {VARIANT::Bool(TRUE)}, nullptr, nullptr),
              S_OK);
    EXPECT_TRUE(DispatchGet(b.GetDispatch(), "IsDistributed").GetBool());
    // Both Delete and MoveTo are refused while the item is distributed, yet the IsDistributed flag
    // itself can still be written; otherwise it could not be cleared again.
    EXPECT_EQ(ErrorOf(b.GetDispatch(), "Delete", DISPATCH_METHOD, {}), IDS_AUTO_ITEM_NOT_EDITABLE);
    EXPECT_EQ(ErrorOf(b.GetDispatch(), "MoveTo", DISPATCH_METHOD, {a}), IDS_AUTO_ITEM_NOT_EDITABLE);
    ASSERT_EQ(DispatchTry(b.GetDispatch(), "IsDistributed", DISPATCH_PROPERTYPUT, {VARIANT::Bool(FALSE)}, nullptr, nullptr),
              S_OK);
    ASSERT_EQ(DispatchTry(b.GetDispatch(), "Delete", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    // The variant still holds the wrapper of the deleted folder; its calls fail instead of
    // reaching an item that is gone.
    EXPECT_NE(DispatchTry(b.GetDispatch(), "Name", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(pFolders, "Count").GetI4(), nTop + 2);   // Zel A and Inner

    // A folder has no value.
    EXPECT_EQ(DispatchGet(a.GetDispatch(), "Value").GetDispatch(), nullptr);
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "CloseCatalog").GetBool());
}

// The two catalog-editing clients on either engine: they open the catalog
// connected, then edit only the catalog.
#define ZEL_AUTO_ON_BOTH_ENGINES(name, body)                                                              \
    TEST_F(AppAutoTest, name) {                                                                           \
        OpenAndConnectCatalog("", "");                                                                    \
        body();                                                                                           \
    }                                                                                                     \
    TEST_F(AppAutoTest, name##OnPostgres) {                                                               \
        if (!BrnTestDb::PgAvailable()) GTEST_SKIP() << "no PostgreSQL test server (ZEL_PG_TEST_PORT unset)"; \
        BrnTestDb pg;                                                                                     \
        std::string why;                                                                                  \
        ASSERT_TRUE(pg.Create("PostgreSQL", why)) << why;                                                 \
        PointCatalogAtPostgres(pg);                                                                       \
        OpenAndConnectCatalog(pg.user, pg.password);                                                      \
        body();                                                                                           \
        pg.Destroy();                                                                                     \
    }

// Each use defines two tests from one body: one on the sample's own database, and one with
// OnPostgres added to its name, which is skipped where no server is set up.
ZEL_AUTO_ON_BOTH_ENGINES(AClientBuildsANewFolderItemsValueAndCommitsIt, BuildANewFolderItemsValue)
ZEL_AUTO_ON_BOTH_ENGINES(AClientLinksTwoTablesThroughACommittedCondition, LinkTwoTablesThroughACondition)

void AppAutoTest::BuildANewFolderItemsValue() {
    VARIANT catalog = DispatchGet(m_pApp, "ActiveCatalog");
    // The Databases collection is a temporary that lives until the end of this statement; the item
    // taken from it is held in a variant of its own.
    VARIANT database = DispatchCallMethod(DispatchGet(catalog.GetDispatch(), "Databases").GetDispatch(), "Item", {VARIANT::I4(1)});
    VARIANT regions = DispatchCallMethod(DispatchGet(database.GetDispatch(), "Tables").GetDispatch(), "Item", {VARIANT::Bstr("regions")});
    VARIANT column = DispatchCallMethod(DispatchGet(regions.GetDispatch(), "Columns").GetDispatch(), "Item", {VARIANT::I4(1)});
    // Kept to recognize the column in the formula text after the commit.
    const CString columnName = DispatchGet(column.GetDispatch(), "Name").GetBstr();
    VARIANT folder = DispatchCallMethod(DispatchGet(catalog.GetDispatch(), "Folders").GetDispatch(), "AddFolder", {VARIANT::Bstr("Zel E")});
    VARIANT items = DispatchGet(folder.GetDispatch(), "Items");
    IDispatch* pItems = items.GetDispatch();

    // Kinds outside 0 to 3 and names that are no text are refused.
    EXPECT_EQ(ErrorOf(pItems, "AddItem", DISPATCH_METHOD, {VARIANT::Bstr("Bad"), VARIANT::I4(4)}), AUTO_ERROR_ARGUMENT);
    EXPECT_EQ(ErrorOf(pItems, "AddItem", DISPATCH_METHOD, {VARIANT::Bstr("Bad"), VARIANT::R8(1.5)}), AUTO_ERROR_ARGUMENT);
    EXPECT_EQ(ErrorOf(pItems, "AddItem", DISPATCH_METHOD, {VARIANT::I4(7), VARIANT::I4(1)}), IDS_AUTO_FOLDER_ITEM_NAME);

    // A new calculation waits outside the folder until its value commits.
    VARIANT item = DispatchCallMethod(pItems, "AddItem", {VARIANT::Bstr("Amount"), VARIANT::I4(1)});
    ASSERT_NE(item.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(pItems, "Count").GetI4(), 0);
    VARIANT value = DispatchGet(item.GetDispatch(), "Value");
    IDispatch* pValue = value.GetDispatch();
    ASSERT_NE(pValue, nullptr);
    // Edits gather in a working copy until the commit, so repeated reads must answer the same
    // value object for them to add up.
    EXPECT_EQ(DispatchGet(item.GetDispatch(), "Value").GetDispatch(), pValue);
    // A commit without an edit does nothing.
    EXPECT_EQ(DispatchTry(pValue, "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(pItems, "Count").GetI4(), 0);

    // Wrong arguments leave the working copy alone.
    EXPECT_EQ(ErrorOf(pValue, "Append", DISPATCH_METHOD, {VARIANT::Bstr("x")}), AUTO_ERROR_ARGUMENT);
    EXPECT_EQ(ErrorOf(pValue, "Append", DISPATCH_METHOD, {catalog}), AUTO_ERROR_ARGUMENT);
    EXPECT_EQ(ErrorOf(pValue, "Append", DISPATCH_METHOD, {column, VARIANT::I4(3)}), AUTO_ERROR_ARGUMENT);
    EXPECT_EQ(ErrorOf(pValue, "Append", DISPATCH_METHOD, {column, VARIANT::Bstr("")}), AUTO_ERROR_ARGUMENT);
    EXPECT_EQ(ErrorOf(pValue, "FormulaEx", DISPATCH_PROPERTYPUT, {VARIANT::Bstr("1")}), 24658);

    // From here to the commit there is an edited copy, so reading the formula or its type is an
    // error and not a look at an unfinished value.
    DispatchCallMethod(pValue, "Append", {column});
    for (const char* lpszMember : {"Formula", "FormulaEx", "ResultType"})
        EXPECT_EQ(ErrorOf(pValue, lpszMember, DISPATCH_PROPERTYGET, {}), IDS_AUTO_EXPR_UNCOMMITTED) << lpszMember;
    ASSERT_EQ(DispatchTry(pValue, "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    ASSERT_EQ(DispatchGet(pItems, "Count").GetI4(), 1);
    // The item in the folder is the wrapper the client has held since AddItem; the commit does not
    // replace it.
    EXPECT_EQ(DispatchCallMethod(pItems, "Item", {VARIANT::I4(1)}).GetDispatch(), item.GetDispatch());
    const CString formula = DispatchGet(pValue, "Formula").GetBstr();
    EXPECT_NE(formula.Find(columnName), -1) << formula;
    const SHORT nType = DispatchGet(pValue, "ResultType").GetI2();
    EXPECT_TRUE(nType >= 1 && nType <= 8) << nType;

    // An invalid copy (two columns side by side) is discarded whole.
    DispatchCallMethod(pValue, "Append", {column});
    DispatchCallMethod(pValue, "Append", {column, VARIANT::Bstr("Other")});
    // The failed commit throws the working copy away. The next commit then finds no edit and
    // succeeds without doing anything, and the formula is still the one committed before.
    EXPECT_EQ(ErrorOf(pValue, "Commit", DISPATCH_METHOD, {}), IDS_AUTO_EXPR_INVALID);
    EXPECT_EQ(DispatchTry(pValue, "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(pValue, "Formula").GetBstr(), formula);

    // Another expression's committed tokens append as they stand.
    VARIANT twin = DispatchCallMethod(pItems, "AddItem", {VARIANT::Bstr("Twin"), VARIANT::I4(1)});
    VARIANT twinValue = DispatchGet(twin.GetDispatch(), "Value");
    // The value object of another item is appended, not the item; since it is the only part, the
    // twin's formula becomes equal to it.
    DispatchCallMethod(twinValue.GetDispatch(), "Append", {value});
    ASSERT_EQ(DispatchTry(twinValue.GetDispatch(), "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(twinValue.GetDispatch(), "Formula").GetBstr(), formula);
    EXPECT_EQ(DispatchGet(pItems, "Count").GetI4(), 2);

    // A name the folder has: refused, and the item stays pending with its
    // edit, so that it enters once the name is free.
    VARIANT again = DispatchCallMethod(pItems, "AddItem", {VARIANT::Bstr("Amount")});
    VARIANT againValue = DispatchGet(again.GetDispatch(), "Value");
    DispatchCallMethod(againValue.GetDispatch(), "Append", {column});
    EXPECT_EQ(DescriptionOf(againValue.GetDispatch(), "Commit", DISPATCH_METHOD, {}), ZelGetString(36332));
    EXPECT_EQ(DispatchGet(pItems, "Count").GetI4(), 2);
    // Deleting the first Amount lowers the count from 2 to 1 and frees its name. The repeated
    // commit then succeeds without a new Append and brings the count back to 2.
    ASSERT_EQ(DispatchTry(item.GetDispatch(), "Delete", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    ASSERT_EQ(DispatchTry(againValue.GetDispatch(), "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(pItems, "Count").GetI4(), 2);
    EXPECT_EQ(DispatchGet(againValue.GetDispatch(), "Formula").GetBstr(), formula);

    // A prompt item takes exactly one catalog prompt; a column is refused
    // and the item stays out of the folder.
    VARIANT prompt = DispatchCallMethod(pItems, "AddItem", {VARIANT::Bstr("Region prompt"), VARIANT::I4(3)});
    VARIANT promptValue = DispatchGet(prompt.GetDispatch(), "Value");
    DispatchCallMethod(promptValue.GetDispatch(), "Append", {column});
    // Append accepts the column even for a prompt item; the check against the item's kind comes
    // with the commit.
    EXPECT_EQ(ErrorOf(promptValue.GetDispatch(), "Commit", DISPATCH_METHOD, {}), IDS_AUTO_EXPR_NOT_PROMPT);
    EXPECT_EQ(DispatchGet(pItems, "Count").GetI4(), 2);
    // The catalog closes although the prompt item was never committed; a pending item does not
    // hold it open.
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "CloseCatalog").GetBool());
}

void AppAutoTest::LinkTwoTablesThroughACondition() {
    VARIANT catalog = DispatchGet(m_pApp, "ActiveCatalog");
    VARIANT links = DispatchGet(catalog.GetDispatch(), "TableLinks");
    IDispatch* pLinks = links.GetDispatch();
    const LONG nLinks = DispatchGet(pLinks, "Count").GetI4();
    // The sample must have at least one link, because the test borrows its tables and its
    // condition.
    ASSERT_GT(nLinks, 0);
    VARIANT existing = DispatchCallMethod(pLinks, "Item", {VARIANT::I4(1)});
    VARIANT left = DispatchGet(existing.GetDispatch(), "LeftTable");
    VARIANT right = DispatchGet(existing.GetDispatch(), "RightTable");
    EXPECT_EQ(DispatchGet(existing.GetDispatch(), "Parent").GetDispatch(), catalog.GetDispatch());

    // Linked tables in either order, the same table twice, mixed kinds.
    EXPECT_EQ(ErrorOf(pLinks, "Add", DISPATCH_METHOD, {right, left}), IDS_AUTO_LINK_EXISTS);
    EXPECT_EQ(ErrorOf(pLinks, "Add", DISPATCH_METHOD, {left, left}), AUTO_ERROR_ARGUMENT);
    EXPECT_EQ(ErrorOf(pLinks, "Add", DISPATCH_METHOD, {VARIANT::Bstr("x"), right}), AUTO_ERROR_ARGUMENT);

    // A new link between two tables that no link joins yet.
    VARIANT database = DispatchCallMethod(DispatchGet(catalog.GetDispatch(), "Databases").GetDispatch(), "Item", {VARIANT::I4(1)});
    VARIANT tables = DispatchGet(database.GetDispatch(), "Tables");
    const LONG nTables = DispatchGet(tables.GetDispatch(), "Count").GetI4();
    VARIANT link;
    // Tries the pairs with a below b, so no table meets itself and no pair comes twice; seven
    // tables give at most 21 pairs. Refused pairs are expected and leave the variant empty, and
    // the first accepted one ends both loops.
    for (LONG a = 1; a <= nTables && link.GetDispatch() == nullptr; ++a)
        for (LONG b = a + 1; b <= nTables && link.GetDispatch() == nullptr; ++b) {
            VARIANT ta = DispatchCallMethod(tables.GetDispatch(), "Item", {VARIANT::I4(a)});
            VARIANT tb = DispatchCallMethod(tables.GetDispatch(), "Item", {VARIANT::I4(b)});
            DispatchTry(pLinks, "Add", DISPATCH_METHOD, {ta, tb}, &link, nullptr);
        }
    ASSERT_NE(link.GetDispatch(), nullptr);
    IDispatch* pLink = link.GetDispatch();
    // Add returns a link that is not in the catalog yet: the count is unchanged, and there is
    // nothing to delete so far.
    EXPECT_EQ(DispatchGet(pLinks, "Count").GetI4(), nLinks);
    EXPECT_EQ(ErrorOf(pLink, "Delete", DISPATCH_METHOD, {}), IDS_AUTO_LINK_NOT_IN_CATALOG);

    // The join type takes 0 to 3 only.
    EXPECT_EQ(ErrorOf(pLink, "Type", DISPATCH_PROPERTYPUT, {VARIANT::I2(4)}), IDS_AUTO_LINK_BAD_TYPE);
    // The refused value 4 leaves the type at 0; 3, the upper end of the range, is taken.
    EXPECT_EQ(DispatchGet(pLink, "Type").GetI2(), 0);
    ASSERT_EQ(DispatchTry(pLink, "Type", DISPATCH_PROPERTYPUT, {VARIANT::I2(3)}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(pLink, "Type").GetI2(), 3);

    // The commit of its condition enters the link in the catalog.
    VARIANT condition = DispatchGet(pLink, "Condition");
    ASSERT_NE(condition.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(pLink, "Condition").GetDispatch(), condition.GetDispatch());
    // The condition comes from the existing link, so once committed the two formulas can be
    // compared as equal texts.
    DispatchCallMethod(condition.GetDispatch(), "Append", {DispatchGet(existing.GetDispatch(), "Condition")});
    ASSERT_EQ(DispatchTry(condition.GetDispatch(), "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(pLinks, "Count").GetI4(), nLinks + 1);
    EXPECT_EQ(DispatchGet(condition.GetDispatch(), "Formula").GetBstr(),
              DispatchGet(DispatchGet(existing.GetDispatch(), "Condition").GetDispatch(), "Formula").GetBstr());

    // Deleted, the link and its condition refuse every call.
    ASSERT_EQ(DispatchTry(pLink, "Delete", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchGet(pLinks, "Count").GetI4(), nLinks);
    EXPECT_NE(DispatchTry(pLink, "Type", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), S_OK);
    EXPECT_NE(DispatchTry(condition.GetDispatch(), "Formula", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), S_OK);
    // Closing works although the client still holds wrappers of the deleted link and of other
    // parts of the catalog.
    EXPECT_TRUE(DispatchCallMethod(m_pApp, "CloseCatalog").GetBool());
}
