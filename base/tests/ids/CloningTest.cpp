// Copies through archives: every copy mode, the shared copy stream, nested
// copies, and failing copies that must put every process-wide value back.
#include "ArchiveMode.h"
#include "AssocList.h"
#include "CFile.h"
#include "Cloning.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "SharedCloneStream.h"
#include "ZelAppContext.h"
#include "ZelArchiveException.h"
#include "ZelObject.h"
#include "ZelTextIds.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

// What a serializer saw while it ran.
struct Observed {
    // Starts with values no copy in these tests produces, so an object whose Serialize never ran
    // cannot pass the checks by accident.
    int nArchiveMode = -1;
    int nMetaRefMode = -1;
    const CObject* pSource = nullptr;
    BOOL bInProgress = FALSE;
};

// The calls fill the fields by position, so their order must follow the order of the members of
// Observed.
Observed Observe() { return {GetArchiveMode(), GetMetaRefMode(), GetCloneSource(), IsCloneInProgress()}; }

}  // namespace

// A value with a number and a text; records what it saw on both sides.
class TValue : public ZelObject {
    // Gives the class the runtime information by which an archive names it when storing and
    // creates it when loading. Creation needs the default constructor below.
    DECLARE_SERIAL(TValue)
public:
    TValue() = default;
    TValue(LONG n, const char* text) : m_n(n), m_text(text) {}
    // The reading side must take the number and the text in the order they were written. The
    // source of a copy fills m_stored and its target m_loaded, so a test finds each side's view in
    // a different object.
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        (ar.IsStoring() ? m_stored : m_loaded) = Observe();
        if (ar.IsStoring()) {
            ar.WriteDWord(m_n);
            ar.WriteString(m_text);
        } else {
            ar.ReadDWord(m_n);
            ar.ReadString(m_text);
        }
    }
    LONG m_n = 0;
    CString m_text;
    Observed m_stored, m_loaded;
};
IMPLEMENT_SERIAL(TValue, ZelObject, 0)

// Copies a value of its own in the middle of its members, while being
// stored and while being loaded, twice each time.
class TNesting : public ZelObject {
    DECLARE_SERIAL(TNesting)
public:
    TNesting() = default;
    // The nested copies belong to this object. Tests only look at them and must not delete them.
    ~TNesting() override {
        for (CObject* p : m_inner) delete p;
    }
    // The inner copies run while the outer archive is half-way through its own data. If they used
    // the same stream, m_tail would be overwritten or read from the wrong place.
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        if (ar.IsStoring()) {
            ar.WriteString(m_head);
            CopyInner();
            ar.WriteString(m_tail);
        } else {
            ar.ReadString(m_head);
            CopyInner();
            ar.ReadString(m_tail);
        }
    }
    // Takes a record before, during and after each inner copy. The three lists grow together, so
    // index i in each of them belongs to the same copy, and i is also the number that copy
    // carries.
    void CopyInner() {
        for (int i = 0; i < 2; ++i) {
            TValue value(i, "inner value with some length to it");
            const Observed before = Observe();
            // The mode and the number 2 differ from those the outer copy uses in the test, so
            // values leaking in either direction are seen.
            m_inner.push_back(Clone(&value, ZEL_ARCHIVE_PROMPT_COPY, 2));
            m_innerSaw.push_back(value.m_stored);
            m_after.push_back(Observe());
            m_before.push_back(before);
        }
    }
    CString m_head, m_tail;
    std::vector<CObject*> m_inner;
    std::vector<Observed> m_before, m_innerSaw, m_after;
};
IMPLEMENT_SERIAL(TNesting, ZelObject, 0)

// Fails while storing or loading, as often as asked.
class TFailing : public ZelObject {
    DECLARE_SERIAL(TFailing)
public:
    enum Kind { none, zelArchive, user, memory, badAlloc, archive };
    // Static because the object that fails on loading is created by the archive, where the test
    // cannot reach it to set a member.
    static inline Kind s_kind = none;
    static inline bool s_bOnLoad = false;
    static inline int s_nFailures = 0;  // how many more attempts fail

    // Fails only after its own number has passed through the archive, so the copy breaks off with
    // data already under way. The first condition picks the side: with s_bOnLoad false it holds
    // while storing, with true while loading.
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        if (ar.IsStoring()) ar.WriteDWord(m_n);
        else ar.ReadDWord(m_n);
        if (ar.IsLoading() == s_bOnLoad && s_nFailures > 0) {
            // Counted down before the throw, so the next attempt sees the new number: with 1 the
            // first attempt fails and the second goes through.
            --s_nFailures;
            s_seen = Observe();
            // The AfxThrow functions do not return, so these cases need no break.
            switch (s_kind) {
            case zelArchive: throw ZelArchiveException();
            case user: AfxThrowUserException();
            case memory: AfxThrowMemoryException();
            case badAlloc: throw std::bad_alloc();
            case archive: AfxThrowArchiveException(CArchiveException::badIndex);
            case none: break;
            }
        }
    }
    LONG m_n = 31;
    // Static as well, since an object created while loading is not there to be asked after the
    // copy has failed.
    static inline Observed s_seen;
};
IMPLEMENT_SERIAL(TFailing, ZelObject, 0)

namespace {

// One list for all tests, created on first use. SetUp empties it, so each test counts only its own
// lines.
std::vector<std::string>& LogLines() {
    static std::vector<std::string> lines;
    return lines;
}
void RecordLog(const char* text) { LogLines().push_back(text); }

class CloningTest : public ::testing::Test {
protected:
    void SetUp() override {
        LogLines().clear();
        // Keeps the handler that was installed before, and TearDown puts it back.
        m_pfnLog = ZelSetCloneLogHandler(&RecordLog);
        TFailing::s_nFailures = 0;
    }
    void TearDown() override {
        ZelSetCloneLogHandler(m_pfnLog);
        // Cleared here as well as in SetUp, so a test that stops early leaves no pending failure
        // behind.
        TFailing::s_nFailures = 0;
    }
    // Every process-wide value of the copy machinery, as it is outside copies.
    static void ExpectOutsideCopy(int nArchiveMode, int nMetaRefMode) {
        EXPECT_EQ(GetArchiveMode(), nArchiveMode);
        EXPECT_EQ(GetMetaRefMode(), nMetaRefMode);
        EXPECT_EQ(GetCloneSource(), nullptr);
        EXPECT_FALSE(IsCloneInProgress());
        CFile* pShared = GetSharedCloneStream();
        ASSERT_NE(pShared, nullptr);
        EXPECT_EQ(pShared->GetPosition(), 0u);
    }
    ZelCloneLogHandler m_pfnLog = nullptr;
};

TEST_F(CloningTest, EveryCopyModeIsSetDuringTheCopyAndRestoredAfter) {
    // A mode other than the ZEL_ARCHIVE_FILE that applies without a scope, so a copy that merely
    // reset the mode would fail the check.
    ArchiveModeScope outerMode(ZEL_ARCHIVE_TRANSFER);
    MetaRefModeScope outerMeta(0);
    // Steps through the mode numbers, so the constants from the first to the last must follow one
    // another without gaps.
    for (int nMode = ZEL_ARCHIVE_COPY_SHARED_REFS; nMode <= ZEL_ARCHIVE_XTAB_QUERY_COPY; ++nMode) {
        SCOPED_TRACE(nMode);
        for (int nMeta = 0; nMeta <= 2; ++nMeta) {
            // nMeta stays below 10, so the number is different in each round and a copy that
            // picked up an earlier round's data would show.
            TValue source(nMode * 10 + nMeta, "text");
            std::unique_ptr<TValue> pCopy(CloneAs(&source, nMode, nMeta));
            ASSERT_NE(pCopy, nullptr);
            EXPECT_NE(pCopy.get(), &source);
            EXPECT_EQ(pCopy->m_n, source.m_n);
            EXPECT_STREQ(pCopy->m_text, "text");
            EXPECT_EQ(pCopy->GetRefCount(), 1u);  // created by the read
            // Both sides must have seen the same values. In particular, the clone source is still
            // the original while the copy is being loaded.
            for (const Observed& seen : {source.m_stored, pCopy->m_loaded}) {
                EXPECT_EQ(seen.nArchiveMode, nMode);
                EXPECT_EQ(seen.nMetaRefMode, nMeta);
                EXPECT_EQ(seen.pSource, &source);
                EXPECT_TRUE(seen.bInProgress);
            }
            ExpectOutsideCopy(ZEL_ARCHIVE_TRANSFER, 0);
        }
    }
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(CloningTest, CloneOfNullTouchesNothing) {
    // Values set on purpose, so the checks below can tell "left alone" from "reset".
    ArchiveModeScope mode(ZEL_ARCHIVE_UNDO);
    MetaRefModeScope meta(1);
    EXPECT_EQ(Clone(nullptr, ZEL_ARCHIVE_DEEP_COPY, 2), nullptr);
    EXPECT_EQ(CloneList(nullptr, ZEL_ARCHIVE_DEEP_COPY, 2), nullptr);
    EXPECT_FALSE(CloneMembers(nullptr, nullptr, ZEL_ARCHIVE_DEEP_COPY, 2));
    EXPECT_EQ(GetArchiveMode(), ZEL_ARCHIVE_UNDO);
    EXPECT_EQ(GetMetaRefMode(), 1);
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(CloningTest, CloneMembersLoadsIntoTheTargetAndAddsAReference) {
    TValue source(77, "members");
    TValue target(1, "old");
    // The target starts with one reference and must end with two: CloneMembers adds its own, and
    // the references already held stay.
    target.AddRef();
    ASSERT_TRUE(CloneMembers(&source, &target, ZEL_ARCHIVE_DEEP_COPY, 1));
    EXPECT_EQ(target.m_n, 77);
    EXPECT_STREQ(target.m_text, "members");
    EXPECT_EQ(target.GetRefCount(), 2u);
    EXPECT_EQ(target.m_loaded.nArchiveMode, ZEL_ARCHIVE_DEEP_COPY);
    EXPECT_EQ(target.m_loaded.pSource, &source);
    ExpectOutsideCopy(ZEL_ARCHIVE_FILE, 0);
}

TEST_F(CloningTest, ListsAreCopiedElementByElementAndNestedListsStayLists) {
    TValue a(1, "a"), c(3, "c"), x(10, "x"), y(11, "y");
    CObList inner;
    inner.AddTail(&x);
    inner.AddTail(&y);
    CObList outer;
    outer.AddTail(&a);
    // The cast selects the overload that adds one element. Without it the call would append the
    // elements of inner one by one, and there would be no nested list to copy.
    outer.AddTail(static_cast<CObject*>(&inner));  // the list as one element
    outer.AddTail(&c);
    outer.AddTail(static_cast<CObject*>(nullptr));

    std::unique_ptr<CObject> pCopy(Clone(&outer, ZEL_ARCHIVE_DEEP_COPY, 0));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->GetRuntimeClass(), RUNTIME_CLASS(CObList));
    auto& list = static_cast<CObList&>(*pCopy);
    ASSERT_EQ(list.GetCount(), 4);
    POSITION pos = list.GetHeadPosition();
    // The list does not delete its elements, so the test takes them over. The three calls run from
    // left to right, each moving pos on by one.
    std::unique_ptr<CObject> p0(list.GetNext(pos)), p1(list.GetNext(pos)), p2(list.GetNext(pos));
    // The null element keeps its place as the fourth, which is why the count above is 4 and not 3.
    EXPECT_EQ(list.GetNext(pos), nullptr);
    EXPECT_EQ(static_cast<TValue&>(*p0).m_n, 1);
    EXPECT_NE(p0.get(), &a);
    EXPECT_EQ(static_cast<TValue&>(*p2).m_n, 3);
    ASSERT_EQ(p1->GetRuntimeClass(), RUNTIME_CLASS(CObList));
    auto& innerCopy = static_cast<CObList&>(*p1);
    ASSERT_EQ(innerCopy.GetCount(), 2);
    EXPECT_NE(&innerCopy, &inner);
    // The elements of the nested copy need owners of their own, since deleting the inner list does
    // not delete them.
    std::unique_ptr<CObject> px(innerCopy.GetHead()), py(innerCopy.GetTail());
    EXPECT_EQ(static_cast<TValue&>(*px).m_n, 10);
    EXPECT_EQ(static_cast<TValue&>(*py).m_n, 11);
    ExpectOutsideCopy(ZEL_ARCHIVE_FILE, 0);
}

// The associative list persists itself: it is copied as what it is, not
// taken apart into a plain list.
TEST_F(CloningTest, AnAssociativeListIsCopiedAsItself) {
    TValue key(5, "key");
    CAssocList list;
    list.AddPair(&key, 42);
    std::unique_ptr<CAssocList> pCopy(CloneAs(&list, ZEL_ARCHIVE_DEEP_COPY));
    ASSERT_NE(pCopy, nullptr);
    ASSERT_EQ(pCopy->GetRuntimeClass(), RUNTIME_CLASS(CAssocList));
    ASSERT_EQ(pCopy->GetCount(), 1);
    auto* pCell = static_cast<ConsCell*>(pCopy->GetHead());
    EXPECT_EQ(pCell->GetValue(), 42);
    std::unique_ptr<CObject> pKeyCopy(pCell->GetKey());  // the copy's key is the reader's
    ASSERT_NE(pKeyCopy, nullptr);
    EXPECT_EQ(static_cast<TValue&>(*pKeyCopy).m_n, 5);
}

TEST_F(CloningTest, NestedCopiesUseStreamsOfTheirOwn) {
    TNesting source;
    source.m_head = CString('h', 20000);  // spans several archive buffers
    source.m_tail = "tail after the nested copies";
    std::unique_ptr<TNesting> pCopy(CloneAs(&source, ZEL_ARCHIVE_DEEP_COPY, 1));
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->m_head, source.m_head);
    EXPECT_STREQ(pCopy->m_tail, "tail after the nested copies");

    // The source made its inner copies while being stored and the copy made its own while being
    // loaded, so the same checks cover both directions.
    for (TNesting* pSide : {&source, pCopy.get()}) {
        ASSERT_EQ(pSide->m_inner.size(), 2u);
        for (size_t i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            auto* pInner = static_cast<TValue*>(pSide->m_inner[i]);
            ASSERT_NE(pInner, nullptr);
            EXPECT_EQ(pInner->m_n, static_cast<LONG>(i));
            // Inside the nested copy: its own modes and source.
            EXPECT_EQ(pSide->m_innerSaw[i].nArchiveMode, ZEL_ARCHIVE_PROMPT_COPY);
            EXPECT_EQ(pSide->m_innerSaw[i].nMetaRefMode, 2);
            EXPECT_TRUE(pSide->m_innerSaw[i].bInProgress);
            // After it: the outer copy's values, as before it.
            EXPECT_EQ(pSide->m_after[i].nArchiveMode, ZEL_ARCHIVE_DEEP_COPY);
            EXPECT_EQ(pSide->m_after[i].nMetaRefMode, 1);
            // This holds on the loading side too: the source of the outer copy is the original,
            // not the object being filled.
            EXPECT_EQ(pSide->m_after[i].pSource, &source);
            EXPECT_TRUE(pSide->m_after[i].bInProgress);
            EXPECT_EQ(pSide->m_after[i].pSource, pSide->m_before[i].pSource);
        }
    }
    ExpectOutsideCopy(ZEL_ARCHIVE_FILE, 0);
}

// A later copy overwrites the shared stream from the beginning and reads
// only its own records, whatever an earlier one left behind it.
TEST_F(CloningTest, SharedStreamIsRewoundBeforeAndAfter) {
    CFile* pShared = GetSharedCloneStream();
    ASSERT_NE(pShared, nullptr);
    // Made much longer than the later "small" value, so plenty of old data lies behind the new
    // records when the second copy reads them.
    TValue big(1, CString('b', 100000));
    std::unique_ptr<CObject> pBig(Clone(&big, ZEL_ARCHIVE_DEEP_COPY));
    ASSERT_NE(pBig, nullptr);
    EXPECT_GT(pShared->GetLength(), 100000u);
    EXPECT_EQ(pShared->GetPosition(), 0u);

    pShared->Seek(777, CFile::begin);  // someone left it elsewhere
    TValue small(2, "small");
    std::unique_ptr<TValue> pSmall(CloneAs(&small, ZEL_ARCHIVE_DEEP_COPY));
    ASSERT_NE(pSmall, nullptr);
    EXPECT_STREQ(pSmall->m_text, "small");
    // The copy started at 0 although the position was 777, and it ended at 0 again.
    EXPECT_EQ(pShared->GetPosition(), 0u);
    EXPECT_GT(pShared->GetLength(), 100000u);  // a copy never truncates it

    TrimSharedCloneStream();
    // Trimming brings the stream to its idle length. The copy of big that follows shows that it
    // can still grow again.
    EXPECT_EQ(pShared->GetLength(), ZEL_SHARED_CLONE_STREAM_IDLE_LENGTH);
    std::unique_ptr<TValue> pAgain(CloneAs(&big, ZEL_ARCHIVE_DEEP_COPY));
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(pAgain->m_text.GetLength(), 100000);
}

TEST_F(CloningTest, FailingCopiesRestoreEveryValueAndRetryOnce) {
    const TFailing::Kind kinds[] = {TFailing::zelArchive, TFailing::user, TFailing::memory, TFailing::badAlloc,
                                    TFailing::archive};
    // The outer modes differ from the ones passed to the copies below, so a value left over from a
    // failed copy is noticed.
    ArchiveModeScope outerMode(ZEL_ARCHIVE_UNDO);
    MetaRefModeScope outerMeta(2);
    for (TFailing::Kind kind : kinds) {
        for (bool bOnLoad : {false, true}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << (bOnLoad ? " on load" : " on store"));
            TFailing::s_kind = kind;
            TFailing::s_bOnLoad = bOnLoad;
            TFailing source;

            // Both attempts fail: null, one log line.
            LogLines().clear();
            // Uses up both attempts. The single log line expected here, and again below where the
            // second attempt succeeds, shows that the first failure is logged and the second is
            // not.
            TFailing::s_nFailures = 2;
            EXPECT_EQ(Clone(&source, ZEL_ARCHIVE_QUERY_COPY, 1), nullptr);
            EXPECT_EQ(TFailing::s_seen.nArchiveMode, ZEL_ARCHIVE_QUERY_COPY);
            EXPECT_EQ(TFailing::s_seen.pSource, &source);
            ASSERT_EQ(LogLines().size(), 1u);
            EXPECT_EQ(LogLines()[0], "Clone - Exception encountered - TFailing");
            ExpectOutsideCopy(ZEL_ARCHIVE_UNDO, 2);

            // The first fails, the second succeeds.
            LogLines().clear();
            TFailing::s_nFailures = 1;
            std::unique_ptr<TFailing> pCopy(CloneAs(&source, ZEL_ARCHIVE_QUERY_COPY, 1));
            ASSERT_NE(pCopy, nullptr);
            EXPECT_EQ(pCopy->m_n, 31);
            EXPECT_EQ(LogLines().size(), 1u);
            ExpectOutsideCopy(ZEL_ARCHIVE_UNDO, 2);

            // CloneMembers the same way.
            LogLines().clear();
            // A fresh target for each round, which the test owns whether or not the copy succeeds.
            TFailing target;
            TFailing::s_nFailures = 2;
            EXPECT_FALSE(CloneMembers(&source, &target, ZEL_ARCHIVE_QUERY_COPY, 1));
            ASSERT_EQ(LogLines().size(), 1u);
            EXPECT_EQ(LogLines()[0], "CloneMembers - Exception encountered - TFailing");
            ExpectOutsideCopy(ZEL_ARCHIVE_UNDO, 2);

            // One attempt, no log.
            LogLines().clear();
            // One failure is enough, because this function does not retry. If it did, the second
            // attempt would succeed and the call would return true.
            TFailing::s_nFailures = 1;
            CObject* pNew = nullptr;
            EXPECT_FALSE(CloneThroughArchive(&source, pNew, ZEL_ARCHIVE_QUERY_COPY, 1));
            EXPECT_EQ(pNew, nullptr);
            EXPECT_TRUE(LogLines().empty());
            ExpectOutsideCopy(ZEL_ARCHIVE_UNDO, 2);
        }
    }
}

// A nested copy that fails leaves the outer copy's values in place and the
// outer copy goes on.
TEST_F(CloningTest, AFailingNestedCopyLeavesTheOuterCopyIntact) {
    class TOuter : public TValue {
    public:
        // Makes the failing copy first and stores its own members afterwards, so those are written
        // by an outer copy that has already lived through the failure. The layout is that of
        // TValue, which is what the target reads.
        void Serialize(MFCArchive& ar) override {
            if (ar.IsStoring()) {
                TFailing failing;
                TFailing::s_kind = TFailing::zelArchive;
                TFailing::s_bOnLoad = false;
                // Covers both attempts of the nested copy and leaves none over for anything later.
                TFailing::s_nFailures = 2;
                m_bNestedFailed = Clone(&failing, ZEL_ARCHIVE_SQL_EXPR_COPY, 2) == nullptr;
                m_after = Observe();
            }
            TValue::Serialize(ar);
        }
        bool m_bNestedFailed = false;
        Observed m_after;
    };
    TOuter source;
    source.m_n = 12;
    // CloneMembers: the local class has no runtime class of its own.
    TValue target;
    ASSERT_TRUE(CloneMembers(&source, &target, ZEL_ARCHIVE_DEEP_COPY, 1));
    EXPECT_TRUE(source.m_bNestedFailed);
    // The one line comes from the nested copy. The outer copy must not log anything.
    EXPECT_EQ(LogLines().size(), 1u);
    EXPECT_EQ(source.m_after.nArchiveMode, ZEL_ARCHIVE_DEEP_COPY);
    EXPECT_EQ(source.m_after.nMetaRefMode, 1);
    EXPECT_EQ(source.m_after.pSource, &source);
    EXPECT_TRUE(source.m_after.bInProgress);
    EXPECT_EQ(target.m_n, 12);
    ExpectOutsideCopy(ZEL_ARCHIVE_FILE, 0);
}

// Objects that can not be written are refused, not copied half-way.
TEST_F(CloningTest, NonSerializableObjectsGiveNull) {
    // Declared without the serialization macros, so an archive has no class information by which
    // to store it or create it again.
    class TPlain : public ZelObject {};
    TPlain plain;
    EXPECT_EQ(Clone(&plain, ZEL_ARCHIVE_DEEP_COPY), nullptr);
    // The refusal is logged like a failed copy, with one line.
    EXPECT_EQ(LogLines().size(), 1u);
    ExpectOutsideCopy(ZEL_ARCHIVE_FILE, 0);
}

// Without a shared stream the outermost copy fails cleanly.
TEST_F(CloningTest, NoSharedStreamMeansNoCopy) {
    class NoStreamApp : public ZelAppContext {
    public:
        CFile* GetSharedCloneStream() override { return nullptr; }
    };
    NoStreamApp app;
    // Declared after the application object, so the scope ends while that object still exists.
    ZelAppScope installed(&app);
    TValue source(1, "x");
    EXPECT_EQ(Clone(&source, ZEL_ARCHIVE_DEEP_COPY), nullptr);
    // Checked one by one, because ExpectOutsideCopy insists on a shared stream and there is none
    // here.
    EXPECT_EQ(GetArchiveMode(), ZEL_ARCHIVE_FILE);
    EXPECT_EQ(GetCloneSource(), nullptr);
    EXPECT_FALSE(IsCloneInProgress());
}

TEST(ZelArchiveExceptionTest, CarriesItsMessageNumber) {
    ZelArchiveException byDefault;
    EXPECT_EQ(byDefault.GetMessageId(), IDS_ARCHIVE_OBJECT_INCOMPLETE);
    // Handlers written for CException must recognise it, which is what the try block at the end
    // relies on.
    EXPECT_TRUE(byDefault.IsKindOf(RUNTIME_CLASS(CException)));
    EXPECT_STREQ(byDefault.GetRuntimeClass()->m_lpszClassName, "ZelArchiveException");
    EXPECT_EQ(ZelArchiveException(123).GetMessageId(), 123u);
    // Handlers that only know CException show the message of the number.
    EXPECT_STREQ(byDefault.ReportError(), "An object could not be stored because it is incomplete.");
    try {
        // Thrown by value and caught by reference to the base class, so the object keeps its real
        // type and the runtime class check can find it.
        throw ZelArchiveException();
    } catch (CException& e) {
        EXPECT_TRUE(e.IsKindOf(RUNTIME_CLASS(ZelArchiveException)));
    }
}

}  // namespace
