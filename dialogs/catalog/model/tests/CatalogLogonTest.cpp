// The catalog logon dialog without a window, over the sample catalog with
// a class that has a password: the three tries, the options and what the
// dialog hands back (it never makes a class active itself: the catalog
// session performs the logon with what the dialog handed back).
#include "SampleQueryFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ClassSecretsScope.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/model/AtMeta.h"
#include "dialogs/catalog/model/CatalogLogon.h"

using namespace catdlg;

namespace {

class RecordingLogonUi : public ICatalogLogonUi {
public:
    void Message(UINT nTextId, UINT, const std::string& insert) override {
        messages.push_back(nTextId);
        inserts.push_back(insert);
    }
    bool ConfirmDatabaseDefinition(const std::string&, const std::string&) override { return true; }
    void SetShowAtEveryOpen(bool bShow) override { shows.push_back(bShow); }
    std::vector<UINT> messages;
    std::vector<std::string> inserts;
    std::vector<bool> shows;
};

class CatalogLogonTest : public sqlq::SampleQueryTest {
protected:
    void SetUp() override {
        SampleQueryTest::SetUp();
        auto* pSales = new AtUserProfile("Sales", nullptr);
        pSales->SetPassword("Secret");
        ASSERT_TRUE(Admin().AddUserProfile(pSales, Admin().GetCreatorProfile()));
        m_setup.catalogPath = "/data/catalogs/sample.cat";
        m_setup.mode = kLogonAtOpen;
    }
    void TearDown() override {
        delete Admin().RemoveUserProfile("Sales", TRUE);
        SampleQueryTest::TearDown();
    }
    AtCatalogAdmin& Admin() { return *m_catalog.GetCatalogAdmin<AtCatalogAdmin>(); }

    ClassSecretsScope m_secrets;
    CatalogLogonSetup m_setup;
    RecordingLogonUi m_ui;
};

TEST_F(CatalogLogonTest, ThreeWrongPasswordsCancelAndHandNothingBack) {
    const CString before = Admin().GetActiveProfileName();
    CatalogLogonInfo record(&m_catalog, nullptr);
    CatalogLogonModel dialog(record, m_setup);
    ASSERT_TRUE(dialog.Start(m_ui));
    dialog.SelectClass("Sales");
    EXPECT_TRUE(dialog.ClassPasswordEnabled());
    EXPECT_FALSE(dialog.OkEnabled());
    for (const char* lpszTyped : {"secret", "SECRET"}) {
        dialog.TypeClassPassword(lpszTyped);
        EXPECT_TRUE(dialog.OkEnabled());
        EXPECT_EQ(dialog.Ok(m_ui), LogonOkResult::TryAgain) << lpszTyped;
    }
    dialog.TypeClassPassword("wrong");
    EXPECT_EQ(dialog.Ok(m_ui), LogonOkResult::Cancelled);
    EXPECT_EQ(m_ui.messages, (std::vector<UINT>(3, IDS_CATLOGON_REFUSED)));
    EXPECT_EQ(Admin().GetActiveProfileName(), before);
    // No message carries what was typed.
    for (const std::string& insert : m_ui.inserts) EXPECT_EQ(insert.find("ecret"), std::string::npos) << insert;
    // The caller's record was left alone: no typed password reached it.
    EXPECT_TRUE(record.GetUserClassPassword().IsEmpty());
}

TEST_F(CatalogLogonTest, TheRightPasswordOnTheThirdTryHandsTheValuesBack) {
    CatalogLogonInfo record(&m_catalog, nullptr);
    m_setup.recentClass = "Sales";
    CatalogLogonModel dialog(record, m_setup);
    ASSERT_TRUE(dialog.Start(m_ui));
    EXPECT_EQ(dialog.ClassName(), "Sales");  // the class last used here
    CString caption;
    AfxFormatString1(caption, IDS_CATLOGON_TITLE, "SAMPLE.CAT");
    EXPECT_EQ(dialog.Caption(), caption.GetString());
    dialog.SetAlwaysShow(false);
    for (const char* lpszTyped : {"x", "y", "Secret"}) {
        dialog.TypeClassPassword(lpszTyped);
        if (std::string(lpszTyped) != "Secret") {
            EXPECT_EQ(dialog.Ok(m_ui), LogonOkResult::TryAgain);
        }
    }
    const CString before = Admin().GetActiveProfileName();
    ASSERT_EQ(dialog.Ok(m_ui), LogonOkResult::Accepted);
    EXPECT_EQ(dialog.Values().GetUserClassName(), "Sales");
    EXPECT_FALSE(dialog.Values().NeedsPrompt(FALSE, TRUE));
    // The logon itself is the caller's: the class made active with these
    // values, and it takes them.
    EXPECT_EQ(Admin().GetActiveProfileName(), before);
    record.SetValues(dialog.Values().GetUserClassName(), dialog.Values().GetUserClassPassword(), nullptr, nullptr);
    ASSERT_TRUE(record.ActivateUserClass());
    EXPECT_EQ(Admin().GetActiveProfileName(), "Sales");
    // Every OK, the failed ones too, passes the always-show choice on.
    EXPECT_EQ(m_ui.shows, std::vector<bool>(3, false));
}

TEST_F(CatalogLogonTest, OnADistributedCatalogOnlyTheCreatorMayWorkOnTheMaster) {
    m_setup.distributed = true;
    CatalogLogonInfo record(&m_catalog, nullptr);
    CatalogLogonModel dialog(record, m_setup);
    ASSERT_TRUE(dialog.Start(m_ui));
    ASSERT_TRUE(dialog.MasterOptionShown());
    dialog.SelectClass("Sales");
    EXPECT_TRUE(dialog.MasterOption());
    EXPECT_FALSE(dialog.MasterOptionEnabled());
    dialog.SetMasterOption(false);
    EXPECT_TRUE(dialog.MasterOption());
    dialog.SelectClass(AtCatalogAdmin::CreatorName().GetString());
    EXPECT_FALSE(dialog.MasterOption());
    EXPECT_TRUE(dialog.MasterOptionEnabled());

    // The tables dialog's logon on a distributed catalog offers the
    // creator alone, and connects in any case.
    CatalogLogonSetup tables = m_setup;
    tables.mode = kLogonTables;
    CatalogLogonModel tablesDialog(record, tables);
    ASSERT_TRUE(tablesDialog.Start(m_ui));
    EXPECT_EQ(tablesDialog.Classes(), std::vector<std::string>{AtCatalogAdmin::CreatorName().GetString()});
    EXPECT_TRUE(tablesDialog.Connect());
    EXPECT_FALSE(tablesDialog.IsConnectEnabled());
    EXPECT_FALSE(tablesDialog.MasterOptionShown());
}

TEST_F(CatalogLogonTest, TheActiveClassModeClosesAtOnceWhenNothingIsMissing) {
    CatalogLogonInfo record(&m_catalog, nullptr);
    record.ResetToActiveProfile();
    m_setup.mode = kLogonTablesActiveClass;
    CatalogLogonModel dialog(record, m_setup);
    ASSERT_TRUE(dialog.Start(m_ui));
    EXPECT_FALSE(dialog.ClassEnabled());
    EXPECT_FALSE(dialog.AlwaysShowEnabled());
    EXPECT_EQ(dialog.OkAtStart(), !record.NeedsPrompt(TRUE, TRUE));
}

// An ODBC database's logon names the way in: the data source of the
// connection text, or the driver of a driver connection string, and
// never a password the text may carry. Other engines name nothing.
TEST(CatalogLogonDataSource, NamesTheDataSourceOrTheDriverAndNeverThePassword) {
    struct Case {
        const char* code;
        const char* connection;
        UINT nLabel;
        const char* name;
    };
    const Case cases[] = {
        {"OD", "DSN=Stock;Database=sales", IDS_LOGON_DATA_SOURCE, "Stock"},
        {"OD", "  Stock ;", IDS_LOGON_DATA_SOURCE, "Stock"},  // a bare name is a data source
        {"OD", "uid=ann;dsn={Sales & Stock};PWD=s3cret", IDS_LOGON_DATA_SOURCE, "Sales & Stock"},
        {"OD", "Driver={MariaDB ODBC 3.1};Server=db;PWD=s3cret", IDS_LOGON_ODBC_DRIVER, "MariaDB ODBC 3.1"},
        {"OD", "DSN=Stock;DRIVER=Window Driver", IDS_LOGON_ODBC_DRIVER, "Window Driver"},
        {"OD", "Server=db;PWD=s3cret", 0, ""},
        {"OD", "", 0, ""},
        {"PG", "DSN=Stock", 0, ""},
    };
    for (const Case& c : cases) {
        const LogonDataSource source = DescribeLogonDataSource(c.code, c.connection);
        EXPECT_EQ(source.nLabel, c.nLabel) << c.connection;
        EXPECT_EQ(source.name, c.name) << c.connection;
    }
}

// The catalog's ODBC database as the logon shows it, with the database
// user id and password that its definition asks for offered to type.
TEST_F(CatalogLogonTest, AnOdbcDatabaseIsNamedWithItsSignOnOffered) {
    AtRoot root;
    auto* pDatabase = new AtDBase("Stock", "DSN=Stock;Database=sales", "", "OD", "^;^?", &root);
    CatalogLogonInfo record(&m_catalog, pDatabase);
    m_setup.connectPreference = true;
    CatalogLogonModel dialog(record, m_setup);
    ASSERT_TRUE(dialog.Start(m_ui));
    EXPECT_EQ(dialog.DataSource().nLabel, IDS_LOGON_DATA_SOURCE);
    EXPECT_EQ(dialog.DataSource().name, "Stock");
    dialog.SelectClass(AtCatalogAdmin::CreatorName().GetString());
    EXPECT_TRUE(dialog.DatabaseUserIdEnabled());
    EXPECT_TRUE(dialog.DatabasePasswordEnabled());
    EXPECT_FALSE(dialog.OkEnabled());
    dialog.TypeDatabaseUserId("ann");
    dialog.TypeDatabasePassword("pw");
    EXPECT_TRUE(dialog.OkEnabled());
    ASSERT_EQ(dialog.Ok(m_ui), LogonOkResult::Accepted);
    EXPECT_EQ(dialog.Values().GetDatabaseUserId(), "ann");
}

}  // namespace
