// The security session: started once, the namespace in use, and the
// database sign-on that the service keeps for the user's class.
#include "SessionTestSupport.h"

#include <filesystem>
#include <fstream>

#include "PrefStore.h"
#include "SecuritySession.h"
#include "ZelSecurityAdmin.h"
#include "ZelSecurityService.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogLogonInfo.h"
#include "catalog/model/AtMeta.h"

namespace apptest {
namespace {

using SecuritySessionTest = CatalogSessionTest;

TEST_F(SecuritySessionTest, StartsOnceAndFindsItsNamespace) {
    BuildSecurityStore();
    ASSERT_EQ(ZelSecAddNamespace("Audit"), 0);
    SecuritySession& security = m_session->Security();
    ASSERT_EQ(security.Init(), 0);
    const int hFirst = security.GetSecurityHandle();
    EXPECT_EQ(security.Init(), 0);
    EXPECT_EQ(security.GetSecurityHandle(), hFirst);

    // No text and no INI entry: the service's default.
    EXPECT_TRUE(security.LoadNamespace(""));
    EXPECT_EQ(security.GetNamespace(), CString("Sales"));
    // The INI entry comes before the default.
    APref& prefs = PrefCreate();
    prefs.WriteProfileString(SECURITY_INI_SECTION, SECURITY_INI_NAMESPACE_KEY, "Audit",
                             prefs.GetIniFileForSection(IDS_SECTION_SECURITY_SERVICE));
    EXPECT_TRUE(security.LoadNamespace(""));
    EXPECT_EQ(security.GetNamespace(), CString("Audit"));
    EXPECT_TRUE(security.LoadNamespace("sales"));
    EXPECT_EQ(security.GetNamespace(), CString("sales"));
    security.End();
    EXPECT_FALSE(security.IsInitialised());
    EXPECT_EQ(security.GetSecurityHandle(), -1);
}

TEST_F(SecuritySessionTest, TheServicesSignOnIsKeptWhenTheSignOnDialogIsCancelled) {
    BuildSecurityStore();
    ASSERT_EQ(ZelSecAddDatabase("Sales", "Sample", "^ ^?"), 0);
    ASSERT_EQ(ZelSecAddSignon("Sales", "Analyst", "Sample", "orders_ro", "Db-Secret-42"), 0);
    const std::string path = MakeClassCatalog("secured.zmc", "Sales");
    {
        // The catalog's database asks for a user id and a password.
        CatFile file;
        ASSERT_EQ(file.Open(path.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        OpenCatalogScope inUse(&file);
        AtDBase* pDatabase = file.GetRoot()->GetDatabase();
        pDatabase->SetDefinitionStrings("Sample", pDatabase->GetPhysical(), "", pDatabase->GetCode(), "^ ^?");
        ASSERT_TRUE(file.Save());
        file.Close();
    }
    CatFile catalog;
    ASSERT_EQ(catalog.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    OpenCatalogScope inUse(&catalog);
    SecuritySession& security = m_session->Security();
    security.SetReuseDatabaseSignon(false);  // a sign-on got by asking may not be reused
    m_ui.securityLogons.push_back({"bob", kBobPassword});
    CatalogLogonInfo request(&catalog, nullptr);
    ASSERT_TRUE(security.Logon(&request, &catalog, true));
    // The dialog was offered and cancelled: the stored sign-on stands.
    EXPECT_EQ(m_ui.Count("signon"), 1);
    EXPECT_EQ(request.GetDatabaseUserId(), CString("orders_ro"));
    EXPECT_EQ(request.GetDatabasePassword(), CString("Db-Secret-42"));
    EXPECT_FALSE(request.NeedsPrompt(TRUE, TRUE));
    EXPECT_FALSE(security.ReusesDatabaseSignon());
    EXPECT_EQ(catalog.GetCatalogAdmin()->GetActiveProfileName(), CString("Analyst"));
    EXPECT_EQ(EverythingShown().find("Db-Secret-42"), std::string::npos);
    catalog.Close();
}

TEST_F(SecuritySessionTest, NoMatchingClassInACatalogWithoutNamespaceFailsSilently) {
    BuildSecurityStore();
    const std::string path = CopySample("plain.zmc");  // classes Creator and User
    CatFile catalog;
    ASSERT_EQ(catalog.Open(path.c_str(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
    OpenCatalogScope inUse(&catalog);
    m_ui.securityLogons.push_back({"alice", kAlicePassword});
    CatalogLogonInfo request(&catalog, nullptr);
    EXPECT_FALSE(m_session->Security().Logon(&request, &catalog, true));
    EXPECT_EQ(m_ui.Count("choose-class"), 0);
    EXPECT_EQ(m_ui.Count("message"), 0);
    catalog.Close();
}

}  // namespace
}  // namespace apptest
