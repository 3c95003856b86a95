// Object graphs, loading into existing objects, collections and owned lists.
#include <gtest/gtest.h>

#include <memory>

#include "ArchiveTestSupport.h"
#include "CollArrays.h"

namespace {

// root
//   a (peer: root)           -- refers back to the object being read
//     a1 (peer: a)
//   b (peer: a1)             -- shared object written earlier
//   c (peer: c)              -- refers to itself
std::unique_ptr<TNode> MakeGraph() {
    auto root = std::make_unique<TNode>("root");
    TNode* a = root->AddChild("a");
    TNode* a1 = a->AddChild("a1");
    TNode* b = root->AddChild("b");
    TNode* c = root->AddChild("c");
    a->m_pPeer = root.get();
    a1->m_pPeer = a;
    b->m_pPeer = a1;
    c->m_pPeer = c;
    return root;
}

Bytes StoreGraph(const TNode& root) {
    return StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&root); });
}

TEST(ArchiveGraphTest, SharedAndSelfReferencesComeBackAsTheSamePointers) {
    auto root = MakeGraph();
    Bytes bytes = StoreGraph(*root);
    LoadBytes(bytes, [](MFCArchive& ar) {
        TNode* pRoot = ReadTypedObject<TNode>(ar);
        ASSERT_NE(pRoot, nullptr);
        std::unique_ptr<TNode> owner(pRoot);
        EXPECT_EQ(pRoot->m_name, "root");
        EXPECT_EQ(pRoot->m_pParent, nullptr);
        ASSERT_EQ(pRoot->m_pChildren->GetCount(), 3);
        TNode* a = pRoot->Child(0);
        TNode* b = pRoot->Child(1);
        TNode* c = pRoot->Child(2);
        TNode* a1 = a->Child(0);
        ASSERT_NE(a1, nullptr);
        EXPECT_EQ(a->m_name, "a");
        EXPECT_EQ(a1->m_name, "a1");
        EXPECT_EQ(a->m_pParent, pRoot);
        EXPECT_EQ(a->m_pPeer, pRoot);
        EXPECT_EQ(a1->m_pParent, a);
        EXPECT_EQ(a1->m_pPeer, a);
        EXPECT_EQ(b->m_pPeer, a1);
        EXPECT_EQ(c->m_pPeer, c);
        EXPECT_EQ(c->m_pChildren, nullptr);
        EXPECT_EQ(pRoot->GetRefCount(), 1u);
        EXPECT_EQ(a1->GetRefCount(), 1u);
    });
}

TEST(ArchiveGraphTest, StoringTheSameGraphTwiceGivesTheSameBytes) {
    auto root = MakeGraph();
    Bytes first = StoreGraph(*root);
    Bytes second;
    LoadBytes(first, [&](MFCArchive& ar) {
        std::unique_ptr<CObject> copy(ar.ReadObject(RUNTIME_CLASS(TNode)));
        second = StoreGraph(static_cast<TNode&>(*copy));
    });
    EXPECT_EQ(first, second);
}

TEST(ArchiveGraphTest, AnOwnerMayComeAfterANonOwningReference) {
    // b's peer c is written in full inside b; the owning list then refers to it.
    auto root = std::make_unique<TNode>("root");
    TNode* b = root->AddChild("b");
    TNode* c = root->AddChild("c");
    b->m_pPeer = c;
    Bytes bytes = StoreGraph(*root);
    LoadBytes(bytes, [](MFCArchive& ar) {
        std::unique_ptr<TNode> copy(ReadTypedObject<TNode>(ar));
        ASSERT_EQ(copy->m_pChildren->GetCount(), 2);
        EXPECT_EQ(copy->Child(0)->m_pPeer, copy->Child(1));
    });
}

TEST(ArchiveGraphTest, OneObjectWithTwoOwnersIsRefused) {
    // a is a child of root and, in a damaged stream, of b as well.
    auto root = std::make_unique<TNode>("root");
    TNode* a = root->AddChild("a");
    TNode* b = root->AddChild("b");
    b->m_pChildren = new CObList;
    b->m_pChildren->AddTail(a);
    a->AddRef();  // the writer's own graph releases it twice
    Bytes twoOwners = StoreGraph(*root);

    // An object among its own children.
    auto self = std::make_unique<TNode>("self");
    self->m_pChildren = new CObList;
    self->m_pChildren->AddTail(self.get());
    Bytes ownsItself = StoreGraph(*self);
    self->m_pChildren->RemoveAll();

    for (const Bytes& bytes : {twoOwners, ownsItself}) {
        LoadBytes(bytes, [](MFCArchive& ar) {
            try {
                // The caller owns the root: it claims it too.
                delete ReadTypedOwnedObject<TNode>(ar);
                FAIL() << "no exception";
            } catch (CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            }
        });
    }
}

TEST(ArchiveGraphTest, ReadObjectIntoLoadsMembersIntoTheExistingObject) {
    TLeaf source(42);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&source);
        ar.WriteObject(&source);
    });
    TLeaf target;
    target.AddRef();
    LoadBytes(bytes, [&](MFCArchive& ar) {
        EXPECT_EQ(ReadTypedObjectInto<TLeaf>(ar, &target), &target);
        EXPECT_EQ(target.m_n, 42);
        EXPECT_EQ(target.GetRefCount(), 2u);
        // A reference answers the object registered under it and leaves the
        // given one alone.
        TLeaf other(7);
        EXPECT_EQ(ar.ReadObjectInto(RUNTIME_CLASS(TLeaf), &other), &target);
        EXPECT_EQ(other.m_n, 7);
        EXPECT_EQ(other.GetRefCount(), 0u);
    });
}

TEST(ArchiveGraphTest, ReadObjectIntoRefusesAnObjectOfAnotherKind) {
    TLeaf source(1);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&source); });
    TNode target("t");
    LoadBytes(bytes, [&](MFCArchive& ar) {
        try {
            ar.ReadObjectInto(nullptr, &target);
            FAIL() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    });
    EXPECT_EQ(target.GetRefCount(), 0u);
}

TEST(ArchiveGraphTest, ObListAndObArrayRoundTrip) {
    TLeaf x(1), y(2);
    CObList list;
    list.AddTail(&x);
    list.AddTail(&y);
    list.AddTail(&x);
    CObArray array;
    array.Add(&y);
    array.Add(nullptr);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        SerializeObList(ar, list);
        SerializeObArray(ar, array);
    });
    EXPECT_EQ(bytes, Cat({Word(3), ClassRecord("TLeaf", 1), DWord(1), Word(0x8001), DWord(2), Word(2),
                          Word(2), Word(3), Word(0)}));
    LoadBytes(bytes, [](MFCArchive& ar) {
        CObList inList;
        CObArray inArray;
        SerializeObList(ar, inList);
        SerializeObArray(ar, inArray);
        ASSERT_EQ(inList.GetCount(), 3);
        ASSERT_EQ(inArray.GetSize(), 2);
        EXPECT_EQ(inList.GetHead(), inList.GetTail());
        EXPECT_EQ(inArray[0], inList.GetAt(inList.FindIndex(1)));
        EXPECT_EQ(inArray[1], nullptr);
        DeleteDistinct(inList);
    });
}

TEST(ArchiveGraphTest, UIntArrayAndCallSerializeForms) {
    CUIntArray numbers;
    numbers.Add(1);
    numbers.Add(0xFFFFFFFFu);
    CStringList strings;
    strings.AddTail("ab");
    strings.AddTail("");
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        SerializeUIntArray(ar, numbers);
        CallSerialize(ar, strings);
        CallSerialize(ar, static_cast<CObject*>(nullptr));
    });
    EXPECT_EQ(bytes, Cat({Word(2), DWord(1), DWord(0xFFFFFFFFu), Word(2), {0x02, 'a', 'b', 0x00}}));
    LoadBytes(bytes, [](MFCArchive& ar) {
        CUIntArray inNumbers;
        inNumbers.Add(99);  // loading replaces the contents
        CStringList inStrings;
        SerializeUIntArray(ar, inNumbers);
        CallSerialize(ar, inStrings);
        ASSERT_EQ(inNumbers.GetSize(), 2);
        EXPECT_EQ(inNumbers[1], 0xFFFFFFFFu);
        ASSERT_EQ(inStrings.GetCount(), 2);
        EXPECT_EQ(inStrings.GetHead(), "ab");
    });
}

TEST(ArchiveGraphTest, OwnedListTakesNoObjectIndex) {
    TLeaf x(5);
    CObList list;
    list.AddTail(&x);
    list.AddTail(&x);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        WriteOwnedObList(ar, nullptr);
        WriteOwnedObList(ar, &list);
        WriteOwnedObList(ar, &list);  // no reference: the class by index, the elements again
    });
    // CObList is class 1; TLeaf class 2, the leaf object 3.
    EXPECT_EQ(bytes, Cat({Word(0), ClassRecord("CObList", 0), Word(2), ClassRecord("TLeaf", 1), DWord(5),
                          Word(3), Word(0x8001), Word(2), Word(3), Word(3)}));
    LoadBytes(bytes, [](MFCArchive& ar) {
        CObList* pNull = reinterpret_cast<CObList*>(&ar);
        ReadOwnedObList(ar, pNull);
        EXPECT_EQ(pNull, nullptr);
        CObList* p1 = nullptr;
        CObList* p2 = nullptr;
        ReadOwnedObList(ar, p1);
        ReadOwnedObList(ar, p2);
        std::unique_ptr<CObList> own1(p1), own2(p2);
        ASSERT_NE(p1, nullptr);
        ASSERT_NE(p2, nullptr);
        EXPECT_NE(p1, p2);
        ASSERT_EQ(p1->GetCount(), 2);
        EXPECT_EQ(p1->GetHead(), p1->GetTail());
        EXPECT_EQ(p2->GetHead(), p1->GetHead());
        delete p1->GetHead();
    });
}

TEST(ArchiveGraphTest, OwnedListWhereAReferenceStandsIsRefused) {
    TLeaf x(5);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&x); });
    bytes = Cat({bytes, Word(2)});
    RecordedMessages messages;
    LoadBytes(bytes, [](MFCArchive& ar) {
        std::unique_ptr<CObject> leaf(ar.ReadObject(nullptr));
        CObList* pList = reinterpret_cast<CObList*>(&ar);
        EXPECT_THROW(ReadOwnedObList(ar, pList), CNotSupportedException);
        EXPECT_EQ(pList, nullptr);
    });
    ASSERT_EQ(RecordedMessages::Texts().size(), 1u);
    EXPECT_EQ(RecordedMessages::Texts()[0], "CObList pointer reference not expected");
}

TEST(ArchiveGraphTest, OwnedListOfAnotherClassIsRefused) {
    TLeaf x(5);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&x); });
    LoadBytes(bytes, [](MFCArchive& ar) {
        CObList* pList = nullptr;
        try {
            ReadOwnedObList(ar, pList);
            FAIL() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
        EXPECT_EQ(pList, nullptr);
    });
}

}  // namespace

namespace {

// A plain list record that breaks off frees the elements read into it, and
// those of the plain lists nested in it, each once: the objects their owners
// made (a node's children) go with their owners, a second mention of an
// element is not freed again, and the sanitizers see any leak or double free.
TEST(ArchiveGraphTest, APlainListRecordThatBreaksOffFreesWhatWasReadIntoIt) {
    auto a = std::make_unique<TNode>("a");
    TNode* a1 = a->AddChild("a1");
    a1->m_pPeer = a.get();
    TNode b("b");
    TNode c("c");
    CObList nested;
    nested.AddTail(&b);
    nested.AddTail(a1);  // made inside a's record
    CObList list;
    list.AddTail(a.get());
    list.AddTail(static_cast<CObject*>(&nested));
    list.AddTail(&c);
    list.AddTail(a.get());
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&list); });
    LoadBytes(bytes, [](MFCArchive& ar) {
        std::unique_ptr<CObList> whole(static_cast<CObList*>(ar.ReadObject(RUNTIME_CLASS(CObList))));
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(whole->GetCount(), 4);
        // The test frees what the stream made: a (with a1), the nested list, b and c.
        auto* pNested = static_cast<CObList*>(whole->GetAt(whole->FindIndex(1)));
        delete static_cast<TNode*>(pNested->GetHead());
        delete pNested;
        delete static_cast<TNode*>(whole->GetHead());
        delete static_cast<TNode*>(whole->GetAt(whole->FindIndex(2)));
    });
    for (size_t cut = 1; cut < bytes.size(); ++cut) {
        const Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        EXPECT_ANY_THROW(LoadBytes(part, [](MFCArchive& ar) { delete ar.ReadObject(RUNTIME_CLASS(CObList)); }))
            << cut;
    }
}

}  // namespace

namespace {

// Reads the two top-level objects of a stream, each for its caller as sole
// owner, and answers the cause of the archive error (0 when both were read;
// the test then frees them).
int ReadTwoOwnedRoots(const Bytes& bytes) {
    int nCause = 0;
    LoadBytes(bytes, [&](MFCArchive& ar) {
        std::unique_ptr<CObject> first;
        try {
            first.reset(ar.ReadOwnedObject(nullptr));
            std::unique_ptr<CObject> second(ar.ReadOwnedObject(nullptr));
        } catch (CArchiveException& e) {
            nCause = e.m_cause;
        }
    });
    return nCause;
}

// Counted holders (an expression token and its value) share what the stream
// names more than once, each with a reference of its own.
TEST(ArchiveGraphTest, CountedHoldersShareAnObjectWithOneReferenceEach) {
    auto leaf = std::make_unique<TLeaf>(7);
    THolder first(leaf.get());
    THolder second(leaf.get());
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&first);
        ar.WriteObject(&second);
    });
    first.m_pHeld = second.m_pHeld = nullptr;
    LoadBytes(bytes, [](MFCArchive& ar) {
        std::unique_ptr<THolder> a(ReadTypedOwnedObject<THolder>(ar));
        std::unique_ptr<THolder> b(ReadTypedOwnedObject<THolder>(ar));
        ASSERT_NE(a->m_pHeld, nullptr);
        EXPECT_EQ(a->m_pHeld, b->m_pHeld);
        EXPECT_EQ(a->m_pHeld->GetRefCount(), 2u);
    });
}

// What one kind of owner holds, the other can not own too: a sole owner
// deletes whatever the count says, a counted holder releases. A damaged
// stream that names the object in both ways is refused, and the clean-up
// frees each object once (the sanitizers see a double free or a leak).
TEST(ArchiveGraphTest, AnObjectIsOwnedAloneOrByCountNeverBoth) {
    TLeaf leaf(3);
    THolder holder(&leaf);
    TNode owner("owner");
    owner.m_pChildren = new CObList;
    owner.m_pChildren->AddTail(&leaf);
    const Bytes heldThenOwned = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&holder);
        ar.WriteObject(&owner);
    });
    const Bytes ownedThenHeld = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&owner);
        ar.WriteObject(&holder);
    });
    owner.m_pChildren->RemoveAll();
    holder.m_pHeld = nullptr;
    EXPECT_EQ(ReadTwoOwnedRoots(heldThenOwned), CArchiveException::badIndex);
    EXPECT_EQ(ReadTwoOwnedRoots(ownedThenHeld), CArchiveException::badIndex);
}

// An object whose record is still being read contains the reader: owning
// it would make it own itself, freed twice when the read fails.
TEST(ArchiveGraphTest, NoOwnerMayClaimAnObjectStillBeingRead) {
    THolder self;
    self.m_pHeld = &self;
    const Bytes holdsItself = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&self); });
    self.m_pHeld = nullptr;
    // The root read without a claim (a caller that does not own it), and
    // a child's owned list that names it.
    auto root = std::make_unique<TNode>("root");
    TNode* child = root->AddChild("child");
    child->m_pChildren = new CObList;
    child->m_pChildren->AddTail(root.get());
    const Bytes childOwnsRoot = StoreGraph(*root);
    child->m_pChildren->RemoveAll();
    for (const Bytes& bytes : {holdsItself, childOwnsRoot}) {
        LoadBytes(bytes, [](MFCArchive& ar) {
            try {
                delete ar.ReadObject(nullptr);
                FAIL() << "no exception";
            } catch (CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            }
        });
    }
}

// In a read whose every object has a claiming owner, an object that only a
// non-owning reference wrote in full belongs to nobody: the end of the read
// frees it and refuses the stream, and a record that fails frees such
// objects made inside it (the leak checker sees what stayed). Objects that
// an owner claims later, and those loaded into, are no such objects.
TEST(ArchiveGraphTest, InAReadOfOwnedObjectsWhatNobodyClaimedIsFreedAndTheReadRefused) {
    auto root = std::make_unique<TNode>("root");
    TNode* b = root->AddChild("b");
    TNode* c = root->AddChild("c");
    b->m_pPeer = c;
    const Bytes ownerComesLater = StoreGraph(*root);
    auto stray = std::make_unique<TLeaf>(7);
    c->m_pPeer = stray.get();
    const Bytes strayPeer = StoreGraph(*root);

    LoadBytes(ownerComesLater, [](MFCArchive& ar) {
        ar.SetEveryObjectOwned();
        std::unique_ptr<TNode> copy(ReadTypedOwnedObject<TNode>(ar));
        ar.RefuseUnclaimedObjects();
        EXPECT_EQ(copy->Child(0)->m_pPeer, copy->Child(1));
    });
    LoadBytes(strayPeer, [](MFCArchive& ar) {
        ar.SetEveryObjectOwned();
        std::unique_ptr<TNode> copy(ReadTypedOwnedObject<TNode>(ar));
        try {
            ar.RefuseUnclaimedObjects();
            FAIL() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    });
    // Cut after the stray leaf's record: the failing records free it.
    const Bytes cut(strayPeer.begin(), strayPeer.end() - 1);
    LoadBytes(cut, [](MFCArchive& ar) {
        ar.SetEveryObjectOwned();
        try {
            delete ReadTypedOwnedObject<TNode>(ar);
            FAIL() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
        }
    });
    TNode into("into");
    LoadBytes(ownerComesLater, [&](MFCArchive& ar) {
        ar.SetEveryObjectOwned();
        ReadTypedObjectInto<TNode>(ar, &into);
        ar.RefuseUnclaimedObjects();
    });
    EXPECT_EQ(into.m_pChildren->GetCount(), 2);
}

// The same rule for one kind only: an unclaimed object of the kind is
// refused, or freed by the failing records; an unclaimed object of another
// kind stays the reader's business.
TEST(ArchiveGraphTest, AKindThatMustBeOwnedIsRefusedUnclaimedAndOthersAreLeftAlone) {
    auto root = std::make_unique<TNode>("root");
    root->AddChild("b");
    TNode* c = root->AddChild("c");
    auto stray = std::make_unique<TLeaf>(7);
    c->m_pPeer = stray.get();
    const Bytes strayPeer = StoreGraph(*root);

    LoadBytes(strayPeer, [](MFCArchive& ar) {
        ar.RequireOwnerOfKind(RUNTIME_CLASS(TLeaf));
        std::unique_ptr<TNode> copy(ReadTypedOwnedObject<TNode>(ar));
        EXPECT_THROW(ar.RefuseUnclaimedObjects(), CArchiveException);
    });
    const Bytes cut(strayPeer.begin(), strayPeer.end() - 1);
    LoadBytes(cut, [](MFCArchive& ar) {
        ar.RequireOwnerOfKind(RUNTIME_CLASS(TLeaf));
        EXPECT_THROW(delete ReadTypedOwnedObject<TNode>(ar), CArchiveException);
    });
    LoadBytes(strayPeer, [](MFCArchive& ar) {
        ar.RequireOwnerOfKind(RUNTIME_CLASS(TNode));
        std::unique_ptr<TNode> copy(ReadTypedOwnedObject<TNode>(ar));
        ar.RefuseUnclaimedObjects();
        ASSERT_NE(copy->Child(1)->m_pPeer, nullptr);
        delete copy->Child(1)->m_pPeer;
    });
}

}  // namespace
