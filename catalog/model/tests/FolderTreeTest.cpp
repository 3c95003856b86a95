// The folder tree: unique names, path lookup, identifiers, merging from a
// master, and the catalog's dependency and ids maps.
#include <gtest/gtest.h>

#include "catalog/model/AtFolder.h"
#include "catalog/model/CIdsMap.h"
#include "catalog/testsupport/CatalogTestSupport.h"
#include "catalog/model/ValueDependencyMap.h"

namespace {

// A small tree shared by the tests: the list holds A, A holds B, and B holds the node Name. The
// tree owns its nodes, so the plain pointers are good only while the nodes stay in it; a test that
// takes one out must free it.
struct SampleFolders {
    SampleFolders() {
        // The time stamp comes first, or the nodes would get null identifiers. Each node then
        // joins a parent that is already in the tree, which gives A, B and Name the serials 1, 2
        // and 3.
        list.SetTimeStamp(CTime(0x5000));
        a = new AtFolder(nullptr, "A", 0);
        list.AddChild(a);
        b = new AtFolder(nullptr, "B", 0);
        a->AddChild(b);
        item = new AtNode(nullptr, "Name", 0);
        b->AddChild(item);
    }
    AtCatList list;
    AtFolder* a;
    AtFolder* b;
    AtNode* item;
};

TEST(FolderTreeTest, NewRootListAndIdentifiers) {
    AtCatList list;
    EXPECT_TRUE(list.IsPermitted());
    EXPECT_TRUE(list.CanSelectValues());
    EXPECT_TRUE(list.NewID().IsNull());  // no time stamp yet
    // The refused request did not use up a serial: the counter still stands at 1.
    EXPECT_EQ(list.GetIDCounter(), 1);
    list.SetTimeStamp(CTime(77));
    const CatListID first = list.NewID();
    // The identifier takes the counter's value before it is raised: serial 1 is given and the
    // counter moves to 2.
    EXPECT_EQ(first.GetSerial(), 1u);
    EXPECT_EQ(first.GetTime().GetTime(), 77);
    EXPECT_EQ(list.GetIDCounter(), 2);

    SampleFolders f;
    EXPECT_EQ(f.a->GetID().GetSerial(), 1u);
    EXPECT_EQ(f.b->GetID().GetSerial(), 2u);
    EXPECT_EQ(f.item->GetID().GetSerial(), 3u);
    EXPECT_EQ(f.list.FindByID(f.item->GetID()), f.item);
    EXPECT_EQ(f.item->GetRootCatList(), &f.list);
    CString path;
    f.item->GetPath(path);
    EXPECT_STREQ(path, "\\A\\B\\Name");
    // Replaces the path already in the string instead of adding to it.
    f.item->GetQualifiedName(path);
    EXPECT_STREQ(path, "\"A\".\"B\".\"Name\"");
}

TEST(FolderTreeTest, NamesAreMadeUniqueExactly) {
    SampleFolders f;
    auto* second = new AtNode(nullptr, "Name", 0);
    f.b->AddChild(second);
    // The first free suffix is 2, as the node without a suffix counts as number one.
    EXPECT_STREQ(second->GetName(), "Name_2");
    auto* lower = new AtNode(nullptr, "name", 0);
    f.b->AddChild(lower);
    // Names are compared with their case, so this one is free and stays as it is.
    EXPECT_STREQ(lower->GetName(), "name");
    // Created with a parent: unique name, identifier kept.
    auto* kept = new AtNode(f.b, "Name", 0);
    EXPECT_STREQ(kept->GetName(), "Name_3");
    // The constructor makes the name unique but draws no identifier from the list, unlike
    // AddChild.
    EXPECT_TRUE(kept->GetID().IsNull());
    EXPECT_EQ(kept->GetParent(), f.b);
}

TEST(FolderTreeTest, PathLookup) {
    SampleFolders f;
    struct Case {
        const char* path;
        bool found;
    };
    // The leading backslash is optional, case matters, and each part must match in full: neither
    // the longer AA nor the shorter Nam will do. A path that goes on below a plain node finds
    // nothing.
    const Case cases[] = {
        {"\\A\\B\\Name", true}, {"A\\B\\Name", true}, {"\\a\\B\\Name", false},
        {"\\AA\\B\\Name", false}, {"\\A\\B\\Nam", false}, {"\\A\\B\\Name\\x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(f.list.FindByName(c.path) == f.item, c.found) << c.path;
    // The class filter is not passed on from the list.
    EXPECT_EQ(f.list.FindByName("A\\B\\Name", RUNTIME_CLASS(AtFolder)), f.item);
    // Asked directly, a folder does apply the filter to itself: A matches by name but is no
    // AtCatList.
    EXPECT_EQ(f.a->FindByName("A", RUNTIME_CLASS(AtCatList)), nullptr);
    EXPECT_EQ(f.a->FindByName("\\A", RUNTIME_CLASS(AtFolder)), f.a);
}

TEST(FolderTreeTest, RemoveInsertAndReplace) {
    SampleFolders f;
    AtNode stranger(nullptr, "S", 0);
    AtFolder elsewhere;
    stranger.SetParent(&elsewhere);
    // Removing a node that is not a child must leave it alone; clearing its parent here would cut
    // it off from the folder it belongs to.
    f.b->RemoveChild(&stranger);
    EXPECT_EQ(stranger.GetParent(), &elsewhere);

    auto* first = new AtNode(nullptr, "First", 0);
    f.b->InsertChildBefore(f.item, first);
    EXPECT_EQ(f.b->GetChildren().GetHead(), first);
    auto* last = new AtNode(nullptr, "First", 0);
    f.b->InsertChildAfter(f.item, last);
    EXPECT_EQ(f.b->GetChildren().GetTail(), last);
    EXPECT_STREQ(last->GetName(), "First_2");

    f.b->RemoveChild(f.item);
    EXPECT_EQ(f.item->GetParent(), nullptr);
    // RemoveChild hands the node back without deleting it, so the test has to free it.
    std::unique_ptr<AtNode> removed(f.item);

    auto* replacement = new AtNode(nullptr, "First", 0);
    f.b->ReplaceChild(last, replacement);
    // The replaced node also passes to the caller.
    std::unique_ptr<AtNode> old(last);
    // The name First is still held by another child, but First_2 went with the node replaced, so
    // that suffix is free again and the result is not First_3.
    EXPECT_STREQ(replacement->GetName(), "First_2");
    replacement->SetParent(f.b);

    CObList doomed;
    doomed.AddTail(first);
    // Called on the list although the node sits deeper, in B. The node is deleted, so its pointer
    // must not be used again; only the replacement is left in B.
    f.list.RemoveAndDeleteNodes(doomed);
    EXPECT_EQ(f.b->GetChildren().GetCount(), 1);
}

TEST(FolderTreeTest, HasFlagLooksBelow) {
    SampleFolders f;
    EXPECT_FALSE(f.a->HasFlag(AT_NODE_FROM_MASTER));
    // With FALSE as second argument the call sets the bit. The flag is on Name only, yet A, two
    // levels up, reports it.
    f.item->ModifyFlags(AT_NODE_FROM_MASTER, FALSE);
    EXPECT_TRUE(f.a->HasFlag(AT_NODE_FROM_MASTER));
}

TEST(FolderTreeTest, MergeFromMasterReplacesMasterFolders) {
    AtCatList client;
    client.SetTimeStamp(CTime(1));
    auto* local = new AtFolder(nullptr, "Local", 0);
    client.AddChild(local);
    auto* oldMaster = new AtFolder(nullptr, "Shared", 0);
    client.AddChild(oldMaster);
    // An unflagged node inside a folder that shares its name with one in the master. The merge
    // replaces the folder whole, so this node goes too, as the last check shows.
    oldMaster->AddChild(new AtNode(nullptr, "mine", 0));
    auto* flagged = new AtNode(nullptr, "theirs", AT_NODE_FROM_MASTER);
    oldMaster->AddChild(flagged);

    AtCatList master;
    master.SetTimeStamp(CTime(2));
    auto* shared = new AtFolder(nullptr, "Shared", 0);
    master.AddChild(shared);
    shared->AddChild(new AtNode(nullptr, "fresh", 0));

    // Pointers to the old Shared folder and its children are not to be used after this call.
    EXPECT_TRUE(client.MergeFromMaster(master));
    ASSERT_EQ(client.GetChildren().GetCount(), 2);
    EXPECT_EQ(client.GetChildren().GetHead(), local);
    auto* merged = static_cast<AtFolder*>(client.GetChildren().GetTail());
    EXPECT_STREQ(merged->GetName(), "Shared");
    // The mark is put on by the merge: the master's own folder was created with flags 0.
    EXPECT_TRUE(merged->GetFlags() & AT_NODE_FROM_MASTER);
    EXPECT_NE(client.FindByName("Shared\\fresh"), nullptr);
    EXPECT_EQ(client.FindByName("Shared\\mine"), nullptr);
}

TEST(FolderTreeTest, FolderTreeRoundTrips) {
    SampleFolders f;
    f.item->SetFlags(0x0100);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&f.list); });
    std::unique_ptr<AtCatList> back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.reset(ReadTypedOwnedObject<AtCatList>(ar)); }), 0u);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetIDCounter(), f.list.GetIDCounter());
    AtNode* item = back->FindByName("\\A\\B\\Name");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->GetID() == f.item->GetID());
    EXPECT_EQ(item->GetFlags(), 0x0100);
    // Parents are linked again on loading: from Name up through B and A to the list.
    EXPECT_EQ(item->GetParent()->GetParent()->GetParent(), back.get());
    CString path;
    item->GetPath(path);
    EXPECT_STREQ(path, "\\A\\B\\Name");
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { ar.WriteObject(back.get()); }), bytes);
}

TEST(FolderTreeTest, HotFileFolderShowsTheFileName) {
    AtHotFileFolder folder(nullptr, "C:\\data\\sales.zmb");
    // The name shown is what follows the last backslash of the path.
    EXPECT_STREQ(folder.GetNameText(), "sales.zmb");
    AtHotFileFolder empty(nullptr, "C:\\data\\");
    // With nothing after the last backslash the result is null, not an empty text, so callers must
    // check before using it.
    EXPECT_EQ(empty.GetNameText(), nullptr);
}

// The time comes first, then the serial: Id(9, 5) is serial 5 of time 9.
CatListID Id(time_t t, DWORD s) { return CatListID(CTime(t), s); }

TEST(ValueDependencyMapTest, StoredForms) {
    ValueDependencyMap empty;
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { empty.Serialize(ar); }), DWord(0));

    ValueDependencyMap map;
    ASSERT_TRUE(map.AddDependency(Id(9, 5), Id(9, 2)));
    ASSERT_TRUE(map.AddDependency(Id(9, 5), Id(9, 3)));
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { map.Serialize(ar); });
    // Both dependencies share one entry. In order: 1 entry, its key (9, 5), 2 dependencies, then
    // (9, 2) and (9, 3). That makes eight values of 4 bytes, or 32.
    EXPECT_EQ(bytes, Cat({DWord(1), DWord(9), DWord(5), DWord(2), DWord(9), DWord(2), DWord(9), DWord(3)}));
    EXPECT_EQ(bytes.size(), 32u);
    ValueDependencyMap back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); }), 0u);
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { back.Serialize(ar); }), bytes);

    // The legacy form has one more 4-byte value in front of each identifier. Three identifiers add
    // 12 bytes to the 32, which gives 44.
    const Bytes legacy = Cat({DWord(1), DWord(0xFF), DWord(9), DWord(5), DWord(2), DWord(0xFF), DWord(9), DWord(2),
                              DWord(0xFF), DWord(9), DWord(3)});
    EXPECT_EQ(legacy.size(), 44u);
    ValueDependencyMap fromLegacy;
    EXPECT_EQ(LoadBytes(legacy, [&](MFCArchive& ar) { fromLegacy.SerializeLegacy(ar); }), 0u);
    // Once read, legacy data is written in the current form.
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { fromLegacy.Serialize(ar); }), bytes);

    // A count the stream cannot hold ends in an archive error, not in a
    // huge allocation.
    ValueDependencyMap damaged;
    EXPECT_THROW(LoadBytes(Cat({DWord(0xFFFFFFFF), DWord(1)}), [&](MFCArchive& ar) { damaged.Serialize(ar); }),
                 CArchiveException);
}

TEST(ValueDependencyMapTest, LookupsCyclesAndDependents) {
    ValueDependencyMap map;
    // Starts as a value that is not null and must not be dereferenced, so the check after the
    // failed lookup proves that the pointer is actually cleared.
    CatListIDSet* pSet = reinterpret_cast<CatListIDSet*>(1);
    EXPECT_FALSE(map.GetDependencies(Id(1, 1), pSet));
    EXPECT_EQ(pSet, nullptr);
    map.AddDependency(Id(1, 1), Id(1, 2));
    map.AddDependency(Id(1, 1), Id(1, 3));
    map.AddDependency(Id(1, 2), Id(1, 3));
    ASSERT_TRUE(map.GetDependencies(Id(1, 1), pSet));
    // A successful lookup returns a set that the caller must delete.
    std::unique_ptr<CatListIDSet> owned(pSet);
    EXPECT_EQ(owned->size(), 2u);
    map.RemoveEntry(Id(1, 1));
    EXPECT_EQ(owned->size(), 2u);  // independent of the map
    // Puts back only the dependency of 1 on 2. The direct one on 3 went with the removed entry,
    // which matters for the dependents collected below.
    map.AddDependency(Id(1, 1), Id(1, 2));

    EXPECT_FALSE(map.AddDependency(Id(1, 3), Id(1, 1)));  // 1 -> 2 -> 3 -> 1
    EXPECT_EQ(map.GetStatus(), VALUE_DEPENDENCY_CYCLE);
    // A value that depends on itself is refused as well.
    EXPECT_FALSE(map.AddDependency(Id(1, 4), Id(1, 4)));
    // A refused dependency leaves no empty entry behind for its key.
    EXPECT_EQ(map.Lookup(Id(1, 3)), nullptr);

    // 2 depends on 3 directly, while 1 now reaches it only through 2, so finding both shows that
    // chains are followed.
    ASSERT_TRUE(map.CollectDependents(Id(1, 3), pSet));
    std::unique_ptr<CatListIDSet> dependents(pSet);
    CatListIDSet expected;
    expected.insert(Id(1, 1));
    expected.insert(Id(1, 2));
    EXPECT_TRUE(*dependents == expected);
    // The successful call has cleared the cycle status left by the refused additions.
    EXPECT_EQ(map.GetStatus(), VALUE_DEPENDENCY_OK);
    // No entry depends on 1, and an empty result is reported as FALSE.
    EXPECT_FALSE(map.CollectDependents(Id(1, 1), pSet));
}

TEST(ValueDependencyMapTest, UpdateFromMasterChecksBeforeChanging) {
    AtCatList client;
    client.SetTimeStamp(CTime(1));
    auto* local = new AtNode(nullptr, "local", 0);
    client.AddChild(local);
    auto* fromMaster = new AtNode(nullptr, "master", AT_NODE_FROM_MASTER);
    client.AddChild(fromMaster);

    ValueDependencyMap map;
    map.AddDependency(local->GetID(), Id(1, 50));
    map.AddDependency(fromMaster->GetID(), Id(1, 60));
    ValueDependencyMap master;
    master.AddDependency(Id(1, 70), Id(1, 71));

    CValueDependenciesUpdateVisitor<CatListID> visitor(master, client);
    // The local node's entry stays, the entry keyed by the flagged node is dropped, and the master
    // map's entry is taken in.
    EXPECT_TRUE(map.Accept(visitor));
    EXPECT_NE(map.Lookup(local->GetID()), nullptr);
    EXPECT_EQ(map.Lookup(fromMaster->GetID()), nullptr);
    EXPECT_NE(map.Lookup(Id(1, 70)), nullptr);

    // A stale key refuses the update and changes nothing.
    map.AddDependency(Id(1, 99), Id(1, 50));
    const int nBefore = map.GetCount();
    // The key (1, 99) names no node of this client, whose serials stop at 2.
    EXPECT_FALSE(map.Accept(visitor));
    EXPECT_EQ(map.GetCount(), nBefore);
}

TEST(IdsMapTest, SequenceNumbersAndStoredForm) {
    CatalogIdsMap empty;
    // Two counts are written even when the map is empty: one for the pairs and one for the index
    // entries.
    EXPECT_EQ(StoreBytes([&](MFCArchive& ar) { empty.Serialize(ar); }), Cat({DWord(0), DWord(0)}));

    CatalogIdsMap map;
    EXPECT_TRUE(map.Insert("A", "x"));
    EXPECT_TRUE(map.Insert("B", "y"));
    EXPECT_TRUE(map.Insert("C", "z"));
    // A key already present is refused and keeps its first value, x.
    EXPECT_FALSE(map.Insert("A", "other"));
    CString value;
    ASSERT_TRUE(map.Lookup("A", value));
    EXPECT_STREQ(value, "x");
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { map.Serialize(ar); });
    CatalogIdsMap back;
    EXPECT_EQ(LoadBytes(bytes, [&](MFCArchive& ar) { back.Serialize(ar); }), 0u);
    CString key;
    // Sequence numbers start at 1 in order of insertion, so C is number 3.
    ASSERT_TRUE(back.KeyAt(3, key));
    EXPECT_STREQ(key, "C");
    back.Insert("D", "w");
    // Numbering goes on after the highest number read: D becomes 4 and does not collide with A to
    // C.
    ASSERT_TRUE(back.KeyAt(4, key));
    EXPECT_STREQ(key, "D");

    // An index entry without its pair reads; its value is not found.
    const Bytes orphan = Cat({DWord(0), DWord(1), DWord(7), Str("K")});
    CatalogIdsMap withOrphan;
    EXPECT_EQ(LoadBytes(orphan, [&](MFCArchive& ar) { withOrphan.Serialize(ar); }), 0u);
    EXPECT_TRUE(withOrphan.KeyAt(7, key));
    EXPECT_FALSE(withOrphan.ValueAt(7, value));
}

}  // namespace

namespace {

TEST(FolderTreeTest, PermittedContentOfFolders) {
    SampleFolders f;
    // Nothing is permitted yet: no content.
    EXPECT_FALSE(f.a->HasPermittedValueOfType(0xFFFF));
    // With no permitted child the update reports FALSE and leaves the mark at 0.
    EXPECT_FALSE(f.b->UpdateContentMark(0xFFFF));
    EXPECT_EQ(f.b->GetContentMark(), 0);
    // A permitted child that is not a value counts for the mark.
    f.item->SetPermitted(TRUE);
    EXPECT_TRUE(f.b->UpdateContentMark(0x0004));
    EXPECT_EQ(f.b->GetContentMark(), 1);
    // ... but only values of a wanted type count as permitted values.
    f.a->SetPermitted(TRUE);
    f.b->SetPermitted(TRUE);
    // Both folders and the node are permitted by now, so the answer can be FALSE only because the
    // node is not a value, even with all type bits asked for.
    EXPECT_FALSE(f.a->HasPermittedValueOfType(0xFFFF));
}

TEST(IdsMapTest, DamagedCountsEndInAnArchiveError) {
    CatalogIdsMap map;
    // The count promises far more pairs than the single text that follows, so reading must end in
    // the exception when the data runs out.
    EXPECT_THROW(LoadBytes(Cat({DWord(0x7FFFFFFF), Str("K")}), [&](MFCArchive& ar) { map.Serialize(ar); }),
                 CArchiveException);
}

}  // namespace
