// Stored forms of joins, join maps and join paths: byte-exact round trips
// and what older catalogs hold.
#include <gtest/gtest.h>

#include <memory>

#include "AtExpr.h"
#include "catalog/joins/JoinPath.h"
#include "catalog/joins/JoinTree.h"
#include "JoinsTestSupport.h"

namespace {

TEST(JoinsStoredFormTest, JoinRoundTripsByteExactly) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1, {"ID", "X"});
    catalog.AddTable("B", 2, {"ID", "X"});
    AtPath* pPath = catalog.Join("A", "B", 1);
    pPath->AddComparison(catalog.Column("A", "X"), catalog.Column("B", "X"), 21);
    // The mark and the option get values other than 0, which is what a join without them has, so
    // losing either one would be noticed.
    pPath->SetQueryEdited(TRUE);
    pPath->SetJoinOption(7);
    const Bytes stored = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(pPath); });

    std::unique_ptr<AtPath> pLoaded;
    LoadBytes(stored, [&](MFCArchive& ar) { pLoaded.reset(ReadTypedOwnedObject<AtPath>(ar)); });
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->GetJoinType(), 1);
    EXPECT_EQ(pLoaded->GetQueryEdited(), 1);
    EXPECT_EQ(pLoaded->GetJoinOption(), 7);
    ASSERT_NE(pLoaded->GetExpression(), nullptr);
    // ID 18 ID 26 X 21 X: two comparisons of three tokens and the 26 between them.
    EXPECT_EQ(pLoaded->GetExpression()->GetTokenCount(), 7);
    // The tables are found again in the catalog in use.
    EXPECT_EQ(pLoaded->GetFirstTable(), catalog.Table("A"));
    EXPECT_EQ(pLoaded->GetSecondTable(), catalog.Table("B"));
    // Storing the loaded join again also covers what the checks above do not look at.
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { ar.WriteObject(pLoaded.get()); }), stored);
}

TEST(JoinsStoredFormTest, JoinOfCatalogBefore15930HasNoMarkAndOption) {
    JoinsCatalog catalog;
    AtDbTable* pA = catalog.AddTable("A", 1);
    AtDbTable* pB = catalog.AddTable("B", 2);
    // Ids (two DWORDs each), no condition (null record), type 1, then what
    // a newer catalog would hold next (left unread by the old form).
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        // Written piece by piece, as the current Serialize would add the mark and the option. The
        // bytes end right after the type, so trying to read more would run past the end.
        pA->GetID().Write(ar);
        pB->GetID().Write(ar);
        ar.WriteObject(nullptr);
        ar.WriteWord(static_cast<WORD>(1));
    });
    // Set only after the bytes are written, and one below 15930, the first version with the two
    // extra fields.
    catalog.SetStoredVersion(15929);
    LoadingCatalogScope loading;
    AtPath path;
    // Serialize is called directly because the bytes hold only the join's contents, without the
    // class record that WriteObject puts before an object.
    LoadBytes(bytes, [&](MFCArchive& ar) { path.Serialize(ar); });
    EXPECT_EQ(path.GetFirstTable(), pA);
    EXPECT_EQ(path.GetSecondTable(), pB);
    EXPECT_EQ(path.GetJoinType(), 1);
    EXPECT_EQ(path.GetQueryEdited(), 0);
    EXPECT_EQ(path.GetJoinOption(), 0);
    EXPECT_FALSE(path.HasJoinExpression());
}

TEST(JoinsStoredFormTest, JoinMapRoundTripsByteExactly) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.AddTable("C", 3);
    catalog.Join("A", "B");
    catalog.Join("B", "C", 3);
    // Together the three joins cover a condition with the default type, one with type 3 and a join
    // with no condition at all.
    catalog.BareJoin("A", "C");
    const Bytes stored = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&catalog.GetMap()); });
    std::unique_ptr<AtMap> pLoaded;
    LoadBytes(stored, [&](MFCArchive& ar) { pLoaded.reset(ReadTypedOwnedObject<AtMap>(ar)); });
    ASSERT_NE(pLoaded, nullptr);
    ASSERT_EQ(pLoaded->GetJoins().GetCount(), 3);
    // Stored as B-C and looked up as C, B.
    EXPECT_NE(pLoaded->FindEntry(catalog.Table("C"), catalog.Table("B")), nullptr);
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { ar.WriteObject(pLoaded.get()); }), stored);
}

TEST(JoinsStoredFormTest, JoinPathRoundTripsByteExactly) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    catalog.AddTable("B", 2);
    catalog.AddTable("D", 3);
    catalog.AddTable("L", 4);
    catalog.Join("A", "B");
    catalog.Join("B", "D", 1);
    // L has no join, so the stored path holds a lone table as well as a group.
    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), TableList(catalog, {"A", "B", "D", "L"}));
    ASSERT_EQ(DescribeGroups(path), "A-B B-D");
    ASSERT_EQ(DescribeLoneTables(path), "L");
    // The metadata goes first, so the path's nodes name its tables.
    const Bytes stored = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(catalog.GetRootNode());
        ar.WriteObject(&path);
    });

    // The root is declared before the path and so destroyed after it, because the path's nodes
    // refer to the root's tables.
    std::unique_ptr<AtRoot> pRoot;
    std::unique_ptr<JoinPath> pLoaded;
    LoadBytes(stored, [&](MFCArchive& ar) {
        pRoot.reset(ReadTypedOwnedObject<AtRoot>(ar));
        pLoaded.reset(ReadTypedOwnedObject<JoinPath>(ar));
    });
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(DescribeGroups(*pLoaded), "A-B B-D");
    EXPECT_EQ(DescribeLoneTables(*pLoaded), "L");
    ASSERT_NE(pLoaded->GetCurrentGroup(), nullptr);
    // The current group must be the very object in the list of groups, not a second copy of it.
    EXPECT_EQ(pLoaded->GetCurrentGroup(), pLoaded->GetGroup(0));
    // Comes from the join B-D, which was made with type 1.
    EXPECT_TRUE(pLoaded->HasOuterJoin());
    // Writes the loaded root, not the catalog's, since the loaded path names the tables of that
    // root. The order must be the same as before for the bytes to match.
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) {
                  ar.WriteObject(pRoot.get());
                  ar.WriteObject(pLoaded.get());
              }),
              stored);
}

TEST(JoinsStoredFormTest, JoinPathWithoutCurrentGroupStoresAnEmptyOne) {
    JoinsCatalog catalog;
    catalog.AddTable("A", 1);
    JoinPath path(catalog.GetRootNode(), &catalog.GetMap(), TableList(catalog, {"A"}));
    // A single table needs no join, so there is no group that could be the current one.
    ASSERT_EQ(path.GetCurrentGroup(), nullptr);
    const Bytes stored = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(catalog.GetRootNode());
        ar.WriteObject(&path);
    });
    std::unique_ptr<AtRoot> pRoot;
    std::unique_ptr<JoinPath> pLoaded;
    LoadBytes(stored, [&](MFCArchive& ar) {
        pRoot.reset(ReadTypedOwnedObject<AtRoot>(ar));
        pLoaded.reset(ReadTypedOwnedObject<JoinPath>(ar));
    });
    EXPECT_EQ(pLoaded->GetGroupCount(), 0);
    // The empty group in the stored form must come back as null, and must not be counted as a
    // group above.
    EXPECT_EQ(pLoaded->GetCurrentGroup(), nullptr);
    EXPECT_EQ(DescribeLoneTables(*pLoaded), "A");
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) {
                  ar.WriteObject(pRoot.get());
                  ar.WriteObject(pLoaded.get());
              }),
              stored);
}

TEST(JoinsStoredFormTest, JoinPathOfCatalogBefore15930IsEmpty) {
    JoinsCatalog catalog;
    catalog.SetStoredVersion(15929);
    LoadingCatalogScope loading;
    JoinPath path;
    // The path is read on its own, without a class record. In this version it must end up like a
    // new one, whatever bytes are there.
    LoadBytes(Bytes{0x02, 0x00}, [&](MFCArchive& ar) { path.Serialize(ar); });
    EXPECT_EQ(path.GetGroupCount(), 0);
    EXPECT_TRUE(path.GetLoneTables().IsEmpty());
    EXPECT_EQ(path.GetCurrentGroup(), nullptr);
}

}  // namespace

namespace {

TEST(JoinsStoredFormTest, JoinOfCatalogBefore15360NamesItsTablesAsObjects) {
    JoinsCatalog catalog;
    AtDbTable* pA = catalog.AddTable("A", 1);
    AtDbTable* pB = catalog.AddTable("B", 2);
    // The metadata first, then the join with its tables as references, no
    // condition and type 2.
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        // An archive writes an object in full once and then refers back to it, so with the root
        // first, the two tables that follow are only references.
        ar.WriteObject(catalog.GetRootNode());
        ar.WriteObject(pA);
        ar.WriteObject(pB);
        ar.WriteObject(nullptr);
        ar.WriteWord(static_cast<WORD>(2));
    });
    std::unique_ptr<AtRoot> pRoot;
    AtPath path;
    LoadBytes(bytes, [&](MFCArchive& ar) {
        // The root is stored in the current form and must be read before the version is lowered to
        // 15300, which is meant for the join alone.
        pRoot.reset(ReadTypedOwnedObject<AtRoot>(ar));
        // The join's part of the stream is read as the old catalog's.
        catalog.SetStoredVersion(15300);
        LoadingCatalogScope loading;
        zeltest::SetWhatTheArchiveReads(ar);
        path.Serialize(ar);
    });
    // Stops the test here on null, as the next line reads the name through the pointer.
    ASSERT_NE(path.GetFirstTable(), nullptr);
    EXPECT_EQ(path.GetFirstTable()->GetName(), "A");
    // The stored join has no ids of its own in this form, so both must be taken from the tables it
    // refers to.
    EXPECT_EQ(path.GetFirstID(), pA->GetID());
    EXPECT_EQ(path.GetSecondID(), pB->GetID());
    EXPECT_EQ(path.GetJoinType(), 2);
}

}  // namespace
