// A client of the application object over a writable copy of the sample
// catalog, opened as its creator class: what the tests of the catalog-side
// objects share.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "AppAuto.h"
#include "AutoCatalog.h"
#include "AutoExpression.h"
#include "SampleCatalog.h"
#include "SampleReport.h"
#include "ZelAppContext.h"
#include "ZelPasswordHash.h"
#include "ZelRegistry.h"
#include "ZelSecurityService.h"
#include "ZelTestFolder.h"
#include "app/CatalogDocuments.h"
#include "app/ReportDocument.h"
#include "app/ReportFile.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"
#include "app/CatalogSession.h"
#include "app/CatalogSessionUi.h"
#include "platform/brannoc/tests/BrnTestDb.h"

namespace zeltest {

// The sample database and catalog, built once per program.
struct AutoSampleFiles {
    BrnTestDb sqlite;
    std::string catalog;
    TempFolder folder{"zel-auto-client-sample"};
    AutoSampleFiles() {
        std::string why;
        if (!sqlite.Create("SQLite", why)) return;
        SampleCatalogOptions options;
        options.createTime = 1700000000;
        std::ostringstream log;
        catalog = BuildSampleCatalog(sqlite.connect, folder.Path(), options, log).catalogPath;
    }
    ~AutoSampleFiles() { sqlite.Destroy(); }
    static AutoSampleFiles& Get() {
        static AutoSampleFiles files;
        return files;
    }
};
inline const std::string& AutoSampleCatalogPath() { return AutoSampleFiles::Get().catalog; }
// The SQLite file of the sample database the catalog describes.
inline const std::string& AutoSampleDatabasePath() { return AutoSampleFiles::Get().sqlite.connect; }

// Writes the sample job's report over the catalog into reportPath, on a
// session of its own (the catalog's logon answered for its creator with the
// database logon given).
inline void WriteSampleReportFile(const std::string& catalogPath, const std::string& reportPath,
                                  const std::string& dbUser = "", const std::string& dbPassword = "") {
    HeadlessCatalogSessionUi ui;
    NoCatalogDocuments documents;
    CatalogSession builder(ui, documents);
    LogonDialogAnswer logon;
    logon.ok = true;
    logon.userClass = AtCatalogAdmin::CreatorName();
    logon.databaseUserId = dbUser;
    logon.databasePassword = dbPassword;
    logon.connect = true;
    ui.logonAnswers.push_back(logon);
    ASSERT_TRUE(builder.OpenCatalogFile(catalogPath.c_str(), FALSE, TRUE));
    SampleReport report;
    std::string why;
    ASSERT_TRUE(BuildSampleReport(builder.Catalog(), report, why)) << why;
    ASSERT_TRUE(SaveAndReopenSampleReport(builder, reportPath, report, why)) << why;
    report = SampleReport();
    builder.CloseCatalog(TRUE);
}

// A template of the report file's layout at templatePath.
inline void WriteTemplateOfReport(const std::string& reportPath, const std::string& templatePath) {
    CZelDoc source;
    ASSERT_TRUE(source.OpenDocument(reportPath.c_str(), {}));
    ReportFileContents contents;
    contents.pReport = source.TakeReport();
    ReportFileHeader header;
    header.wTemplate = 1;
    ASSERT_EQ(WriteReportFile(templatePath.c_str(), header, contents), REPORT_FILE_OK);
}

// Points the catalog file's database at a test database (its engine code
// and connection text); "^" asks for the user id, "^?" for the password:
// the client gives both.
inline void PointCatalogAtDatabase(const std::string& catalogPath, const BrnTestDb& pg) {
    CatFile file;
    ASSERT_EQ(file.Open(catalogPath.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
    OpenCatalogScope inUse(&file);
    AtDBase* pDatabase = file.GetRoot<AtRoot>()->GetDatabase();
    ASSERT_NE(pDatabase, nullptr);
    pDatabase->SetDefinitionStrings("Sample", pg.connect.c_str(), "", pg.code.c_str(), "^ ^?");
    ASSERT_TRUE(file.Save());
    file.Close();
}

// The application object of a client over a copy of the sample catalog,
// which is not open yet.
class AutoClientBase : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(AutoSampleCatalogPath().empty());
        ASSERT_TRUE(m_folder.Ok());
        const std::string config = m_folder.Path() + "/config";
        std::filesystem::create_directories(config);
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        setenv("ZEL_SECURITY_FILE", (m_folder.Path() + "/security.txt").c_str(), 1);
        ZelRegResetCache();
        ZelSetPasswordHashStrength(ZelHashStrength::Minimum);
        ZelSecurityResetForTests();
        m_catalogPath = m_folder.Path() + "/sample.cat";
        std::filesystem::copy_file(AutoSampleCatalogPath(), m_catalogPath);
        m_session = std::make_unique<CatalogSession>(m_ui, m_documents);
        m_host = std::make_unique<HeadlessAutomationHost>(*m_session);
        RegisterAppAutoClassFactory(m_host.get());
        ASSERT_EQ(CoCreateInstanceByProgID(AUTO_APPLICATION_PROGID, &m_pApp), S_OK);
    }
    void TearDown() override {
        if (m_pApp != nullptr) m_pApp->Release();
        EXPECT_EQ(GetAppAuto(), nullptr);
        RevokeAppAutoClassFactory();
        if (m_session->IsCatalogOpen()) m_session->CloseCatalog(TRUE);
        m_host.reset();
        m_session.reset();
        ZelSecurityResetForTests();
        ZelRegResetCache();
    }

    TempFolder m_folder{"zel-auto-client"};
    std::string m_catalogPath;
    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    HeadlessCatalogSessionUi m_ui;
    NoCatalogDocuments m_documents;
    std::unique_ptr<CatalogSession> m_session;
    std::unique_ptr<HeadlessAutomationHost> m_host;
    IDispatch* m_pApp = nullptr;
};

// The same with the catalog opened as its creator class.
class AutoClientTest : public AutoClientBase {
protected:
    void SetUp() override {
        AutoClientBase::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(DispatchCallMethod(m_pApp, "OpenCatalog", {VARIANT::Bstr(m_catalogPath.c_str())}).GetBool());
        m_catalog = DispatchGet(m_pApp, "ActiveCatalog");
        ASSERT_NE(m_catalog.GetDispatch(), nullptr);
    }
    void TearDown() override {
        m_catalog = VARIANT();
        AutoClientBase::TearDown();
    }

    // The table of the sample's database with the name, and its first column.
    VARIANT Table(const char* lpszName) {
        VARIANT database =
            DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "Databases").GetDispatch(), "Item", {VARIANT::I4(1)});
        return DispatchCallMethod(DispatchGet(database.GetDispatch(), "Tables").GetDispatch(), "Item",
                                  {VARIANT::Bstr(lpszName)});
    }
    // A new user class of that name under the creator class.
    VARIANT AddCreatorChildClass(const char* lpszName) {
        VARIANT creator = DispatchGet(m_catalog.GetDispatch(), "ActiveUserClass");
        return DispatchCallMethod(DispatchGet(creator.GetDispatch(), "UserClasses").GetDispatch(), "Add",
                                  {VARIANT::Bstr(lpszName)});
    }
    VARIANT FirstColumn(const VARIANT& table) {
        return DispatchCallMethod(DispatchGet(table.GetDispatch(), "Columns").GetDispatch(), "Item", {VARIANT::I4(1)});
    }

    VARIANT m_catalog;
};

// A client class "Sales" of the creator class with a new filter of the
// regions table: an expression to append tokens to.
class AutoFilterExpressionTest : public AutoClientTest {
protected:
    void SetUp() override {
        AutoClientTest::SetUp();
        if (HasFatalFailure()) return;
        m_class = AddCreatorChildClass("Sales");
        m_filter = DispatchCallMethod(m_class.GetDispatch(), "CreateFilterFor", {Table("regions")});
        ASSERT_NE(m_filter.GetDispatch(), nullptr);
    }
    void TearDown() override {
        m_filter = VARIANT();
        m_class = VARIANT();
        AutoClientTest::TearDown();
    }
    // The tokens of the filter's working copy.
    const std::vector<AtExprToken*>& Tokens() {
        return static_cast<AutoExpression*>(m_filter.GetDispatch())->GetWorkingCopy()->GetTokens();
    }

    VARIANT m_class;
    VARIANT m_filter;
};

// The number of the automation error a failed call reports.
inline WORD AutoErrorOf(IDispatch* pDispatch, const char* lpszMember, WORD wFlags, std::initializer_list<VARIANT> args) {
    return DispatchErrorNumber(pDispatch, lpszMember, wFlags, args);
}

}  // namespace zeltest
