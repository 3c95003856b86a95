// Iterators and visitors, root searches and column addresses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/model/AtColumnMetadataAddress.h"
#include "catalog/testsupport/CatalogTestSupport.h"

namespace {

// The iterator arrives by value as a MetaDataIter, so the order or level chosen by a
// BreadthFirstMetaIter or LevelMetaIter has to survive that conversion. First() restarts the walk,
// so the caller's position does not matter.
std::vector<std::string> Walk(MetaDataIter it) {
    std::vector<std::string> names;
    for (it.First(); it.NotDone(); it.Next()) {
        AtMeta* p = *it;
        // A non-fatal check is needed here, since the fatal ASSERT forms cannot be used in a
        // function that returns a value. The "<null>" entry then makes the name comparison fail
        // too, instead of dereferencing null.
        EXPECT_NE(p, nullptr);
        names.push_back(p != nullptr ? p->GetName().GetString() : "<null>");
    }
    // A finished iterator must yield null rather than its last node; this also runs for walks that
    // found nothing.
    EXPECT_EQ(*it, nullptr);
    return names;
}

using Names = std::vector<std::string>;

TEST(MetadataIterTest, WalkOrders) {
    AtRoot root;
    root.SetName("root");
    auto* d1 = new AtDBase("D1", "", "", "DB", "", &root);
    new AtDbTable("T1", d1);
    new AtDbTable("T2", d1);
    auto* d2 = new AtDBase("D2", "", "", "DB", "", &root);
    new AtDbTable("T3", d2);
    // Breadth first finishes each depth before the next, so D2 comes before T1. The plain
    // MetaDataIter below goes depth first, parent before children, so D1's tables precede D2. Both
    // include the starting node.
    EXPECT_EQ(Walk(BreadthFirstMetaIter(&root)), (Names{"root", "D1", "D2", "T1", "T2", "T3"}));
    EXPECT_EQ(Walk(MetaDataIter(static_cast<AtMeta*>(&root))), (Names{"root", "D1", "T1", "T2", "D2", "T3"}));

    auto* table = new AtDbTable("T", d2);
    auto* a = new AtColumn("A", table, 1);
    new AtColumn("B", table, 1);
    EXPECT_EQ(Walk(MetaDataIter(static_cast<AtMeta*>(table))), (Names{"T", "A", "B"}));
    EXPECT_TRUE(Walk(a->CreateChildIterator()).empty());
    // The table does have columns A and B one step down, yet the level walk is empty, because it
    // yields containers only and columns are not containers.
    EXPECT_TRUE(Walk(LevelMetaIter(table, 1)).empty());
}

TEST(MetadataIterTest, LevelWalkYieldsContainersAtOneDepth) {
    AtRoot root;
    auto* db = new AtDBase("D", "", "", "DB", "", &root);
    auto* cat = new AtTblParent("C", db, AT_LEVEL_CATALOG);
    auto* s1 = new AtTblParent("S1", cat, AT_LEVEL_SCHEMA);
    auto* s2 = new AtTblParent("S2", cat, AT_LEVEL_SCHEMA);
    new AtDbTable("T1", s1);
    new AtDbTable("T2", s1);
    new AtDbTable("T3", s2);
    // Levels count down from the starting node: D is 0, C is 1, S1 and S2 are 2, the tables are 3.
    // Tables of different schemas come out in one sequence.
    LevelMetaIter level(db, 3);
    EXPECT_EQ(level.GetLevel(), 3);
    EXPECT_EQ(Walk(level), (Names{"T1", "T2", "T3"}));
    EXPECT_EQ(Walk(LevelMetaIter(db, 2)), (Names{"S1", "S2"}));
    // Level 0 does not yield the starting node itself; the walk is simply empty.
    EXPECT_TRUE(Walk(LevelMetaIter(db, 0)).empty());
    EXPECT_EQ(MetaDataIter(db).GetLevel(), 0);
}

TEST(MetadataIterTest, ListIteratorsCompareByPosition) {
    AtRoot root;
    new AtDBase("D1", "", "", "DB", "", &root);
    new AtDBase("D2", "", "", "DB", "", &root);
    BidirMetaDataIter a(root.GetChildList()), b(root.GetChildList());
    a.First();
    b.First();
    EXPECT_TRUE(a == b);
    ++a;
    EXPECT_TRUE(a != b);
    // The copy takes over the position, here D2, so one step back brings it level with b, which
    // still stands on D1.
    BidirMetaDataIter c = a;
    EXPECT_TRUE(c == a);
    --c;
    EXPECT_TRUE(c == b);
    a.Last();
    EXPECT_STREQ((*a)->GetName(), "D2");
}

// Joins the parts with the separator the path classes expect. The separator is added only once the
// path has text, so an empty first part leaves no trace: {"", "A"} gives just "A".
std::string Path(std::initializer_list<const char*> parts) {
    std::string path;
    for (const char* p : parts) {
        if (!path.empty()) path += META_PATH_SEPARATOR;
        path += p;
    }
    return path;
}

TEST(MetadataIterTest, PathVisitorAndSearch) {
    SampleTree t;
    // Six parts are one more than database, catalog, schema, table and column can fill. The
    // visitor gives up at construction, and a later visit must not report a match.
    CompareMetaVisitor six(Path({"a", "b", "c", "d", "e", "f"}).c_str(), nullptr);
    EXPECT_FALSE(six.IsSearching());
    t.orders->Accept(six);
    EXPECT_FALSE(six.IsFound());

    // A path may start below the database: two parts are enough to match the table and its parent.
    // The miss on the other table must leave the visitor usable for the next visit.
    CompareMetaVisitor match(Path({"SALES", "ORDERS"}).c_str(), nullptr);
    t.customers->Accept(match);
    EXPECT_FALSE(match.IsFound());
    t.orders->Accept(match);
    EXPECT_TRUE(match.IsFound());

    // The path starts at the database and leaves out the root's own name. The class argument asks
    // for a column; the search below passes null and so names no class.
    MetaPathSearch search(t.root.get(), Path({"SALESDB", "NORTH", "SALES", "ORDERS", "PRICE"}).c_str(),
                          RUNTIME_CLASS(AtColumn));
    EXPECT_EQ(search.Find(), t.price);
    MetaPathSearch missing(t.root.get(), Path({"SALESDB", "SOUTH"}).c_str(), nullptr);
    EXPECT_EQ(missing.Find(), nullptr);
}

TEST(MetadataSearchTest, FindTableByQualifiers) {
    SampleTree t;
    // Database and table names match regardless of case, unlike the catalog name tested further
    // down.
    EXPECT_EQ(t.root->FindTable("salesdb", "NORTH", "SALES", "orders"), t.orders);
    EXPECT_EQ(t.root->FindTable("", "", "", "ORDERS"), t.orders);  // the only database, only levels
    EXPECT_EQ(t.root->FindTable("SALESDB", "", "", ""), nullptr);
    // Only the schema name: looked for among the database's children.
    EXPECT_EQ(t.root->FindTable("SALESDB", "", "SALES", "ORDERS"), nullptr);
    EXPECT_EQ(t.root->FindTable("SALESDB", "north", "SALES", "ORDERS"), nullptr);  // levels by exact name
    // With a second database an empty database name no longer picks one out, so the call that
    // found ORDERS above now returns null.
    new AtDBase("OTHER", "", "", "DB", "", t.root.get());
    EXPECT_EQ(t.root->FindTable("", "", "", "ORDERS"), nullptr);  // two databases
}

TEST(MetadataSearchTest, FindTableInLocalDataFolders) {
    AtRoot root;
    // For local data the folder takes the place of the database and its path is passed as the
    // database name. The table is named by its full file path, but can be asked for by that path
    // or by the bare file name without folder and extension.
    auto* folder = new AtTblParent("C:\\data", &root, AT_LEVEL_LOCAL_FOLDER);
    auto* table = new AtDbTable("C:\\data\\sales.zmb", folder);
    EXPECT_EQ(root.FindTable("C:\\data", "", "", "sales"), table);
    EXPECT_EQ(root.FindTable("C:\\data", "", "", "C:\\data\\sales.zmb"), table);
}

TEST(MetadataSearchTest, FindTablesFiltersByLevelNames) {
    AtRoot root;
    auto* db = new AtDBase("D", "", "", "DB", "", &root);
    auto* north = new AtDbTable("ORDERS", new AtTblParent("NORTH", db, AT_LEVEL_CATALOG));
    auto* south = new AtDbTable("ORDERS", new AtTblParent("SOUTH", db, AT_LEVEL_CATALOG));
    auto* plain = new AtDbTable("orders", new AtDBase("E", "", "", "DB", "", &root));
    CObList list;
    list.AddTail(db);  // emptied first
    root.FindTables("", "", "ORDERS", list);
    // All three match, because "orders" in the second database is compared without regard to case.
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetHead(), plain);  // reverse tree order
    EXPECT_EQ(list.GetTail(), north);
    // Here the catalog name also matches in any case, unlike in FindTable. A table with no catalog
    // above it is not filtered out, so the two hits are the one under NORTH and the one directly
    // under E.
    root.FindTables("north", "", "ORDERS", list);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_TRUE(list.Find(south) == nullptr);
    // An empty table name means no hits, not all tables, and the previous results are still
    // cleared.
    root.FindTables("", "", "", list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(ColumnAddressTest, ResolvesByIdentifierThenByNames) {
    SampleTree t;
    AtColumnMetadataAddress address(t.price);
    EXPECT_STREQ(address.GetDatabaseName(), "SALESDB");
    EXPECT_STREQ(address.GetCatalogName(), "NORTH");
    EXPECT_STREQ(address.GetSchemaName(), "SALES");
    EXPECT_STREQ(address.GetTableName(), "ORDERS");
    EXPECT_EQ(address.Resolve(t.root.get()), t.price);

    // Renamed in the database: the identifier still finds it; names refresh.
    t.price->SetName("AMOUNT");
    // Resolve also writes the current names back into the address, so this call has to come before
    // the check of the new column name.
    EXPECT_EQ(address.Resolve(t.root.get()), t.price);
    EXPECT_STREQ(address.GetColumnName(), "AMOUNT");

    // Another catalog: the identifier finds a table there, the names decide.
    SampleTree other;
    new AtDbTable("FILLER", other.sales);
    AtColumnMetadataAddress byName(t.customerId);
    byName.SetColumn(t.customerId);
    // Both sample trees number their nodes alike, so an identifier from one also hits a table in
    // the other. An identifier alone therefore cannot tell which catalog it came from.
    EXPECT_EQ(other.root->FindByID(t.customers->GetID())->IsKindOf(RUNTIME_CLASS(AtTable)), TRUE);
    AtColumnMetadataAddress tableId(t.customerId);
    EXPECT_EQ(tableId.Resolve(other.root.get()), other.customerId);

    // Same name, other value type: not accepted.
    other.name->SetType(12);
    AtColumnMetadataAddress wrongType(t.name);
    // Clearing the identifier leaves only the names to go by. They lead to a column in the other
    // tree, but its changed type no longer agrees with the value type kept in the address, so
    // Resolve returns null.
    wrongType.ResetID();
    EXPECT_EQ(wrongType.Resolve(other.root.get()), nullptr);
    EXPECT_STREQ(wrongType.GetColumnName(), "NAME");  // unchanged after a failure
}

TEST(ColumnAddressTest, EqualityAndTexts) {
    SampleTree t;
    AtColumnMetadataAddress a(t.price), b(t.price);
    b.SetColumn(t.name);  // other texts ...
    AtColumnMetadataAddress c(t.name);
    EXPECT_FALSE(a == c);
    AtColumnMetadataAddress same(t.price);
    EXPECT_TRUE(a == same);
    // One null identifier: the texts decide.
    AtColumnMetadataAddress noId(t.price);
    // Without an identifier on one side the comparison falls back to the names, which agree with a
    // and differ from c.
    noId.ResetID();
    EXPECT_TRUE(noId == a);
    EXPECT_FALSE(noId == c);

    CString text;
    a.GetDisplayText(text);
    EXPECT_STREQ(text, "[SALESDB.NORTH.SALES.ORDERS.PRICE]");
    t.north->SetName("");
    // The address holds its own copies of the names, so a rename in the tree shows only after
    // SetColumn. The empty catalog name is then skipped together with its dot.
    a.SetColumn(t.price);
    a.GetDisplayText(text);
    EXPECT_STREQ(text, "[SALESDB.SALES.ORDERS.PRICE]");
    t.price->SetName("a\\b.c");
    a.SetColumn(t.price);
    a.GetDisplayText(text);
    EXPECT_STREQ(text, "[SALESDB.SALES.ORDERS.a\\\\b\\.c]");
    t.price->SetName("q\"x");
    a.SetColumn(t.price);
    a.GetDefinitionText(text);
    // The definition text quotes each name and doubles a quote inside it: q"x becomes "q""x".
    EXPECT_STREQ(text, "{Column \"SALESDB\".\"SALES\".\"ORDERS\".\"q\"\"x\"}");
}

TEST(ColumnAddressTest, StoredForms) {
    SampleTree t;
    AtColumnMetadataAddress address(t.price);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { address.Serialize(ar); });
    // The stored order is fixed: five names, the two halves of the identifier (table number, then
    // column number 2), the value type, and a final word that older reports lack.
    EXPECT_EQ(bytes, Cat({Str("SALESDB"), Str("NORTH"), Str("SALES"), Str("ORDERS"), Str("PRICE"),
                          DWord(t.price->GetID().GetTableNumber()), DWord(2), Word(2), Word(0)}));
    AtColumnMetadataAddress back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_TRUE(back == address);
    EXPECT_STREQ(back.GetTableName(), "ORDERS");
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { back.Serialize(ar); }), bytes);

    // The catalog file form holds no names; reading rebuilds them.
    Bytes catalogForm;
    {
        // The scope selects the catalog form only while it lives; the block ends it before
        // anything else is stored.
        SavingCatalogScope saving;
        catalogForm = StoreBytes([&](MFCArchive& ar) { address.Serialize(ar); });
    }
    // The names take 33 bytes: five one-byte lengths plus 7, 5, 5, 6 and 5 characters. Of 45
    // bytes, 12 remain: two DWORDs and two WORDs.
    EXPECT_EQ(catalogForm.size(), bytes.size() - 5 - 7 - 5 - 5 - 6 - 5);
    AtColumnMetadataAddress fromCatalog;
    {
        // Only the identifier is in these bytes, so the reader needs the tree that holds the
        // column to get its names back.
        CatalogReadScope reading(15972, t.root.get());
        EXPECT_EQ(LoadBytes(catalogForm, [&](MFCArchive& ar) { fromCatalog.Serialize(ar); }), 0u);
    }
    EXPECT_STREQ(fromCatalog.GetColumnName(), "PRICE");
    EXPECT_STREQ(fromCatalog.GetDatabaseName(), "SALESDB");

    // Reports before 15115 end after the value type.
    TestReport report(15114);
    // The report has to be installed before loading, since its version decides whether the last
    // word is read. 15114 is the highest version without it.
    zeltest::ReportBeingRead loading(&report);
    // Dropping two bytes removes just that final word; the address must then load as unbound.
    Bytes old(bytes.begin(), bytes.end() - 2);
    AtColumnMetadataAddress oldAddress;
    EXPECT_EQ(LoadBytes(old, [&](MFCArchive& ar) { oldAddress.Serialize(ar); }), 0u);
    EXPECT_FALSE(oldAddress.IsBound());
}

}  // namespace

namespace {

// A query column as a bound address sees it.
class TestQueryColumn : public CObject, public IAtBoundQueryColumn {
public:
    // The owner number goes into the generated identifier, which keeps two query columns apart.
    // The column pointer is only borrowed, so the tree must outlive this object.
    TestQueryColumn(DWORD owner, AtColumn* pSnapshotColumn) : m_pColumn(pSnapshotColumn) { m_id.Generate(owner); }
    const ObjectID& GetBoundObjectID() const override { return m_id; }
    AtColumn* FindSnapshotColumn() const override { return m_pColumn; }
    ObjectID m_id;
    AtColumn* m_pColumn;
};

TEST(ColumnAddressTest, BoundAddressesFollowTheirQueryColumn) {
    SampleTree t;
    TestQueryColumn qcol(1, t.price), other(2, t.name);
    AtColumnMetadataAddress bound(&qcol), again(&qcol), elsewhere(&other), plain(t.price);
    EXPECT_TRUE(bound.IsBound());
    // A bound address asks its query column for the snapshot column, so no root is needed.
    EXPECT_EQ(bound.Resolve(nullptr), t.price);
    EXPECT_TRUE(bound.GetColumnName().IsEmpty());  // no refresh
    EXPECT_TRUE(bound == again);
    EXPECT_FALSE(bound == elsewhere);
    // Both lead to the same column, but a bound and an unbound address never count as equal here.
    EXPECT_FALSE(bound == plain);
    // The text starts non-empty to show that GetDisplayText clears it for a bound address instead
    // of leaving it alone.
    CString text("x");
    bound.GetDisplayText(text);
    EXPECT_TRUE(text.IsEmpty());
}

}  // namespace
