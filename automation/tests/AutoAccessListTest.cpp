// A client restricts a user class: the tables, columns and levels it may not
// use, the folder items it may not see or list values of, and its filters on
// tables and columns.
#include "AutoClientFixture.h"

#include "AutoErrors.h"
#include "ZelTextIds.h"
#include "catalog/admin/AtCatalogAdmin.h"
#include "catalog/logon/CatalogEditPermissions.h"

namespace {

using zeltest::AutoErrorOf;

// The elements an enumeration of the collection yields.
std::vector<IDispatch*> Enumerate(IDispatch* pCollection) {
    // An empty result stands both for a collection without elements and for an object that gives
    // no enumerator. The vector holds bare pointers and no references, so callers count or compare
    // them and do not call through them.
    std::vector<IDispatch*> elements;
    VARIANT unknown = DispatchGet(pCollection, "_NewEnum");
    IEnumVARIANT* pEnum = nullptr;
    if (unknown.GetUnknown() == nullptr ||
        unknown.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pEnum)) != S_OK)
        return elements;
    // Next gives S_FALSE at the end of the list, which stops the loop. The Release after it gives
    // back the reference QueryInterface took.
    for (VARIANT element; pEnum->Next(1, &element, nullptr) == S_OK;) elements.push_back(element.GetDispatch());
    pEnum->Release();
    return elements;
}

LONG CountOf(IDispatch* pCollection) { return DispatchGet(pCollection, "Count").GetI4(); }

class AutoAccessListTest : public zeltest::AutoClientTest {
protected:
    void SetUp() override {
        AutoClientTest::SetUp();
        // An ASSERT in the base SetUp returns from that function alone, so without this check the
        // lines below would run with no catalog open.
        if (HasFatalFailure()) return;
        m_class = AddCreatorChildClass("Sales");
        ASSERT_NE(m_class.GetDispatch(), nullptr);
        // Looked up by name, so the class has to be added first. Tests read the class's maps
        // through this pointer and compare them with what the automation collections report.
        m_pProfile = GetOpenCatalogAdmin()->FindUserProfile("Sales");
    }
    void TearDown() override {
        // The class object is let go before the base TearDown drops the catalog and the
        // application and closes the session.
        m_class = VARIANT();
        AutoClientTest::TearDown();
    }
    VARIANT List(const char* lpszName) { return DispatchGet(m_class.GetDispatch(), lpszName); }
    // The n-th item of the catalog's first folder.
    VARIANT FolderItem(LONG n) {
        // Folders and Items both count from 1.
        VARIANT folder = DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "Folders").GetDispatch(), "Item", {VARIANT::I4(1)});
        return DispatchCallMethod(DispatchGet(folder.GetDispatch(), "Items").GetDispatch(), "Item", {VARIANT::I4(n)});
    }

    VARIANT m_class;
    AtUserProfile* m_pProfile = nullptr;
};

TEST_F(AutoAccessListTest, DeniedTablesAndColumnsShareOneMapButListTheirOwnKind) {
    // The VARIANTs stay in scope for as long as the raw pointers taken from them are used.
    VARIANT tablesList = List("DeniedTables");
    VARIANT columnsList = List("DeniedColumns");
    IDispatch* pTables = tablesList.GetDispatch();
    IDispatch* pColumns = columnsList.GetDispatch();
    VARIANT regions = Table("regions");
    VARIANT orders = Table("orders");
    VARIANT column = FirstColumn(orders);

    // Five Adds leave three entries: regions, orders and the column. The repeated table and the
    // column offered to the table list add nothing and raise no error.
    DispatchCallMethod(pTables, "Add", {regions});
    DispatchCallMethod(pTables, "Add", {regions});   // already denied
    DispatchCallMethod(pTables, "Add", {column});    // not a table: ignored
    DispatchCallMethod(pTables, "Add", {orders});
    DispatchCallMethod(pColumns, "Add", {column});
    EXPECT_EQ(m_pProfile->GetTableAccessMap().GetCount(), 3);
    // The map's three entries split by kind, two tables and one column. The catalog and schema
    // lists below look for their own kinds and stay at 0.
    EXPECT_EQ(CountOf(pTables), 2);
    EXPECT_EQ(CountOf(pColumns), 1);
    EXPECT_EQ(Enumerate(pTables).size(), 2u);
    EXPECT_EQ(CountOf(List("DeniedCatalogs").GetDispatch()), 0);
    EXPECT_EQ(CountOf(List("DeniedSchemas").GetDispatch()), 0);

    // Beyond the tables but within the map's three entries: nothing.
    EXPECT_EQ(DispatchCallMethod(pTables, "Item", {VARIANT::I4(3)}).GetDispatch(), nullptr);
    EXPECT_EQ(DispatchCallMethod(pTables, "Item", {VARIANT::I4(4)}).GetDispatch(), nullptr);
    // Item also takes an object and then works as a membership test: it gives back the same object
    // if that is denied, and null if not.
    EXPECT_EQ(DispatchCallMethod(pTables, "Item", {regions}).GetDispatch(), regions.GetDispatch());
    EXPECT_EQ(DispatchCallMethod(pColumns, "Item", {VARIANT::I4(1)}).GetDispatch(), column.GetDispatch());

    // An identifier the catalog no longer knows is skipped, not counted.
    m_pProfile->GetTableAccessMap().SetAt(MetaListID(4000, 7), 0);
    // The map now holds four entries, but the unknown identifier changes neither the count nor the
    // enumeration, so the two stay in step.
    EXPECT_EQ(CountOf(pTables), 2);
    EXPECT_EQ(Enumerate(pTables).size(), 2u);

    // Remove of an object not denied changes nothing; Remove(1) lifts the
    // first element in the map's order.
    DispatchCallMethod(pTables, "Remove", {Table("products")});
    EXPECT_EQ(CountOf(pTables), 2);
    // Which of the two tables comes first depends on the map's order, so the test fetches item 1
    // before removing it and expects no particular table.
    VARIANT first = DispatchCallMethod(pTables, "Item", {VARIANT::I4(1)});
    DispatchCallMethod(pTables, "Remove", {VARIANT::I4(1)});
    EXPECT_EQ(CountOf(pTables), 1);
    EXPECT_EQ(DispatchCallMethod(pTables, "Item", {first}).GetDispatch(), nullptr);
    // The remaining table moves up to position 1, and it must differ from the one removed.
    VARIANT rest = DispatchCallMethod(pTables, "Item", {VARIANT::I4(1)});
    EXPECT_NE(rest.GetDispatch(), nullptr);
    EXPECT_NE(rest.GetDispatch(), first.GetDispatch());
}

TEST_F(AutoAccessListTest, ALogonCannotLiftItsOwnClassesDenials) {
    VARIANT tablesList = List("DeniedTables");
    VARIANT itemsList = List("DeniedFolderItems");
    VARIANT regions = Table("regions");
    VARIANT item = FolderItem(1);
    DispatchCallMethod(tablesList.GetDispatch(), "Add", {regions});
    DispatchCallMethod(itemsList.GetDispatch(), "Add", {item});
    // The switch has to follow the two Adds, because under the Sales logon the same calls are
    // refused. The collection objects were obtained before it, so the check applies at the time of
    // the call and not when a list is fetched.
    ASSERT_TRUE(GetOpenCatalogAdmin()->SetActiveProfile("Sales", ""));
    const struct {
        IDispatch* pList;
        const char* member;
        VARIANT argument;
    } calls[] = {
        {tablesList.GetDispatch(), "Remove", VARIANT::I4(1)},
        {tablesList.GetDispatch(), "Add", Table("orders")},
        {itemsList.GetDispatch(), "Remove", VARIANT::I4(1)},
    };
    // A removal and a further denial must fail with the same error: the class may neither loosen
    // nor tighten its own restrictions.
    for (const auto& call : calls)
        EXPECT_EQ(AutoErrorOf(call.pList, call.member, DISPATCH_METHOD, {call.argument}), IDS_AUTO_CLASS_NOT_EDITABLE)
            << call.member;
    // The error number alone would not show whether an entry had gone before the call failed, so
    // the counts are checked as well.
    EXPECT_EQ(CountOf(tablesList.GetDispatch()), 1);
    EXPECT_EQ(CountOf(itemsList.GetDispatch()), 1);
}

TEST_F(AutoAccessListTest, DeniedFolderItemsAndSelectValuesKeepTheirOwnMaps) {
    VARIANT itemsList = List("DeniedFolderItems");
    VARIANT valuesList = List("DeniedSelectValues");
    IDispatch* pItems = itemsList.GetDispatch();
    IDispatch* pValues = valuesList.GetDispatch();
    EXPECT_EQ(CountOf(pItems), 0);
    EXPECT_TRUE(Enumerate(pItems).empty());

    VARIANT first = FolderItem(1);
    VARIANT second = FolderItem(2);
    // A missing second item would make the later lookups by object meaningless, so the test stops
    // here.
    ASSERT_NE(second.GetDispatch(), nullptr);
    DispatchCallMethod(pItems, "Add", {first});
    DispatchCallMethod(pItems, "Add", {first});
    DispatchCallMethod(pValues, "Add", {second});
    // The first item was added twice and counts once. The second went to the other list and does
    // not show up here.
    EXPECT_EQ(CountOf(pItems), 1);
    EXPECT_EQ(CountOf(pValues), 1);
    EXPECT_EQ(DispatchCallMethod(pItems, "Item", {VARIANT::I4(1)}).GetDispatch(), first.GetDispatch());
    // A folder item that is not denied gives null, while a table in the same place is an error, as
    // the rows below show.
    EXPECT_EQ(DispatchCallMethod(pItems, "Item", {second}).GetDispatch(), nullptr);

    // One item is denied at this point, so 1 is the valid position and both 0 and 2 lie outside.
    // Item and Add report an object of the wrong kind with different numbers.
    const struct {
        const char* member;
        VARIANT argument;
        WORD error;
    } refused[] = {
        {"Item", VARIANT::I4(0), IDS_AUTO_BAD_INDEX},
        {"Item", VARIANT::I4(2), IDS_AUTO_BAD_INDEX},
        {"Item", VARIANT::Bstr("x"), IDS_AUTO_UC_INDEX_KIND},
        {"Item", Table("regions"), IDS_AUTO_UC_INDEX_NOT_FOLDER_ITEM},
        {"Add", Table("regions"), IDS_AUTO_UC_NOT_FOLDER_ITEM},
        {"Remove", VARIANT::I4(5), IDS_AUTO_BAD_INDEX},
    };
    for (const auto& call : refused)
        EXPECT_EQ(AutoErrorOf(pItems, call.member, DISPATCH_METHOD, {call.argument}), call.error) << call.member;

    DispatchCallMethod(pItems, "Remove", {second});   // not denied: nothing changes
    EXPECT_EQ(CountOf(pItems), 1);
    DispatchCallMethod(pItems, "Remove", {first});
    EXPECT_EQ(CountOf(pItems), 0);
    // The second item's entry in the other list outlives both removals.
    EXPECT_EQ(CountOf(pValues), 1);
}

TEST_F(AutoAccessListTest, AFilterEntersItsClassAtItsFirstCommit) {
    VARIANT regions = Table("regions");
    VARIANT column = FirstColumn(Table("orders"));
    IDispatch* pClass = m_class.GetDispatch();
    // A table without a filter gives null and no error.
    EXPECT_EQ(DispatchCallMethod(pClass, "GetFilterFor", {regions}).GetDispatch(), nullptr);
    const struct {
        const char* member;
        WORD error;
    } wrongTargets[] = {
        {"GetFilterFor", IDS_AUTO_UC_GET_FILTER_ARG},
        {"CreateFilterFor", IDS_AUTO_UC_CREATE_FILTER_ARG},
        {"RemoveFilterFor", IDS_AUTO_UC_REMOVE_FILTER_ARG},
    };
    // The catalog object is neither a table nor a column. Each of the three methods reports it
    // with a number of its own.
    for (const auto& call : wrongTargets)
        EXPECT_EQ(AutoErrorOf(pClass, call.member, DISPATCH_METHOD, {m_catalog}), call.error) << call.member;

    // The condition of an existing table link serves as the filter's text.
    VARIANT link = DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "TableLinks").GetDispatch(), "Item", {VARIANT::I4(1)});
    VARIANT condition = DispatchGet(link.GetDispatch(), "Condition");
    VARIANT filter = DispatchCallMethod(pClass, "CreateFilterFor", {regions});
    ASSERT_NE(filter.GetDispatch(), nullptr);
    // A second creation while the first waits enters nothing.
    VARIANT stray = DispatchCallMethod(pClass, "CreateFilterFor", {regions});
    // The stray filter commits with S_OK, yet the class still has no filter for regions, because
    // the one created first holds the place until its own Commit.
    DispatchCallMethod(stray.GetDispatch(), "Append", {condition});
    ASSERT_EQ(DispatchTry(stray.GetDispatch(), "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    EXPECT_EQ(DispatchCallMethod(pClass, "GetFilterFor", {regions}).GetDispatch(), nullptr);

    DispatchCallMethod(filter.GetDispatch(), "Append", {condition});
    ASSERT_EQ(DispatchTry(filter.GetDispatch(), "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    // The class hands out the very object the client built and committed, not a new wrapper.
    EXPECT_EQ(DispatchCallMethod(pClass, "GetFilterFor", {regions}).GetDispatch(), filter.GetDispatch());
    // Once a filter has entered, a further creation is an error. While the first was only waiting,
    // the same call still returned an object.
    EXPECT_EQ(AutoErrorOf(pClass, "CreateFilterFor", DISPATCH_METHOD, {regions}), IDS_AUTO_UC_FILTER_EXISTS);

    // A column filter shares the map; each collection counts its own kind.
    VARIANT columnFilter = DispatchCallMethod(pClass, "CreateFilterFor", {column});
    DispatchCallMethod(columnFilter.GetDispatch(), "Append", {condition});
    ASSERT_EQ(DispatchTry(columnFilter.GetDispatch(), "Commit", DISPATCH_METHOD, {}, nullptr, nullptr), S_OK);
    VARIANT tablesList = List("FilteredTables");
    VARIANT columnsList = List("FilteredColumns");
    IDispatch* pTables = tablesList.GetDispatch();
    // One table filter and one column filter make two entries in the map, and each collection
    // reports one.
    EXPECT_EQ(m_pProfile->GetTableFilterMap().GetCount(), 2);
    EXPECT_EQ(CountOf(pTables), 1);
    EXPECT_EQ(CountOf(columnsList.GetDispatch()), 1);
    EXPECT_EQ(DispatchCallMethod(pTables, "Item", {VARIANT::I4(1)}).GetDispatch(), regions.GetDispatch());
    EXPECT_EQ(DispatchCallMethod(columnsList.GetDispatch(), "Item", {column}).GetDispatch(), column.GetDispatch());
    // The column does have a filter, but it belongs to the other collection. The text names a
    // filtered table and is still refused, with the same error as an omitted index.
    const struct {
        VARIANT index;
        WORD error;
    } badIndexes[] = {
        {VARIANT::I4(0), IDS_AUTO_FILTERS_BAD_INDEX},
        {VARIANT::I4(2), IDS_AUTO_FILTERS_BAD_INDEX},
        {column, IDS_AUTO_FILTERS_NOT_OURS},
        {VARIANT::Bstr("regions"), IDS_AUTO_FILTERS_INDEX_KIND},
        {VARIANT::Missing(), IDS_AUTO_FILTERS_INDEX_KIND},
    };
    for (const auto& bad : badIndexes) EXPECT_EQ(AutoErrorOf(pTables, "Item", DISPATCH_METHOD, {bad.index}), bad.error);

    // The enumerator: Next without a count wanted beyond one, Skip past the end.
    VARIANT unknown = DispatchGet(pTables, "_NewEnum");
    IEnumVARIANT* pEnum = nullptr;
    ASSERT_EQ(unknown.GetUnknown()->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&pEnum)), S_OK);
    VARIANT two[2];
    // COM lets the fetched count be null only when one element is asked for, so a request for two
    // without it is invalid.
    EXPECT_EQ(pEnum->Next(2, two, nullptr), E_INVALIDARG);
    // The collection has one element, so skipping five runs past the end and gives S_FALSE.
    EXPECT_EQ(pEnum->Skip(5), S_FALSE);
    pEnum->Release();

    // Removed, the filter's expression dies and its wrapper with it.
    ASSERT_EQ(DispatchTry(pClass, "RemoveFilterFor", DISPATCH_METHOD, {regions}, nullptr, nullptr), S_OK);
    // Removing a filter that is no longer there succeeds and does nothing.
    EXPECT_EQ(DispatchTry(pClass, "RemoveFilterFor", DISPATCH_METHOD, {regions}, nullptr, nullptr), S_OK);
    EXPECT_EQ(CountOf(pTables), 0);
    // The client still holds its reference, so the wrapper object itself exists, but a call on it
    // reports the disconnection.
    EXPECT_EQ(DispatchTry(filter.GetDispatch(), "Formula", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), RPC_E_DISCONNECTED);
}

}  // namespace

namespace {

// A schema level denied to a class is listed as the level's own object.
TEST_F(AutoAccessListTest, DeniedSchemasListTheLevelObjects) {
    VARIANT database = DispatchCallMethod(DispatchGet(m_catalog.GetDispatch(), "Databases").GetDispatch(), "Item",
                                          {VARIANT::I4(1)});
    // The level has to be inserted before SchemaLevels can find it by name.
    DispatchCallMethod(database.GetDispatch(), "InsertQualificationLevel", {VARIANT::Bstr("main")});
    VARIANT schemas = DispatchGet(database.GetDispatch(), "SchemaLevels");
    VARIANT main = DispatchCallMethod(schemas.GetDispatch(), "Item", {VARIANT::Bstr("main")});
    ASSERT_NE(main.GetDispatch(), nullptr);
    VARIANT denied = List("DeniedSchemas");
    DispatchCallMethod(denied.GetDispatch(), "Add", {main});
    ASSERT_EQ(CountOf(denied.GetDispatch()), 1);
    // Pointer equality shows that the list gives back the object the client passed in, and the
    // enumeration must yield the same one.
    EXPECT_EQ(DispatchCallMethod(denied.GetDispatch(), "Item", {VARIANT::I4(1)}).GetDispatch(), main.GetDispatch());
    EXPECT_EQ(Enumerate(denied.GetDispatch()), std::vector<IDispatch*>{main.GetDispatch()});
    EXPECT_EQ(CountOf(List("DeniedCatalogs").GetDispatch()), 0);
}

}  // namespace
