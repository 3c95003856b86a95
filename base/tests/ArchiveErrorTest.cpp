// Format errors carry their cause and the archive's file name; damaged,
// truncated and hostile archives fail cleanly.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ArchiveTestSupport.h"
#include "CollArrays.h"

namespace {

// The cause of the CArchiveException that reading bytes with fn raises
// (-1 when none is raised). Every exception must carry the file name.
template <class Archive = MFCArchive>
int ArchiveCause(const Bytes& bytes, const std::function<void(MFCArchive&)>& fn) {
    // Stays -1 when fn returns normally, a value that no expected cause shares, so the same helper
    // also serves the tests that expect a read to succeed.
    int cause = -1;
    LoadBytes<Archive>(bytes, [&](MFCArchive& ar) {
        try {
            // Only archive exceptions are turned into a cause. Another type, such as
            // CNotSupportedException, is not caught here and so cannot pass for a format error.
            fn(ar);
        } catch (CArchiveException& e) {
            cause = e.m_cause;
            EXPECT_STREQ(e.m_strFileName, kTestFileName);
        }
    });
    return cause;
}

// The caller owns what ReadObject answers, so an object from a read that was expected to fail is
// still freed. A null answer is harmless, as deleting null does nothing.
void ReadAndDelete(MFCArchive& ar, const CRuntimeClass* pClass) {
    delete ar.ReadObject(pClass);
}

TEST(ArchiveErrorTest, CausesOfBadRecords) {
    // Table indices start at 1, and a new class takes its index before its object does: after this
    // record TLeaf is 1 and the leaf is 2. Hence below, 0x8002 (the class bit 0x8000 plus 2) asks
    // for a class but finds the leaf, while Word(1) asks for an object but finds the class.
    const Bytes leaf = Cat({ClassRecord("TLeaf", 1), DWord(9)});
    const Bytes longName = ClassRecord(std::string(64, 'A'), 0);
    struct Case {
        const char* what;
        Bytes bytes;
        int nGood;  // records before the bad one
        // The class requested for the bad record only; the good records before it are read with no
        // class requested. Null accepts an object of whatever class the record names.
        const CRuntimeClass* pClass;
        int cause;
    };
    const Case cases[] = {
        {"reference beyond the table", Word(5), 0, nullptr, CArchiveException::badIndex},
        {"large reference beyond the table", Cat({Word(0x7FFF), DWord(0x12345)}), 0, nullptr,
         CArchiveException::badIndex},
        {"class index beyond the table", Word(0x8005), 0, nullptr, CArchiveException::badIndex},
        {"class index 0", Word(0x8000), 0, nullptr, CArchiveException::badIndex},
        {"class index naming an object", Cat({leaf, Word(0x8002)}), 1, nullptr, CArchiveException::badIndex},
        {"object index naming a class", Cat({leaf, Word(1)}), 1, nullptr, CArchiveException::badIndex},
        {"unknown class name", Cat({ClassRecord("TNoSuchClass", 0), DWord(0)}), 0, nullptr,
         CArchiveException::badClass},
        {"class name of 64 characters", longName, 0, nullptr, CArchiveException::badClass},
        {"class not derived from the requested one", leaf, 0, RUNTIME_CLASS(TNode),
         CArchiveException::badClass},
        {"reference to an object of the wrong kind", Cat({leaf, Word(2)}), 1, RUNTIME_CLASS(TLeafKind),
         CArchiveException::badClass},
        {"class that can not be created", ClassRecord("ZelObject", 0xFFFF), 0, nullptr,
         CArchiveException::badClass},
        {"class that is not serializable", ClassRecord("TCreatable", 0xFFFF), 0, nullptr,
         CArchiveException::badClass},
        {"non-versionable class with another schema", Cat({ClassRecord("TLeaf", 0), DWord(9)}), 0, nullptr,
         CArchiveException::badSchema},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArchiveCause(c.bytes,
                               [&](MFCArchive& ar) {
                                   // Holds the good objects while the bad record is read, since
                                   // that record may refer back to them. When the read throws,
                                   // unwinding frees them.
                                   std::vector<std::unique_ptr<CObject>> good;
                                   for (int i = 0; i < c.nGood; ++i)
                                       good.emplace_back(ar.ReadObject(nullptr));
                                   ReadAndDelete(ar, c.pClass);
                               }),
                  c.cause)
            << c.what;
    }
}

TEST(ArchiveErrorTest, FirstRecordErrorsAlsoCarryTheFileName) {
    // No record was read before this one, so the table holds no object that index 3 could mean.
    EXPECT_EQ(ArchiveCause(Word(3), [](MFCArchive& ar) { ReadAndDelete(ar, nullptr); }),
              CArchiveException::badIndex);
    EXPECT_EQ(ArchiveCause(Cat({ClassRecord("TLeaf", 1), DWord(9)}),
                           [](MFCArchive& ar) { ReadAndDelete(ar, RUNTIME_CLASS(TNode)); }),
              CArchiveException::badClass);
    // The record says schema 7 where TLeaf has schema 1, as the good leaf records in these tests
    // show.
    EXPECT_EQ(ArchiveCause(Cat({ClassRecord("TLeaf", 7), DWord(9)}),
                           [](MFCArchive& ar) { ReadAndDelete(ar, nullptr); }),
              CArchiveException::badSchema);
}

TEST(ArchiveErrorTest, ObjectTagWhereAClassIsRequired) {
    // Word(0) is the null object reference. It lacks the class bit 0x8000, so ReadClass refuses it
    // instead of answering a null class.
    EXPECT_EQ(ArchiveCause(Word(0), [](MFCArchive& ar) { ar.ReadClass(nullptr); }),
              CArchiveException::badIndex);
}

TEST(ArchiveErrorTest, NotSerializableClassIsRefused) {
    // Requested on reading, and written: a class of schema 0xFFFF.
    LoadBytes(Word(0), [](MFCArchive& ar) {
        // The archive holds just a null reference, which needs no class to read. The exception
        // therefore comes from the requested class itself, whatever the data says.
        EXPECT_THROW(ar.ReadObject(RUNTIME_CLASS(ZelObject)), CNotSupportedException);
    });
    class TPlain : public ZelObject {};  // answers ZelObject's runtime class
    TPlain plain;
    StoreBytes([&](MFCArchive& ar) { EXPECT_THROW(ar.WriteObject(&plain), CNotSupportedException); });
}

// ZelObject cannot be requested from ReadObject directly, as the test above shows, yet a typed
// read through that base has to work. The first read accepts the leaf as a ZelObject; the second
// must still refuse it as a CFile, with badClass.
TEST(ArchiveErrorTest, TypedReadOfADynamicBaseChecksTheKind) {
    TLeaf leaf(1);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(&leaf); });
    LoadBytes(bytes, [](MFCArchive& ar) {
        std::unique_ptr<ZelObject> p(ReadTypedObject<ZelObject>(ar));
        EXPECT_NE(p, nullptr);
    });
    LoadBytes(bytes, [](MFCArchive& ar) {
        try {
            // The delete matters only if the read wrongly succeeds; FAIL then leaves the lambda at
            // once.
            delete ReadTypedObject<CFile>(ar);
            FAIL() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badClass);
        }
    });
}

TEST(ArchiveErrorTest, EveryTruncationOfAGraphFailsCleanly) {
    auto root = std::make_unique<TNode>("root");
    TNode* a = root->AddChild("a");
    TNode* b = root->AddChild("b");
    TNode* a1 = a->AddChild("a1");
    // These links give the graph a reference back to an ancestor, one across to another branch and
    // one from a node to itself. The cuts below thus also fall around references to objects that
    // are still being read.
    a->m_pPeer = root.get();
    b->m_pPeer = a1;
    b->m_pParent = b;
    Bytes full = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(root.get()); });
    // Starts at 0, the empty archive, and ends one byte short of the whole. Any cause other than
    // endOfFile would mean that a partial value had been taken for a complete one.
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
        EXPECT_EQ(ArchiveCause(cut, [](MFCArchive& ar) { ReadAndDelete(ar, RUNTIME_CLASS(TNode)); }),
                  CArchiveException::endOfFile)
            << "cut at " << n;
    }
    // The uncut bytes must read without an error, which shows that the failures above come from
    // the missing bytes alone.
    EXPECT_EQ(ArchiveCause(full, [](MFCArchive& ar) { ReadAndDelete(ar, RUNTIME_CLASS(TNode)); }), -1);
}

TEST(ArchiveErrorTest, DamagedBytesNeverCrash) {
    // A flat list of leaves and pooled texts; every byte in turn is replaced
    // by values that mean something to the format. Reading either succeeds
    // or ends with a framework exception.
    TLeaf x(1), y(2);
    CObList list;
    list.AddTail(&x);
    list.AddTail(&y);
    // Adding x again makes the third element a reference to an object already stored, so that
    // damage can also strike a reference.
    list.AddTail(&x);
    Bytes full = StoreBytes([&](MFCArchive& ar) {
        SerializeObList(ar, list);
        ar.WriteSharedString("one");
        ar.WriteSharedString("one");
        ar.WriteString("two");
    });
    for (size_t i = 0; i < full.size(); ++i) {
        for (BYTE v : {0x00, 0x01, 0x02, 0x7F, 0x80, 0x81, 0xFE, 0xFF}) {
            // Each round starts from a fresh copy, so exactly one position is damaged at a time.
            // Where v equals the byte already there, the data is unchanged and the read succeeds.
            Bytes damaged = full;
            damaged[i] = v;
            LoadBytes(damaged, [&](MFCArchive& ar) {
                CObList in;
                try {
                    SerializeObList(ar, in);
                    CString s;
                    ar.ReadSharedString(s);
                    ar.ReadSharedString(s);
                    ar.ReadString(s);
                } catch (CException&) {
                }
                // Stands after the try block so that it runs on success and on failure, when the
                // list may hold the elements read so far. One leaf can appear twice in the list,
                // and deleting element by element would free it twice.
                DeleteDistinct(in);
            });
        }
    }
}

TEST(ArchiveErrorTest, CountsBeyondTheBytesLeftAllocateNothing) {
    // A count WORD of 0xFFFF says that the real count follows as a DWORD, here 0x7FFFFFFF or
    // 2147483647 elements, with two bytes of data behind it. A reader that made room by the count
    // first would ask for gigabytes before it noticed the end of the data.
    const Bytes huge = Cat({Word(0xFFFF), DWord(0x7FFFFFFFu), Word(0)});
    EXPECT_EQ(ArchiveCause(huge,
                           [](MFCArchive& ar) {
                               CObList list;
                               SerializeObList(ar, list);
                           }),
              CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCause(huge,
                           [](MFCArchive& ar) {
                               CObArray array;
                               SerializeObArray(ar, array);
                           }),
              CArchiveException::endOfFile);
    EXPECT_EQ(ArchiveCause(huge,
                           [](MFCArchive& ar) {
                               CUIntArray array;
                               SerializeUIntArray(ar, array);
                           }),
              CArchiveException::endOfFile);
    // A string whose length the data can not hold.
    EXPECT_EQ(ArchiveCause({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a'},
                           [](MFCArchive& ar) { ar.ReadString(); }),
              CArchiveException::endOfFile);
    // An owned list whose element count the data can not hold.
    EXPECT_EQ(ArchiveCause(Cat({ClassRecord("CObList", 0), Word(1000)}),
                           [](MFCArchive& ar) {
                               // Null until the reader makes a list. The list may already exist
                               // when its elements run out, so the handler deletes it and then
                               // rethrows, because ArchiveCause still has to see the exception.
                               CObList* pList = nullptr;
                               try {
                                   ReadOwnedObList(ar, pList);
                               } catch (...) {
                                   delete pList;
                                   throw;
                               }
                           }),
              CArchiveException::endOfFile);
}

// A chain of n links: the first with its class record, then class references.
Bytes ChainBytes(int nLinks) {
    // TChain is the first class in the archive and so has index 1. Each further link is the WORD
    // 0x8001, low byte first, and a null reference ends the chain. For nLinks 3 the bytes are the
    // class record, 01 80, 01 80, 00 00. A link's record lies inside the one before it, so nLinks
    // is also the nesting depth.
    Bytes b = ClassRecord("TChain", 0);
    for (int i = 1; i < nLinks; ++i) {
        b.push_back(0x01);
        b.push_back(0x80);
    }
    b.push_back(0x00);
    b.push_back(0x00);
    return b;
}

TEST(ArchiveErrorTest, NestingIsBounded) {
    // The bound is inclusive: exactly nMaxRecordNesting links read, and one more fails. The null
    // reference that closes the chain does not count against it.
    EXPECT_EQ(ArchiveCause(ChainBytes(MFCArchive::nMaxRecordNesting),
                           [](MFCArchive& ar) { ReadAndDelete(ar, nullptr); }),
              -1);
    EXPECT_EQ(ArchiveCause(ChainBytes(MFCArchive::nMaxRecordNesting + 1),
                           [](MFCArchive& ar) { ReadAndDelete(ar, nullptr); }),
              CArchiveException::generic);
    // Hostile depth far beyond the bound fails the same way.
    EXPECT_EQ(ArchiveCause(ChainBytes(200000), [](MFCArchive& ar) { ReadAndDelete(ar, nullptr); }),
              CArchiveException::generic);
    // Nesting counts depth, not the number of records: long flat lists read.
    CObList list;
    // Owns the leaves, as the list keeps plain pointers to them; they must live until StoreBytes
    // has written the list.
    std::vector<std::unique_ptr<TLeaf>> leaves;
    for (int i = 0; i < 3 * MFCArchive::nMaxRecordNesting; ++i) {
        // A new leaf for each element gives each its own record. Adding one leaf repeatedly would
        // store mere references after the first.
        leaves.push_back(std::make_unique<TLeaf>(i));
        list.AddTail(leaves.back().get());
    }
    Bytes flat = StoreBytes([&](MFCArchive& ar) { SerializeObList(ar, list); });
    EXPECT_EQ(ArchiveCause(flat,
                           [](MFCArchive& ar) {
                               CObList in;
                               SerializeObList(ar, in);
                               DeleteDistinct(in);
                           }),
              -1);
}

TEST(ArchiveErrorTest, AReaderGoingOnAfterAFailureGetsNoFreedObject) {
    // root(child a(child a1)): indices TNode 1, root 2, CObList 3, a 4, a1 5.
    // The last WORD of the record (a1's empty child list) is damaged into a
    // bad class index; root, a and a1 are freed, and references to them
    // that a reader still tries afterwards are bad indices.
    auto root = std::make_unique<TNode>("root");
    root->AddChild("a")->AddChild("a1");
    Bytes damaged = StoreBytes([&](MFCArchive& ar) { ar.WriteObject(root.get()); });
    // Makes sure that the two bytes about to be replaced really are the empty child list's null.
    // If the layout of TNode changes, the test stops here instead of damaging some other field.
    ASSERT_EQ(Bytes(damaged.end() - 2, damaged.end()), Word(0));
    damaged.resize(damaged.size() - 2);
    // 0x8055 is a reference to class 85, while the table has only five entries. The failed read
    // stops right behind that WORD, so the three reads that follow take 2, 4 and 5: root, a and
    // a1.
    damaged = Cat({damaged, Word(0x8055), Word(2), Word(4), Word(5)});
    LoadBytes(damaged, [](MFCArchive& ar) {
        try {
            ar.ReadObject(nullptr);
            ADD_FAILURE() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
        for (int i = 0; i < 3; ++i) {
            try {
                ar.ReadObject(nullptr);
                // ADD_FAILURE does not leave the loop, so all three references are tried even if
                // one is wrongly answered.
                ADD_FAILURE() << "a freed object was answered";
            } catch (CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
            }
        }
    });
}

TEST(ArchiveErrorTest, HalfReadObjectsAreFreedAndTheTableForgetsThem) {
    // The second leaf is cut short: it is freed, and nothing refers to it.
    TLeaf x(1), y(2);
    Bytes full = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&x);
        ar.WriteObject(&y);
    });
    // Drops the last byte of y's value. Its object has been created by then, but its contents
    // cannot be completed.
    Bytes cut(full.begin(), full.end() - 1);
    LoadBytes(cut, [](MFCArchive& ar) {
        // The first leaf was read whole and belongs to the caller. The failure of the second must
        // leave it alone, or this pointer would free it a second time.
        std::unique_ptr<CObject> first(ar.ReadObject(nullptr));
        EXPECT_THROW(ar.ReadObject(nullptr), CArchiveException);
    });
}

}  // namespace
