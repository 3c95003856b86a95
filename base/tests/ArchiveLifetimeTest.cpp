// What a reader meets of the objects an archive made: lists of a kind hold
// no null and no foreign element, and an object that ends while the archive
// reads (its holder freed it, the caller cleared a failed read) is gone from
// the archive too: a later reference to it is refused, and the archive's
// clean-up neither touches it nor frees it again.
#include "ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Holds an object it reads without claiming it and deletes it with itself
// (as a holder that never claimed what it keeps), then reads a number.
class TKeeper : public ZelObject {
    DECLARE_SERIAL(TKeeper)
public:
    TKeeper() = default;
    ~TKeeper() override { delete m_pKept; }
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteObject(m_pKept);
            ar.WriteDWord(m_n);
        } else {
            m_pKept = ar.ReadObject(nullptr);
            ar.ReadDWord(m_n);
        }
    }
    CObject* m_pKept = nullptr;
    LONG m_n = 0;
};
IMPLEMENT_SERIAL(TKeeper, ZelObject, 0)

int CauseOf(const std::function<void()>& read) {
    try {
        read();
    } catch (CArchiveException& e) {
        return e.m_cause;
    }
    return -1;
}

TEST(ArchiveLifetimeTest, ListsOfAKindHoldNoNullAndNoForeignElement) {
    TLeaf leaf(1);
    TLeafKind derived;
    TNode node("n");
    struct Case {
        const char* name;
        std::vector<CObject*> elements;
        int cause;  // -1: read
    };
    const Case cases[] = {
        {"leaves and a derived kind", {&leaf, &derived}, -1},
        {"a null element", {&leaf, nullptr}, CArchiveException::badClass},
        {"an element of another class", {&leaf, &node}, CArchiveException::badClass},
        {"a reference to a foreign object read before", {&node}, CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool bReferenceFirst = c.elements.size() == 1;
        const Bytes bytes = StoreBytes([&](MFCArchive& ar) {
            CObList list;
            for (CObject* p : c.elements) list.AddTail(p);
            if (bReferenceFirst) ar.WriteObject(&node);
            SerializeObList(ar, list);
        });
        for (BOOL bOwned : {FALSE, TRUE}) {
            LoadBytes(bytes, [&](MFCArchive& ar) {
                std::unique_ptr<CObject> pFirst(bReferenceFirst ? ar.ReadObject(nullptr) : nullptr);
                CObList list;
                EXPECT_EQ(CauseOf([&] { SerializeObList(ar, list, bOwned, RUNTIME_CLASS(TLeaf)); }), c.cause);
                for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
                    CObject* p = list.GetNext(pos);
                    ASSERT_NE(p, nullptr);
                    EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(TLeaf)));
                }
                DeleteDistinct(list);
            });
        }
    }
}

TEST(ArchiveLifetimeTest, AnObjectItsHolderFreedIsReferencedNoMore) {
    TLeaf leaf(7);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&leaf);
        ar.WriteObject(&leaf);  // a reference to it
    });
    LoadBytes(bytes, [](MFCArchive& ar) {
        delete ar.ReadObject(nullptr);
        EXPECT_EQ(CauseOf([&] { ar.ReadObject(nullptr); }), CArchiveException::badIndex);
    });
}

TEST(ArchiveLifetimeTest, TheCleanUpAfterAClearedReadMeetsOnlyLiveObjects) {
    // Two leaves nobody claims, in a read where leaves must have an owner:
    // the caller frees the first while it clears what it read, and the
    // archive then frees the second alone.
    TLeaf a(1), b(2);
    const Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
    });
    LoadBytes(bytes, [](MFCArchive& ar) {
        ar.RequireOwnerOfKind(RUNTIME_CLASS(TLeaf));
        delete ar.ReadObject(nullptr);
        (void)ar.ReadObject(nullptr);
        ar.DropUnclaimedObjects();
    });
}

TEST(ArchiveLifetimeTest, AnUnclaimedObjectItsFailedHolderFreesIsFreedOnce) {
    // The keeper's record fails after it took a leaf nobody claimed; the
    // keeper frees the leaf as it goes, and the archive, which frees the
    // orphans of the failed record, frees it no second time.
    TLeaf leaf(3);
    TKeeper keeper;
    keeper.m_pKept = &leaf;
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&keeper); });
    keeper.m_pKept = nullptr;
    bytes.resize(bytes.size() - 1);
    LoadBytes(bytes, [](MFCArchive& ar) {
        ar.RequireOwnerOfKind(RUNTIME_CLASS(TLeaf));
        EXPECT_EQ(CauseOf([&] { ar.ReadObject(nullptr); }), CArchiveException::endOfFile);
        ar.DropUnclaimedObjects();
    });
}

}  // namespace
