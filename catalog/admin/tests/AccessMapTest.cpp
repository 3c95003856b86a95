// The access maps: stored bytes in bucket order, bounds on stored counts,
// and the permission tests over folder nodes and metadata objects.
#include "AdminTestSupport.h"
#include "catalog/admin/AtCatalogSettings.h"
#include "AtNode.h"

namespace {

TEST(AccessMapStream, EntriesFollowTheBucketsOfTheirHash) {
    // Hashes 0x10002, 3 and 0x20001 all fall in bucket 3; a chain lists its
    // latest insertion first.
    AtCatalogSettings settings;
    AtCatListIdWordMap& map = settings.GetFolderAccessMap();
    map.SetAt(CatListID(CTime(1), 2), 0);
    map.SetAt(CatListID(CTime(0), 3), 0);
    map.SetAt(CatListID(CTime(2), 1), 0);
    CPersistentCatListIdToWordMapData persister;
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { persister.SerializeMap(ar, map); });
    // Each entry is written as time, identifier, then value. The three come out in the reverse of
    // their insertion order because they share one chain.
    EXPECT_EQ(bytes, Cat({W(3), D(2), D(1), W(0), D(0), D(3), W(0), D(1), D(2), W(0)}));

    AtCatListIdWordMap back;
    LoadBytes(bytes, [&](MFCArchive& ar) { persister.SerializeMap(ar, back); });
    EXPECT_EQ(back.GetCount(), 3);
    EXPECT_TRUE(back.Contains(CatListID(CTime(0), 3)));
}

TEST(AccessMapStream, MetaKeysHashOnTheirLowBytes) {
    AtMetaListIdWordMap map;
    map.SetAt(MetaListID(0x105, 0), 0);  // (5 << 16) % 17 = 327680 % 17 = 5
    map.SetAt(MetaListID(0, 2), 0);      // bucket 2
    CPersistentMetaListIdToWordMapData persister;
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { persister.SerializeMap(ar, map); });
    // Bucket 2 is written before bucket 5 although it was filled later. The key is stored whole as
    // 0x105, even though only its low byte enters the hash.
    EXPECT_EQ(bytes, Cat({W(2), D(0), D(2), W(0), D(0x105), D(0), W(0)}));
}

TEST(AccessMapStream, EmptyMapIsItsCountAlone) {
    AtMetaListIdWordMap map;
    CPersistentMetaListIdToWordMapData persister;
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { persister.SerializeMap(ar, map); }), W(0));
}

TEST(AccessMapStream, CountBeyondTheBytesIsRefused) {
    // The count claims 5000 entries while the bytes hold a single one, so loading must throw and
    // leave the map empty.
    const Bytes bytes = Cat({W(5000), D(1), D(1), W(0)});
    AtCatListIdWordMap map;
    CPersistentCatListIdToWordMapData persister;
    LoadBytes(bytes, [&](MFCArchive& ar) {
        EXPECT_THROW(persister.SerializeMap(ar, map), CArchiveException);
    });
    EXPECT_EQ(map.GetCount(), 0);
}

TEST(AccessMapStream, MapsBeyondTheSixteenBitCountAreNotStored) {
    AtMetaListIdWordMap map;
    // 65536 distinct keys are one more than a 16-bit count can express; cut to 16 bits the count
    // would read as 0.
    for (DWORD n = 1; n <= 0x10000; ++n) map.SetAt(MetaListID(n, 1), 0);
    CPersistentMetaListIdToWordMapData persister;
    EXPECT_THROW(StoreBytes([&](MFCArchive& ar) { persister.SerializeMap(ar, map); }), CArchiveException);
}

TEST(AccessMapStream, OlderFilesHaveNoSelectValuesMap) {
    AtCatalogSettings settings;
    AtNode node;
    node.SetID(CatListID(CTime(7), 9));
    settings.SetCanSelectValues(&node, FALSE);
    settings.SetNodePermitted(&node, FALSE);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { settings.Serialize(ar); });
    // The 12 bytes are a 2-byte count and one 10-byte entry, so this holds only while exactly one
    // node is denied and the map is the last thing written.
    bytes.resize(bytes.size() - 12);  // drop the select-values map
    AtCatalogSettings read;
    // The scope has to be alive while the settings are read, since it makes the shortened stream
    // count as an older one.
    CatalogVersionScope version(15876);
    LoadBytes(bytes, [&](MFCArchive& ar) { read.Serialize(ar); });
    EXPECT_FALSE(read.IsNodeOwnPermitted(&node));
    // The denial was in the dropped map, and a node with no entry counts as permitted.
    EXPECT_TRUE(read.CanSelectOwnValues(&node));
}

TEST(NodeAccess, DeniedParentDeniesChildWithoutOwnIdentifier) {
    AtCatalogSettings settings;
    AtNode folder;
    folder.SetID(CatListID(CTime(5), 1));
    AtNode item;
    item.SetParent(&folder);  // no valid identifier of its own
    settings.SetNodePermitted(&folder, FALSE);
    EXPECT_FALSE(settings.IsNodePermitted(&item));
    // The item has no entry itself; the denial comes from its parent alone, so permitting the
    // folder again is enough to free it.
    EXPECT_TRUE(settings.IsNodeOwnPermitted(&item));
    settings.SetNodePermitted(&folder, TRUE);
    EXPECT_TRUE(settings.IsNodePermitted(&item));
}

TEST(MetaAccess, DeniedTableDeniesItsColumnsUnlessTheyHaveNoIdentifier) {
    FakeAdminEnvironment env;
    // Declared after the environment it points to, so it is destroyed first.
    AtAdminEnvironmentScope scope(&env);
    FakeMeta* root = env.Add(nullptr, MetaListID(0, 0));
    FakeMeta* table = env.Add(root, MetaListID(3, 0));
    FakeMeta* column = env.Add(table, MetaListID(3, 1), true);
    FakeMeta* loose = env.Add(table, MetaListID(0, 0), true);
    AtCatalogSettings settings;
    settings.SetMetaPermitted(table, FALSE);
    EXPECT_FALSE(settings.IsMetaPermitted(column));
    EXPECT_TRUE(settings.IsMetaPermitted(loose));
    EXPECT_FALSE(settings.IsMetaPermitted(nullptr));

    CObList denied;
    // Collecting also tidies the map: a key that matches no object is removed from it, which the
    // last check confirms.
    settings.GetTableAccessMap().SetAt(MetaListID(99, 9), 0);  // names nothing any more
    settings.CollectDeniedColumns(denied);
    EXPECT_EQ(denied.GetCount(), 2);
    EXPECT_FALSE(settings.GetTableAccessMap().Contains(MetaListID(99, 9)));
}

}  // namespace
