// The tables facade: names among a parent's children (aliases count by
// their alias), renaming with aliases, the delete cascade over catalog
// items, filters and joins, the impact warning, qualifier levels and joins
// for new tables.
#include "FacadesTestSupport.h"

#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "catalog/joins/AtPath.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/facades/EditFoldersFacade.h"
#include "catalog/facades/EditTablesFacade.h"
#include "NotBuilt.h"

#include <vector>

namespace {

// Gives the children in list order, so expected lists must follow the order in which children were
// attached. An aliased table reads name=alias: CLIENT with the alias BUYERS gives "CLIENT=BUYERS",
// while a table without an alias gives its bare name. The cast relies on every child being an
// AtMeta.
std::vector<std::string> ChildNames(const AtParent* pParent) {
    std::vector<std::string> names;
    const CObList& children = pParent->GetChildList();
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        const auto* pChild = static_cast<const AtMeta*>(children.GetNext(pos));
        std::string name = pChild->GetName().GetString();
        if (const auto* pTable = dynamic_cast<const AtTable*>(pChild); pTable != nullptr && pTable->HasAlias())
            name += std::string("=") + pTable->GetAlias().GetString();
        names.push_back(name);
    }
    return names;
}

// Stands in for the user's reply: ConfirmImpact hands it the impact, and the test sets the answer
// beforehand. The counts start at -1 so that a warning never asked for can't be mistaken for one
// that reported zero items or joins.
class RecordingWarning : public IImpactWarning {
public:
    BOOL Confirm(const CatalogImpact& impact) override {
        ++shown;
        items = static_cast<int>(impact.items.GetCount());
        joins = static_cast<int>(impact.joins.GetCount());
        return answer;
    }
    int shown = 0;
    int items = -1;
    int joins = -1;
    BOOL answer = TRUE;
};

class EditTablesTest : public FacadeTest {
protected:
    void SetUp() override {
        FacadeTest::SetUp();
        // The facade is built without arguments and has to find its root through the open catalog,
        // so the catalog is made and installed first.
        MakeCatalog(m_file, PathOf("tables.cat"), {"Sales"});
        m_pFacade = std::make_unique<CEditTablesFacade>();
        m_meta = FindSample(m_pFacade->GetRoot());
        // A fatal assertion inside MakeCatalog returns from that function only, not from SetUp.
        // FindSample turns a missing root or table into null, so this check stops the test before
        // its body dereferences one.
        ASSERT_NE(m_meta.orders, nullptr);
        // The installed pointer refers to a member of this fixture, so the previous warning is
        // kept and put back in TearDown before the fixture is destroyed.
        m_previousWarning = SetImpactWarning(&m_warning);
        m_previousMaker = CEditFoldersFacade::SetColumnItemMaker(MakeTestColumnItem);
    }
    // Undoes SetUp in reverse: the hooks go back first, then the facade is destroyed while its
    // catalog is still open, then the file is closed, and last the base class clears the open
    // catalog.
    void TearDown() override {
        CEditFoldersFacade::SetColumnItemMaker(m_previousMaker);
        SetImpactWarning(m_previousWarning);
        m_pFacade.reset();
        m_file.Close();
        FacadeTest::TearDown();
    }
    AtUserProfile* Creator() { return m_file.GetCatalogAdmin()->GetCreatorProfile(); }
    AtMap* Map() { return m_file.GetMap(); }
    AtFolder* Sales() { return dynamic_cast<AtFolder*>(m_file.GetCatList()->FindByName("Sales")); }
    // Uses EXPECT because a fatal assertion can't be used in a function that returns a value. The
    // cast holds only while MakeTestColumnItem is the installed maker, as SetUp arranges.
    TestColumnItem* AddColumnItem(AtColumn* pColumn, const char* name) {
        CEditFoldersFacade folders;
        AtNode* pItem = nullptr;
        EXPECT_EQ(folders.AddColumnItem(pColumn, Sales(), pItem, name, FALSE), EDIT_FOLDERS_DONE);
        return static_cast<TestColumnItem*>(pItem);
    }

    CatFile m_file;
    std::unique_ptr<CEditTablesFacade> m_pFacade;
    SampleMeta m_meta;
    RecordingWarning m_warning;
    IImpactWarning* m_previousWarning = nullptr;
    CEditFoldersFacade::ColumnItemMaker m_previousMaker = nullptr;
};

TEST(EditTablesNames, AnAliasedTableIsKnownByItsAlias) {
    AtRoot root;
    auto* pLevel = new AtTblParent("SALES", &root, AT_LEVEL_SCHEMA);
    new AtDbTable("CUSTOMERS", pLevel, FALSE, "Orders");  // an alias called Orders
    new AtDbTable("LINES", pLevel, FALSE, "L2");         // an aliased table named LINES
    new AtDbTable("PLAIN", pLevel);
    CEditTablesFacade facade;  // no catalog: the name checks need none
    struct Case {
        const char* name;
        int code;
    };
    // A table with an alias occupies only the alias. CUSTOMERS is known as Orders, so "Orders" is
    // taken; LINES is known as L2, so "LINES" is free and "L2" is not. Blanks around a name are
    // ignored in the comparison, but case counts: "plain" is free beside PLAIN.
    const Case cases[] = {
        {"Orders", EDIT_TABLES_NAME_USED}, {" Orders ", EDIT_TABLES_NAME_USED}, {"LINES", EDIT_TABLES_DONE},
        {"L2", EDIT_TABLES_NAME_USED},     {"PLAIN", EDIT_TABLES_NAME_USED},    {"plain", EDIT_TABLES_DONE},
        {"  ", EDIT_TABLES_EMPTY_NAME},    {"", EDIT_TABLES_EMPTY_NAME},
    };
    for (const Case& c : cases) EXPECT_EQ(facade.CheckName(pLevel, c.name), c.code) << c.name;

    AtDbTable* pTable = nullptr;
    EXPECT_EQ(facade.CreateTable(pLevel, "Orders", pTable), EDIT_TABLES_NAME_USED);
    // A refused creation leaves the output pointer null.
    EXPECT_EQ(pTable, nullptr);
    // The check sees LINES, which is free because the existing LINES table goes by L2. Trimming
    // serves the check alone: the leading blank stays in the stored name, unlike in
    // AddQualifierLevel.
    ASSERT_EQ(facade.CreateTable(pLevel, " LINES", pTable), EDIT_TABLES_DONE);
    EXPECT_EQ(pTable->GetName(), " LINES");  // stored as given
    EXPECT_EQ(pTable->GetParent(), pLevel);
    AtColumn* pColumn = nullptr;
    ASSERT_EQ(facade.CreateColumn(pTable, 4, "ID", pColumn), EDIT_TABLES_DONE);
    EXPECT_EQ(pColumn->GetTable(), pTable);
    EXPECT_EQ(pColumn->GetType(), 4);
    EXPECT_EQ(facade.CreateColumn(pTable, 4, "ID", pColumn), EDIT_TABLES_NAME_USED);
    AtTblParent* pQualifier = nullptr;
    ASSERT_EQ(facade.CreateQualifier(&root, AT_LEVEL_CATALOG, "NORTH", pQualifier), EDIT_TABLES_DONE);
    EXPECT_EQ(pQualifier->GetLevelKind(), AT_LEVEL_CATALOG);
    AtTable* pAlias = nullptr;
    // An alias competes with the names its sibling tables are known by, so L2 is refused although
    // no table has it as its real name.
    EXPECT_EQ(facade.CreateAlias(pTable, "L2", pAlias), EDIT_TABLES_NAME_USED);
    ASSERT_EQ(facade.CreateAlias(pTable, "L3", pAlias), EDIT_TABLES_DONE);
    EXPECT_EQ(pAlias->GetAlias(), "L3");
    // The alias has its base table's columns, here the single ID created above.
    EXPECT_EQ(pAlias->GetColumnCount(), 1);
    EXPECT_EQ(facade.CreateTable(nullptr, "X", pTable), CATALOG_FACADE_NO_OBJECT);
}

// Each refusal must leave the names alone, which the child list after the successful rename shows.
// The rename reaches the alias as a new base name, CLIENT, but its own alias BUYERS stays, and the
// order of the children doesn't change.
TEST_F(EditTablesTest, RenamingATableRenamesItsAliases) {
    AtTable* pAlias = nullptr;
    ASSERT_EQ(m_pFacade->CreateAlias(m_meta.customers, "BUYERS", pAlias), EDIT_TABLES_DONE);
    EXPECT_EQ(m_pFacade->RenameObject(m_meta.customers, "ITEMS"), EDIT_TABLES_NAME_USED);
    EXPECT_EQ(m_pFacade->RenameObject(m_meta.customers, " "), EDIT_TABLES_EMPTY_NAME);
    ASSERT_EQ(m_pFacade->RenameObject(m_meta.customers, "CLIENT"), EDIT_TABLES_DONE);
    EXPECT_EQ(ChildNames(m_meta.db),
              (std::vector<std::string>{"ORDERS", "CLIENT", "ITEMS", "CLIENT=BUYERS"}));
    // A column is renamed among its table's columns.
    AtColumn* pName = ColumnOf(m_meta.customers, "NAME");
    EXPECT_EQ(m_pFacade->RenameObject(pName, "ID"), EDIT_TABLES_NAME_USED);
    EXPECT_EQ(m_pFacade->RenameObject(pName, "FULLNAME"), EDIT_TABLES_DONE);
    m_pFacade->SetWeight(m_meta.orders, 9);
    m_pFacade->SetQualificationLevel(m_meta.orders, 2);
    m_pFacade->SetKey(pName, TRUE);
    EXPECT_EQ(m_meta.orders->GetWeight(), 9);
    EXPECT_EQ(m_meta.orders->GetQualificationLevel(), 2);
    EXPECT_TRUE(pName->IsKey());
}

// For each kind of dependent, the setup pairs one that must go with one that must stay, so the
// test fails if the cascade removes too little and also if it removes too much.
TEST_F(EditTablesTest, DeletingATableTakesEverythingThatDependsOnIt) {
    AtColumn* pCustomerId = ColumnOf(m_meta.customers, "ID");
    AtColumn* pCustomerName = ColumnOf(m_meta.customers, "NAME");
    AtColumn* pOrderCust = ColumnOf(m_meta.orders, "CUSTID");
    AtColumn* pOrderItem = ColumnOf(m_meta.orders, "ITEMID");
    AtColumn* pItemId = ColumnOf(m_meta.items, "ID");

    // Catalog items: two of the table's columns, one calculated item that
    // reaches one of them, and items that stay.
    TestColumnItem* pNameItem = AddColumnItem(pCustomerName, "Customer");
    AddColumnItem(pCustomerId, "Customer Id");
    TestColumnItem* pLabelItem = AddColumnItem(ColumnOf(m_meta.items, "LABEL"), "Label");
    // This item holds no column itself. It is found only because its CollectReferencing asks
    // pNameItem, whose column belongs to CUSTOMERS.
    auto* pCalc = new TestCalcItem("Greeting", pNameItem);
    Sales()->AddChild(pCalc);
    auto* pOtherCalc = new TestCalcItem("Shown", pLabelItem);
    Sales()->AddChild(pOtherCalc);

    // Filters: the table's own, and one of another table that uses its
    // column; a filter that stays.
    FilterEnvironment env;
    // env took hold of the catalog's environment when it was built just above, so it can forward
    // to it once this scope puts env in force. The scope has to cover DeleteObject, which needs
    // ExprRefersTo to tell which filters read the deleted columns.
    AtAdminEnvironmentScope envScope(&env);
    Creator()->SetTableFilter(m_meta.customers, new AtExpr(pCustomerName, nullptr, "f1", 0));
    // ORDERS itself stays, yet this filter reads CUSTOMERS.ID and must go with that column. The
    // ITEMS filter below reads only ITEMS.ID and must survive.
    Creator()->SetTableFilter(m_meta.orders, new AtExpr(pCustomerId, nullptr, "f2", 0));
    Creator()->SetTableFilter(m_meta.items, new AtExpr(pItemId, nullptr, "f3", 0));
    Creator()->SetMetaPermitted(m_meta.customers, FALSE);

    // Joins: the table's own join, and one between other tables.
    AtPath* pGone = Map()->NewJoin(m_meta.orders, m_meta.customers);
    pGone->AddComparison(pOrderCust, pCustomerId, 18);
    AtPath* pKept = Map()->NewJoin(m_meta.orders, m_meta.items);
    pKept->AddComparison(pOrderItem, pItemId, 18);

    CObList objects;
    objects.AddTail(m_meta.customers);
    // Confirming only counts and asks; nothing is removed until DeleteObject is called separately.
    ASSERT_TRUE(m_pFacade->ConfirmImpact(objects));
    EXPECT_EQ(m_warning.shown, 1);
    EXPECT_EQ(m_warning.items, 3);  // both column items and the calculated item
    EXPECT_EQ(m_warning.joins, 1);

    // The ID is copied now because m_meta.customers must not be used after the deletion.
    const MetaListID customersId = m_meta.customers->GetID();
    // Shows that the access entry exists beforehand; otherwise the later check that it is gone
    // would pass without anything having been removed.
    ASSERT_TRUE(Creator()->GetTableAccessMap().Contains(customersId));
    m_pFacade->DeleteObject(m_meta.customers);

    EXPECT_EQ(ChildNames(m_meta.db), (std::vector<std::string>{"ORDERS", "ITEMS"}));
    std::vector<std::string> items;
    for (POSITION pos = Sales()->GetChildren().GetHeadPosition(); pos != nullptr;)
        items.push_back(static_cast<AtNode*>(Sales()->GetChildren().GetNext(pos))->GetName().GetString());
    EXPECT_EQ(items, (std::vector<std::string>{"Label", "Shown"}));
    EXPECT_EQ(Creator()->GetTableFilter(m_meta.orders), nullptr);
    EXPECT_NE(Creator()->GetTableFilter(m_meta.items), nullptr);
    EXPECT_FALSE(Creator()->GetTableAccessMap().Contains(customersId));
    // Fatal, because GetHead on the next line needs a list that isn't empty.
    ASSERT_EQ(Map()->GetJoins().GetCount(), 1);
    EXPECT_EQ(Map()->GetJoins().GetHead(), pKept);
}

// Two joins start at ORDERS, but only the one to ITEMS compares ITEMID. Deleting that column must
// remove this join and leave the one on CUSTID, which is recognised by its second table.
TEST_F(EditTablesTest, DeletingAColumnTakesTheJoinsThatUseIt) {
    AtColumn* pOrderItem = ColumnOf(m_meta.orders, "ITEMID");
    AtPath* pJoin = Map()->NewJoin(m_meta.orders, m_meta.items);
    pJoin->AddComparison(pOrderItem, ColumnOf(m_meta.items, "ID"), 18);
    Map()->NewJoin(m_meta.orders, m_meta.customers)
        ->AddComparison(ColumnOf(m_meta.orders, "CUSTID"), ColumnOf(m_meta.customers, "ID"), 18);
    m_pFacade->DeleteObject(pOrderItem);
    EXPECT_EQ(ColumnOf(m_meta.orders, "ITEMID"), nullptr);
    ASSERT_EQ(Map()->GetJoins().GetCount(), 1);
    EXPECT_EQ(static_cast<AtPath*>(Map()->GetJoins().GetHead())->GetSecondTable(), m_meta.customers);
    // The root is never deleted.
    m_pFacade->DeleteObject(m_meta.root);
    EXPECT_EQ(m_file.GetRoot(CATFILE_LOAD_NEVER), m_meta.root);
}

TEST_F(EditTablesTest, DeletingALevelTakesItsTablesWithTheirItemsAndJoins) {
    ASSERT_EQ(m_pFacade->AddQualifierLevel("DBO", AT_LEVEL_SCHEMA), EDIT_TABLES_DONE);
    AtTblParent* pHr = nullptr;
    ASSERT_EQ(m_pFacade->CreateQualifier(m_meta.db, AT_LEVEL_SCHEMA, "HR", pHr), EDIT_TABLES_DONE);
    // DBO is the head because AddQualifierLevel made it the only child of the database and HR was
    // appended after it.
    auto* pDbo = static_cast<AtTblParent*>(m_meta.db->GetChildList().GetHead());
    AddColumnItem(ColumnOf(m_meta.items, "LABEL"), "Label");
    // This join has no comparisons, so no column ties it to the level. It can be found only
    // through the tables it connects.
    Map()->NewJoin(m_meta.orders, m_meta.items);
    CObList objects;
    objects.AddTail(pDbo);
    EXPECT_TRUE(m_pFacade->ConfirmImpact(objects));
    EXPECT_EQ(m_warning.items, 1);  // found through the tables below the level

    m_pFacade->DeleteObject(pDbo);
    // HR is a sibling of the deleted level and must stay, even though it is empty.
    EXPECT_EQ(ChildNames(m_meta.db), (std::vector<std::string>{"HR"}));
    EXPECT_TRUE(Sales()->GetChildren().IsEmpty());
    EXPECT_TRUE(Map()->GetJoins().IsEmpty());
}

TEST_F(EditTablesTest, ImpactWarningOnlyWhenCatalogItemsAreAffected) {
    AtPath* pJoin = Map()->NewJoin(m_meta.orders, m_meta.items);
    pJoin->AddComparison(ColumnOf(m_meta.orders, "ITEMID"), ColumnOf(m_meta.items, "ID"), 18);
    CObList objects;
    objects.AddTail(m_meta.items);
    EXPECT_TRUE(m_pFacade->ConfirmImpact(objects));  // only a join: no warning
    EXPECT_EQ(m_warning.shown, 0);

    AddColumnItem(ColumnOf(m_meta.items, "LABEL"), "Label");
    // The answer passes straight through: FALSE from the warning makes ConfirmImpact return FALSE.
    // The count of 1 afterwards also shows that the join-only call above never asked.
    m_warning.answer = FALSE;
    EXPECT_FALSE(m_pFacade->ConfirmImpact(objects));
    EXPECT_EQ(m_warning.shown, 1);

    // Without a warning installed the facade fails loudly, asking nobody.
    SetImpactWarning(nullptr);
    // The objects still include ITEMS with its Label item, so a warning is due here. With no
    // affected item, the call would return TRUE without needing one.
    EXPECT_THROW(m_pFacade->ConfirmImpact(objects), ZelNotBuiltException);
    EXPECT_TRUE(m_presenter.Boxes().empty());

    // The message box form asks OK / Cancel.
    MessageBoxImpactWarning messageBox;
    SetImpactWarning(&messageBox);
    m_presenter.Answer(IDCANCEL);
    EXPECT_FALSE(m_pFacade->ConfirmImpact(objects));
    // Fatal, since the next line reads the first box. The mask there lets the style carry other
    // bits as well, such as an icon.
    ASSERT_EQ(m_presenter.Boxes().size(), 1u);
    EXPECT_NE(m_presenter.Boxes()[0].style & MB_OKCANCEL, 0u);
    m_presenter.Answer(IDOK);
    EXPECT_TRUE(m_pFacade->ConfirmImpact(objects));
}

// A new level goes between the database and its present children, which all move below it in the
// same order. Adding the schema and then the catalog gives database, NORTH, DBO, tables.
TEST_F(EditTablesTest, AddingQualifierLevels) {
    EXPECT_EQ(m_pFacade->AddQualifierLevel("  ", AT_LEVEL_SCHEMA), EDIT_TABLES_EMPTY_NAME);
    ASSERT_EQ(m_pFacade->AddQualifierLevel(" DBO ", AT_LEVEL_SCHEMA), EDIT_TABLES_DONE);
    ASSERT_EQ(ChildNames(m_meta.db), (std::vector<std::string>{"DBO"}));  // trimmed
    auto* pSchema = static_cast<AtTblParent*>(m_meta.db->GetChildList().GetHead());
    EXPECT_EQ(ChildNames(pSchema), (std::vector<std::string>{"ORDERS", "CUSTOMERS", "ITEMS"}));
    EXPECT_EQ(m_meta.orders->GetParent(), pSchema);

    // Only one schema level may exist, and the refusal must leave the tree as it was.
    EXPECT_EQ(m_pFacade->AddQualifierLevel("OTHER", AT_LEVEL_SCHEMA), EDIT_TABLES_SCHEMA_LEVEL_EXISTS);
    EXPECT_EQ(ChildNames(m_meta.db), (std::vector<std::string>{"DBO"}));

    ASSERT_EQ(m_pFacade->AddQualifierLevel("NORTH", AT_LEVEL_CATALOG), EDIT_TABLES_DONE);
    ASSERT_EQ(ChildNames(m_meta.db), (std::vector<std::string>{"NORTH"}));
    auto* pCatalog = static_cast<AtTblParent*>(m_meta.db->GetChildList().GetHead());
    EXPECT_EQ(pCatalog->GetLevelKind(), AT_LEVEL_CATALOG);
    EXPECT_EQ(pSchema->GetParent(), pCatalog);
    EXPECT_EQ(pSchema->GetLevelKind(), AT_LEVEL_SCHEMA);
    // The table has moved down two levels, yet a lookup by ID from the root must still reach the
    // same object.
    EXPECT_EQ(m_pFacade->GetRoot()->FindByID(m_meta.orders->GetID()), m_meta.orders);
}

// Removing the level merges the tables of all its qualifiers into the database, where they must
// have distinct names. A clash makes the call return FALSE and change nothing.
TEST_F(EditTablesTest, RemovingQualifierLevels) {
    EXPECT_TRUE(m_pFacade->RemoveQualifierLevel());  // no level: nothing to do
    ASSERT_EQ(m_pFacade->AddQualifierLevel("DBO", AT_LEVEL_SCHEMA), EDIT_TABLES_DONE);
    auto* pDbo = static_cast<AtTblParent*>(m_meta.db->GetChildList().GetHead());
    AtTblParent* pHr = nullptr;
    ASSERT_EQ(m_pFacade->CreateQualifier(m_meta.db, AT_LEVEL_SCHEMA, "HR", pHr), EDIT_TABLES_DONE);
    AtDbTable* pPeople = nullptr;
    ASSERT_EQ(m_pFacade->CreateTable(pHr, "PEOPLE", pPeople), EDIT_TABLES_DONE);
    AtDbTable* pClash = nullptr;
    // Allowed here, because names need to differ only within one parent; DBO and HR may each hold
    // an ORDERS. The clash arises only when both would land in the database.
    ASSERT_EQ(m_pFacade->CreateTable(pHr, "ORDERS", pClash), EDIT_TABLES_DONE);

    EXPECT_FALSE(m_pFacade->RemoveQualifierLevel());
    EXPECT_EQ(ChildNames(m_meta.db), (std::vector<std::string>{"DBO", "HR"}));
    // PEOPLE clashes with nothing but stays too: the removal moves all tables or none.
    EXPECT_EQ(ChildNames(pHr), (std::vector<std::string>{"PEOPLE", "ORDERS"}));

    // An alias stands for the name: the second ORDERS, known as ORDERS2, is
    // no clash.
    pClash->SetAlias("ORDERS2");
    ASSERT_TRUE(m_pFacade->RemoveQualifierLevel());
    // DBO's tables come first and HR's follow, each group in its old order.
    EXPECT_EQ(ChildNames(m_meta.db),
              (std::vector<std::string>{"ORDERS", "CUSTOMERS", "ITEMS", "PEOPLE", "ORDERS=ORDERS2"}));
    EXPECT_EQ(pPeople->GetParent(), m_meta.db);
    (void)pDbo;
}

// The result tells whether a new table was left without a join, not whether joins were made. These
// first two modes add none and still return FALSE, so the map has to be checked as well.
TEST_F(EditTablesTest, JoinsForNewTables) {
    CObList newTables;
    newTables.AddTail(m_meta.orders);
    EXPECT_FALSE(m_pFacade->ProposeJoinsForTables(newTables, AT_MATCH_NONE));
    EXPECT_FALSE(m_pFacade->ProposeJoinsForTables(newTables, AT_MATCH_NONE_2));
    EXPECT_TRUE(Map()->GetJoins().IsEmpty());

    EXPECT_FALSE(m_pFacade->ProposeJoinsForTables(newTables, AT_MATCH_ONE));
    EXPECT_FALSE(Map()->GetJoins().IsEmpty());
    EXPECT_EQ(Map()->GetExistingJoinTree(), nullptr);

    AtDbTable* pLonely = nullptr;
    ASSERT_EQ(m_pFacade->CreateTable(m_meta.db, "LONELY", pLonely), EDIT_TABLES_DONE);
    AtColumn* pColumn = nullptr;
    // The type matches that of the sample ID columns, but the name matches no other column. A
    // shared type alone must not produce a join, so LONELY stays unjoined and the call returns
    // TRUE.
    ASSERT_EQ(m_pFacade->CreateColumn(pLonely, 4, "NOTHING_ALIKE", pColumn), EDIT_TABLES_DONE);
    CObList lonely;
    lonely.AddTail(pLonely);
    EXPECT_TRUE(m_pFacade->ProposeJoinsForTables(lonely, AT_MATCH_ONE));  // the dialog warns
    CObList none;
    // With no new tables, none can be left unjoined, so the result is FALSE.
    EXPECT_FALSE(m_pFacade->ProposeJoinsForTables(none, AT_MATCH_ONE));
}

}  // namespace
