// The bytes of the object records and of the typed values.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "ArchiveTestSupport.h"
#include "CollArrays.h"

namespace {

// A null pointer is a bare WORD 0 with no class record, so it can be read back whatever class the
// caller asks for.
TEST(ArchiveFormatTest, NullObjectIsWordZero) {
    EXPECT_EQ(StoreBytes([](MFCArchive& ar) { ar.WriteObject(nullptr); }), Word(0));
    LoadBytes(Word(0), [](MFCArchive& ar) { EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(TLeaf)), nullptr); });
}

TEST(ArchiveFormatTest, FirstObjectsTakeIndicesTwoAndThree) {
    // Class TLeaf takes index 1, the first object 2, the second (class tag
    // 0x8001) 3; the same object again is a 2-byte reference.
    TLeaf a(0x11), b(0x22);
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&a);
        ar.WriteObject(&b);
    });
    EXPECT_EQ(bytes,
              Cat({ClassRecord("TLeaf", 1), DWord(0x11), Word(0x8001), DWord(0x22), Word(2), Word(3)}));

    LoadBytes(bytes, [](MFCArchive& ar) {
        CObject* pA = ar.ReadObject(RUNTIME_CLASS(TLeaf));
        CObject* pB = ar.ReadObject(RUNTIME_CLASS(TLeaf));
        // Words 2 and 3 are looked up in the table the loader builds as it reads, so both
        // references must give the very pointers returned earlier. Loading has to number classes
        // and objects in the order they were stored.
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(TLeaf)), pA);
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(TLeaf)), pB);
        EXPECT_EQ(static_cast<TLeaf*>(pA)->m_n, 0x11);
        EXPECT_EQ(static_cast<TLeaf*>(pB)->m_n, 0x22);
        // Four reads made two heap objects, so each is deleted once and the repeated pointers are
        // not.
        delete pA;
        delete pB;
    });
}

TEST(ArchiveFormatTest, LargeIndicesUseTheDWordForm) {
    // Index 1: class TLeaf, 2: first; 3..0x7FFF mapped placeholders; then a
    // class of index 0x8000 and its objects 0x8001 and 0x8002.
    TLeaf first(1);
    // The placeholders fill indices 3 to 0x7FFF, which is 0x7FFF - 2 elements. Element i therefore
    // has index i + 3, and the element for index n is mapped[n - 3].
    std::vector<TLeaf> mapped(0x7FFF - 2);
    TLeafKind k1, k2;
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&first);
        // MapObject uses up an index without writing a byte, which is how the test gets near the
        // WORD limit without storing thousands of records.
        for (TLeaf& m : mapped) ar.MapObject(&m);
        ar.WriteObject(&mapped[0x7FFE - 3]);  // index 0x7FFE still fits a WORD
        // WORD 0x7FFF is the escape that announces a DWORD, so index 0x7FFF itself can't be
        // written as a plain WORD. It becomes 0x7FFF followed by DWORD 0x7FFF.
        ar.WriteObject(&mapped[0x7FFF - 3]);  // index 0x7FFF does not
        ar.WriteObject(&k1);
        // The class of k2 is already known under index 0x8000, so its tag takes the long form: the
        // escape word, then 0x80000000 | 0x8000 = 0x80008000. A reference to an object, as on the
        // next line, has no top bit: 0x8002.
        ar.WriteObject(&k2);
        ar.WriteObject(&k2);
    });
    Bytes expected = Cat({ClassRecord("TLeaf", 1), DWord(1), Word(0x7FFE), Word(0x7FFF), DWord(0x7FFF),
                          ClassRecord("TLeafKind", 1), DWord(0), Word(0x7FFF), DWord(0x80008000u), DWord(0),
                          Word(0x7FFF), DWord(0x8002)});
    EXPECT_EQ(bytes, expected);

    LoadBytes(bytes, [&](MFCArchive& ar) {
        std::unique_ptr<CObject> pFirst(ar.ReadObject(nullptr));
        // The reader must map the same objects at the same point, after the first object and
        // before the next read. Otherwise each later index in the stream would point at a
        // different entry.
        for (TLeaf& m : mapped) ar.MapObject(&m);
        EXPECT_EQ(ar.ReadObject(nullptr), &mapped[0x7FFE - 3]);
        EXPECT_EQ(ar.ReadObject(nullptr), &mapped[0x7FFF - 3]);
        // The stream names TLeafKind here while the caller asks for TLeaf; a kind of the requested
        // class is accepted, and the object made is of the stored class.
        std::unique_ptr<CObject> pK1(ar.ReadObject(RUNTIME_CLASS(TLeaf)));
        std::unique_ptr<CObject> pK2(ar.ReadObject(RUNTIME_CLASS(TLeafKind)));
        EXPECT_EQ(ar.ReadObject(nullptr), pK2.get());
        EXPECT_TRUE(pK1->IsKindOf(RUNTIME_CLASS(TLeafKind)));
    });
}

TEST(ArchiveFormatTest, FreeFormsWriteAndExtract) {
    TLeaf a(3);
    Bytes bytes =
        StoreBytes([&](MFCArchive& ar) { ArchiveWriteObject(ArchiveWriteObject(ar, &a), nullptr); });
    EXPECT_EQ(bytes, Cat({ClassRecord("TLeaf", 1), DWord(3), Word(0)}));
    LoadBytes(bytes, [](MFCArchive& ar) {
        CObject* p1 = nullptr;
        // A non-null start value shows that extracting a null object really overwrites the
        // pointer. The inner call runs first and hands back the archive, so p1 takes the first
        // record and p2 the second.
        CObject* p2 = &ar;  // anything but null
        ExtractObject(ExtractObject(ar, p1), p2);
        ASSERT_NE(p1, nullptr);
        EXPECT_EQ(p2, nullptr);
        delete p1;
    });
}

TEST(ArchiveFormatTest, ArchiveIsAnIArchive) {
    CMemFile file;
    MFCArchive ar(&file, CArchive::store);
    EXPECT_TRUE(ar.IsKindOf(RUNTIME_CLASS(IArchive)));
    CArchive& inner = ar.GetArchive();
    // GetArchive returns the CArchive part of the same object, not a separate archive, so casting
    // it back must lead to ar itself.
    EXPECT_EQ(dynamic_cast<IArchive*>(&inner), &ar);
    OldMFCArchive old(&file, CArchive::load);
    EXPECT_EQ(old.GetRuntimeClass(), RUNTIME_CLASS(IArchive));
    ar.Abort();
}

// ---- typed values ----

TEST(ArchiveFormatTest, FixedWidthValues) {
    // Values are stored low byte first and without type tags, so the reader must ask for the same
    // widths in the same order.
    Bytes bytes = StoreBytes([](MFCArchive& ar) {
        ar.WriteByte(static_cast<BYTE>(0xF0));
        ar.WriteByte(static_cast<signed char>(-2));
        ar.WriteWord(static_cast<WORD>(0xBEEF));
        ar.WriteWord(static_cast<SHORT>(-2));
        ar.WriteDWord(static_cast<DWORD>(0xDEADBEEF));
        ar.WriteDWord(static_cast<LONG>(-3));
        ar.InsertWord(0x1234);
        ar.InsertDWord(0x01020304);
        // Just the low 16 bits are kept: 0x12345678 is stored as 78 56 and comes back as 0x5678.
        ar.WriteUInt16(0x12345678u);
        ar.WriteBool(TRUE);
        ar.WriteBool(FALSE);
        // The low byte of 0x100 is zero, so cutting the value down to a byte would store FALSE. It
        // has to be tested against zero first and is stored as 01.
        ar.WriteBool(0x100);  // non-zero must stay TRUE
        ar.WriteTime(CTime(0x5F000001));
    });
    Bytes expected = {0xF0, 0xFE, 0xEF, 0xBE, 0xFE, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE,
                      0xFD, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0x04, 0x03, 0x02, 0x01,
                      0x78, 0x56, 0x01, 0x00, 0x01, 0x01, 0x00, 0x00, 0x5F};
    EXPECT_EQ(bytes, expected);

    LoadBytes(bytes, [](MFCArchive& ar) {
        BYTE by = 0;
        signed char sc = 0;
        WORD w = 0;
        SHORT s = 0;
        DWORD dw = 0;
        LONG l = 0;
        ar.ReadByte(by);
        ar.ReadByte(sc);
        ar.ReadWord(w);
        ar.ReadWord(s);
        ar.ReadDWord(dw);
        ar.ReadDWord(l);
        EXPECT_EQ(by, 0xF0);
        EXPECT_EQ(sc, -2);
        EXPECT_EQ(w, 0xBEEF);
        EXPECT_EQ(s, -2);
        EXPECT_EQ(dw, 0xDEADBEEFu);
        EXPECT_EQ(l, -3);
        ar.ExtractWord(w);
        ar.ExtractDWord(dw);
        EXPECT_EQ(w, 0x1234);
        EXPECT_EQ(dw, 0x01020304u);
        EXPECT_EQ(ar.ReadUInt16(), 0x5678u);
        EXPECT_EQ(ar.ReadBool(), TRUE);
        EXPECT_EQ(ar.ReadBool(), FALSE);
        EXPECT_EQ(ar.ReadBool(), TRUE);
        CTime t;
        ar.ReadTime(t);
        EXPECT_EQ(t.GetTime(), 0x5F000001);
    });
}

TEST(ArchiveFormatTest, ReadsZeroExtendAndAnyNonZeroBoolIsTrue) {
    // The first two bytes are read as an unsigned 16-bit value, giving 65535 rather than -1. The
    // bytes 0x02 and 0x80 must each come back as plain true, not as their own value.
    LoadBytes({0xFF, 0xFF, 0x02, 0x80}, [](MFCArchive& ar) {
        int n = -1;
        ar.ReadUInt16(n);
        EXPECT_EQ(n, 0xFFFF);
        EXPECT_EQ(ar.ReadBool(), TRUE);
        bool b = false;
        ar.ReadBool(b);
        EXPECT_TRUE(b);
    });
}

TEST(ArchiveFormatTest, StringLengthForms) {
    struct Case {
        int length;
        Bytes prefix;
    };
    // Lengths up to 254 take one byte. From 255 on, 0xFF is followed by a WORD, so 255 is FF FF
    // 00. The last length in that form is 0xFFFD, because the words 0xFFFE and 0xFFFF have
    // meanings of their own in the CString format; 0xFFFE characters need FF, FF FF and a DWORD.
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
    };
    for (const Case& c : cases) {
        CString s(std::string(static_cast<size_t>(c.length), 'x'));
        Bytes bytes = StoreBytes([&](MFCArchive& ar) { ar.WriteString(s); });
        // This must stop the test on a wrong size, since the next check builds an iterator
        // prefix.size() bytes into the result.
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length)) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix)
            << c.length;
        LoadBytes(bytes, [&](MFCArchive& ar) { EXPECT_EQ(ar.ReadString(), s) << c.length; });
    }
}

// ---- 16-bit geometry ----

TEST(ArchiveFormatTest, GeometryLimitsAreWritten) {
    // Both ends of the signed 16-bit range are legal: -32768 is stored as 00 80 and 32767 as FF
    // 7F. Unlike the WORD reads above, reading must extend the sign, or -32768 would return as
    // 32768.
    Bytes bytes = StoreBytes([](MFCArchive& ar) {
        ar.WriteRect16(CRect(-32768, 32767, 0, -1));
        ar.WritePoint16(CPoint(-32768, 32767));
        ar.WriteSize16(CSize(32767, -32768));
    });
    Bytes expected = {0x00, 0x80, 0xFF, 0x7F, 0x00, 0x00, 0xFF, 0xFF,
                      0x00, 0x80, 0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x80};
    EXPECT_EQ(bytes, expected);
    LoadBytes(bytes, [](MFCArchive& ar) {
        CRect r;
        CPoint p;
        CSize s;
        ar.ReadRect16(r);
        ar.ReadPoint16(p);
        ar.ReadSize16(s);
        EXPECT_EQ(r, CRect(-32768, 32767, 0, -1));
        EXPECT_EQ(p, CPoint(-32768, 32767));
        EXPECT_EQ(s, CSize(32767, -32768));
    });
}

TEST(ArchiveFormatTest, GeometryOutOfRangeShowsMessageAndWritesNothing) {
    struct Case {
        std::function<void(MFCArchive&)> write;
        const char* message;
    };
    // Each case has one coordinate outside -32768..32767, in two of them by just one. Cut to 16
    // bits, 32768 would silently turn into -32768.
    const Case cases[] = {
        {[](MFCArchive& ar) { ar.WriteRect16(CRect(0, 0, 32768, 10)); },
         "Loss of data, due to 16-bit representation of an 'CRect' value while serializing."},
        {[](MFCArchive& ar) { ar.WriteRect16(CRect(0, -32769, 1, 1)); },
         "Loss of data, due to 16-bit representation of an 'CRect' value while serializing."},
        {[](MFCArchive& ar) { ar.WritePoint16(CPoint(1, 40000)); },
         "Loss of data, due to 16-bit representation of an 'CPoint' value while serializing."},
        {[](MFCArchive& ar) { ar.WriteSize16(CSize(-70000, 0)); },
         "Loss of data, due to 16-bit representation of an 'CSize' value while serializing."},
    };
    for (const Case& c : cases) {
        RecordedMessages messages;
        bool bUserException = false;
        Bytes bytes = StoreBytes([&](MFCArchive& ar) {
            // The marker byte shows what reached the stream before the refusal. As it must stay
            // alone, all coordinates have to be checked before the first is written: in CRect(0,
            // 0, 32768, 10) two good ones precede the bad one.
            ar.WriteByte(static_cast<BYTE>(0xAA));
            // The exception is caught inside the callback so that StoreBytes can finish and return
            // the bytes written so far.
            try {
                c.write(ar);
            } catch (CUserException&) {
                bUserException = true;
            }
        });
        EXPECT_TRUE(bUserException) << c.message;
        EXPECT_EQ(bytes, Bytes{0xAA}) << c.message;
        ASSERT_EQ(RecordedMessages::Texts().size(), 1u);
        EXPECT_EQ(RecordedMessages::Texts()[0], c.message);
        EXPECT_EQ(RecordedMessages::Styles()[0], ZEL_MESSAGE_STYLE_ERROR);
    }
}

// ---- pooled strings ----

TEST(ArchiveFormatTest, PooledStringNumberForms) {
    // 300 texts take numbers 1..300; written again they take 1, 2 or 3 bytes.
    std::vector<CString> texts;
    for (int i = 1; i <= 300; ++i) {
        CString s;
        s.Format("t%d", i);
        texts.push_back(s);
    }
    // These numbers sit on both sides of each change of form; text n is texts[n - 1].
    const int again[] = {1, 126, 127, 255, 256, 300};
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        ar.WriteSharedString(CString());
        for (const CString& s : texts) ar.WriteSharedString(s);
        for (int n : again) ar.WriteSharedString(texts[static_cast<size_t>(n - 1)]);
    });
    // The empty text is BYTE 0; each new text BYTE 1 and the CString form.
    ASSERT_GT(bytes.size(), 12u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 5), (Bytes{0x00, 0x01, 0x02, 't', '1'}));
    // The six references take 1 + 1 + 2 + 2 + 3 + 3 = 12 bytes. Numbers to 126 are 0x80 | n, so
    // 126 is FE. For 127 that would give FF, the lead byte of the three-byte form, so 127 to 255
    // are 0x80 and a byte. From 256 on, FF precedes a WORD: 300 is FF 2C 01.
    Bytes tail(bytes.end() - 12, bytes.end());
    EXPECT_EQ(tail, (Bytes{0x81, 0xFE, 0x80, 0x7F, 0x80, 0xFF, 0xFF, 0x00, 0x01, 0xFF, 0x2C, 0x01}));

    LoadBytes(bytes, [&](MFCArchive& ar) {
        // The text starts non-empty to prove that reading an empty pooled string clears it.
        CString s("x");
        ar.ReadSharedString(s);
        EXPECT_TRUE(s.IsEmpty());
        for (const CString& t : texts) {
            ar.ReadSharedString(s);
            EXPECT_EQ(s, t);
        }
        for (int n : again) {
            ar.ReadSharedString(s);
            EXPECT_EQ(s, texts[static_cast<size_t>(n - 1)]) << n;
        }
    });
}

TEST(ArchiveFormatTest, PooledStringsAreNumberedPerArchive) {
    // A second archive starts its pool afresh.
    for (int i = 0; i < 2; ++i) {
        Bytes bytes = StoreBytes([](MFCArchive& ar) {
            ar.WriteSharedString("abc");
            ar.WriteSharedString("abc");
        });
        EXPECT_EQ(bytes, (Bytes{0x01, 0x03, 'a', 'b', 'c', 0x81}));
    }
}

TEST(ArchiveFormatTest, PooledStringOfUndefinedNumberIsRefused) {
    // The first three cases refer to numbers 1, 127 and 256 while the pool is empty. 0x05 is no
    // valid lead byte. The last defines text 1 and then refers to number 2.
    const Bytes cases[] = {{0x81}, {0x80, 0x7F}, {0xFF, 0x00, 0x01}, {0x05}, {0x01, 0x01, 'a', 0x82}};
    for (const Bytes& b : cases) {
        LoadBytes(b, [](MFCArchive& ar) {
            CString s;
            try {
                // The loop ends by exception alone, on the second read for the last case and on
                // the first for the others. Running out of data would not pass, as the cause must
                // be badIndex.
                for (;;) ar.ReadSharedString(s);
            } catch (CArchiveException& e) {
                EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
                EXPECT_STREQ(e.m_strFileName, kTestFileName);
            }
        });
    }
}

}  // namespace

namespace {

// Reads older schemas itself; remembers the schema it was read with.
class TVersioned : public ZelObject {
    DECLARE_SERIAL(TVersioned)
public:
    void Serialize(MFCArchive& ar) override {
        ZelObject::Serialize(ar);
        // The schema is known while loading, so an object that was only stored keeps 0, which
        // neither schema used here (1 and 2) can be mistaken for.
        if (ar.IsLoading()) m_nSchemaRead = ar.GetObjectSchema();
    }
    UINT m_nSchemaRead = 0;
};
// Without VERSIONABLE_SCHEMA, the archive itself would reject a stored schema other than 2, and
// Serialize would never see the older one.
IMPLEMENT_SERIAL(TVersioned, ZelObject, VERSIONABLE_SCHEMA | 2)

TEST(ArchiveFormatTest, VersionableClassReadsTheStoredSchema) {
    TVersioned a, b;
    Bytes bytes = StoreBytes([&](MFCArchive& ar) {
        ar.WriteObject(&a);
        ar.WriteObject(&b);
    });
    // The flag is not part of the stored schema, which is plain 2. No member data follows either
    // record.
    EXPECT_EQ(bytes, Cat({ClassRecord("TVersioned", 2), Word(0x8001)}));
    // A stream of schema 1: both objects, also the one by class index, read
    // with the stored schema.
    LoadBytes(Cat({ClassRecord("TVersioned", 1), Word(0x8001)}), [](MFCArchive& ar) {
        std::unique_ptr<CObject> p1(ar.ReadObject(nullptr));
        // The second record is just the class tag 0x8001 and carries no schema, so the archive has
        // to remember the 1 it read with the class record.
        std::unique_ptr<CObject> p2(ar.ReadObject(nullptr));
        EXPECT_EQ(static_cast<TVersioned*>(p1.get())->m_nSchemaRead, 1u);
        EXPECT_EQ(static_cast<TVersioned*>(p2.get())->m_nSchemaRead, 1u);
    });
}

}  // namespace
