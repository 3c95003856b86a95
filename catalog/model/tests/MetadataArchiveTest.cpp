// Stored forms of the metadata tree: whole-tree round trips, the catalog
// file form, and hand-built fixtures of the older forms.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "ArchiveMode.h"
#include "catalog/model/AtColumnMetadataAddress.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/testsupport/CatalogTestSupport.h"

namespace {

// Compares two trees node by node (pre-order).
void ExpectSameTree(AtMeta* a, AtMeta* b) {
    MetaDataIter ia(a), ib(b);
    ia.First();
    ib.First();
    for (; ia.NotDone() && ib.NotDone(); ia.Next(), ib.Next()) {
        AtMeta* x = *ia;
        AtMeta* y = *ib;
        EXPECT_STREQ(x->GetRuntimeClass()->m_lpszClassName, y->GetRuntimeClass()->m_lpszClassName);
        EXPECT_STREQ(x->GetName(), y->GetName());
        EXPECT_EQ(x->GetID(), y->GetID()) << x->GetName().GetString();
        CString fx, fy;
        x->GetFullQualifiedName(fx);
        y->GetFullQualifiedName(fy);
        EXPECT_STREQ(fx, fy);
        if (x->GetParent() != nullptr) {
            EXPECT_STREQ(x->GetParent()->GetName(), y->GetParent()->GetName());
        }
    }
    EXPECT_TRUE(ia.IsDone());
    EXPECT_TRUE(ib.IsDone());
}

// Byte-exact round trips: the security texts are empty here, as their sealed
// form differs from one write to the next (see SecurityTexts... below).
struct RichTree : SampleTree {
    RichTree() {
        db->SetDefinitionStrings("SALESDB", "phys", "host", "DB", "");
        orders->SetAlias("O");
        orders->SetWeight(12);
        orders->SetSynonym(TRUE);
        orders->SetQualificationLevel(1);
        orderId->SetKey(TRUE);
        db->GetRetrConditions().m_nConditionOn = 1;
        db->GetRetrConditions().m_pattern = "CUST";
        local = new AtTblParent("LOCAL", root.get(), "C:\\data", "lhost", "");
    }
    AtTblParent* local;
};

TEST(MetadataArchiveTest, TreeRoundTripsByteExactly) {
    RichTree t;
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(t.root.get()); });
    std::unique_ptr<AtRoot> back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.reset(ReadTypedOwnedObject<AtRoot>(ar)); }), 0u);
    ASSERT_NE(back, nullptr);
    ExpectSameTree(t.root.get(), back.get());
    EXPECT_EQ(back->GetNextTableNumber(), t.root->GetNextTableNumber());
    AtDBase* db = back->GetDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_STREQ(db->GetPhysical(), "phys");
    EXPECT_STREQ(db->GetHost(), "host");
    EXPECT_STREQ(db->GetCode(), "DB");
    EXPECT_STREQ(db->GetRetrConditions().m_pattern, "CUST");
    AtTblParent* local = back->GetLocalDatabase();
    ASSERT_NE(local, nullptr);
    EXPECT_STREQ(local->GetPhysical(), "C:\\data");
    auto* orders = static_cast<AtTable*>(back->FindByID(t.orders->GetID()));
    EXPECT_STREQ(orders->GetAlias(), "O");
    EXPECT_EQ(orders->GetWeight(), 12);
    EXPECT_TRUE(orders->IsSynonym());
    EXPECT_EQ(orders->GetQualificationLevel(), 1);
    EXPECT_TRUE(static_cast<AtColumn*>(back->FindByID(t.orderId->GetID()))->IsKey());
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { ar.WriteObject(back.get()); }), bytes);
}

TEST(MetadataArchiveTest, CatalogFileFormLeavesOutColumnTexts) {
    RichTree t;
    Bytes full = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(t.root.get()); });
    Bytes catalogForm;
    {
        SavingCatalogScope saving;
        catalogForm = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(t.root.get()); });
    }
    // Four columns, each without the detached mark and two empty texts.
    EXPECT_EQ(full.size() - catalogForm.size(), 4u * 3u);
    std::unique_ptr<AtRoot> back;
    {
        CatalogReadScope reading(15972);
        EXPECT_EQ(LoadBytes(catalogForm, [&](MFCArchive& ar) { back.reset(ReadTypedOwnedObject<AtRoot>(ar)); }), 0u);
    }
    ExpectSameTree(t.root.get(), back.get());
    SavingCatalogScope saving;
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { ar.WriteObject(back.get()); }), catalogForm);
}

TEST(MetadataArchiveTest, OldCatalogsKeepTheJoinMapInTheRootStream) {
    AtRoot root;
    new AtDBase("D", "", "", "DB", "", &root);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&root); });
    // Put a 4-byte join map between the children and the counter.
    Bytes old(bytes.begin(), bytes.end() - 4);
    old = Cat({old, DWord(0xABCD), DWord(root.GetNextTableNumber())});
    CatalogReadScope reading(15300);
    std::unique_ptr<AtRoot> back;
    EXPECT_EQ(LoadBytes(old, [&](MFCArchive& ar) { back.reset(ReadTypedOwnedObject<AtRoot>(ar)); }), 0u);
    EXPECT_EQ(reading.Catalog().m_nJoinMapWord, 0xABCDu);
    EXPECT_EQ(back->GetNextTableNumber(), 2u);
}

// A column stored on its own (no parent): name, null parent, identifier,
// then the column's members.
Bytes ColumnHead(const std::string& name, DWORD table, DWORD serial) {
    return Cat({Str(name), Word(0), DWord(table), DWord(serial)});
}

TEST(MetadataArchiveTest, ColumnFormsUnderTheirGates) {
    AtColumn column;
    column.SetName("X");
    column.SetID(MetaListID(4, 2));
    column.SetType(12);
    column.SetKey(TRUE);
    const Bytes current = Cat({ColumnHead("X", 4, 2), Word(12), Byte(1), Byte(0), Str(""), Str("")});
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { column.Serialize(ar); }), current);

    struct Case {
        const char* what;
        WORD wCatalog;     // 0: no catalog being read
        WORD wReport;      // 0: no report being loaded
        Bytes bytes;
    };
    const Case cases[] = {
        {"in-memory form", 0, 0, current},
        {"catalog from 15923", 15923, 0, Cat({ColumnHead("X", 4, 2), Word(12), Byte(1)})},
        {"catalog before 15923", 15922, 0,
         Cat({ColumnHead("X", 4, 2), Word(12), Word(1), Word(0), Str(""), Str("")})},
        {"catalog before 15116", 15115, 0, Cat({ColumnHead("X", 4, 2), Word(12), Word(1)})},
        {"report of 15134", 0, 15134, Cat({ColumnHead("X", 4, 2), Word(12), Word(1)})},
        {"report of 15126", 0, 15126, Cat({Str("X"), Word(0), DWord(0xEEEE), Word(12), Word(1)})},
    };
    for (const Case& c : cases) {
        std::unique_ptr<CatalogReadScope> catalog;
        if (c.wCatalog != 0) catalog = std::make_unique<CatalogReadScope>(c.wCatalog);
        TestReport report(c.wReport);
        zeltest::ReportBeingRead loading(c.wReport != 0 ? &report : nullptr);
        AtColumn back;
        EXPECT_EQ(LoadBytes(c.bytes, [&](MFCArchive& ar) { back.Serialize(ar); }), 0u) << c.what;
        EXPECT_STREQ(back.GetName(), "X") << c.what;
        EXPECT_EQ(back.GetType(), 12) << c.what;
        EXPECT_TRUE(back.IsKey()) << c.what;
        EXPECT_FALSE(back.IsDetached()) << c.what;
        EXPECT_EQ(back.GetID(), c.wReport == 15126 ? MetaListID() : MetaListID(4, 2)) << c.what;
    }
}

TEST(MetadataArchiveTest, DetachedTextsSurviveInMemoryCopies) {
    SampleTree t;
    std::unique_ptr<AtColumn> copy(t.price->CreateDetachedCopy());
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(copy.get()); });
    std::unique_ptr<AtColumn> back;
    LoadBytes(bytes, [&](MFCArchive& ar) { back.reset(ReadTypedOwnedObject<AtColumn>(ar)); });
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->IsDetached());
    CString text;
    back->GetFullQualifiedName(text);
    EXPECT_STREQ(text, "T.\"PRICE\"");
}

// A table stored on its own: no parent, no columns.
Bytes TableHead(const std::string& name) { return Cat({Str(name), Word(0), DWord(7), DWord(0), Word(0)}); }

TEST(MetadataArchiveTest, TableFormsUnderTheirGates) {
    AtDbTable table;
    table.SetName("T");
    table.SetID(MetaListID(7, 0));
    table.SetAlias("A");
    table.SetWeight(3);
    table.SetSynonym(TRUE);
    const Bytes current = Cat({TableHead("T"), Str("A"), DWord(1), Word(0xFFFF), Byte(1), Word(3)});
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { table.Serialize(ar); }), current);

    AtDbTable back;
    EXPECT_EQ(LoadBytes(current, [&](MFCArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_EQ(back.GetQualificationLevel(), -1);
    EXPECT_EQ(back.GetWeight(), 3);
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { back.Serialize(ar); }), current);

    // A report of build 15110: no identifier, 4 skipped bytes, a 16-bit
    // synonym mark and no weight (5).
    TestReport report(15110);
    zeltest::ReportBeingRead loading(&report);
    const Bytes old = Cat({Str("T"), Word(0), Word(0), Str("A"), DWord(0x9999), DWord(1), Word(1), Word(1)});
    AtDbTable oldTable;
    EXPECT_EQ(LoadBytes(old, [&](MFCArchive& ar) { oldTable.Serialize(ar); }), 0u);
    EXPECT_EQ(oldTable.GetWeight(), 5);
    EXPECT_TRUE(oldTable.IsSynonym());
    EXPECT_EQ(oldTable.GetQualificationLevel(), 1);
}

// The security texts of database definitions may hold sign-on details: a
// file holds them sealed with the site key, never in clear; the clear form of
// older catalogs is read and sealed on the next write; in-memory copies carry
// the text as it is.
TEST(MetadataArchiveTest, SecurityTextsAreSealedInFilesAndClearFormsStillRead) {
    const char* kSecret = "UID=scott;PWD=tiger";
    AtDBase db("D", "phys", "host", "DB", kSecret, nullptr);
    AtTblParent local("L", nullptr, "C:\\data", "lhost", kSecret);
    for (AtMeta* p : std::initializer_list<AtMeta*>{&db, &local}) {
        const Bytes bytes = StoreBytes([&](MFCArchive& ar) { p->Serialize(ar); });
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_EQ(text.find("tiger"), std::string::npos);
        EXPECT_NE(text.find("sb1:"), std::string::npos);
    }
    const Bytes sealed = StoreBytes([&](MFCArchive& ar) { db.Serialize(ar); });
    AtDBase back;
    LoadBytes(sealed, [&](MFCArchive& ar) { back.Serialize(ar); });
    EXPECT_STREQ(back.GetSecurity(), kSecret);

    RetrConditions conditions;
    const Bytes tail = StoreBytes([&](MFCArchive& ar) { conditions.Serialize(ar); });
    const Bytes clear = Cat({Str("D"), Word(0), DWord(0), DWord(0), Word(0), Str("phys"), Str("DB"),
                             Str("UID=a;PWD=old"), Str("host"), tail});
    AtDBase older;
    EXPECT_EQ(LoadBytes(clear, [&](MFCArchive& ar) { older.Serialize(ar); }), 0u);
    EXPECT_STREQ(older.GetSecurity(), "UID=a;PWD=old");
    const Bytes upgraded = StoreBytes([&](MFCArchive& ar) { older.Serialize(ar); });
    EXPECT_EQ(std::string(upgraded.begin(), upgraded.end()).find("PWD=old"), std::string::npos);

    {
        // The clipboard leaves the process too.
        ArchiveModeScope transfer(ZEL_ARCHIVE_TRANSFER);
        const Bytes copied = StoreBytes([&](MFCArchive& ar) { db.Serialize(ar); });
        EXPECT_EQ(std::string(copied.begin(), copied.end()).find("tiger"), std::string::npos);
        AtDBase pasted;
        LoadBytes(copied, [&](MFCArchive& ar) { pasted.Serialize(ar); });
        EXPECT_STREQ(pasted.GetSecurity(), kSecret);
    }
    ArchiveModeScope copy(ZEL_ARCHIVE_DEEP_COPY);
    const Bytes inMemory = StoreBytes([&](MFCArchive& ar) { db.Serialize(ar); });
    EXPECT_NE(std::string(inMemory.begin(), inMemory.end()).find("tiger"), std::string::npos);
}

TEST(MetadataArchiveTest, DatabaseStringsAndLevelsInTheirOrder) {
    AtDBase db("D", "phys", "host", "DB", "", nullptr);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { db.Serialize(ar); });
    RetrConditions conditions;
    Bytes tail = StoreBytes([&](MFCArchive& ar) { conditions.Serialize(ar); });
    EXPECT_EQ(bytes, Cat({Str("D"), Word(0), DWord(0), DWord(0), Word(0), Str("phys"), Str("DB"), Str(""),
                          Str("host"), tail}));

    // A kind-4 level under a kind-4 level is written as a schema under a
    // catalog level.
    AtRoot root;
    auto* base = new AtDBase("D", "", "", "DB", "", &root);
    auto* outer = new AtTblParent("outer", base, AT_LEVEL_UNSETTLED);
    auto* inner = new AtTblParent("inner", outer, AT_LEVEL_UNSETTLED);
    auto* lone = new AtTblParent("lone", base, AT_LEVEL_UNSETTLED);
    StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&root); });
    EXPECT_EQ(outer->GetLevelKind(), AT_LEVEL_CATALOG);
    EXPECT_EQ(inner->GetLevelKind(), AT_LEVEL_SCHEMA);
    EXPECT_EQ(lone->GetLevelKind(), AT_LEVEL_UNSETTLED);

    // An unsettled level without children reads back unsettled.
    Bytes loneBytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&root); });
    std::unique_ptr<AtRoot> back;
    LoadBytes(loneBytes, [&](MFCArchive& ar) { back.reset(ReadTypedOwnedObject<AtRoot>(ar)); });
    auto* backLone = static_cast<AtTblParent*>(back->FindByID(lone->GetID()));
    ASSERT_NE(backLone, nullptr);
    EXPECT_EQ(backLone->GetLevelKind(), AT_LEVEL_UNSETTLED);
}

TEST(MetadataArchiveTest, ForeignChildIsRefused) {
    // A child list holding a retrieval-conditions object is not a tree.
    AtRoot root;
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&root); });
    RetrConditions intruder;
    Bytes objectBytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&intruder); });
    (void)objectBytes;
    // Root: class record, name, null parent, id, child count 1, then a
    // RetrConditions record, then the counter.
    Bytes head(bytes.begin(), bytes.end() - 6);  // up to the child count
    const std::string cls = "RetrConditions";
    Bytes bad = Cat({head, Word(1), Word(0xFFFF), Word(0), Word(static_cast<WORD>(cls.size())),
                     Bytes(cls.begin(), cls.end()), StoreBytes([&](MFCArchive& ar) { intruder.Serialize(ar); }),
                     DWord(1)});
    EXPECT_THROW(LoadBytes(bad, [&](MFCArchive& ar) { delete ReadTypedOwnedObject<AtRoot>(ar); }), CArchiveException);
}

}  // namespace

// Only a query column binds a column address. A damaged file that binds
// anything else is refused, and what the read made for it is freed (the
// leak check of the test run would see it otherwise).
TEST(MetadataArchiveTest, AnAddressBoundToAnythingButAQueryColumnIsRefused) {
    auto* pStray = new AtDbCol;
    AtColumnMetadataAddress address(static_cast<CObject*>(pStray));
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { address.Serialize(ar); });
    pStray->Release();
    AtColumnMetadataAddress back;
    int nCause = -1;
    try {
        LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); });
    } catch (CArchiveException& e) {
        nCause = e.m_cause;
    }
    EXPECT_EQ(nCause, CArchiveException::badClass);
    EXPECT_FALSE(back.IsBound());
}
