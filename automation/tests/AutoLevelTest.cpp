// A client qualifies the sample database's tables by levels: it inserts a
// schema level and a catalog level above them, lists, renames, adds and
// deletes levels, and removes the levels again; tables come in through a
// Tables collection. Each collection follows the
// tree's shape as it is now; every refused argument has its error and
// changes nothing.
#include <gtest/gtest.h>

#include <string>

#include "AutoClientFixture.h"
#include "AutoErrors.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/model/AtMeta.h"

namespace {

class AutoLevelTest : public zeltest::AutoClientTest {
protected:
    void SetUp() override {
        AutoClientTest::SetUp();
        if (HasFatalFailure()) return;
        VARIANT databases = DispatchGet(m_catalog.GetDispatch(), "Databases");
        m_database = DispatchCallMethod(databases.GetDispatch(), "Item", {VARIANT::I4(1)});
        ASSERT_NE(Database(), nullptr);
    }
    void TearDown() override {
        m_database = VARIANT();
        AutoClientTest::TearDown();
    }
    IDispatch* Database() { return m_database.GetDispatch(); }
    long CountOf(IDispatch* pOwner, const char* lpszCollection) {
        VARIANT collection = DispatchGet(pOwner, lpszCollection);
        return collection.GetDispatch() != nullptr ? DispatchGet(collection.GetDispatch(), "Count").GetI4() : -1;
    }
    WORD Insert(std::initializer_list<VARIANT> args) {
        return zeltest::AutoErrorOf(Database(), "InsertQualificationLevel", DISPATCH_METHOD, args);
    }
    WORD Remove() { return zeltest::AutoErrorOf(Database(), "RemoveQualificationLevel", DISPATCH_METHOD, {}); }

    VARIANT m_database;
};

TEST_F(AutoLevelTest, LevelsGoInAboveTheTablesAndComeOutAgain) {
    // Tables directly under the database: no levels.
    const long nTables = CountOf(Database(), "Tables");
    ASSERT_GT(nTables, 1);
    EXPECT_EQ(CountOf(Database(), "CatalogLevels"), -1);
    EXPECT_EQ(CountOf(Database(), "SchemaLevels"), -1);
    VARIANT heldTables = DispatchGet(Database(), "Tables");

    const struct {
        std::initializer_list<VARIANT> args;
        WORD error;
    } refused[] = {
        {{VARIANT::Bstr("   ")}, IDS_AUTO_LEVEL_EMPTY_NAME},
        {{VARIANT::Bstr("main"), VARIANT::I4(2)}, IDS_AUTO_LEVEL_NUMBER},
        {{VARIANT::Bstr("main"), VARIANT::Bstr("schema")}, IDS_AUTO_LEVEL_TYPE},
    };
    for (const auto& r : refused) EXPECT_EQ(Insert(r.args), r.error);
    EXPECT_EQ(Remove(), IDS_AUTO_LEVEL_NONE);
    EXPECT_EQ(CountOf(Database(), "Tables"), nTables);

    // Without a level argument a schema level takes every table.
    ASSERT_EQ(Insert({VARIANT::Bstr("  main ")}), 0);
    EXPECT_EQ(CountOf(Database(), "Tables"), -1);
    ASSERT_EQ(CountOf(Database(), "SchemaLevels"), 1);
    VARIANT schemas = DispatchGet(Database(), "SchemaLevels");
    VARIANT main = DispatchCallMethod(schemas.GetDispatch(), "Item", {VARIANT::Bstr("main")});
    ASSERT_NE(main.GetDispatch(), nullptr);
    EXPECT_EQ(CountOf(main.GetDispatch(), "Tables"), nTables);
    EXPECT_EQ(DispatchGet(main.GetDispatch(), "Parent").GetDispatch(), Database());
    // A collection obtained before follows the new shape.
    EXPECT_EQ(DispatchGet(heldTables.GetDispatch(), "Count").GetI4(), nTables);

    // The level collection adds, finds, renames and deletes levels.
    VARIANT second = DispatchCallMethod(schemas.GetDispatch(), "Add", {VARIANT::Bstr("second")});
    ASSERT_NE(second.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(schemas.GetDispatch(), "Count").GetI4(), 2);
    EXPECT_EQ(DispatchCallMethod(schemas.GetDispatch(), "Item", {VARIANT::I4(3)}).GetDispatch(), nullptr);
    EXPECT_EQ(zeltest::AutoErrorOf(schemas.GetDispatch(), "Item", DISPATCH_METHOD, {VARIANT::R8(1.5)}),
              IDS_AUTO_BAD_INDEX_KIND);
    EXPECT_EQ(zeltest::AutoErrorOf(second.GetDispatch(), "Name", DISPATCH_PROPERTYPUT, {VARIANT::Bstr("main")}),
              IDS_AUTO_META_NAME_IN_USE);
    DispatchPut(second.GetDispatch(), "Name", VARIANT::Bstr("spare"));
    EXPECT_EQ(DispatchGet(second.GetDispatch(), "Name").GetBstr(), "spare");
    DispatchCallMethod(second.GetDispatch(), "Delete");
    EXPECT_EQ(DispatchGet(schemas.GetDispatch(), "Count").GetI4(), 1);

    // Above schema levels only a catalog level goes in; then both exist.
    EXPECT_EQ(Insert({VARIANT::Bstr("other"), VARIANT::I4(1)}), IDS_AUTO_LEVEL_SCHEMA_ABOVE_SCHEMA);
    ASSERT_EQ(Insert({VARIANT::Bstr("warehouse")}), 0);
    EXPECT_EQ(Insert({VARIANT::Bstr("again")}), IDS_AUTO_LEVEL_BOTH_EXIST);
    ASSERT_EQ(CountOf(Database(), "CatalogLevels"), 1);
    EXPECT_EQ(CountOf(Database(), "SchemaLevels"), -1);
    VARIANT catalogs = DispatchGet(Database(), "CatalogLevels");
    VARIANT warehouse = DispatchCallMethod(catalogs.GetDispatch(), "Item", {VARIANT::I4(1)});
    EXPECT_EQ(DispatchGet(warehouse.GetDispatch(), "Name").GetBstr(), "warehouse");
    EXPECT_EQ(CountOf(warehouse.GetDispatch(), "SchemaLevels"), 1);
    EXPECT_EQ(CountOf(warehouse.GetDispatch(), "Tables"), -1);
    EXPECT_EQ(CountOf(main.GetDispatch(), "Tables"), nTables);
    EXPECT_EQ(DispatchGet(main.GetDispatch(), "Parent").GetDispatch(), warehouse.GetDispatch());
    // The database's held table collection finds them two levels down.
    EXPECT_EQ(DispatchGet(heldTables.GetDispatch(), "Count").GetI4(), nTables);

    // Out again, one level at a time.
    EXPECT_EQ(Remove(), 0);
    EXPECT_EQ(CountOf(Database(), "SchemaLevels"), 1);
    EXPECT_EQ(Remove(), 0);
    EXPECT_EQ(CountOf(Database(), "Tables"), nTables);
    EXPECT_EQ(CountOf(Database(), "SchemaLevels"), -1);
    EXPECT_EQ(Remove(), IDS_AUTO_LEVEL_NONE);
}

}  // namespace

namespace {

// A client adds tables to a database's Tables, with or without an
// identifier of its own; a refused name or identifier adds nothing.
TEST_F(AutoLevelTest, TablesComeInThroughTheTablesCollection) {
    VARIANT tables = DispatchGet(Database(), "Tables");
    IDispatch* pTables = tables.GetDispatch();
    ASSERT_NE(pTables, nullptr);
    const long nBefore = DispatchGet(pTables, "Count").GetI4();
    auto add = [&](std::initializer_list<VARIANT> args) {
        return zeltest::AutoErrorOf(pTables, "Add", DISPATCH_METHOD, args);
    };

    VARIANT added = DispatchCallMethod(pTables, "Add", {VARIANT::Bstr("returns")});
    ASSERT_NE(added.GetDispatch(), nullptr);
    EXPECT_EQ(DispatchGet(added.GetDispatch(), "Name").GetBstr(), "returns");
    EXPECT_EQ(DispatchGet(pTables, "Count").GetI4(), nBefore + 1);
    EXPECT_EQ(DispatchCallMethod(pTables, "Item", {VARIANT::Bstr("returns")}).GetDispatch(), added.GetDispatch());

    AtRoot* pRoot = m_session->Catalog().GetRoot<AtRoot>();
    ASSERT_NE(pRoot, nullptr);
    CString taken;
    auto* pFirst = dynamic_cast<AtMeta*>(pRoot->GetDatabase()->GetChildList().GetHead());
    ASSERT_NE(pFirst, nullptr);
    pFirst->GetID().Format(taken);
    const DWORD dwNext = pRoot->GetNextTableNumber();
    CString fresh;
    MetaListID(dwNext + 40, 0).Format(fresh);
    const struct {
        std::initializer_list<VARIANT> args;
        WORD error;
    } refused[] = {
        {{VARIANT::Bstr("returns")}, IDS_AUTO_META_NAME_IN_USE},
        {{VARIANT::Bstr("credits"), VARIANT::I4(7)}, IDS_AUTO_TABLE_ID_NOT_TEXT},
        {{VARIANT::Bstr("credits"), VARIANT::Bstr("")}, IDS_AUTO_ID_EMPTY},
        {{VARIANT::Bstr("credits"), VARIANT::Bstr("12,34")}, IDS_AUTO_ID_LENGTH},
        {{VARIANT::Bstr("credits"), VARIANT::Bstr("0000000G,00000000")}, IDS_AUTO_ID_DIGITS},
        {{VARIANT::Bstr("credits"), VARIANT::Bstr("00000001000000000")}, IDS_AUTO_TABLE_ID_UNREADABLE},
        {{VARIANT::Bstr("credits"), VARIANT::Bstr(taken)}, IDS_AUTO_TABLE_ID_IN_USE},
    };
    for (const auto& r : refused) EXPECT_EQ(add(r.args), r.error);
    EXPECT_EQ(DispatchGet(pTables, "Count").GetI4(), nBefore + 1);

    // Its own identifier, past the next table number: later tables come
    // after it.
    VARIANT credits = DispatchCallMethod(pTables, "Add", {VARIANT::Bstr("credits"), VARIANT::Bstr(fresh)});
    ASSERT_NE(credits.GetDispatch(), nullptr);
    const AtMeta* pCredits = pRoot->GetDatabase()->FindByID(MetaListID(dwNext + 40, 0));
    ASSERT_NE(pCredits, nullptr);
    EXPECT_EQ(pCredits->GetName(), "credits");
    EXPECT_EQ(pRoot->GetNextTableNumber(), dwNext + 41);
}

}  // namespace
