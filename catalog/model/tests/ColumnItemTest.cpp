// Catalog column items: finding their column, validation, copies, their
// stored forms, and a whole catalog model surviving an archive round trip.
#include <gtest/gtest.h>

#include <string>

#include "ArchiveMode.h"
#include "catalog/model/AtDbCol.h"
#include "AtExpr.h"
#include "NotBuilt.h"
#include "catalog/model/AtFolder.h"
#include "catalog/testsupport/CatalogTestSupport.h"

namespace {

// Errors are plain objects here; a recorder counts what the item reports.
class TestError : public CObject {
public:
    explicit TestError(int kind) : m_kind(kind) {}
    // RecordingServices compares errors by this number alone, so two errors of the same kind count
    // as duplicates whatever column they concern.
    int m_kind;
};

// Answers the column item's questions during a test. A lost column gives an error of kind 101, a
// denied one kind 103, so a test can tell from the kind which check failed. At most one column,
// m_pDenied, is refused; while it is null, every real column is permitted.
class RecordingServices : public IAtColumnItemServices {
public:
    CObject* CreateLostColumnError(AtDbCol*) override { return new TestError(101); }
    CObject* CreateDeniedColumnError(AtColumn*) override { return new TestError(103); }
    // Takes over pError: it either joins the tail of the list or is deleted here as a duplicate,
    // so the caller must not touch it afterwards. The casts rely on the list holding nothing but
    // TestError objects, and pErrors must not be null.
    void AddErrorUnlessDuplicate(CObList* pErrors, CObject* pError) override {
        auto* pNew = static_cast<TestError*>(pError);
        // GetNext returns the element at pos and moves pos on, which is why the loop header has no
        // step of its own.
        for (POSITION pos = pErrors->GetHeadPosition(); pos != nullptr;) {
            if (static_cast<TestError*>(pErrors->GetNext(pos))->m_kind == pNew->m_kind) {
                delete pNew;
                return;
            }
        }
        pErrors->AddTail(pNew);
    }
    BOOL IsColumnPermitted(AtColumn* pColumn) override { return pColumn != m_pDenied; }
    AtColumn* m_pDenied = nullptr;
};

// Installs a set of services for its own lifetime and then puts the previous one back, so scopes
// can nest and an early return from a failed ASSERT still restores the state. It holds a plain
// pointer: declare the services before the scope, so that they are destroyed after it.
class ServicesScope {
public:
    explicit ServicesScope(IAtColumnItemServices* p) : m_pPrevious(SetColumnItemServices(p)) {}
    ~ServicesScope() { SetColumnItemServices(m_pPrevious); }

private:
    IAtColumnItemServices* m_pPrevious;
};

// CObList does not delete the objects it points to, so each test that collects errors must free
// them itself.
void DeleteAll(CObList& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

TEST(ColumnItemTest, FindsItsColumnInTheCatalogInUse) {
    SampleTree t;
    TestCatalog catalog(15972, t.root.get());
    CatalogBeingReadScope inUse(&catalog);
    AtDbCol item(t.price, nullptr, "Price", 0, FALSE, FALSE, FALSE);
    EXPECT_EQ(item.GetDataType(), 2);
    EXPECT_EQ(item.GetMetaColumn(), t.price);
    EXPECT_TRUE(item.CanBePushedDown());
    EXPECT_TRUE(item.MatchesNullFlag(0));
    CString text;
    item.GetDisplayText(text);
    EXPECT_STREQ(text, "[SALESDB.NORTH.SALES.ORDERS.PRICE]");
    CObList tables, columns;
    item.CollectTables(tables);
    // Collecting again from the same item must not list the table twice: the count below stays at
    // 1.
    item.CollectTables(tables);
    item.CollectColumns(columns);
    EXPECT_EQ(tables.GetCount(), 1);
    EXPECT_EQ(tables.GetHead(), t.orders);
    EXPECT_EQ(columns.GetHead(), t.price);
    t.orders->SetCorrelationNumber(4);
    // Cleared first, so the check below holds whether GetSqlName assigns or appends. Correlation
    // number 4 then gives the qualifier T4.
    text.Empty();
    item.GetSqlName(text);
    EXPECT_STREQ(text, "T4.\"PRICE\"");

    // Dropped from the metadata: lost, not pushed down, one error only.
    RecordingServices services;
    ServicesScope scope(&services);
    t.orders->DeleteChild(t.price);
    // The item has cached the column it found above. Without this reset it could go on answering
    // with that pointer and not notice that the column has left the tree.
    item.ResetCachedColumn();
    EXPECT_EQ(item.GetMetaColumn(), nullptr);
    EXPECT_FALSE(item.CanBePushedDown());
    CObList errors;
    EXPECT_FALSE(item.Validate(&errors, FALSE));
    // Both calls report kind 101; the recorder deletes the second error, so one remains.
    EXPECT_FALSE(item.Validate(&errors, FALSE));
    EXPECT_EQ(errors.GetCount(), 1);
    // A null list is allowed and the answer is still FALSE. The item must not hand the null list
    // on to the services, because the recorder would dereference it.
    EXPECT_FALSE(item.Validate(nullptr, FALSE));
    DeleteAll(errors);
}

TEST(ColumnItemTest, ValidationAndDeniedColumns) {
    SampleTree t;
    TestCatalog catalog(15972, t.root.get());
    CatalogBeingReadScope inUse(&catalog);
    RecordingServices services;
    ServicesScope scope(&services);
    AtDbCol item(t.name, nullptr, "Name", 0, FALSE, FALSE, FALSE);
    CObList errors;
    EXPECT_TRUE(item.Validate(&errors, FALSE));
    // The column is still found in the catalog; only the permission answer changes. That is why
    // the error is of kind 103 and not the 101 of a lost column.
    services.m_pDenied = t.name;
    EXPECT_FALSE(item.Validate(&errors, FALSE));
    ASSERT_EQ(errors.GetCount(), 1);
    EXPECT_EQ(static_cast<TestError*>(errors.GetHead())->m_kind, 103);
    EXPECT_FALSE(item.Validate(nullptr, TRUE));  // quiet: no error added
    EXPECT_EQ(errors.GetCount(), 1);
    DeleteAll(errors);
}

// With no services installed a column item's validation fails loudly,
// naming the service, rather than passing on a silent stand-in.
TEST(ColumnItemTest, ValidationWithoutServicesRaisesTheNotBuiltError) {
    SampleTree t;
    TestCatalog catalog(15972, t.root.get());
    CatalogBeingReadScope inUse(&catalog);
    // Null takes away whatever services are installed. The scope puts them back even when Validate
    // leaves by an exception.
    ServicesScope none(nullptr);
    AtDbCol item(t.name, nullptr, "Name", 0, FALSE, FALSE, FALSE);
    try {
        // The quiet flag holds back reported errors, not this exception.
        item.Validate(nullptr, TRUE);
        FAIL() << "no error";
    } catch (const ZelNotBuiltException& e) {
        // Only the interface name is looked for, so the rest of the function text may change
        // freely.
        EXPECT_NE(std::string(e.GetFunction()).find("IAtColumnItemServices"), std::string::npos) << e.GetFunction();
    }
}

TEST(ColumnItemTest, ColumnCopyWorksWithoutTheCatalog) {
    SampleTree t;
    AtDbCol item(t.price, nullptr, "Price", 0, FALSE, FALSE, FALSE);
    {
        TestCatalog catalog(15972, t.root.get());
        CatalogBeingReadScope inUse(&catalog);
        // The copy is taken while a catalog is in use. Both scopes end with this block, so the
        // checks that follow can be met only from the copy.
        item.SetColumnCopy(TRUE);
    }
    ASSERT_NE(item.GetColumnCopy(), nullptr);
    EXPECT_EQ(item.GetMetaColumn(), item.GetColumnCopy());
    // The copy is enough to validate against; this test installs no services of its own either.
    EXPECT_TRUE(item.Validate(nullptr, TRUE));  // no catalog in use
    item.SetColumnCopy(FALSE);
    EXPECT_EQ(item.GetColumnCopy(), nullptr);
    // With the copy released and no catalog in use there is nothing left to resolve the address
    // in, so the item gives null rather than the column it was built from.
    EXPECT_EQ(item.GetMetaColumn(), nullptr);

    // A private item with its own copy keeps it when the copy is released.
    AtDbCol own(t.price, nullptr, "Own", 0, TRUE, TRUE, TRUE);
    // Compare the first test, where an item built with its three marks FALSE gives the opposite
    // answer to this check and the next.
    EXPECT_FALSE(own.MatchesNullFlag(0));
    EXPECT_FALSE(own.CanBePushedDown());
    own.SetColumnCopy(FALSE);
    own.DetachColumn();  // private: nothing
}

TEST(ColumnItemTest, StoredFormsUnderTheirGates) {
    SampleTree t;
    AtDbCol item(t.price, nullptr, "Price", 0, FALSE, FALSE, FALSE);
    // The part that all rows below share: the value's base data and the address. Storing it
    // separately leaves only the item's own tail to be spelled out by hand.
    const Bytes head = StoreBytes([&](MFCArchive& ar) {
        // The qualified call bypasses the virtual override, so only the AtValue part is written.
        item.AtValue::Serialize(ar);
        // GetAddress returns a const reference while Serialize, which also serves loading, is not
        // const; hence the cast.
        const_cast<AtColumnMetadataAddress&>(item.GetAddress()).Serialize(ar);
    });
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { item.Serialize(ar); });
    EXPECT_EQ(bytes, Cat({head, Byte(0), Byte(0), Word(0), Byte(0)}));

    // Zero means that no catalog is being read, or no report loaded. Each row sets at most one of
    // the two, so one gate is tested at a time.
    struct Case {
        const char* what;
        WORD wCatalog;
        WORD wReport;
        Bytes tail;
    };
    // Older forms hold 16-bit marks and fewer of them. The catalog tails shrink from 8 bytes to 6
    // to 4, the report tails from 6 to 4 to 2, against 5 bytes in the current form. The catalog
    // rows use the last number before each gate (15922, 15119, 15115), so a comparison that is off
    // by one reads the wrong length.
    const Case cases[] = {
        {"current", 0, 0, Cat({Byte(0), Byte(0), Word(0), Byte(0)})},
        {"catalog before 15923", 15922, 0, Cat({Word(0), Word(0), Word(0), Word(0)})},
        {"catalog before 15120", 15119, 0, Cat({Word(0), Word(0), Word(0)})},
        {"catalog before 15116", 15115, 0, Cat({Word(0), Word(0)})},
        {"report of 15148", 0, 15148, Cat({Word(0), Word(0), Word(0)})},
        {"report of 15134", 0, 15134, Cat({Word(0), Word(0)})},
        {"report of 15114", 0, 15114, Cat({Word(0)})},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CatalogReadScope> catalog;
        // Held by pointer so that the scope opens only for rows that name a catalog, yet lasts to
        // the end of the pass.
        if (c.wCatalog != 0) catalog = std::make_unique<CatalogReadScope>(c.wCatalog);
        TestReport report(c.wReport);
        zeltest::ReportBeingRead loading(c.wReport != 0 ? &report : nullptr);
        // Reports before 15115 end the address after its value type.
        Bytes input = Cat({head, c.tail});
        // The shared head is in the current form, whose address ends in two bytes that such a
        // report lacks. Left in, they would shift the tail by two bytes.
        if (c.wReport == 15114) input = Cat({Bytes(head.begin(), head.end() - 2), c.tail});
        AtDbCol back;
        EXPECT_EQ(LoadBytes(input, [&](MFCArchive& ar) { back.Serialize(ar); }), 0u) << c.what;
        // The stored marks are zero in all rows, so each form must load as the same plain item:
        // not private, no snapshot mark, no column copy.
        EXPECT_FALSE(back.IsPrivate()) << c.what;
        EXPECT_FALSE(back.GetSnapshotMark()) << c.what;
        EXPECT_EQ(back.GetColumnCopy(), nullptr) << c.what;
    }
}

TEST(ColumnItemTest, MemoryCopiesKeepTheCachedColumn) {
    SampleTree t;
    TestCatalog catalog(15972, t.root.get());
    CatalogBeingReadScope inUse(&catalog);
    AtDbCol item(t.price, nullptr, "Price", 0, FALSE, FALSE, FALSE);
    // This call also fills the cache that the copies below are expected to carry.
    ASSERT_EQ(item.GetMetaColumn(), t.price);
    for (int mode : {2, 3, 4}) {
        // The mode has to cover the store and the load alike, since both sides must agree on the
        // form of the bytes.
        ArchiveModeScope scope(mode);
        const Bytes bytes = StoreBytes([&](MFCArchive& ar) { item.Serialize(ar); });
        AtDbCol copy;
        LoadBytes(bytes, [&](MFCArchive& ar) { copy.Serialize(ar); });
        // Hides the catalog, so the column can come only from the copied cache. The scope ends
        // with the pass, which puts the catalog back for the next mode and for the file case after
        // the loop.
        CatalogBeingReadScope none(nullptr);
        EXPECT_EQ(copy.GetMetaColumn(), t.price) << mode;  // no lookup needed
    }
    // Through a file the column is found again on first use.
    const Bytes fileForm = StoreBytes([&](MFCArchive& ar) { item.Serialize(ar); });
    AtDbCol fromFile;
    LoadBytes(fileForm, [&](MFCArchive& ar) { fromFile.Serialize(ar); });
    EXPECT_EQ(fromFile.GetMetaColumn(), t.price);
}

// A catalog built in code, written as the catalog file writes its parts and
// read back: names, identifiers, paths and addresses come back unchanged.
TEST(CatalogModelTest, SurvivesAnArchiveRoundTrip) {
    SampleTree t;
    t.orders->SetAlias("O");
    AtCatList list;
    // Set before any child is added: a list without a time stamp hands out null identifiers.
    list.SetTimeStamp(CTime(0x61000000));
    auto* sales = new AtFolder(nullptr, "Sales", 0);
    list.AddChild(sales);
    auto* orders = new AtFolder(nullptr, "Orders", 0);
    sales->AddChild(orders);
    orders->AddChild(new AtNode(nullptr, "Notes", 0x0100));
    std::vector<std::unique_ptr<AtDbCol>> items;
    for (AtColumn* c : {t.orderId, t.price, t.name}) {
        CString name;
        c->GetDisplayName(name);
        items.push_back(std::make_unique<AtDbCol>(c, nullptr, name, 0, FALSE, FALSE, FALSE));
    }

    Bytes rootStream, listStream, itemStream;
    {
        TestCatalog catalog(15972, t.root.get());
        CatalogBeingReadScope inUse(&catalog);
        // Puts the writes below into the catalog file form, which the read side matches with
        // CatalogReadScope.
        SavingCatalogScope saving;
        rootStream = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(t.root.get()); });
        listStream = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&list); });
        itemStream = StoreBytes([&](MFCArchive& ar) {
            for (auto& item : items) ar.WriteObject(item.get());
        });
    }

    // These owners are declared before the reading scope, so they are destroyed after it and the
    // catalog does not outlive the tree it points to.
    std::unique_ptr<AtRoot> root;
    std::unique_ptr<AtCatList> backList;
    std::vector<std::unique_ptr<AtDbCol>> backItems;
    CatalogReadScope reading(15972);
    LoadBytes(rootStream, [&](MFCArchive& ar) { root.reset(ReadTypedOwnedObject<AtRoot>(ar)); });
    ASSERT_NE(root, nullptr);
    // The tree just read must become the catalog's root before the items are resolved, as they
    // look up their columns in the catalog in use.
    reading.Catalog().m_pRoot = root.get();
    LoadBytes(listStream, [&](MFCArchive& ar) { backList.reset(ReadTypedOwnedObject<AtCatList>(ar)); });
    LoadBytes(itemStream, [&](MFCArchive& ar) {
        // The stream holds no count, so exactly as many items are read as were written.
        for (size_t i = 0; i < items.size(); ++i) backItems.emplace_back(ReadTypedOwnedObject<AtDbCol>(ar));
    });
    ASSERT_NE(backList, nullptr);
    // Set by hand on the list read back, because NewID below gives a null identifier while a list
    // has no time stamp.
    backList->SetTimeStamp(list.GetTimeStamp());

    // Folders: names, identifiers and paths.
    AtNode* notes = backList->FindByName("\\Sales\\Orders\\Notes");
    ASSERT_NE(notes, nullptr);
    CString path;
    notes->GetPath(path);
    EXPECT_STREQ(path, "\\Sales\\Orders\\Notes");
    EXPECT_TRUE(notes->GetID() == list.FindByName("Sales\\Orders\\Notes")->GetID());
    EXPECT_EQ(notes->GetFlags(), 0x0100);
    // Three nodes took serials 1 to 3, so the counter stands at 4 and the next identifier must be
    // 4. A counter lost in the round trip would hand out serials already in use.
    EXPECT_EQ(backList->NewID().GetSerial(), static_cast<DWORD>(list.GetIDCounter()));

    // Column items: the same addresses, resolving into the new tree.
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_NE(backItems[i], nullptr);
        EXPECT_STREQ(backItems[i]->GetName(), items[i]->GetName());
        EXPECT_TRUE(backItems[i]->IsSameColumn(*items[i]));
        CString a, b;
        items[i]->GetDisplayText(a);
        backItems[i]->GetDisplayText(b);
        EXPECT_STREQ(a, b);
        AtColumn* column = backItems[i]->GetMetaColumn();
        ASSERT_NE(column, nullptr);
        // Names and identifiers are equal in both trees; only the root shows that the column was
        // found in the new one.
        EXPECT_EQ(column->GetRoot(), root.get());
        EXPECT_EQ(column->GetID(), items[i]->GetAddress().GetID());
        column->GetName(a);
        static_cast<AtColumn*>(t.root->FindByID(column->GetID()))->GetName(b);
        EXPECT_STREQ(a, b);
    }
    EXPECT_STREQ(backItems[1]->GetName(), "Price");
    // The address carries the alias set at the top, not the table's name.
    EXPECT_STREQ(backItems[1]->GetAddress().GetTableName(), "O");
}

TEST(CatalogModelTest, ColumnItemInsideAnExpression) {
    SampleTree t;
    TestCatalog catalog(15972, t.root.get());
    CatalogBeingReadScope inUse(&catalog);
    auto* column = new AtDbCol(t.price, nullptr, "Price", 0, FALSE, FALSE, FALSE);
    AtExpr item(column, nullptr, "Price", 0);
    EXPECT_TRUE(item.IsSingleValueReference());
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&item); });
    std::unique_ptr<AtExpr> back;
    LoadBytes(bytes, [&](MFCArchive& ar) { back.reset(ReadTypedOwnedObject<AtExpr>(ar)); });
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->GetName(), "Price");
    // Storing the result again and comparing bytes covers every stored field without naming each
    // one.
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { ar.WriteObject(back.get()); }), bytes);
}

}  // namespace

namespace {

TEST(CatalogModelTest, TablesBecomeFoldersOfColumnItems) {
    SampleTree t;
    AtCatList list;
    list.SetTimeStamp(CTime(5));
    AtFolder* first = list.AddTableFolder(t.orders, nullptr, nullptr, "");
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "Orders");
    EXPECT_EQ(first->GetParent(), &list);
    EXPECT_TRUE(first->GetID().IsValid());
    // The table name is already taken in the list, so this folder becomes Orders_2. Passing the
    // first folder places the new one before it, which makes it the head of the list.
    AtFolder* second = list.AddTableFolder(t.orders, nullptr, first, "");
    EXPECT_STREQ(second->GetName(), "Orders_2");
    EXPECT_EQ(list.GetChildren().GetHead(), second);
    CObList columns;
    columns.AddTail(t.name);
    // The folder is named after the table of the column passed in, and it goes under the given
    // parent instead of the list.
    AtFolder* named = list.AddColumnsFolder(columns, first, nullptr);
    EXPECT_STREQ(named->GetName(), "Customers");
    EXPECT_EQ(named->GetParent(), first);
    // Column items join the folders once expressions are tree nodes.
    const INT_PTR nItems = std::is_base_of_v<AtNode, AtExpr> ? 2 : 0;
    EXPECT_EQ(second->GetChildren().GetCount(), nItems);
}

}  // namespace

#include "CExprStructural.h"

namespace {

TEST(ColumnItemTest, SqlNodeCarriesTextOnlyForOwnColumns) {
    SampleTree t;
    t.orders->SetCorrelationNumber(1);
    AtDbCol item(t.price, nullptr, "Price", 0, FALSE, FALSE, FALSE);
    // The caller owns the node that is built, hence the unique_ptr.
    std::unique_ptr<CExpr> node(item.BuildRequestExpr());
    auto* column = dynamic_cast<CExprDbCol*>(node.get());
    ASSERT_NE(column, nullptr);
    // An ordinary item leaves the text empty and is identified by its address alone.
    EXPECT_TRUE(column->GetColumnText().IsEmpty());
    ASSERT_NE(column->GetAddress(), nullptr);
    EXPECT_TRUE(*static_cast<AtColumnMetadataAddress*>(column->GetAddress()) == item.GetAddress());

    AtDbCol own(t.price, nullptr, "Own", 0, TRUE, TRUE, FALSE);
    std::unique_ptr<CExpr> ownNode(own.BuildRequestExpr());
    // An own column carries its SQL text in the node; correlation number 1 gives the qualifier T1.
    EXPECT_STREQ(static_cast<CExprDbCol*>(ownNode.get())->GetColumnText(), "T1.\"PRICE\"");
}

}  // namespace
