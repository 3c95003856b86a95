// The metadata tree: identifiers, shapes, qualified and SQL names with their
// quoting, tables and columns.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "SqlGenerationRun.h"
#include "catalog/testsupport/CatalogTestSupport.h"

namespace {

TEST(MetadataTreeTest, IdentifiersFollowCreationOrder) {
    AtRoot root;
    // A root without databases must answer with null or an empty list.
    EXPECT_EQ(root.GetDatabase(), nullptr);
    EXPECT_EQ(root.GetLocalDatabase(), nullptr);
    CObList tables;
    root.CollectTables(tables);
    EXPECT_TRUE(tables.IsEmpty());

    auto* db = new AtDBase("D", "", "", "DB", "", &root);
    auto* cat = new AtTblParent("C", db, AT_LEVEL_CATALOG);
    auto* schema = new AtTblParent("S", cat, AT_LEVEL_SCHEMA);
    auto* table = new AtDbTable("T", schema);
    auto* column = new AtColumn("X", table, 1);
    // Each container takes the next table number with a second half of 0. A column shares its
    // table's number and counts from 1 in the second half, so X is {4,1} and uses up no table
    // number: the next one stays 5.
    EXPECT_EQ(db->GetID(), MetaListID(1, 0));
    EXPECT_EQ(cat->GetID(), MetaListID(2, 0));
    EXPECT_EQ(schema->GetID(), MetaListID(3, 0));
    EXPECT_EQ(table->GetID(), MetaListID(4, 0));
    EXPECT_EQ(column->GetID(), MetaListID(4, 1));
    EXPECT_EQ(root.GetNextTableNumber(), 5u);
    EXPECT_EQ(root.GetDatabase(), db);
    EXPECT_EQ(root.FindByID(MetaListID(4, 1)), column);
    EXPECT_EQ(table->GetRoot(), &root);
    // Depth counts from the database, which is 0; catalog, schema and table follow as 1, 2 and 3.
    EXPECT_EQ(table->GetDepth(), 3);
}

TEST(MetadataTreeTest, MovingADatabaseKeepsFreeIdentifiers) {
    AtRoot first;
    auto* db = new AtDBase("D", "", "", "DB", "", &first);
    auto* table = new AtDbTable("T", db);
    auto* column = new AtColumn("X", table, 1);
    // The database is taken out of its old root before it is added to another, so it has one
    // parent at a time.
    first.RemoveChild(db);

    AtRoot second;
    second.AddChild(db);
    EXPECT_EQ(db->GetParent(), &second);
    EXPECT_EQ(db->GetID(), MetaListID(1, 0));
    EXPECT_EQ(table->GetID(), MetaListID(2, 0));
    EXPECT_EQ(column->GetID(), MetaListID(2, 1));
    // Identifiers that arrive with a subtree push the counter past them: the highest in use is 2,
    // so the next is 3. Otherwise a new table could repeat one.
    EXPECT_EQ(second.GetNextTableNumber(), 3u);

    // A clash takes a new number.
    AtRoot third;
    auto* other = new AtDBase("E", "", "", "DB", "", &third);
    (void)other;
    // The third root already uses {1,0}, so the move must renumber. The parent goes first: the
    // database moves from 1 to 2, which takes the table's old number and pushes the table on to 3.
    second.RemoveChild(db);
    third.AddChild(db);
    EXPECT_EQ(db->GetID(), MetaListID(2, 0));  // {1,0} was taken; the next number is 2
    EXPECT_EQ(table->GetID(), MetaListID(3, 0));  // {2,0} is now the database's
}

// The shape follows from the level of a database's children and, under a catalog, from what that
// catalog holds. One database is built for each result, all under the same root.
TEST(MetadataTreeTest, ShapesOfDatabases) {
    AtRoot root;
    auto* empty = new AtDBase("E", "", "", "DB", "", &root);
    auto* tables = new AtDBase("T", "", "", "DB", "", &root);
    new AtDbTable("X", tables);
    auto* schemas = new AtDBase("S", "", "", "DB", "", &root);
    new AtTblParent("dbo", schemas, AT_LEVEL_SCHEMA);
    auto* emptyCatalog = new AtDBase("C", "", "", "DB", "", &root);
    new AtTblParent("c", emptyCatalog, AT_LEVEL_CATALOG);
    auto* catalogTables = new AtDBase("CT", "", "", "DB", "", &root);
    new AtDbTable("X", new AtTblParent("c", catalogTables, AT_LEVEL_CATALOG));
    auto* catalogSchemas = new AtDBase("CS", "", "", "DB", "", &root);
    new AtTblParent("s", new AtTblParent("c", catalogSchemas, AT_LEVEL_CATALOG), AT_LEVEL_SCHEMA);
    auto* odd = new AtDBase("O", "", "", "DB", "", &root);
    // A child whose level is not settled fits none of the known layouts, which gives shape 0
    // rather than the 1 of an empty database.
    new AtTblParent("x", odd, AT_LEVEL_UNSETTLED);
    EXPECT_EQ(empty->GetShape(), 1);
    EXPECT_EQ(tables->GetShape(), 2);
    EXPECT_EQ(schemas->GetShape(), 3);
    EXPECT_EQ(emptyCatalog->GetShape(), 4);
    EXPECT_EQ(catalogTables->GetShape(), 5);
    EXPECT_EQ(catalogSchemas->GetShape(), 6);
    EXPECT_EQ(odd->GetShape(), 0);
}

TEST(MetadataTreeTest, QualifiedNamesByLevel) {
    SampleTree t;
    struct Case {
        int level;
        const char* expected;
    };
    // The level says how many containers nearest the table go before its name: 0 none, 1 the
    // schema, 2 schema and catalog, -1 as many as there are. The database name is never part of
    // the text.
    const Case cases[] = {
        {-1, "\"NORTH\".\"SALES\".\"ORDERS\""},
        {1, "\"SALES\".\"ORDERS\""},
        {2, "\"NORTH\".\"SALES\".\"ORDERS\""},
        {0, "\"ORDERS\""},
    };
    for (const Case& c : cases) {
        t.orders->SetQualificationLevel(c.level);
        CString text;
        t.orders->GetFullQualifiedName(text);
        EXPECT_STREQ(text, c.expected) << c.level;
    }
    CString text;
    // A container's own qualified name is a prefix ending in a dot, ready for a table name. It
    // counts itself as the first level, so 0 gives nothing and 1 gives only SALES.
    t.sales->GetQualifiedName(text, 0);
    EXPECT_TRUE(text.IsEmpty());
    t.sales->GetQualifiedName(text, 1);
    EXPECT_STREQ(text, "\"SALES\".");
    text.Empty();
    t.sales->GetQualifiedName(text, -1);
    EXPECT_STREQ(text, "\"NORTH\".\"SALES\".");

    // Directly under a database only the table's own name, whatever the level.
    AtRoot root;
    auto* db = new AtDBase("D", "", "", "DB", "", &root);
    auto* table = new AtDbTable("T", db);
    table->SetQualificationLevel(-1);
    text.Empty();
    table->GetFullQualifiedName(text);
    EXPECT_STREQ(text, "\"T\"");
    // A level with an empty name adds nothing.
    auto* blank = new AtTblParent("", db, AT_LEVEL_SCHEMA);
    auto* inBlank = new AtDbTable("U", blank);
    text.Empty();
    // An empty schema name must not produce an empty pair of quotes and a dot before the table
    // name.
    inBlank->GetFullQualifiedName(text);
    EXPECT_STREQ(text, "\"U\"");
}

TEST(MetadataTreeTest, QuotesInsideNamesAreDoubled) {
    AtRoot root;
    auto* db = new AtDBase("D", "", "", "DB", "", &root);
    auto* schema = new AtTblParent("a\"b", db, AT_LEVEL_SCHEMA);
    // The quote after x would end the identifier early if copied as it is. Doubled, it keeps
    // everything after it inside the one quoted name.
    auto* table = new AtDbTable("x\"; DROP TABLE y; --", schema);
    auto* column = new AtColumn("c\"d", table, 1);
    CString text;
    table->GetFullQualifiedName(text);
    EXPECT_STREQ(text, "\"a\"\"b\".\"x\"\"; DROP TABLE y; --\"");
    // With a correlation number set, the column is qualified by T3 instead of the table's name.
    // The correlation name itself is not quoted; the column name still is.
    table->SetCorrelationNumber(3);
    text.Empty();
    column->GetFullQualifiedName(text);
    EXPECT_STREQ(text, "T3.\"c\"\"d\"");
}

TEST(MetadataTreeTest, CorrelationAndColumnNames) {
    SampleTree t;
    CString text;
    // A table without a number goes by a bare T, with no digit after it.
    t.orders->AppendCorrelationName(text);
    EXPECT_STREQ(text, "T");
    t.orders->SetCorrelationNumber(12);
    text.Empty();
    t.orders->AppendCorrelationName(text);
    EXPECT_STREQ(text, "T12");
    t.orders->SetCorrelationNumber(2);
    text.Empty();
    t.price->GetFullQualifiedName(text);
    EXPECT_STREQ(text, "T2.\"PRICE\"");
    // GetName replaces what text held, so it needs no clearing first. It uses the table's real
    // name, unquoted, where the qualified name above used T2.
    t.price->GetName(text);
    EXPECT_STREQ(text, "ORDERS.\"PRICE\"");

    // A column without a table has nothing to qualify it, so both forms come down to its quoted
    // name.
    AtColumn loose;
    loose.SetName("Q");
    loose.GetName(text);
    EXPECT_STREQ(text, "\"Q\"");
    text.Empty();
    loose.GetFullQualifiedName(text);
    EXPECT_STREQ(text, "\"Q\"");
}

// A number given inside a generation run is the run's: a run installed
// inside it names the tables as it does, a second thread's run and the
// table itself keep theirs, and a table the run did not number goes by its
// standing number.
TEST(MetadataTreeTest, CorrelationNumbersGivenInARunAreTheRuns) {
    SampleTree t;
    t.orders->SetCorrelationNumber(7);
    // Reads the name through the same call SQL generation depends on, so each check sees the
    // number in force for the current thread and run.
    auto name = [](const AtTable& table) {
        CString text;
        table.AppendCorrelationName(text);
        return std::string(text.GetString());
    };
    {
        SqlGenerationRun run;
        const SqlGenerationScope scope(run);
        // Nothing has been numbered in this run yet, so the table's standing number 7 shows
        // through.
        EXPECT_EQ(name(*t.orders), "T7");
        // From here the numbers go into the run and not into the table; the 7 must still be there
        // once the scope ends.
        t.orders->SetCorrelationNumber(2);
        t.customers->SetCorrelationNumber(1);
        {
            SqlGenerationRun inner;
            // The inner run sees the 2 given outside it, and the 257 set inside it is still in
            // force after its scope has closed. Nested runs thus share one numbering.
            const SqlGenerationScope innerScope(inner);
            EXPECT_EQ(name(*t.orders), "T2");
            t.customers->SetCorrelationNumber(257);
        }
        EXPECT_EQ(name(*t.customers), "T257");
        std::string seenByAnotherThread;
        // The thread is joined at once, so the string it writes is complete before it is read and
        // the captured locals are still alive. Its 5 must not disturb the 2 of the run on this
        // thread.
        std::thread([&] {
            SqlGenerationRun other;
            const SqlGenerationScope otherScope(other);
            t.orders->SetCorrelationNumber(5);
            seenByAnotherThread = name(*t.orders);
        }).join();
        EXPECT_EQ(seenByAnotherThread, "T5");
        EXPECT_EQ(name(*t.orders), "T2");
    }
    EXPECT_EQ(name(*t.orders), "T7");
    // This table was numbered only inside the run, so afterwards it is back to the bare T.
    EXPECT_EQ(name(*t.customers), "T");
}

TEST(MetadataTreeTest, AliasesAndNameMatching) {
    SampleTree t;
    t.orders->SetAlias("O1");
    CString text;
    t.orders->GetName(text);
    EXPECT_STREQ(text, "O1 (ORDERS)");
    // Once an alias is set, only the alias matches, in any case; the real name stops matching
    // until the alias is cleared.
    EXPECT_TRUE(t.orders->MatchesName("o1"));
    EXPECT_FALSE(t.orders->MatchesName("ORDERS"));
    EXPECT_TRUE(t.customers->MatchesName("customers"));

    t.orders->SetAlias("");
    // Weight and level are set before the alias is made, to show that CreateAlias carries them
    // over.
    t.orders->SetWeight(9);
    t.orders->SetQualificationLevel(1);
    // The alias is a further table in the same schema, with its own table number n. Its columns
    // are numbered again under it as {n,1} and {n,2}, so they do not collide with the originals.
    AtTable* alias = t.orders->CreateAlias("O2");
    EXPECT_EQ(alias->GetParent(), t.sales);
    EXPECT_TRUE(t.sales->GetChildList().Find(alias) != nullptr);
    EXPECT_STREQ(alias->GetAlias(), "O2");
    EXPECT_EQ(alias->GetWeight(), 9);
    EXPECT_EQ(alias->GetQualificationLevel(), 1);
    const DWORD n = alias->GetID().GetTableNumber();
    EXPECT_NE(n, t.orders->GetID().GetTableNumber());
    // This check is fatal because the head and tail of the child list are dereferenced next.
    ASSERT_EQ(alias->GetColumnCount(), 2);
    EXPECT_EQ(static_cast<AtMeta*>(alias->GetChildList().GetHead())->GetID(), MetaListID(n, 1));
    EXPECT_EQ(static_cast<AtMeta*>(alias->GetChildList().GetTail())->GetID(), MetaListID(n, 2));
}

TEST(MetadataTreeTest, DisplayAndFileSafeNames) {
    AtRoot root;
    auto* db = new AtDBase("D", "", "", "DB", "", &root);
    // The slash and the asterisk cannot appear in a file name on Windows; each becomes one
    // underscore.
    auto* table = new AtDbTable("A/B*C", db);
    CString text;
    table->GetFileSafeName(text);
    EXPECT_STREQ(text, "A_B_C");
    auto* customer = new AtDbTable("CUSTOMER_NAME", db);
    customer->GetDisplayName(text);
    EXPECT_STREQ(text, "Customer Name");

    auto* local = new AtTblParent("C:\\data", &root, AT_LEVEL_LOCAL_FOLDER);
    auto* file = new AtDbTable("C:\\data\\sales.zmb", local);
    EXPECT_TRUE(file->IsLocalTable());
    // For a local table the folder part is dropped first, and the dot before the extension stays.
    file->GetFileSafeName(text);
    EXPECT_STREQ(text, "sales.zmb");
}

TEST(MetadataTreeTest, FriendlyNames) {
    // Runs of underscores or spaces separate words and collapse to one space, and those at either
    // end vanish. Each word gets a capital and small letters after it, so "ID" becomes "Id" and
    // "_" leaves nothing.
    const char* const cases[][2] = {
        {"CUSTOMER_NAME", "Customer Name"}, {"__order__id_", "Order Id"}, {"ship  to", "Ship To"},
        {"_", ""}, {"A", "A"}, {"ID", "Id"}, {"", ""},
    };
    for (const auto& c : cases) {
        CString text(c[0]);
        MakeFriendlyName(text);
        EXPECT_STREQ(text, c[1]) << c[0];
    }
}

TEST(MetadataTreeTest, ChangeCaseAndCodes) {
    AtRoot root;
    auto* db = new AtDBase("Sales", "", "", "PX", "", &root);
    // Mode 2 leaves the name as it is, 1 makes it upper case and 0 lower case.
    db->ChangeCase(2);
    EXPECT_STREQ(db->GetName(), "Sales");
    db->ChangeCase(1);
    EXPECT_STREQ(db->GetName(), "SALES");
    db->ChangeCase(0);
    EXPECT_STREQ(db->GetName(), "sales");
    EXPECT_TRUE(db->IsPXCode());
    EXPECT_FALSE(db->HasOtherCode());
    // The fourth string is the database code, as in the constructor; replacing PX with OR turns
    // the answer of HasOtherCode around.
    db->SetDefinitionStrings("sales", "p", "h", "OR", "s");
    EXPECT_TRUE(db->HasOtherCode());
}

TEST(MetadataTreeTest, ColumnTypesMapToValueTypes) {
    // Several column types share a value type: 4, 8 and 11 all give 2, while 17 and 18 give 8.
    // Types 0, 9 and 16 give 0.
    const int cases[][2] = {{1, 3}, {3, 3}, {4, 2}, {8, 2}, {11, 2}, {9, 0}, {12, 4}, {13, 5},
                            {14, 6}, {15, 7}, {16, 0}, {17, 8}, {18, 8}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(ColumnTypeToExprType(c[0]), c[1]) << c[0];
}

TEST(MetadataTreeTest, DetachedCopyKeepsItsNames) {
    SampleTree t;
    t.orders->SetCorrelationNumber(1);
    // The copy has no parent and belongs to the caller, while the original stays in its table.
    std::unique_ptr<AtColumn> copy(t.price->CreateDetachedCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(t.price->GetParent(), t.orders);
    EXPECT_EQ(copy->GetParent(), nullptr);
    EXPECT_TRUE(copy->IsDetached());
    // Changing the number after copying shows that the copy keeps the names of its moment: it
    // still says T1 and ORDERS without having a table to ask.
    t.orders->SetCorrelationNumber(5);
    CString text;
    copy->GetFullQualifiedName(text);
    EXPECT_STREQ(text, "T1.\"PRICE\"");
    copy->GetName(text);
    EXPECT_STREQ(text, "ORDERS.\"PRICE\"");
}

}  // namespace

#include "CRqtSpecTable.h"

namespace {

TEST(MetadataTreeTest, TablesMakeTheirFromListNode) {
    SampleTree t;
    // These settings are in place before the node is made, since it takes its text, weight and
    // correlation name from the table. Level 1 leaves the catalog out of the text.
    t.orders->SetQualificationLevel(1);
    t.orders->SetCorrelationNumber(2);
    t.orders->SetWeight(7);
    std::unique_ptr<CRqtSpecAtomicTable> node(t.orders->CreateRequestSpecNode());
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->GetTableText(), "\"SALES\".\"ORDERS\"");
    EXPECT_EQ(node->GetWeight(), 7);
    CString correlation;
    node->GetCorrelationName(correlation);
    // The correlation name is kept apart from the table text, which does not contain T2.
    EXPECT_STREQ(correlation, "T2");
}

}  // namespace
