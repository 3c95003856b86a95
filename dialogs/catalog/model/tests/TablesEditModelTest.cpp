// The tables editing model on the sample database, SQLite and PostgreSQL:
// a new catalog made through it opens and runs a query; removing a table
// that items refer to asks first and takes the items along; adding every
// table, and a failure that keeps the file it would have replaced; adding
// one table by name.
#include "EngineQueryFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "DefnEntryManager.h"
#include "data/sql/CatalogSqlEnvironments.h"
#include "SampleQuery.h"
#include "ZelMessageBox.h"
#include "ZelTextIds.h"
#include "catalog/facades/EditTablesFacade.h"
#include "catalog/logon/LogonSqlEnvironment.h"
#include "catalog/metareader/ConnectInfo.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "RegionsHotFile.h"
#include "StorageTestHooks.h"
#include "dialogs/catalog/model/NewCatalogModel.h"
#include "dialogs/catalog/model/TablesAddByName.h"
#include "dialogs/catalog/model/TablesEditModel.h"

using namespace sqlq;
using namespace catdlg;

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefinition = "SAMPLEDB";

// Answers the logon with the test database's user, keeps the retrieval
// conditions, and runs the "tables dialog" as a script over the model.
class ScriptedUi : public INewCatalogUi {
public:
    BOOL AskDatabaseLogon(const ConnectInfo& definition, CString& user, CString& password) override {
        asked.push_back(definition.GetLogical());
        user = this->user.c_str();
        password = this->password.c_str();
        return TRUE;
    }
    BOOL EditRetrieveConditions(RetrConditions&, const MetaDataFeatures&) override { return TRUE; }
    BOOL RunTablesDialog(EditTablesModel& model) override { return tablesDialog ? tablesDialog(model) : FALSE; }

    std::string user, password;
    std::vector<std::string> asked;
    std::function<BOOL(EditTablesModel&)> tablesDialog;
};

// Counts the warnings and answers them as told.
class RecordingImpactWarning : public IImpactWarning {
public:
    BOOL Confirm(const CatalogImpact& impact) override {
        items.push_back(static_cast<int>(impact.items.GetCount()));
        return answer;
    }
    BOOL answer = FALSE;
    std::vector<int> items;
};

std::vector<std::string> TableNames(AtRoot* pRoot) {
    std::vector<std::string> names;
    CObList tables;
    if (pRoot != nullptr) pRoot->CollectTables(tables);
    for (POSITION pos = tables.GetHeadPosition(); pos != nullptr;)
        names.push_back(static_cast<AtTable*>(tables.GetNext(pos))->GetName().GetString());
    std::sort(names.begin(), names.end());
    return names;
}

class TablesEditTest : public EngineQueryTest {
protected:
    void SetUp() override {
        EngineQueryTest::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        m_folder = fs::path(m_cache) / "tables";
        fs::create_directories(m_folder);
        ASSERT_TRUE(CDefnEntryManager::Get().Initialize(TRUE, (m_folder / "databases.ini").c_str()));
        // The definition asks for the user and the password (they come
        // from the scripted logon).
        ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(
            CDefnEntry(kDefinition, m_db.connect.c_str(), "LOCAL", m_db.code.c_str(), "^^?")));
        m_ui.user = m_db.user;
        m_ui.password = m_db.password;
        m_previousWarning = SetImpactWarning(&m_warning);
        // The catalog logon and the metadata reader on the process's
        // environment, as the program installs them.
        m_logonScope = std::make_unique<LogonSqlEnvironmentScope>(&m_logon);
        m_metaScope = std::make_unique<MetaSqlEnvironmentScope>(&m_meta);
    }
    void TearDown() override {
        SetImpactWarning(m_previousWarning);
        m_metaScope.reset();
        m_logonScope.reset();
        if (!m_folder.empty()) CDefnEntryManager::Get().Initialize(TRUE, (m_folder / "unused.ini").c_str());
        EngineQueryTest::TearDown();
    }

    // The sample catalog copied and opened for writing as the catalog.
    void OpenSampleCopy() {
        m_catalog.Close();
        const fs::path copy = m_folder / "copy.zmc";
        fs::copy_file(SampleCatalogPath(), copy, fs::copy_options::overwrite_existing);
        ASSERT_EQ(m_catalog.Open(copy.c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        m_catalog.GetCatalogAdmin(CATFILE_LOAD_IF_MISSING)->SetActiveProfile(AtCatalogAdmin::CreatorName(), "");
    }
    // The catalog's file read again in a catalog of its own.
    std::vector<std::string> SavedTables() {
        CatFile reread;
        EXPECT_EQ(reread.Open(m_catalog.GetPathName(), CATFILE_MODE_SHARED_READ, TRUE), CATFILE_OPEN_OK);
        OpenCatalogScope inUse(&reread);
        return TableNames(reread.GetRoot(CATFILE_LOAD_IF_MISSING));
    }
    // The source entries of the sample's tables (below the test's schema
    // on PostgreSQL).
    std::vector<MetaRecord*> SourceTables(EditTablesModel& model, std::initializer_list<const char*> names) {
        std::vector<MetaRecord*> entries;
        for (const char* lpszName : names) {
            std::vector<CString> path;
            if (m_db.code == "PG") path.push_back(m_db.schema.c_str());
            path.push_back(lpszName);
            MetaRecord* pEntry = model.FindSourceEntry(path);
            EXPECT_NE(pEntry, nullptr) << lpszName;
            if (pEntry != nullptr) entries.push_back(pEntry);
        }
        return entries;
    }
    // The regions as a query read them, kept as a hotfile in a folder of
    // its own beside a file that is no local data; the folder.
    fs::path MakeHotFolder() {
        const fs::path hot = m_folder / "hot";
        fs::create_directories(hot);
        std::string why;
        EXPECT_TRUE(WriteRegionsHotFile(m_catalog, (hot / "regions.zmb").string(), why)) << why;
        std::ofstream(hot / "notes.zmb") << "not a local data file";
        return hot;
    }
    // The name of the catalog's last folder.
    CString LastFolderName() {
        AtCatList* pList = m_catalog.GetCatList();
        if (pList == nullptr || pList->GetChildren().IsEmpty()) return CString();
        auto* pFolder = dynamic_cast<AtFolder*>(static_cast<CObject*>(pList->GetChildren().GetTail()));
        return pFolder != nullptr ? pFolder->GetName() : CString();
    }
    // The regions' rows read through the items of the catalog's last folder.
    void ExpectRegionsThroughLastFolder() { ExpectRegionsThrough(LastFolderName()); }
    void ExpectRegionsThrough(const CString& folderName) {
        ASSERT_FALSE(folderName.IsEmpty());
        AtPowerQuery query;
        AtQCol* pCode = AddColumn(query, folderName, "Region Code");
        AddColumn(query, folderName, "Region Name");
        query.SetColumnSort(pCode, 1, 1);
        ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
        const EngineRows want = m_oracle.Rows("SELECT region_code, region_name FROM regions ORDER BY region_code");
        ASSERT_FALSE(want.empty());
        EXPECT_TRUE(SameRows(AllRows(query), want)) << query.GetStatement()->GetSqlText().Str();
    }
    NewCatalogRequest Request(const char* lpszFile, BOOL bSelect) {
        NewCatalogRequest request;
        request.path = (m_folder / lpszFile).c_str();
        request.description = "Made by the tables model";
        request.databaseName = kDefinition;
        request.bSelectTables = bSelect;
        return request;
    }

    fs::path m_folder;
    ScriptedUi m_ui;
    RecordingImpactWarning m_warning;
    IImpactWarning* m_previousWarning = nullptr;
    SqlEnvironmentLogon m_logon;
    SqlEnvironmentMeta m_meta;
    std::unique_ptr<LogonSqlEnvironmentScope> m_logonScope;
    std::unique_ptr<MetaSqlEnvironmentScope> m_metaScope;
};

TEST_P(TablesEditTest, ANewCatalogWithChosenTablesOpensAndRunsAQuery) {
    m_catalog.Close();
    m_ui.tablesDialog = [this](EditTablesModel& model) {
        EXPECT_TRUE(model.RetrieveSource());
        EXPECT_TRUE(model.AddTables(SourceTables(model, {"customers", "orders"})));
        EXPECT_TRUE(model.HasNewTables());
        model.SetJoinMode(TABLES_JOIN_KEYS_ONLY);
        return model.Apply();
    };
    BOOL bNeedsJoins = TRUE;
    ASSERT_TRUE(CreateNewCatalog(m_catalog, Request("new.zmc", TRUE), m_ui, &bNeedsJoins));
    EXPECT_EQ(m_ui.asked, std::vector<std::string>{kDefinition});
    EXPECT_FALSE(bNeedsJoins);  // the keys made the join
    ASSERT_TRUE(m_catalog.IsOpen());
    EXPECT_EQ(TableNames(m_catalog.GetRoot(CATFILE_LOAD_IF_MISSING)), (std::vector<std::string>{"customers", "orders"}));
    // Nothing is left beside the catalog's file.
    for (const auto& entry : fs::directory_iterator(m_folder))
        EXPECT_EQ(entry.path().filename().string().find(".new"), std::string::npos) << entry.path();

    AtPowerQuery query;
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    AddColumn(query, "Orders", "Order Id");
    query.SetColumnSort(pName, 1, 1);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows want = m_oracle.Rows(
        "SELECT c.company_name, o.order_id FROM customers c, orders o WHERE c.customer_id = o.customer_id "
        "ORDER BY c.company_name");
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(AllRows(query), want));
}

TEST_P(TablesEditTest, RemovingATableItemsReferToAsksFirstAndTakesTheItemsAlong) {
    OpenSampleCopy();
    EditTablesModel model(m_catalog, &m_ui);
    ASSERT_TRUE(model.AttachDatabase(FALSE, nullptr, TABLES_TREE_DIALOG));
    EXPECT_TRUE(m_ui.asked.empty());  // the catalog's database was attached already
    MetaTreeNode* pDatabase = model.GetTree().FirstDatabase();
    ASSERT_NE(pDatabase, nullptr);
    MetaTreeNode* pStaff = MetaTree::FindByName(pDatabase->PeekChildren(), "sales_staff", TRUE);
    MetaTreeNode* pCustomers = MetaTree::FindByName(pDatabase->PeekChildren(), "customers", TRUE);
    ASSERT_NE(pStaff, nullptr);
    ASSERT_NE(pCustomers, nullptr);

    CObList columns;
    EditTablesModel::CollectColumns({pStaff}, columns);
    ASSERT_FALSE(columns.IsEmpty());
    m_warning.answer = FALSE;
    EXPECT_FALSE(model.ConfirmRemoval(columns));
    ASSERT_EQ(m_warning.items.size(), 1u);
    EXPECT_GT(m_warning.items[0], 0);
    m_warning.answer = TRUE;
    ASSERT_TRUE(model.ConfirmRemoval(columns));
    model.RemoveNodes({pStaff});
    EXPECT_TRUE(pStaff->IsRemoved());

    // A weight and a renamed table reach the catalog with the removal.
    pCustomers->SetWeight(7);
    ASSERT_EQ(model.RenameNode(pCustomers, "customers", "clients"), TABLES_RENAMED);
    const std::vector<std::string> before = SavedTables();
    ASSERT_TRUE(model.Apply());
    std::vector<std::string> after = before;
    after.erase(std::find(after.begin(), after.end(), "sales_staff"));
    EXPECT_EQ(SavedTables(), after);
    AtTable* pTable = m_catalog.GetRoot()->FindTable(nullptr, nullptr, nullptr, "customers");
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(pTable->GetWeight(), 7);
    // No folder item refers to the removed table any more.
    EXPECT_EQ(FindSampleItem(m_catalog, "Sales Staff", "Full Name"), nullptr);
}

TEST_P(TablesEditTest, ATableIsAddedByNameOnceWithItsExactName) {
    std::string error;
    ASSERT_TRUE(m_db.RunScript("CREATE TABLE extra_notes (note_id INTEGER PRIMARY KEY, note_text VARCHAR(40))", error))
        << error;
    OpenSampleCopy();
    // The catalog's database (the sample's, "Sample SQLite"): its
    // definition is looked up by the upper-cased request, and the names
    // compare without case.
    ASSERT_NE(m_catalog.GetRoot()->GetDatabase(), nullptr);
    CString upper = m_catalog.GetRoot()->GetDatabase()->GetName();
    CString lower = upper;
    upper.MakeUpper();
    lower.MakeLower();
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry(upper.GetString(), m_db.connect.c_str(), "LOCAL", m_db.code.c_str(), "")));
    const auto add = [this](const char* lpszDatabase, const char* lpszTable) {
        EditTablesModel model(m_catalog, &m_ui);
        EXPECT_TRUE(model.AttachDatabase(FALSE, nullptr, TABLES_TREE_BY_NAME));
        return AddTableByName(model, lpszDatabase, nullptr, nullptr, lpszTable);
    };
    EXPECT_FALSE(add(lower, "EXTRA_NOTES"));  // the name must match exactly
    EXPECT_FALSE(add(lower, "extra_notes' OR 'x"));
    EXPECT_FALSE(add("other", "extra_notes"));
    ASSERT_TRUE(add(lower, "extra_notes"));
    const std::vector<std::string> saved = SavedTables();
    EXPECT_NE(std::find(saved.begin(), saved.end(), "extra_notes"), saved.end());
    AtTable* pTable = m_catalog.GetRoot()->FindTable(nullptr, nullptr, nullptr, "extra_notes");
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(pTable->GetChildList().GetCount(), 2);
    EXPECT_FALSE(add(lower, "extra_notes"));  // there already
}

// A save that fails after the tables were written: the edits stay in the
// catalog, unsaved and marked modified, the user is told, and nothing else
// of the session goes (the same parts, the other tables); the file is as it
// was. The next OK saves them, the new table once.
TEST_P(TablesEditTest, AFailedSaveKeepsTheEditsUnsavedAndTheNextOkSavesThem) {
    std::string error;
    ASSERT_TRUE(m_db.RunScript("CREATE TABLE extra_notes (note_id INTEGER PRIMARY KEY, note_text VARCHAR(40))", error))
        << error;
    OpenSampleCopy();
    EditTablesModel model(m_catalog, &m_ui);
    ASSERT_TRUE(model.AttachDatabase(FALSE, nullptr, TABLES_TREE_DIALOG));
    ASSERT_TRUE(model.RetrieveSource());
    ASSERT_TRUE(model.AddTables(SourceTables(model, {"extra_notes"})));
    MetaTreeNode* pDatabase = model.GetTree().FirstDatabase();
    ASSERT_NE(pDatabase, nullptr);
    MetaTreeNode* pStaff = MetaTree::FindByName(pDatabase->PeekChildren(), "sales_staff", TRUE);
    ASSERT_NE(pStaff, nullptr);
    m_warning.answer = TRUE;
    model.RemoveNodes({pStaff});

    AtRoot* pRoot = m_catalog.GetRoot(CATFILE_LOAD_NEVER);
    CObject* pFolders = m_catalog.GetPart(CATFILE_PART_CATLIST, CATFILE_LOAD_NEVER);
    CObject* pAdmin = m_catalog.GetPart(CATFILE_PART_ADMIN, CATFILE_LOAD_NEVER);
    const std::vector<std::string> before = SavedTables();
    std::vector<std::string> edited = before;
    edited.erase(std::find(edited.begin(), edited.end(), "sales_staff"));
    edited.push_back("extra_notes");
    std::sort(edited.begin(), edited.end());

    ZelStorageSetCommitHook([](const std::string&) { return STG_E_MEDIUMFULL; });
    const BOOL bSaved = model.Apply();
    ZelStorageSetCommitHook(nullptr);
    EXPECT_FALSE(bSaved);
    EXPECT_TRUE(model.HasUnsavedEdits());
    bool bTold = false;
    for (const auto& box : m_presenter.Boxes())
        if (box.text == ZelGetString(IDS_TABLES_KEPT_UNSAVED)) bTold = true;
    EXPECT_TRUE(bTold);
    EXPECT_EQ(SavedTables(), before);
    EXPECT_TRUE(m_catalog.IsModified());
    EXPECT_EQ(m_catalog.GetRoot(CATFILE_LOAD_NEVER), pRoot);
    EXPECT_EQ(m_catalog.GetPart(CATFILE_PART_CATLIST, CATFILE_LOAD_NEVER), pFolders);
    EXPECT_EQ(m_catalog.GetPart(CATFILE_PART_ADMIN, CATFILE_LOAD_NEVER), pAdmin);
    EXPECT_EQ(TableNames(pRoot), edited);
    // The working tree stands over what was written: nothing new is left.
    EXPECT_FALSE(model.HasNewTables());

    ASSERT_TRUE(model.Apply());
    EXPECT_FALSE(model.HasUnsavedEdits());
    EXPECT_FALSE(m_catalog.IsModified());
    EXPECT_EQ(SavedTables(), edited);
    EXPECT_EQ(TableNames(m_catalog.GetRoot(CATFILE_LOAD_NEVER)), edited);
    // The new table was written once, with one folder of its own.
    ASSERT_EQ(model.GetCreatedTables().size(), 1u);
    EXPECT_EQ(model.GetCreatedTables().front()->GetName(), "extra_notes");
}

// Another definition as the source: the catalog's database takes it and is
// attached with the logon asked for, the working tree's database takes its
// name, and Cancel attaches the catalog's own again with the logon it had.
// One that cannot be attached is refused with everything as it was.
TEST_P(TablesEditTest, AnotherDefinitionBecomesTheSourceAndCancelPutsTheCatalogsBack) {
    OpenSampleCopy();
    AtDBase* pDatabase = m_catalog.GetRoot()->GetDatabase();
    ASSERT_NE(pDatabase, nullptr);
    const CString own = pDatabase->GetName();
    // The session logged on to the catalog's database, the test's.
    SetDefinition(*pDatabase, ConnectInfo(own, m_db.connect.c_str(), "LOCAL", m_db.code.c_str(), ""));
    ILogonSqlEnvironment::LogonState session;
    session.bDatabase = TRUE;
    session.user = m_db.user.c_str();
    session.password = m_db.password.c_str();
    m_logon.SetLogonState(session);
    const fs::path gone = m_folder / "gone" / "none.db";
    const ConnectInfo broken("BROKENDB", m_db.code == "PG" ? "postgresql://nobody@127.0.0.1:1/none" : gone.c_str(),
                             "LOCAL", m_db.code.c_str(), "");

    EditTablesModel model(m_catalog, &m_ui);
    ASSERT_TRUE(model.AttachDatabase(FALSE, nullptr, TABLES_TREE_DIALOG));
    EXPECT_FALSE(model.SelectDatabase(broken, nullptr));
    EXPECT_EQ(pDatabase->GetName(), own);
    EXPECT_EQ(model.GetDatabaseName(), own);
    EXPECT_TRUE(m_logon.IsDatabaseAttached());

    std::unique_ptr<ConnectInfo> pOther(CreateConnectInfoFromDefinition(kDefinition));
    ASSERT_TRUE(pOther);
    ASSERT_TRUE(model.SelectDatabase(*pOther, nullptr));
    EXPECT_EQ(m_ui.asked, std::vector<std::string>{kDefinition});
    EXPECT_EQ(pDatabase->GetName(), kDefinition);
    EXPECT_EQ(model.GetDatabaseName(), kDefinition);
    ASSERT_NE(model.GetTree().FirstDatabase(), nullptr);
    EXPECT_EQ(model.GetTree().FirstDatabase()->GetName(), kDefinition);
    EXPECT_TRUE(m_logon.IsDatabaseAttached());
    // The same definition again needs no new attach.
    EXPECT_TRUE(model.SelectDatabase(*pOther, nullptr));
    EXPECT_EQ(m_ui.asked.size(), 1u);

    model.Cancel();
    EXPECT_EQ(pDatabase->GetName(), own);
    EXPECT_TRUE(m_logon.IsDatabaseAttached());
    EXPECT_EQ(m_ui.asked.size(), 1u);  // the session's logon served
    AtPowerQuery query;
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    query.SetColumnSort(pName, 1, 1);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    EXPECT_TRUE(SameRows(AllRows(query), m_oracle.Rows("SELECT company_name FROM customers ORDER BY company_name")));
}

// A local data file added by name through its folder's definition: the
// catalog gets a local-data database of that name holding the file as a
// table, and a folder whose items read the file's rows. A name that leaves
// the folder, a file that is no local data, levels for a folder and a
// second addition all fail without saving.
TEST_P(TablesEditTest, ALocalDataFileAddedByNameIsQueriedLikeItsRows) {
    OpenSampleCopy();
    const fs::path hot = MakeHotFolder();
    std::ofstream(m_folder / "outside.zmb") << "outside the folder";
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("LOCALFILES", hot.c_str(), "", "QS", "")));

    const auto add = [this](const char* lpszFirst, const char* lpszTable) {
        EditTablesModel model(m_catalog, &m_ui);
        EXPECT_TRUE(model.AttachDatabase(FALSE, nullptr, TABLES_TREE_BY_NAME));
        return AddTableByName(model, "localfiles", lpszFirst, nullptr, lpszTable);
    };
    const std::vector<std::string> before = SavedTables();
    EXPECT_FALSE(add(nullptr, "notes.zmb"));
    EXPECT_FALSE(add(nullptr, "../outside.zmb"));
    EXPECT_FALSE(add(nullptr, (m_folder / "outside.zmb").c_str()));
    EXPECT_FALSE(add("north", "regions"));
    EXPECT_EQ(SavedTables(), before);
    ASSERT_TRUE(add(nullptr, "regions"));  // the extension is the local-data one

    AtTblParent* pLocal = m_catalog.GetRoot()->GetLocalDatabase();
    ASSERT_NE(pLocal, nullptr);
    EXPECT_EQ(pLocal->GetName(), "LOCALFILES");
    EXPECT_EQ(pLocal->GetPhysical(), CString(hot.c_str()));
    const std::string path = (hot / "regions.zmb").string();
    std::vector<std::string> after = before;
    after.push_back(path);
    std::sort(after.begin(), after.end());
    EXPECT_EQ(SavedTables(), after);
    EXPECT_FALSE(add(nullptr, "regions.zmb"));  // there already
    EXPECT_FALSE(add(nullptr, path.c_str()));   // by its full path too

    // The new folder is the last of the top folder; its items read the file.
    ExpectRegionsThroughLastFolder();
}

// A new catalog over a folder's definition: the tables dialog lists the
// folder's local data files, the catalog gets a local-data database and no
// database connection, and its items read the files. A folder that does
// not exist, or holds no local data, is told and makes no catalog.
TEST_P(TablesEditTest, ANewCatalogOverAFolderOfLocalDataFilesListsAndQueriesThem) {
    const fs::path hot = MakeHotFolder();  // read from the sample catalog
    m_catalog.Close();
    const fs::path empty = m_folder / "empty";
    fs::create_directories(empty);
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("LOCALFILES", hot.c_str(), "", "QS", "")));
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("EMPTYFILES", empty.c_str(), "", "QS", "")));
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("NOFOLDER", (m_folder / "gone").c_str(), "", "QS", "")));
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter presenterScope(&presenter);
    std::vector<std::string> listed;
    m_ui.tablesDialog = [&](EditTablesModel& model) {
        CString folder;
        EXPECT_TRUE(model.GetSourceFolder(&folder));
        EXPECT_EQ(folder, CString(hot.c_str()));
        EXPECT_TRUE(model.RetrieveSource());
        std::vector<MetaRecord*> entries;
        for (auto& pEntry : *model.GetSourceEntries()) {
            listed.push_back(MetaDataReader::DisplayNameOf(pEntry.get()).GetString());
            entries.push_back(pEntry.get());
        }
        EXPECT_TRUE(model.AddTables(entries));
        return model.Apply();
    };
    for (const char* lpszFolderless : {"EMPTYFILES", "NOFOLDER"}) {
        NewCatalogRequest request = Request("refused.zmc", TRUE);
        request.databaseName = lpszFolderless;
        EXPECT_FALSE(CreateNewCatalog(m_catalog, request, m_ui, nullptr)) << lpszFolderless;
        EXPECT_FALSE(fs::exists(m_folder / "refused.zmc"));
    }
    ASSERT_EQ(presenter.Boxes().size(), 2u);
    EXPECT_NE(presenter.Boxes()[0].text.find(empty.string()), std::string::npos) << presenter.Boxes()[0].text;
    EXPECT_TRUE(listed.empty());

    NewCatalogRequest request = Request("local.zmc", TRUE);
    request.databaseName = "LOCALFILES";
    ASSERT_TRUE(CreateNewCatalog(m_catalog, request, m_ui, nullptr));
    EXPECT_EQ(listed, std::vector<std::string>{"regions.zmb"});
    ASSERT_TRUE(m_catalog.IsOpen());
    AtRoot* pRoot = m_catalog.GetRoot(CATFILE_LOAD_IF_MISSING);
    EXPECT_EQ(pRoot->GetDatabase(), nullptr);
    ASSERT_NE(pRoot->GetLocalDatabase(), nullptr);
    EXPECT_EQ(pRoot->GetLocalDatabase()->GetName(), "LOCALFILES");
    EXPECT_EQ(TableNames(pRoot), std::vector<std::string>{(hot / "regions.zmb").string()});
    ExpectRegionsThroughLastFolder();
}

// A catalog made of local data files only takes a database table added by
// name: the database's definition is attached (its logon asked), the table
// joins the catalog beside the files, and both give their rows. A table the
// database lacks is refused first, with nothing saved and the local engine
// attached again.
TEST_P(TablesEditTest, ADatabaseTableAddedByNameToACatalogOfLocalDataFilesIsQueriedBesideThem) {
    const fs::path hot = MakeHotFolder();
    m_catalog.Close();
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("LOCALFILES", hot.c_str(), "", "QS", "")));
    m_ui.tablesDialog = [](EditTablesModel& model) {
        EXPECT_TRUE(model.RetrieveSource());
        std::vector<MetaRecord*> entries;
        for (auto& pEntry : *model.GetSourceEntries()) entries.push_back(pEntry.get());
        return model.AddTables(entries) && model.Apply();
    };
    NewCatalogRequest request = Request("local.zmc", TRUE);
    request.databaseName = "LOCALFILES";
    ASSERT_TRUE(CreateNewCatalog(m_catalog, request, m_ui, nullptr));
    ASSERT_EQ(m_catalog.GetRoot()->GetDatabase(), nullptr);
    const CString regionsFolder = LastFolderName();
    const std::vector<std::string> localOnly = SavedTables();
    ASSERT_EQ(localOnly, std::vector<std::string>{(hot / "regions.zmb").string()});
    m_ui.asked.clear();

    const auto add = [this](const char* lpszTable) {
        EditTablesModel model(m_catalog, &m_ui);
        EXPECT_TRUE(model.AttachDatabase(FALSE, nullptr, TABLES_TREE_BY_NAME));
        return AddTableByName(model, "sampledb", nullptr, nullptr, lpszTable);
    };
    EXPECT_FALSE(add("no_such_table"));
    EXPECT_EQ(SavedTables(), localOnly);
    EXPECT_EQ(m_catalog.GetRoot()->GetDatabase(), nullptr);
    EXPECT_FALSE(m_logon.IsDatabaseAttached());
    EXPECT_TRUE(m_logon.IsHotFileAttached());

    ASSERT_TRUE(add("customers"));
    EXPECT_EQ(m_ui.asked, (std::vector<std::string>{kDefinition, kDefinition}));
    AtDBase* pDatabase = m_catalog.GetRoot()->GetDatabase();
    ASSERT_NE(pDatabase, nullptr);
    EXPECT_EQ(pDatabase->GetName(), kDefinition);
    ASSERT_NE(m_catalog.GetRoot()->GetLocalDatabase(), nullptr);
    std::vector<std::string> both{"customers", (hot / "regions.zmb").string()};
    std::sort(both.begin(), both.end());
    EXPECT_EQ(SavedTables(), both);
    EXPECT_TRUE(m_logon.IsDatabaseAttached());

    AtPowerQuery query;
    AtQCol* pName = AddColumn(query, "Customers", "Company Name");
    query.SetColumnSort(pName, 1, 1);
    ASSERT_TRUE(query.Execute(FALSE, TRUE)) << ::testing::PrintToString(Codes(query));
    const EngineRows want = m_oracle.Rows("SELECT company_name FROM customers ORDER BY company_name");
    ASSERT_FALSE(want.empty());
    EXPECT_TRUE(SameRows(AllRows(query), want));
    // The local data file is read beside the database.
    ExpectRegionsThrough(regionsFolder);
}

INSTANTIATE_TEST_SUITE_P(Engines, TablesEditTest, ::testing::Values("SQLite", "PostgreSQL"));

// Every table at once needs no selection; an empty database fails, and the
// file it would have replaced stays as it was.
class TablesAddAllTest : public TablesEditTest {};

TEST_P(TablesAddAllTest, EveryTableOrNoFileAtAll) {
    m_catalog.Close();
    BOOL bNeedsJoins = FALSE;
    ASSERT_TRUE(CreateNewCatalog(m_catalog, Request("all.zmc", FALSE), m_ui, &bNeedsJoins));
    EXPECT_EQ(TableNames(m_catalog.GetRoot(CATFILE_LOAD_IF_MISSING)).size(), 7u);
    // Every table without automatic joins: the Joins dialog follows.
    EXPECT_TRUE(bNeedsJoins);
    m_catalog.Close();

    const fs::path empty = m_folder / "empty.db";
    { std::ofstream(empty.string()).flush(); }
    ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("EMPTYDB", empty.c_str(), "LOCAL", "SL", "")));
    const fs::path kept = m_folder / "kept.zmc";
    { std::ofstream(kept.string()) << "the catalog the user agreed to replace"; }
    NewCatalogRequest request = Request("kept.zmc", FALSE);
    request.databaseName = "EMPTYDB";
    EXPECT_FALSE(CreateNewCatalog(m_catalog, request, m_ui));
    std::ifstream in(kept.string());
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "the catalog the user agreed to replace");
    EXPECT_FALSE(m_catalog.IsOpen());
    bool bFailureShown = false;
    for (const auto& box : m_presenter.Boxes())
        if (box.text == ZelGetString(IDS_ADD_ALL_TABLES_FAILED)) bFailureShown = true;
    EXPECT_TRUE(bFailureShown);
}

INSTANTIATE_TEST_SUITE_P(Engines, TablesAddAllTest, ::testing::Values("SQLite"));

}  // namespace
