// The catalog properties without a window, on a writable copy of the
// sample catalog: what OK writes and saves, what it asks first, and when
// it keeps the dialog open.
#include "SampleQueryFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EnvHelpers.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/catfile/CatFile.h"
#include "dialogs/catalog/model/CatalogProperties.h"

namespace {

namespace fs = std::filesystem;
using catdlg::CatalogPropertiesResult;

// Stands in for the dialog's window: it records what the properties code asks or shows, so that a
// test can check it afterwards.
class RecordingPropertiesUi : public catdlg::ICatalogPropertiesUi {
public:
    bool ConfirmMakeDistributed() override {
        ++confirmations;
        return confirm;
    }
    void NamespaceRefused() override { ++refusals; }
    void ShowCatalogText(const std::string& text) override { shown.push_back(text); }
    // The answer to the distributed question. It starts as No, so a test that wants the change to
    // go through must set it to true first.
    bool confirm = false;
    int confirmations = 0;
    int refusals = 0;
    std::vector<std::string> shown;
};

// A namespace service with one fixed entry, "Sales", so that the namespace check gives the same
// answer on every machine.
class KnownNamespaces : public IZelSecurityNamespaces {
public:
    int InitSecurityService() override { return 0; }
    int GetNamespaceCount(int& rCount) override {
        rCount = 1;
        return 0;
    }
    int GetNamespaceList(int, std::vector<std::string>& rNames) override {
        rNames = {"Sales"};
        return 0;
    }
};

class CatalogPropertiesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running at the same time out of each other's folder.
        // Tests within one process share the name, so each removes the folder when it ends.
        m_dir = fs::temp_directory_path() / ("zel-catprops-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        // The capitals matter: the first test expects this name back in lower case, as "sample
        // copy.cat".
        m_path = m_dir / "Sample Copy.CAT";
        fs::copy_file(sqlq::SampleCatalogPath(), m_path, fs::copy_options::overwrite_existing);
        // The fixture lends out its own member here, so TearDown must put the previous service
        // back before the member is destroyed.
        m_pPrevious = ZelSetSecurityNamespaces(&m_namespaces);
        Open();
    }
    void TearDown() override {
        // The catalog is closed before its folder is removed.
        if (m_catalog.IsOpen()) m_catalog.Close();
        ZelSetSecurityNamespaces(m_pPrevious);
        std::error_code ec;
        // With an error code passed in, a failed removal does not throw and so does not fail the
        // test.
        fs::remove_all(m_dir, ec);
    }
    // Also serves as a reopen: an open catalog is closed first, so what a test reads afterwards
    // comes from the file and not from memory.
    void Open() {
        if (m_catalog.IsOpen()) m_catalog.Close();
        ASSERT_EQ(m_catalog.Open(m_path.string().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        // Logging on as the creator is what makes creatorLoggedOn true in the first test.
        ASSERT_TRUE(Admin().SetActiveProfile(AtCatalogAdmin::CreatorName(), ""));
    }
    AtCatalogAdmin& Admin() { return *m_catalog.GetCatalogAdmin<AtCatalogAdmin>(); }

    fs::path m_dir, m_path;
    CatFile m_catalog;
    KnownNamespaces m_namespaces;
    IZelSecurityNamespaces* m_pPrevious = nullptr;
    RecordingPropertiesUi m_ui;
};

TEST_F(CatalogPropertiesTest, DescriptionAndNamespaceAreWrittenAndSaved) {
    catdlg::CatalogProperties edited = catdlg::ReadCatalogProperties(m_catalog);
    EXPECT_TRUE(edited.creatorLoggedOn);
    EXPECT_FALSE(edited.hasMaster);
    edited.description = "Regional sales";
    // The leading blank is deliberate: the name is accepted and reads back as "Sales".
    edited.nameSpace = " Sales";
    ASSERT_EQ(catdlg::ApplyCatalogProperties(m_catalog, edited, m_ui), CatalogPropertiesResult::Saved);
    EXPECT_EQ(m_ui.shown, std::vector<std::string>{"Regional sales"});
    Open();
    catdlg::CatalogProperties read = catdlg::ReadCatalogProperties(m_catalog);
    EXPECT_EQ(read.description, "Regional sales");
    EXPECT_EQ(read.nameSpace, "Sales");

    // An unknown namespace keeps the dialog open; the emptied description
    // is written already and the status bar shows the file's name.
    read.description.clear();
    read.nameSpace = "Marketing";
    EXPECT_EQ(catdlg::ApplyCatalogProperties(m_catalog, read, m_ui), CatalogPropertiesResult::StayOpen);
    EXPECT_EQ(m_ui.refusals, 1);
    EXPECT_EQ(m_ui.shown.back(), "sample copy.cat");
    EXPECT_EQ(catdlg::ReadCatalogProperties(m_catalog).nameSpace, "Sales");
}

TEST_F(CatalogPropertiesTest, MakingASingleClassCatalogDistributedAsksFirstAndClearingKeepsTheClasses) {
    // Taken before anything is applied, because making the catalog distributed can itself add a
    // class.
    const bool bSeveral = Admin().HasSeveralProfiles() != FALSE;
    catdlg::CatalogProperties edited = catdlg::ReadCatalogProperties(m_catalog);
    ASSERT_FALSE(edited.distributed);
    edited.distributed = true;
    if (!bSeveral) {
        // A marker text: finding it in the catalog would show that No had still written something.
        edited.description = "not written on No";
        EXPECT_EQ(catdlg::ApplyCatalogProperties(m_catalog, edited, m_ui), CatalogPropertiesResult::StayOpen);
        EXPECT_FALSE(Admin().IsDistributed());
        EXPECT_NE(catdlg::ReadCatalogProperties(m_catalog).description, "not written on No");
        m_ui.confirm = true;
    }
    ASSERT_EQ(catdlg::ApplyCatalogProperties(m_catalog, edited, m_ui), CatalogPropertiesResult::Saved);
    Open();
    EXPECT_TRUE(Admin().IsDistributed());
    EXPECT_TRUE(Admin().HasSeveralProfiles());

    catdlg::CatalogProperties cleared = catdlg::ReadCatalogProperties(m_catalog);
    cleared.distributed = false;
    ASSERT_EQ(catdlg::ApplyCatalogProperties(m_catalog, cleared, m_ui), CatalogPropertiesResult::Saved);
    Open();
    EXPECT_FALSE(Admin().IsDistributed());
    // Clearing takes back only the distributed state; a class added for it stays.
    EXPECT_TRUE(Admin().HasSeveralProfiles());
    // Asked only while the catalog had one class.
    EXPECT_EQ(m_ui.confirmations, bSeveral ? 0 : 1);
}

}  // namespace
