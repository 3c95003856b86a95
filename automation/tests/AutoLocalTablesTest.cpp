// A client adds the local data files of a local-data database's folder as
// its tables: names that lead out of the folder, files that hold no local
// data, a name in use and a taken identifier are refused and add nothing;
// an added table has the file's columns, and its rows are the rows of the
// statement that wrote the file.
#include "AutoClientFixture.h"

#include <filesystem>
#include <fstream>

#include "../../sqlgen/tests/EngineTestSupport.h"
#include "AtPowerQuery.h"
#include "AtQCol.h"
#include "AutoErrors.h"
#include "DefnEntryManager.h"
#include "QueryPlainValueFormat.h"
#include "RegionsHotFile.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"

namespace {

namespace fs = std::filesystem;
using zeltest::AutoErrorOf;

// Every row of the query's result, each value as plain text.
EngineRows AllRowsOf(AtQuery& query) {
    DWORD dwLast = 0;
    query.FetchAllRows(dwLast);
    CObList columns;
    query.GetReportColumns(columns);
    EngineRows rows;
    for (DWORD r = 0; r < query.GetFetchedRowCount(); ++r) {
        std::vector<std::string> row;
        for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;)
            row.push_back(PlainValueText(*static_cast<const AtQCol*>(columns.GetNext(pos)), r).GetString());
        rows.push_back(row);
    }
    return rows;
}

class AutoLocalTablesTest : public zeltest::AutoClientTest {
protected:
    void SetUp() override {
        AutoClientTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(CDefnEntryManager::Get().Initialize(TRUE, (m_folder.Path() + "/defs.ini").c_str()));
        m_hot = fs::path(m_folder.Path()) / "hot";
        fs::create_directories(m_hot);
        std::string why;
        ASSERT_TRUE(sqlq::WriteRegionsHotFile(m_session->Catalog(), (m_hot / "regions.zmb").string(), why)) << why;
        std::ofstream(m_hot / "notes.zmb") << "not a local data file";
        // A good local data file outside the folder, and a link to it in
        // the folder: neither may be reached.
        fs::copy_file(m_hot / "regions.zmb", fs::path(m_folder.Path()) / "outside.zmb");
        fs::create_symlink("../outside.zmb", m_hot / "link.zmb");
        ASSERT_TRUE(CDefnEntryManager::Get().AddEntry(CDefnEntry("LOCALFILES", m_hot.c_str(), "", "QS", "")));
        ASSERT_TRUE(CDefnEntryManager::Get().Commit(1));
    }
    void TearDown() override {
        CDefnEntryManager::Get().Initialize(TRUE, (m_folder.Path() + "/none.ini").c_str());
        AutoClientTest::TearDown();
    }
    VARIANT AddDatabase(const char* lpszMember, const char* lpszName) {
        VARIANT databases = DispatchGet(m_catalog.GetDispatch(), "Databases");
        return DispatchCallMethod(databases.GetDispatch(), lpszMember, {VARIANT::Bstr(lpszName)});
    }

    fs::path m_hot;
};

TEST_F(AutoLocalTablesTest, TheFilesOfTheFolderComeInAsTablesAndReadTheirRows) {
    VARIANT local = AddDatabase("Add", "LOCALFILES");
    ASSERT_NE(local.GetDispatch(), nullptr);
    VARIANT tables = DispatchGet(local.GetDispatch(), "Tables");
    IDispatch* pTables = tables.GetDispatch();
    ASSERT_NE(pTables, nullptr);
    EXPECT_EQ(DispatchGet(pTables, "Count").GetI4(), 0);

    AtRoot* pRoot = m_session->Catalog().GetRoot<AtRoot>();
    ASSERT_NE(pRoot, nullptr);
    CString taken;
    auto* pFirst = dynamic_cast<AtMeta*>(pRoot->GetDatabase()->GetChildList().GetHead());
    ASSERT_NE(pFirst, nullptr);
    pFirst->GetID().Format(taken);
    const std::string outside = (fs::path(m_folder.Path()) / "outside.zmb").string();
    const struct {
        std::initializer_list<VARIANT> args;
        WORD error;
    } refused[] = {
        {{tables}, IDS_AUTO_LOCAL_TABLE_NAME_NOT_TEXT},
        {{VARIANT::Bstr("")}, IDS_AUTO_LOCAL_TABLE_OUTSIDE_FOLDER},
        // A relative name is looked for in the folder by its file name.
        {{VARIANT::Bstr("../outside.zmb")}, IDS_AUTO_LOCAL_TABLE_NOT_DATA},
        {{VARIANT::Bstr("sub/../../outside")}, IDS_AUTO_LOCAL_TABLE_NOT_DATA},
        {{VARIANT::Bstr(outside.c_str())}, IDS_AUTO_LOCAL_TABLE_OUTSIDE_FOLDER},
        {{VARIANT::Bstr("/etc/passwd")}, IDS_AUTO_LOCAL_TABLE_OUTSIDE_FOLDER},
        {{VARIANT::Bstr("link.zmb")}, IDS_AUTO_LOCAL_TABLE_OUTSIDE_FOLDER},
        {{VARIANT::Bstr("notes.zmb")}, IDS_AUTO_LOCAL_TABLE_NOT_DATA},
        {{VARIANT::Bstr("missing")}, IDS_AUTO_LOCAL_TABLE_NOT_DATA},
        {{VARIANT::Bstr("regions"), VARIANT::I4(7)}, IDS_AUTO_TABLE_ID_NOT_TEXT},
        {{VARIANT::Bstr("regions"), VARIANT::Bstr(taken)}, IDS_AUTO_TABLE_ID_IN_USE},
    };
    for (const auto& r : refused)
        EXPECT_EQ(AutoErrorOf(pTables, "Add", DISPATCH_METHOD, r.args), r.error) << r.error;
    EXPECT_EQ(DispatchGet(pTables, "Count").GetI4(), 0);

    // Named by the folder's file, found by that name and by its path.
    const DWORD dwNext = pRoot->GetNextTableNumber();
    CString fresh;
    MetaListID(dwNext + 40, 0).Format(fresh);
    VARIANT regions = DispatchCallMethod(pTables, "Add", {VARIANT::Bstr("regions"), VARIANT::Bstr(fresh)});
    ASSERT_NE(regions.GetDispatch(), nullptr);
    const std::string path = (m_hot / "regions.zmb").string();
    EXPECT_EQ(DispatchGet(regions.GetDispatch(), "Name").GetBstr(), path.c_str());
    EXPECT_EQ(DispatchGet(regions.GetDispatch(), "Parent").GetDispatch(), local.GetDispatch());
    EXPECT_EQ(DispatchGet(pTables, "Count").GetI4(), 1);
    for (const char* lpszName : {"regions.zmb", path.c_str()})
        EXPECT_EQ(DispatchCallMethod(pTables, "Item", {VARIANT::Bstr(lpszName)}).GetDispatch(), regions.GetDispatch());
    EXPECT_EQ(DispatchCallMethod(pTables, "Item", {VARIANT::I4(1)}).GetDispatch(), regions.GetDispatch());
    EXPECT_EQ(AutoErrorOf(pTables, "Item", DISPATCH_METHOD, {VARIANT::Bstr("Regions.zmb")}), IDS_AUTO_BAD_INDEX);
    EXPECT_EQ(AutoErrorOf(pTables, "Item", DISPATCH_METHOD, {VARIANT::I4(2)}), IDS_AUTO_BAD_INDEX);
    for (const char* lpszAgain : {"regions.zmb", path.c_str()})
        EXPECT_EQ(AutoErrorOf(pTables, "Add", DISPATCH_METHOD, {VARIANT::Bstr(lpszAgain)}), IDS_AUTO_META_NAME_IN_USE);
    EXPECT_EQ(pRoot->GetNextTableNumber(), dwNext + 41);
    VARIANT columns = DispatchGet(regions.GetDispatch(), "Columns");
    EXPECT_EQ(DispatchGet(columns.GetDispatch(), "Count").GetI4(), 2);

    // Its rows, read through a folder made from it, are the file's rows.
    auto* pTable = dynamic_cast<AtTable*>(pRoot->FindByID(MetaListID(dwNext + 40, 0)));
    ASSERT_NE(pTable, nullptr);
    EXPECT_EQ(pTable->GetParent(), pRoot->GetLocalDatabase());
    AtFolder* pFolder =
        m_session->Catalog().GetCatList<AtCatList>()->AddTableFolder(pTable, nullptr, nullptr, "Local regions");
    ASSERT_NE(pFolder, nullptr);
    AtPowerQuery query;
    AtQCol* pCode = sqlq::AddCatalogColumn(m_session->Catalog(), query, "Local regions", "Region Code");
    sqlq::AddCatalogColumn(m_session->Catalog(), query, "Local regions", "Region Name");
    query.SetColumnSort(pCode, 1, 1);
    ASSERT_TRUE(query.Execute(FALSE, TRUE));
    SampleEngine plain;
    bool bSkipped = false;
    ASSERT_TRUE(plain.Attach("SQLite", bSkipped));
    const EngineRows want = plain.Rows("SELECT region_code, region_name FROM regions ORDER BY region_code");
    ASSERT_FALSE(want.empty());
    EXPECT_EQ(AllRowsOf(query), want);
}

// A folder of local result files outside the catalog's databases is named
// by its path: its tables are its files.
TEST_F(AutoLocalTablesTest, AnOutsideFolderTakesItsOwnFiles) {
    VARIANT folder = AddDatabase("AddExternalHotfile", m_hot.c_str());
    ASSERT_NE(folder.GetDispatch(), nullptr);
    VARIANT tables = DispatchGet(folder.GetDispatch(), "Tables");
    ASSERT_NE(tables.GetDispatch(), nullptr);
    EXPECT_EQ(AutoErrorOf(tables.GetDispatch(), "Add", DISPATCH_METHOD, {VARIANT::Bstr("link.zmb")}),
              IDS_AUTO_LOCAL_TABLE_OUTSIDE_FOLDER);
    VARIANT regions = DispatchCallMethod(tables.GetDispatch(), "Add", {VARIANT::Bstr("regions.zmb")});
    ASSERT_NE(regions.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(regions.GetDispatch(), "Name").GetBstr(), (m_hot / "regions.zmb").c_str());
    EXPECT_EQ(DispatchGet(tables.GetDispatch(), "Count").GetI4(), 1);
}

}  // namespace
