// The Catalog > Tables dialog on the virtual X server, worked with real
// input over a copy of the sample catalog on SQLite: Add As under a save
// that fails (the dialog stays open, the edit stays in the catalog unsaved,
// the next OK saves it), the database-definitions combo (another
// definition's database becomes the source, one that cannot be attached is
// refused), Verify, and the restricted mode's four commands, each of which
// saves and closes at once. Each saved catalog is read back from its file.
#include "TablesDialogFixture.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PrefAccessors.h"
#include "PrefStore.h"
#include "StorageTestHooks.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "app/frames/tests/RealInput.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "controls/model/MetaNodeListModels.h"
#include "dialogs/catalog/CatalogTablesDialog.h"
#include "dialogs/catalog/UserClassesDialog.h"
#include "dialogs/catalog/model/TablesEditModel.h"

using namespace sqlq;
using namespace tablestest;

namespace {

// The tables of a metadata tree, as "level/table (alias)" texts, sorted.
void CollectTableTexts(AtParent& parent, const std::string& path, std::vector<std::string>& texts) {
    for (POSITION pos = parent.GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtMeta*>(parent.GetChildList().GetNext(pos));
        if (auto* pTable = dynamic_cast<AtTable*>(pChild)) {
            std::string text = path + pTable->GetName().GetString();
            if (!pTable->GetAlias().IsEmpty()) text += std::string(" (") + pTable->GetAlias().GetString() + ")";
            texts.push_back(text);
        } else if (auto* pLevel = dynamic_cast<AtTblParent*>(pChild)) {
            CollectTableTexts(*pLevel, path + pLevel->GetName().GetString() + "/", texts);
        }
    }
    std::sort(texts.begin(), texts.end());
}

class TablesDialogWindowTest : public TablesDialogTest {
protected:
    void SetUp() override {
        TablesDialogTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        OpenSampleCopy();
    }
    void TearDown() override {
        ZelStorageSetCommitHook(nullptr);
        PrefCreate().SetNumber(IDS_PREF_RESTRICTED_MODE, 0, FALSE);
        TablesDialogTest::TearDown();
    }
    // The database's tables of the catalog in memory, and as its file holds
    // them.
    std::vector<std::string> TablesInMemory() {
        std::vector<std::string> texts;
        if (AtDBase* pDatabase = m_catalog.GetRoot()->GetDatabase()) CollectTableTexts(*pDatabase, "", texts);
        return texts;
    }
    std::vector<std::string> TablesSaved(std::string* pDatabaseName = nullptr) {
        CatFile reread;
        EXPECT_EQ(reread.Open(m_catalog.GetPathName(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
        OpenCatalogScope inUse(&reread);
        std::vector<std::string> texts;
        AtDBase* pDatabase = reread.GetRoot(CATFILE_LOAD_IF_MISSING)->GetDatabase();
        if (pDatabase != nullptr) CollectTableTexts(*pDatabase, "", texts);
        if (pDatabaseName != nullptr && pDatabase != nullptr) *pDatabaseName = pDatabase->GetName().GetString();
        return texts;
    }
    // The dialog over a newly attached model; TRUE when OK saved.
    bool RunDialog(TablesRunner& runner) {
        catdlg::EditTablesModel model(m_catalog, nullptr);
        EXPECT_TRUE(model.AttachDatabase(FALSE, nullptr, catdlg::TABLES_TREE_DIALOG));
        return RunCatalogTables(nullptr, runner, model);
    }
    bool Told(UINT nText) {
        for (const auto& box : m_presenter.Boxes())
            if (box.text.find(ZelGetString(nText)) != std::string::npos) return true;
        return false;
    }
};

HierListBox& List(wxDialog& dialog, int nId) { return *dynamic_cast<HierListBox*>(dialog.FindWindow(nId)); }

// A click on the entry of the list that shows the text; false when none does.
bool ClickEntry(HierListBox& list, const char* lpszText) {
    const int n = list.FindText(HierListModel::kFindFromFirst, lpszText);
    if (n < 0) return false;
    const wxRect rect = list.GetItemRect(static_cast<size_t>(n));
    realinput::ClickAt(list, wxPoint(rect.x + 30, rect.y + rect.height / 2));
    // The list selects when it takes the click, later on a loaded machine.
    return realinput::Pump([&] { return list.Model().GetSelCount() > 0; }, realinput::InputTaken::kWaitMs);
}

// The source lists the database (Retrieve pressed when it is not listed on
// its own).
void ListSource(wxDialog& dialog) {
    HierListBox& source = List(dialog, kTablesSourceListId);
    wxWindow* pRetrieve = dialog.FindWindow(kTablesRetrieveId);
    if (source.Model().GetCount() == 0 && pRetrieve->IsShown()) realinput::Click(*pRetrieve);
    realinput::Pump([&] { return source.Model().GetCount() > 0; }, realinput::InputTaken::kWaitMs);
}

// The text prompt answered with a typed text and OK.
std::function<void(wxDialog&)> TypeAnswer(const char* lpszText) {
    return [lpszText](wxDialog& prompt) {
        realinput::Click(*prompt.FindWindow(kTextPromptEditId));
        realinput::Type(lpszText);
        realinput::Click(*prompt.FindWindow(wxID_OK));
    };
}

TEST_P(TablesDialogWindowTest, ATableAddedAsUnderAFailedSaveStaysUnsavedUntilTheNextOk) {
    const std::vector<std::string> before = TablesSaved();
    ASSERT_FALSE(before.empty());
    TablesRunner runner;
    runner.scripts["text-prompt"] = TypeAnswer("clients");
    bool bAddAsOffered = false, bStayedOpen = false;
    std::vector<std::string> shown;
    runner.script = [&](wxDialog& dialog) {
        ListSource(dialog);
        EXPECT_FALSE(dialog.FindWindow(kTablesAddAsId)->IsEnabled());
        ASSERT_TRUE(ClickEntry(List(dialog, kTablesSourceListId), "customers"));
        bAddAsOffered = dialog.FindWindow(kTablesAddAsId)->IsEnabled();
        realinput::Click(*dialog.FindWindow(kTablesAddAsId));
        shown = Texts(List(dialog, kTablesCatalogListId));
        // The disk refuses the save.
        ZelStorageSetCommitHook([](const std::string&) { return STG_E_MEDIUMFULL; });
        realinput::Click(*dialog.FindWindow(wxID_OK));
        ZelStorageSetCommitHook(nullptr);
        bStayedOpen = dialog.IsShown() && dialog.GetReturnCode() != wxID_OK;
        realinput::Click(*dialog.FindWindow(wxID_CANCEL));
    };
    EXPECT_FALSE(RunDialog(runner)) << ::testing::PrintToString(runner.names);
    EXPECT_TRUE(bAddAsOffered);
    EXPECT_NE(std::find(shown.begin(), shown.end(), "clients (customers)"), shown.end())
        << ::testing::PrintToString(shown);
    EXPECT_TRUE(bStayedOpen);
    EXPECT_TRUE(Told(IDS_TABLES_KEPT_UNSAVED));
    // The edit is in the catalog, unsaved; the file is as it was.
    std::vector<std::string> edited = before;
    edited.push_back("customers (clients)");
    std::sort(edited.begin(), edited.end());
    EXPECT_EQ(TablesInMemory(), edited);
    EXPECT_TRUE(m_catalog.IsModified());
    EXPECT_EQ(TablesSaved(), before);

    // The next OK saves it, once.
    runner.script = [](wxDialog& dialog) { realinput::Click(*dialog.FindWindow(wxID_OK)); };
    ASSERT_TRUE(RunDialog(runner));
    EXPECT_FALSE(m_catalog.IsModified());
    EXPECT_EQ(TablesSaved(), edited);
}

// The combo lists the computer's definitions with the catalog's selected.
// One whose database cannot be attached is refused and the catalog's comes
// back; another definition of the sample database becomes the source, the
// database entry takes its name, and OK saves the catalog over it.
TEST_P(TablesDialogWindowTest, TheDatabaseComboTakesAnotherDefinitionsDatabase) {
    const CString own = m_catalog.GetRoot()->GetDatabase()->GetName();
    // The catalog's database is the test's, as this computer defines it.
    const ConnectInfo ownDefinition(own, m_db.connect.c_str(), "LOCAL", "SL", "");
    SetDefinition(*m_catalog.GetRoot()->GetDatabase(), ownDefinition);
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry(own.GetString(), m_db.connect.c_str(), "LOCAL", "SL", "")));
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(
        CDefnEntry("BROKENDB", (m_folder / "gone" / "none.db").c_str(), "LOCAL", "SL", "")));
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("COPYDB", m_db.connect.c_str(), "LOCAL", "SL", "")));
    const std::vector<std::string> before = TablesSaved();
    TablesRunner runner;
    std::vector<std::string> offered, afterRefusal, afterSwitch;
    std::string selectedAtStart, selectedAfterRefusal;
    bool bAttachedAfterRefusal = false;
    runner.script = [&](wxDialog& dialog) {
        auto* pCombo = dynamic_cast<wxChoice*>(dialog.FindWindow(kTablesDatabaseComboId));
        ASSERT_NE(pCombo, nullptr);
        for (unsigned i = 0; i < pCombo->GetCount(); ++i) offered.push_back(pCombo->GetString(i).utf8_string());
        selectedAtStart = pCombo->GetStringSelection().utf8_string();
        // The list opens on a click; the arrow keys and Return choose.
        const auto choose = [&](const char* lpszName) {
            const int nWanted = pCombo->FindString(lpszName);
            ASSERT_GE(nWanted, 0);
            const int nDown = nWanted - pCombo->GetSelection();
            realinput::Click(*pCombo);
            realinput::Pump([] { return false; }, 300);
            for (int n = 0; n < nDown; ++n) realinput::Key(WXK_DOWN);
            realinput::Key(WXK_RETURN);
            realinput::Pump([] { return false; }, 300);
        };
        choose("BROKENDB");
        selectedAfterRefusal = pCombo->GetStringSelection().utf8_string();
        bAttachedAfterRefusal = m_logon.IsDatabaseAttached() != FALSE;
        afterRefusal = Texts(List(dialog, kTablesCatalogListId));
        choose("COPYDB");
        afterSwitch = Texts(List(dialog, kTablesCatalogListId));
        realinput::Click(*dialog.FindWindow(wxID_OK));
    };
    ASSERT_TRUE(RunDialog(runner)) << ::testing::PrintToString(runner.names);
    EXPECT_EQ(offered, (std::vector<std::string>{own.GetString(), "BROKENDB", "COPYDB"}));
    EXPECT_EQ(selectedAtStart, own.GetString());
    EXPECT_EQ(selectedAfterRefusal, own.GetString());
    EXPECT_TRUE(bAttachedAfterRefusal);
    ASSERT_FALSE(afterRefusal.empty());
    EXPECT_EQ(afterRefusal.front(), own.GetString());
    ASSERT_FALSE(afterSwitch.empty());
    EXPECT_EQ(afterSwitch.front(), "COPYDB") << ::testing::PrintToString(afterSwitch);
    std::string savedName;
    EXPECT_EQ(TablesSaved(&savedName), before);
    EXPECT_EQ(savedName, "COPYDB");
    EXPECT_TRUE(m_logon.IsDatabaseAttached());
}

// Verify marks a catalog table that the database no longer has; it is
// offered once an entry that is no column is selected.
TEST_P(TablesDialogWindowTest, VerifyMarksATableTheDatabaseLacks) {
    std::string error;
    ASSERT_TRUE(m_db.RunScript("DROP TABLE sales_staff", error)) << error;
    TablesRunner runner;
    bool bOfferedBefore = true, bOffered = false;
    DWORD dwStaff = 1, dwCustomers = 0;
    runner.script = [&](wxDialog& dialog) {
        HierListBox& list = List(dialog, kTablesCatalogListId);
        bOfferedBefore = dialog.FindWindow(kTablesVerifyId)->IsEnabled();
        ASSERT_TRUE(ClickEntry(list, "sales_staff")) << ::testing::PrintToString(Texts(list));
        bOffered = dialog.FindWindow(kTablesVerifyId)->IsEnabled();
        realinput::Click(*dialog.FindWindow(kTablesVerifyId));
        auto& model = list.ModelAs<MetaDestListModel>();
        for (int i = 0; i < model.GetCount(); ++i) {
            MetaTreeNode* pNode = model.GetItemNode(i);
            if (pNode->GetName() == "sales_staff") dwStaff = pNode->GetValid();
        }
        ASSERT_TRUE(ClickEntry(list, "customers"));
        realinput::Click(*dialog.FindWindow(kTablesVerifyId));
        for (int i = 0; i < model.GetCount(); ++i) {
            MetaTreeNode* pNode = model.GetItemNode(i);
            if (pNode->GetName() == "customers") dwCustomers = pNode->GetValid();
        }
        realinput::Click(*dialog.FindWindow(wxID_CANCEL));
    };
    EXPECT_FALSE(RunDialog(runner));
    EXPECT_FALSE(bOfferedBefore);
    EXPECT_TRUE(bOffered);
    EXPECT_EQ(dwStaff, 0u);
    EXPECT_NE(dwCustomers, 0u);
}

// Restricted mode: the source and the editing buttons are gone and OK is
// never offered; New Level (a first level, its name typed) puts the
// selected table below a new level, Remove Level takes it away again, and
// Upper-Case Names changes the names: each saves and closes at once.
TEST_P(TablesDialogWindowTest, RestrictedModeKeepsFourCommandsThatSaveAtOnce) {
    PrefCreate().SetNumber(IDS_PREF_RESTRICTED_MODE, 1, FALSE);
    ASSERT_NE(PrefGetRestrictedMode(), 0);
    const std::vector<std::string> before = TablesSaved();
    ASSERT_NE(std::find(before.begin(), before.end(), "customers"), before.end());
    TablesRunner runner;
    runner.scripts["text-prompt"] = TypeAnswer("SALES");
    std::vector<int> shownIds, hiddenIds;
    bool bOkOffered = true;
    runner.script = [&](wxDialog& dialog) {
        for (int nId : {kTablesNewLevelId, kTablesRemoveLevelId, kTablesUpperCaseId, kTablesLowerCaseId,
                        kTablesSourceListId, kTablesAddId, kTablesAddAsId, kTablesDatabaseComboId, kTablesRetrieveId,
                        kTablesRemoveId, kTablesKeyId, kTablesVerifyId, kTablesRenameId})
            (dialog.FindWindow(nId)->IsShown() ? shownIds : hiddenIds).push_back(nId);
        bOkOffered = dialog.FindWindow(wxID_OK)->IsEnabled();
        ASSERT_TRUE(ClickEntry(List(dialog, kTablesCatalogListId), "customers"));
        m_presenter.Answer(IDYES);  // a first qualification level
        realinput::Click(*dialog.FindWindow(kTablesNewLevelId));
    };
    ASSERT_TRUE(RunDialog(runner)) << ::testing::PrintToString(runner.names);
    EXPECT_EQ(shownIds, (std::vector<int>{kTablesNewLevelId, kTablesRemoveLevelId, kTablesUpperCaseId,
                                         kTablesLowerCaseId}));
    EXPECT_FALSE(bOkOffered);
    std::vector<std::string> leveled = before;
    std::replace(leveled.begin(), leveled.end(), std::string("customers"), std::string("SALES/customers"));
    std::sort(leveled.begin(), leveled.end());
    EXPECT_EQ(TablesSaved(), leveled);
    AtTable* pCustomers = m_catalog.GetRoot()->FindTable(nullptr, "SALES", nullptr, "customers");
    ASSERT_NE(pCustomers, nullptr);
    EXPECT_EQ(dynamic_cast<AtTblParent*>(pCustomers->GetParent())->GetLevelKind(), AT_LEVEL_CATALOG);

    runner.script = [&](wxDialog& dialog) {
        ASSERT_TRUE(ClickEntry(List(dialog, kTablesCatalogListId), "SALES"));
        realinput::Click(*dialog.FindWindow(kTablesRemoveLevelId));
    };
    ASSERT_TRUE(RunDialog(runner));
    EXPECT_EQ(TablesSaved(), before);

    runner.script = [&](wxDialog& dialog) { realinput::Click(*dialog.FindWindow(kTablesUpperCaseId)); };
    ASSERT_TRUE(RunDialog(runner));
    std::vector<std::string> upper;
    for (std::string name : before) {
        std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
        upper.push_back(name);
    }
    std::sort(upper.begin(), upper.end());
    EXPECT_EQ(TablesSaved(), upper);
}

// The dialog's controls on one engine; the model under them is tested on
// both (TablesEditModelTest.cpp).
INSTANTIATE_TEST_SUITE_P(Engines, TablesDialogWindowTest, ::testing::Values("SQLite"));

// A database behind an ODBC driver whose engine has no notation here (the
// sample in a SQLite file through the SQLite ODBC driver): its catalog comes
// from the driver's catalog functions, and the dialog lists its tables and
// offers to add one.
class TablesDialogDriverCatalogTest : public TablesDialogWindowTest {};

TEST_P(TablesDialogDriverCatalogTest, TheSourceListsTheTablesTheDriverReports) {
    ASSERT_EQ(m_env->GetServer().GetDialect()->engine, BrnEngine::Odbc);
    TablesRunner runner;
    std::vector<std::string> listed;
    bool bAddOffered = false;
    runner.script = [&](wxDialog& dialog) {
        ListSource(dialog);
        listed = Texts(List(dialog, kTablesSourceListId));
        if (ClickEntry(List(dialog, kTablesSourceListId), "customers"))
            bAddOffered = dialog.FindWindow(kTablesAddAsId)->IsEnabled();
        realinput::Click(*dialog.FindWindow(wxID_CANCEL));
    };
    EXPECT_FALSE(RunDialog(runner));
    for (const char* lpszTable : {"customers", "order_lines", "orders", "product_lines", "products", "regions",
                                  "sales_staff"})
        EXPECT_NE(std::find(listed.begin(), listed.end(), lpszTable), listed.end())
            << lpszTable << " in " << ::testing::PrintToString(listed);
    EXPECT_TRUE(bAddOffered);
}

INSTANTIATE_TEST_SUITE_P(Engines, TablesDialogDriverCatalogTest, ::testing::Values("SQLiteOdbc"));

}  // namespace
