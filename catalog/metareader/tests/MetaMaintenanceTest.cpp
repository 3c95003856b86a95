// The catalog's databases against this computer's definition registry: a
// definition the registry lacks is added only when the user agrees or the
// setting allows it in runs without a user; a differing registry
// definition is taken into the catalog (one of another database only with
// the user's consent); local-data tables are relocated.
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "FileLocation.h"
#include "catalog/metareader/MetaMaintenance.h"
#include "Ordane.h"
#include "ZelAppContext.h"
#include "ZelProduct.h"
#include "ZelRegistry.h"
#include "ZelSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <random>
#include "ZelTestFolder.h"

namespace {

class DefinitionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.Ok());
        m_folder = m_temp.Path();
        const char* old = std::getenv("XDG_CONFIG_HOME");
        m_oldConfig = old != nullptr ? old : "";
        setenv("XDG_CONFIG_HOME", m_folder.c_str(), 1);
        ZelRegResetCache();
        ASSERT_TRUE(CDefnEntryManager::Get().Initialize(TRUE, (m_folder / "databases.ini").c_str()));
        m_context.SetInteractive(TRUE);
    }
    void TearDown() override {
        if (m_oldConfig.empty()) unsetenv("XDG_CONFIG_HOME");
        else setenv("XDG_CONFIG_HOME", m_oldConfig.c_str(), 1);
        ZelRegResetCache();
        CDefnEntryManager::Get().Initialize(TRUE, (m_folder / "unused.ini").c_str());
    }
    static void AllowInBatchRuns(DWORD value) {
        ASSERT_TRUE(ZelRegWriteDword(HKEY_CURRENT_USER, ZelGetProductFullRegistryKey() + "\\UserSettings",
                                     META_DEFINITION_SETTING, value));
    }
    static const CDefnEntry* Registry(const char* name) { return CDefnEntryManager::Get().FindEntry(name); }

    zeltest::TempFolder m_temp{"metareader-defs"};
    std::filesystem::path m_folder;
    std::string m_oldConfig;
    ZelAppContext m_context;
    ZelAppScope m_scope{&m_context};
    ZelRecordingPresenter m_boxes;
    ZelScopedMessagePresenter m_presenter{&m_boxes};
};

TEST_F(DefinitionCheck, AMissingDefinitionIsAddedOnlyWhenTheUserAgrees) {
    AtRoot root;
    new AtDBase("CatDb", "sales.db", "", "SL", "^;secret", &root);

    BOOL bChanged = TRUE;
    EXPECT_TRUE(CheckDatabaseDefinitions(root, &bChanged));
    EXPECT_FALSE(bChanged);
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].style & MB_TYPEMASK, static_cast<UINT>(MB_YESNO));
    EXPECT_EQ(m_boxes.Boxes()[0].style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2)) << "No is the default";
    EXPECT_NE(m_boxes.Boxes()[0].text.find("CatDb"), std::string::npos);
    EXPECT_EQ(Registry("CatDb"), nullptr);

    m_boxes.Clear();
    m_boxes.Answer(IDYES);
    EXPECT_TRUE(CheckDatabaseDefinitions(root, nullptr));
    ASSERT_NE(Registry("CatDb"), nullptr);
    EXPECT_STREQ(Registry("CatDb")->GetPhysicalString(), "sales.db");
    EXPECT_STREQ(Registry("CatDb")->GetCodeString(), "SL");
    EXPECT_STREQ(Registry("CatDb")->GetSecurityString(), "^;secret");
}

TEST_F(DefinitionCheck, RunsWithoutAUserFollowTheSetting) {
    m_context.SetInteractive(FALSE);
    AtRoot root;
    new AtDBase("BatchDb", "batch.db", "", "SL", "", &root);
    EXPECT_TRUE(CheckDatabaseDefinitions(root, nullptr));
    EXPECT_EQ(Registry("BatchDb"), nullptr);
    AllowInBatchRuns(0);
    EXPECT_TRUE(CheckDatabaseDefinitions(root, nullptr));
    EXPECT_EQ(Registry("BatchDb"), nullptr);
    AllowInBatchRuns(1);
    EXPECT_TRUE(CheckDatabaseDefinitions(root, nullptr));
    EXPECT_NE(Registry("BatchDb"), nullptr);
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "nobody is asked";
}

// This computer's definition of the catalog's name stands for the catalog's
// database when it only differs in how the logon is asked; when it reaches
// another database (another file, engine or server) the catalog takes it
// only when the user says so, and a run without a user keeps the
// catalog's own.
TEST_F(DefinitionCheck, TheCatalogTakesThisComputersDefinitionOfItsDatabase) {
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("A", "here.db", "", "SL", "")));
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("B", "there.db", "", "SL", "")));
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("S", "same.db", "", "SL", "^?")));
    AtRoot root;
    auto* pSame = new AtDBase("S", "same.db", "", "SL", "", &root);
    BOOL bChanged = FALSE;
    EXPECT_TRUE(CheckDatabaseDefinitions(root, &bChanged));
    EXPECT_TRUE(bChanged);
    EXPECT_STREQ(pSame->GetSecurity(), "^?");
    EXPECT_TRUE(m_boxes.Boxes().empty()) << "the same database is not asked about";

    // Another file: asked, No (the default) keeps the catalog's own.
    auto* pA = new AtDBase("A", "elsewhere.db", "", "SL", "", &root);
    EXPECT_TRUE(CheckDatabaseDefinitions(root, &bChanged));
    EXPECT_FALSE(bChanged);
    EXPECT_STREQ(pA->GetPhysical(), "elsewhere.db");
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].style & MB_DEFMASK, static_cast<UINT>(MB_DEFBUTTON2)) << "No is the default";
    EXPECT_NE(m_boxes.Boxes()[0].text.find("SL elsewhere.db"), std::string::npos) << m_boxes.Boxes()[0].text;
    EXPECT_NE(m_boxes.Boxes()[0].text.find("SL here.db"), std::string::npos) << m_boxes.Boxes()[0].text;
    // Yes follows this computer's.
    m_boxes.Clear();
    m_boxes.Answer(IDYES);
    EXPECT_TRUE(CheckDatabaseDefinitions(root, &bChanged));
    EXPECT_TRUE(bChanged);
    EXPECT_STREQ(pA->GetPhysical(), "here.db");
    EXPECT_STREQ(Registry("A")->GetPhysicalString(), "here.db");

    // Without a user nobody takes another engine's database for the
    // catalog's.
    m_context.SetInteractive(FALSE);
    m_boxes.Clear();
    auto* pB = new AtDBase("B", "old.db", "", "PG", "", &root);
    EXPECT_TRUE(CheckDatabaseDefinitions(root, nullptr));
    EXPECT_STREQ(pB->GetPhysical(), "old.db");
    EXPECT_STREQ(pB->GetCode(), "PG");
    EXPECT_TRUE(m_boxes.Boxes().empty());

    // Two databases updated (the user agreeing): both are, and the answer
    // says so.
    m_context.SetInteractive(TRUE);
    pA->SetDefinitionStrings("A", "elsewhere.db", "", "SL", "");
    pB->SetDefinitionStrings("B", "old.db", "", "SL", "");
    m_boxes.Answer(IDYES);
    m_boxes.Answer(IDYES);
    EXPECT_FALSE(CheckDatabaseDefinitions(root, nullptr));
    EXPECT_STREQ(pA->GetPhysical(), "here.db");
    EXPECT_STREQ(pB->GetPhysical(), "there.db");

    // A database whose definition has become local data is refused.
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("C", "C:\\hot", "", "QS", "")));
    auto* pC = new AtDBase("C", "c.db", "", "SL", "", &root);
    EXPECT_FALSE(CheckDatabaseDefinitions(root, nullptr));
    EXPECT_STREQ(pC->GetCode(), "SL");

    // A catalog level straight under the root is no database.
    AtRoot odd;
    new AtTblParent("NORTH", &odd, AT_LEVEL_CATALOG);
    EXPECT_FALSE(CheckDatabaseDefinitions(odd, nullptr));
}

// The first table of a local-data level must be a local result table.
class SnapshotStandIn : public AtDbTable {
public:
    using AtDbTable::AtDbTable;
    BOOL IsSnapshotTable() const override { return TRUE; }
};

TEST_F(DefinitionCheck, MovedLocalDataIsFoundAndTheRegistryChangesOnlyWithConsent) {
    const std::filesystem::path oldFolder = m_folder / "old", newFolder = m_folder / "new";
    std::filesystem::create_directories(oldFolder);
    std::filesystem::create_directories(newFolder);
    std::ofstream(newFolder / "sales.zmb") << "x";
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("Hot", oldFolder.c_str(), "", "QS", "")));
    AtRoot root;
    auto* pLevel = new AtTblParent("Hot", &root, oldFolder.c_str(), "", "");
    auto* pTable = new SnapshotStandIn((oldFolder / "sales.zmb").c_str(), pLevel);
    auto* pFolder = new AtTblParent(oldFolder.c_str(), &root, AT_LEVEL_LOCAL_FOLDER);
    auto* pFolderTable = new SnapshotStandIn((oldFolder / "sales.zmb").c_str(), pFolder);
    // The catalog was saved beside the old folder and opened beside the new.
    FileLocation location;
    location.Set((oldFolder / "cat.zct").c_str(), (newFolder / "cat.zct").c_str());
    location.Locate();

    EXPECT_TRUE(VerifyAndUpdateHotfileLocations(root, TRUE, nullptr, &location));
    EXPECT_STREQ(pLevel->GetPhysical(), newFolder.c_str());
    EXPECT_STREQ(pTable->GetName(), (newFolder / "sales.zmb").c_str());
    EXPECT_STREQ(pFolder->GetName(), newFolder.c_str());
    EXPECT_STREQ(pFolderTable->GetName(), (newFolder / "sales.zmb").c_str());
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_STREQ(Registry("Hot")->GetPhysicalString(), oldFolder.c_str()) << "the user said No";

    pTable->SetName((oldFolder / "sales.zmb").c_str());
    m_boxes.Answer(IDYES);
    EXPECT_TRUE(VerifyAndUpdateHotfileLocations(root, TRUE, nullptr, &location));
    EXPECT_STREQ(Registry("Hot")->GetPhysicalString(), newFolder.c_str());

    // Found nowhere: the answer says so and nothing moves.
    std::filesystem::remove(newFolder / "sales.zmb");
    pTable->SetName((oldFolder / "gone.zmb").c_str());
    EXPECT_FALSE(VerifyAndUpdateHotfileLocations(root, TRUE, nullptr, &location));
    EXPECT_STREQ(pTable->GetName(), (oldFolder / "gone.zmb").c_str());
}

TEST(LocalDataLevels, RelocatingMovesEveryTableToTheNewFolder) {
    AtRoot root;
    auto* pFolder = new AtTblParent("C:\\data", &root, AT_LEVEL_LOCAL_FOLDER);
    auto* pSales = new AtDbTable("C:\\data\\sales.zmb", pFolder);
    auto* pCosts = new AtDbTable("C:\\data\\sub\\costs.zmb", pFolder);
    EXPECT_FALSE(RelocateTables(*pFolder, "D:\\new"));
    EXPECT_STREQ(pSales->GetName(), "D:\\new\\sales.zmb");
    EXPECT_STREQ(pCosts->GetName(), "D:\\new\\costs.zmb");

    auto* pDb = new AtDBase("Sample", "", "", "SL", "", &root);
    auto* pSchema = new AtTblParent("SALES", pDb, AT_LEVEL_SCHEMA);
    auto* pTable = new AtDbTable("ORDERS", pSchema);
    RelocateTables(*pSchema, "D:\\new");
    EXPECT_STREQ(pTable->GetName(), "ORDERS");
}

}  // namespace
