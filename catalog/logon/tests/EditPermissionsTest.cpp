// Catalog edit permissions: the catalog as a whole, folder items and user
// classes, for the creator class and for other classes.
#include "LogonTestSupport.h"

#include "catalog/model/AtFolder.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/model/ValueDependencyMap.h"
#include "ZelProduct.h"
#include "ZelPreferences.h"
#include "ZelProfile.h"
#include "ZelTextIds.h"

namespace {

class EditPermissionsTest : public LogonTestBase {
protected:
    void SetUp() override {
        LogonTestBase::SetUp();
        ASSERT_TRUE(m_admin.CreateDefaultProfiles(1));
        m_pSales = new AtUserProfile("Sales", "s3cret");
        ASSERT_TRUE(m_admin.AddUserProfile(m_pSales, m_admin.GetCreatorProfile()));
        m_pClerks = new AtUserProfile("Clerks", nullptr);
        ASSERT_TRUE(m_admin.AddUserProfile(m_pClerks, m_pSales));
        m_pOther = new AtUserProfile("Other", nullptr);
        ASSERT_TRUE(m_admin.AddUserProfile(m_pOther, m_admin.GetCreatorProfile()));
    }
    void TearDown() override {
        SetEditLinkedPreference(nullptr);
        LogonTestBase::TearDown();
    }
    static void SetEditLinkedPreference(const char* value) {
        std::optional<std::string> v;
        if (value != nullptr) v = value;
        ZelProfileWrite(PrefGetIniFileForSection(IDS_SECTION_OPTIONS), ZelGetString(IDS_SECTION_OPTIONS),
                        ZelGetString(IDS_KEY_CATALOG_EDIT_OPTION), v);
    }
    void LogOnAs(const char* name, const char* password) { ASSERT_TRUE(m_admin.SetActiveProfile(name, password)); }

    AtCatalogAdmin m_admin;
    AtUserProfile* m_pSales = nullptr;
    AtUserProfile* m_pClerks = nullptr;
    AtUserProfile* m_pOther = nullptr;
};

TEST_F(EditPermissionsTest, NoOpenCatalogAllowsNothing) {
    OpenCatalogScope none(nullptr);
    EXPECT_FALSE(CanEditCatalog());
    EXPECT_FALSE(CanEditUserClass(m_pClerks));
    EXPECT_FALSE(CanEditCatalogForAdmin(nullptr));
    EXPECT_FALSE(CanEditUserClassForAdmin(nullptr, m_pClerks));
}

TEST_F(EditPermissionsTest, CatalogNeedsTheCreatorAndNoMasterUnlessAllowed) {
    EXPECT_TRUE(m_admin.IsCreatorLoggedOn());
    EXPECT_TRUE(CanEditCatalogForAdmin(&m_admin));

    const std::string master = PathOf("master.cat");
    FILE* f = fopen(master.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fclose(f);
    m_admin.SetMasterCatalogPath(master.c_str());
    ASSERT_TRUE(m_admin.HasMasterCatalog());
    EXPECT_FALSE(CanEditCatalogForAdmin(&m_admin));
    SetEditLinkedPreference("2");
    EXPECT_FALSE(CanEditCatalogForAdmin(&m_admin));
    SetEditLinkedPreference("1");
    EXPECT_TRUE(CanEditCatalogForAdmin(&m_admin));

    LogOnAs("Sales", "s3cret");
    EXPECT_FALSE(CanEditCatalogForAdmin(&m_admin));
}

TEST_F(EditPermissionsTest, CatalogQuestionAsksTheOpenCatalogFile) {
    CatFile file;
    ASSERT_TRUE(file.Create(CString(PathOf("sales.cat").c_str())));
    auto* admin = new AtCatalogAdmin;
    ASSERT_TRUE(admin->CreateDefaultProfiles(1));
    file.SetCatalogAdmin(admin);
    file.SetRoot(new AtRoot);
    file.SetCatList(new AtCatList);
    file.SetValueDependencies(new ValueDependencyMap);
    OpenCatalogScope open(&file);
    EXPECT_EQ(GetOpenCatalogAdmin(), admin);
    EXPECT_TRUE(CanEditCatalog());
    admin->ClearActiveProfile();
    EXPECT_FALSE(CanEditCatalog());
    file.Close();
}

TEST_F(EditPermissionsTest, FolderItemsNeedTheGovernorSwitchAndNoMasterMark) {
    SettingStateScope states(&m_admin);
    AtCatList list;
    auto* local = new AtFolder(nullptr, "Local", 0);
    list.AddChild(local);
    auto* item = new AtNode(local, "Item", 0);
    auto* master = new AtFolder(nullptr, "Master", AT_NODE_FROM_MASTER | 0x0004);
    list.AddChild(master);
    auto* inMaster = new AtNode(master, "Copied", 0);
    auto* ownMaster = new AtNode(local, "Marked", AT_NODE_FROM_MASTER | 0x0001);

    // Not yet determined: neither permitted nor editable.
    EXPECT_FALSE(CanEditFolderItem(item));
    for (AtNode* n : {static_cast<AtNode*>(local), item, static_cast<AtNode*>(master), inMaster, ownMaster})
        n->SetPermitted(TRUE);

    EXPECT_TRUE(CanEditFolderItem(item));
    EXPECT_TRUE(CanEditFolderItem(local));
    // The master mark counts with other flag bits set and on any ancestor.
    EXPECT_FALSE(CanEditFolderItem(ownMaster));
    EXPECT_FALSE(CanEditFolderItem(master));
    EXPECT_FALSE(CanEditFolderItem(inMaster));

    item->SetPermitted(FALSE);
    EXPECT_FALSE(CanEditFolderItem(item));
    item->SetPermitted(TRUE);

    m_admin.GetActiveProfile()->GetGovernor().SetCanAddOrModifyFolders(FALSE);
    EXPECT_FALSE(CanEditFolderItem(item));
    EXPECT_FALSE(CanEditFolderItem(nullptr));
}

TEST_F(EditPermissionsTest, FolderItemsWithoutAnAdministrationAreNotEditable) {
    SettingStateScope states(nullptr);
    AtNode item(nullptr, "Item", 0);
    item.SetPermitted(TRUE);
    EXPECT_FALSE(CanEditFolderItem(&item));
}

TEST_F(EditPermissionsTest, UserClassMatrix) {
    SettingStateScope states(&m_admin);
    m_pOther->SetFlags(AtUserProfile::OPTION_FROM_MASTER, FALSE);
    auto* fromMaster = new AtUserProfile("FromMaster", nullptr);
    ASSERT_TRUE(m_admin.AddUserProfile(fromMaster, m_pSales));
    fromMaster->SetFlags(AtUserProfile::OPTION_FROM_MASTER, TRUE);

    struct Case {
        const char* active;
        const char* password;
        BOOL bModifyClasses;
        AtUserProfile* target;
        BOOL bExpected;
    };
    AtUserProfile* creator = m_admin.GetCreatorProfile();
    const Case cases[] = {
        // The creator may change every class but those from the master.
        {nullptr, nullptr, TRUE, creator, TRUE},
        {nullptr, nullptr, TRUE, m_pSales, TRUE},
        {nullptr, nullptr, FALSE, m_pClerks, TRUE},
        {nullptr, nullptr, TRUE, fromMaster, FALSE},
        // Another class changes only classes below itself, when allowed.
        {"Sales", "s3cret", TRUE, m_pSales, FALSE},
        {"Sales", "s3cret", TRUE, m_pClerks, TRUE},
        {"Sales", "s3cret", FALSE, m_pClerks, FALSE},
        {"Sales", "s3cret", TRUE, m_pOther, FALSE},
        {"Sales", "s3cret", TRUE, creator, FALSE},
        {"Sales", "s3cret", TRUE, fromMaster, FALSE},
        {"Clerks", "", TRUE, m_pSales, FALSE},
    };
    for (const Case& c : cases) {
        m_admin.ClearActiveProfile();
        if (c.active == nullptr) {
            ASSERT_TRUE(m_admin.SetActiveProfile(AtCatalogAdmin::CreatorName(), nullptr));
        } else {
            ASSERT_TRUE(m_admin.SetActiveProfile(c.active, c.password));
        }
        m_admin.GetActiveProfile()->GetGovernor().SetCanAddOrModifyUserClasses(c.bModifyClasses);
        EXPECT_EQ(CanEditUserClassForAdmin(&m_admin, c.target), c.bExpected)
            << (c.active ? c.active : "creator") << " -> " << c.target->GetName().GetString();
    }
    EXPECT_FALSE(CanEditUserClassForAdmin(&m_admin, nullptr));
}

}  // namespace
