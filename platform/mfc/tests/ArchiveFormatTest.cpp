// The persistent-object stream format and the value forms of CArchive.
#include "CArchive.h"
#include "CFile.h"
#include "CString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>
#include "ZelTestFolder.h"

namespace {

using Bytes = std::vector<BYTE>;

// A node that can refer to another node (or itself) and holds a value.
class ArNode : public CObject {
    // Serializable, so a load can create nodes from the class name in the stream. The factory
    // behind this macro is what lets ReadObject return an object the test never constructed.
    DECLARE_SERIAL(ArNode)
public:
    LONG m_value = 0;
    // Not owned. Nodes may point at each other or at themselves, so a destructor that deleted this
    // pointer would free objects twice; Loaded does the cleanup instead.
    ArNode* m_pOther = nullptr;
    // Writing and reading must take the fields in the same order, value first and pointer second.
    // Storing the pointer writes the whole target when it is new to the archive and just its index
    // when it has already been stored, so a cycle ends at the second visit.
    void DoSerialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_value;
            ar << m_pOther;
        } else {
            ar >> m_value;
            // Passing the class makes ReadObject reject a record of another class with badClass.
            // The static_cast relies on that check; with nullptr here, a stream holding an ArLeaf
            // would be treated as an ArNode.
            m_pOther = static_cast<ArNode*>(ar.ReadObject(RUNTIME_CLASS(ArNode)));
        }
    }
};
IMPLEMENT_SERIAL(ArNode, CObject, 1)

// No members at all: each further object costs only its class tag.
class ArLeaf : public CObject {
    DECLARE_SERIAL(ArLeaf)
};
IMPLEMENT_SERIAL(ArLeaf, CObject, 0)

class ArOther : public CObject {
    // A second class without members, needed where a test wants a new class record late in the
    // stream or a class that does not match the requested one.
    DECLARE_SERIAL(ArOther)
};
IMPLEMENT_SERIAL(ArOther, CObject, 0)

// Reads an older schema itself.
class ArVersioned : public CObject {
    DECLARE_SERIAL(ArVersioned)
public:
    // Stays 0 until a load fills it, so a value of 1 or 2 shows that the schema really came from
    // the stream.
    UINT m_loadedSchema = 0;
    void DoSerialize(CArchive& ar) override {
        if (ar.IsLoading()) m_loadedSchema = ar.GetObjectSchema();
    }
};
// The current schema is 2. The flag combined with it allows records of another schema to be
// loaded, whereas ArNode, which lacks the flag, answers them with badSchema.
IMPLEMENT_SERIAL(ArVersioned, CObject, VERSIONABLE_SCHEMA | 2)

class ArNotSerial : public CObject {
    // Has runtime class information but no serialization support, which makes it the example of a
    // class that can be named in a stream yet neither written nor created from one.
    DECLARE_DYNAMIC(ArNotSerial)
};
IMPLEMENT_DYNAMIC(ArNotSerial, CObject)

// Owns the objects that a load created (they refer to each other freely).
struct Loaded {
    std::vector<std::unique_ptr<CObject>> objects;
    // Addresses already taken over. A reference in the stream returns the same pointer again, and
    // a second unique_ptr for it would delete the object twice.
    std::unordered_set<CObject*> seen;
    // Takes ownership of p and of everything reachable from it through m_pOther. The address goes
    // into the set before the recursion, so a cycle a -> b -> a stops when a comes round again.
    // Null is passed through unchanged. Objects on the stack must not be handed in, as they would
    // be deleted.
    CObject* Keep(CObject* p) {
        if (p && seen.insert(p).second) {
            objects.emplace_back(p);
            // Nodes do not own what they refer to; the test does.
            if (auto* node = DYNAMIC_DOWNCAST(ArNode, p)) Keep(node->m_pOther);
        }
        return p;
    }
};

// Runs the writer against a memory file and returns the bytes. The archive buffers its output, so
// it is closed before GetData and GetLength are read; the copy is taken while the file still owns
// the memory.
template <class F>
Bytes Store(F write) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return Bytes(file.GetData(), file.GetData() + file.GetLength());
}

// Runs the reader over the given bytes. Exceptions from the reader pass through to the caller,
// which the damage tests depend on. The archive is declared after the file and so is destroyed
// before it. Objects created by the reader belong to the caller.
template <class F>
void Load(const Bytes& bytes, F read) {
    Bytes copy = bytes;  // CMemFile wants a writable buffer
    CMemFile file(copy.empty() ? nullptr : copy.data(), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load);
    read(ar);
}

// Joins byte runs, so an expected stream can be written as header, name and members side by side.
Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Leaves out the terminating zero, because class names in the stream are delimited by the length
// in front of them.
Bytes Text(const char* s) { return Bytes(s, s + std::strlen(s)); }

}  // namespace

// Classes and objects share one index sequence starting at 1. Here the class takes 1, a takes 2
// and b takes 3, so the third write needs no more than the WORD 2.
TEST(ArchiveFormat, FirstObjectTakesIndexAfterItsClassAndSecondUsesClassTag) {
    ArNode a, b;
    a.m_value = 5;
    b.m_value = 6;
    Bytes bytes = Store([&](CArchive& ar) {
        ar << &a;
        ar << &b;
        ar << &a;
    });
    // A new class starts with the WORD 0xFFFF, then its schema (1) and name length (6), all low
    // byte first. A known class is the WORD 0x8000 | index, so index 1 appears as 01 80.
    Bytes expected = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00},
                          Text("ArNode"),
                          {0x05, 0, 0, 0, 0x00, 0x00},  // value, null member
                          {0x01, 0x80},                 // known class index 1
                          {0x06, 0, 0, 0, 0x00, 0x00},
                          {0x02, 0x00}});               // a again: a reference to index 2
    EXPECT_EQ(bytes, expected);

    Loaded owned;
    Load(bytes, [&](CArchive& ar) {
        CObject* p1 = owned.Keep(ar.ReadObject(RUNTIME_CLASS(ArNode)));
        CObject* p2 = owned.Keep(ar.ReadObject(RUNTIME_CLASS(ArNode)));
        // Not passed to Keep because it should be the pointer p1 already holds.
        CObject* p3 = ar.ReadObject(RUNTIME_CLASS(ArNode));
        ASSERT_NE(p1, nullptr);
        EXPECT_NE(p1, p2);
        EXPECT_EQ(p1, p3);  // the same pointer back
        EXPECT_EQ(static_cast<ArNode*>(p1)->m_value, 5);
        EXPECT_EQ(static_cast<ArNode*>(p2)->m_value, 6);
    });
}

// The last WORD of the record is 2, the index of the very object being read. If the loader entered
// the object into its table only after reading the members, that index would not exist yet; a
// writer that registered late would recurse without end.
TEST(ArchiveFormat, ObjectIsRegisteredBeforeItsMembersAreRead) {
    ArNode a;
    a.m_pOther = &a;
    Bytes bytes = Store([&](CArchive& ar) { ar << &a; });
    EXPECT_EQ(bytes, Cat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("ArNode"), {0, 0, 0, 0, 0x02, 0x00}}));
    Loaded owned;
    Load(bytes, [&](CArchive& ar) {
        // With nullptr any serializable class is accepted. The cast holds because this stream
        // contains just an ArNode.
        auto* p = static_cast<ArNode*>(owned.Keep(ar.ReadObject(nullptr)));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_pOther, p);
    });
}

// Index 0 is never given to a class or object, so it can stand for null. A null is returned even
// when a particular class is requested.
TEST(ArchiveFormat, NullObjectIsOneZeroWord) {
    Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<const CObject*>(nullptr); });
    EXPECT_EQ(bytes, (Bytes{0, 0}));
    Load(bytes, [&](CArchive& ar) { EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(ArNode)), nullptr); });
}

TEST(ArchiveFormat, IndicesFrom0x7FFFUseTheLongForm) {
    // Class ArLeaf = 1, leaves take 2 .. 0x7FFF; ArOther's class then gets
    // 0x8000 and its object 0x8001, so the next ArOther needs the long class tag.
    constexpr size_t kLeaves = 0x7FFE;
    // Sized once and never grown. The archive recognises objects by address, so moving the
    // elements would break the later references; leaves[i] gets index i + 2.
    std::vector<ArLeaf> leaves(kLeaves);
    ArOther o1, o2;
    Bytes bytes = Store([&](CArchive& ar) {
        for (auto& l : leaves) ar << &l;
        ar << &leaves[0x7FFE - 2];  // index 0x7FFE
        ar << &leaves[0x7FFF - 2];  // index 0x7FFF
        ar << &o1;
        ar << &o2;
    });
    // The first leaf costs 12 bytes: new-class tag, schema and name length of 2 each, plus 6 for
    // the name. Each of the other 32765 costs one class tag of 2 bytes, 65542 in total.
    size_t leafBytes = 2 + 2 + 2 + 6 + (kLeaves - 1) * 2;
    Bytes tail(bytes.begin() + static_cast<long>(leafBytes), bytes.end());
    // 0x7FFE is the last index that fits the short form, since 0x7FFF itself announces a DWORD. In
    // that DWORD the class flag moves to the top bit: class index 0x8000 is stored as 0x80008000,
    // bytes 00 80 00 80.
    Bytes expected = Cat({{0xFE, 0x7F},                          // fits one WORD
                          {0xFF, 0x7F, 0xFF, 0x7F, 0x00, 0x00},  // 0x7FFF + DWORD
                          {0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00},
                          Text("ArOther"),
                          {0xFF, 0x7F, 0x00, 0x80, 0x00, 0x80}});  // 0x7FFF + DWORD 0x80000000|0x8000
    EXPECT_EQ(tail, expected);

    Loaded owned;
    Load(bytes, [&](CArchive& ar) {
        std::vector<CObject*> got;
        for (size_t i = 0; i < kLeaves; ++i) got.push_back(owned.Keep(ar.ReadObject(RUNTIME_CLASS(ArLeaf))));
        // References resolve by position in the load table, so this also confirms that the loader
        // counted all 32766 leaves exactly as the writer did.
        EXPECT_EQ(ar.ReadObject(nullptr), got[0x7FFE - 2]);
        EXPECT_EQ(ar.ReadObject(nullptr), got[0x7FFF - 2]);
        CObject* a = owned.Keep(ar.ReadObject(RUNTIME_CLASS(ArOther)));
        CObject* b = owned.Keep(ar.ReadObject(RUNTIME_CLASS(ArOther)));
        EXPECT_TRUE(a->IsKindOf(RUNTIME_CLASS(ArOther)));
        EXPECT_TRUE(b->IsKindOf(RUNTIME_CLASS(ArOther)));
        EXPECT_NE(a, b);
    });
}

TEST(ArchiveFormat, DamagedStreamsGiveTheirErrors) {
    // A complete, valid record: value 1 and a null member. After it the table holds the class at 1
    // and the object at 2, which lets a case refer to the class index where an object is expected.
    const Bytes nodeRecord = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("ArNode"), {1, 0, 0, 0, 0, 0}});
    struct Case {
        const char* what;
        Bytes bytes;
        // The class passed to ReadObject; null accepts any class, so that case tests the stream
        // alone.
        const CRuntimeClass* requested;
        int cause;
    } cases[] = {
        {"unknown class name", Cat({{0xFF, 0xFF, 0, 0, 5, 0}, Text("NoSuc")}), nullptr, CArchiveException::badClass},
        {"name of 64 bytes", Cat({{0xFF, 0xFF, 0, 0, 64, 0}, Bytes(64, 'A')}), nullptr, CArchiveException::badClass},
        {"not the requested class", nodeRecord, RUNTIME_CLASS(ArOther), CArchiveException::badClass},
        {"class without creation function",
         Cat({{0xFF, 0xFF, 0xFF, 0xFF, 11, 0}, Text("ArNotSerial")}), nullptr, CArchiveException::badClass},
        {"object reference beyond the table", {0x05, 0x00}, nullptr, CArchiveException::badIndex},
        {"long object reference beyond the table", {0xFF, 0x7F, 0x00, 0x00, 0x01, 0x00}, nullptr,
         CArchiveException::badIndex},
        {"class reference beyond the table", {0x03, 0x80}, nullptr, CArchiveException::badIndex},
        {"class index 0", {0x00, 0x80}, nullptr, CArchiveException::badIndex},
        {"reference to a class used as an object", Cat({nodeRecord, {0x01, 0x00}}), nullptr,
         CArchiveException::badIndex},
        {"other schema, not versionable", Cat({{0xFF, 0xFF, 0x02, 0x00, 0x06, 0x00}, Text("ArNode"), {1, 0, 0, 0, 0, 0}}),
         nullptr, CArchiveException::badSchema},
        {"empty stream", {}, nullptr, CArchiveException::endOfFile},
    };
    for (const auto& c : cases) {
        // Cases with a leading complete record read it first.
        Loaded owned;
        // No archive error has this expectation in the table, so -1 in a failure message means the
        // read went through without an exception.
        int cause = -1;
        try {
            Load(c.bytes, [&](CArchive& ar) {
                // Two reads for every case. A stream that is damaged at the start throws here; the
                // one with a valid record in front passes this read and fails on the next. Were a
                // damaged record accepted here, the second read would run into the end and report
                // a different cause.
                owned.Keep(ar.ReadObject(c.requested));
                owned.Keep(ar.ReadObject(c.requested));
            });
        } catch (CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, c.cause) << c.what;
    }
}

// The full stream is 32 bytes: 24 for a with b nested inside it, 6 for the string with its length
// byte, and 2 for the reference to b. The reader consumes all of them, so each cut from 0 to 31
// bytes must run out somewhere.
TEST(ArchiveFormat, EveryTruncationIsEndOfFile) {
    ArNode a, b;
    a.m_pOther = &b;
    b.m_pOther = &a;
    Bytes full = Store([&](CArchive& ar) {
        CString s("label");
        // b was already written as a member of a, so the last item is just its index, 3.
        ar << &a << s << &b;
    });
    for (size_t n = 0; n < full.size(); ++n) {
        Bytes cut(full.begin(), full.begin() + static_cast<long>(n));
        int cause = -1;
        // Declared outside the try block, so that the nodes already kept are still owned when a
        // later read throws.
        Loaded owned;
        try {
            Load(cut, [&](CArchive& ar) {
                CString s;
                owned.Keep(ar.ReadObject(nullptr));
                ar >> s;
                owned.Keep(ar.ReadObject(nullptr));
            });
        } catch (CArchiveException& e) {
            cause = e.m_cause;
        }
        EXPECT_EQ(cause, CArchiveException::endOfFile) << "cut at " << n;
    }
}

TEST(ArchiveFormat, VersionableClassReadsTheStoredSchema) {
    // Hand-made stream with schema 1, older than the class's 2. The second object is a bare class
    // tag that carries no schema, so the archive has to supply the one read with the class record.
    Bytes bytes = Cat({{0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00}, Text("ArVersioned"), {0x01, 0x80}});
    Loaded owned;
    Load(bytes, [&](CArchive& ar) {
        auto* a = static_cast<ArVersioned*>(owned.Keep(ar.ReadObject(nullptr)));
        auto* b = static_cast<ArVersioned*>(owned.Keep(ar.ReadObject(nullptr)));
        EXPECT_EQ(a->m_loadedSchema, 1u);
        EXPECT_EQ(b->m_loadedSchema, 1u);  // remembered for the class tag
    });
    // Writing stores the schema without the versionable flag.
    ArVersioned v;
    Bytes stored = Store([&](CArchive& ar) { ar << &v; });
    // Bytes 2 and 3 hold the schema, here plain 2. A versionable flag left in the value would show
    // up in them or change them.
    EXPECT_EQ(Bytes(stored.begin(), stored.begin() + 4), (Bytes{0xFF, 0xFF, 0x02, 0x00}));
}

TEST(ArchiveFormat, NotSerializableClassesAreRefused) {
    ArNotSerial n;
    EXPECT_THROW(Store([&](CArchive& ar) { ar << &n; }), CNotSupportedException);
    // The two zero bytes are a valid null object, yet the call throws. The requested class is
    // therefore checked before the tag decides the result.
    EXPECT_THROW(Load(Bytes{0, 0}, [&](CArchive& ar) { ar.ReadObject(RUNTIME_CLASS(ArNotSerial)); }),
                 CNotSupportedException);
}

// WriteClass and MapObject take indices from the same sequence as objects do. MapObject leaves no
// trace in the stream, so the reader must call it at the same point as the writer or all later
// indices shift.
TEST(ArchiveFormat, ReadClassAndMapObject) {
    ArNode a;
    Bytes bytes = Store([&](CArchive& ar) {
        ar.WriteClass(RUNTIME_CLASS(ArNode));   // index 1
        ar.MapObject(&a);                       // index 2, nothing written
        ar.WriteClass(RUNTIME_CLASS(ArNode));   // class tag
        ar << &a;                               // reference 2
    });
    EXPECT_EQ(bytes, Cat({{0xFF, 0xFF, 0x01, 0x00, 0x06, 0x00}, Text("ArNode"), {0x01, 0x80, 0x02, 0x00}}));
    ArNode existing;
    Load(bytes, [&](CArchive& ar) {
        UINT schema = 0;
        EXPECT_EQ(ar.ReadClass(RUNTIME_CLASS(ArNode), &schema), RUNTIME_CLASS(ArNode));
        EXPECT_EQ(schema, 1u);
        // Takes index 2 on the loading side, so the reference 2 in the stream yields this stack
        // object. Nothing is created, and the result must not go to Keep.
        ar.MapObject(&existing);
        EXPECT_EQ(ar.ReadClass(), RUNTIME_CLASS(ArNode));
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(ArNode)), &existing);
    });
    // Asking for a class that can not be stored is refused outright.
    EXPECT_THROW(Load(bytes, [&](CArchive& ar) { ar.ReadClass(RUNTIME_CLASS(CObject)); }), CNotSupportedException);
    // An object tag where only a class is accepted.
    try {
        // The WORD 2 lacks the 0x8000 class bit, so it names an object and ReadClass reports
        // badIndex.
        Load(Bytes{0x02, 0x00}, [&](CArchive& ar) { ar.ReadClass(); });
        FAIL() << "no exception";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
    }
}

// An object written before and mapped again takes a new index on both
// sides: later references name the object the loader mapped.
TEST(ArchiveFormat, AnObjectMappedAgainTakesANewIndexOnBothSides) {
    ArNode first;
    first.m_value = 7;
    ArNode second;
    Bytes bytes = Store([&](CArchive& ar) {
        ar << &first;            // class 1, object 2
        ar.MapObject(&first);    // index 3 from now on
        ar << &first;            // reference 3
        ar.MapObject(&second);   // index 4
        ar << &second;           // reference 4
    });
    // The last two references. The value 3 shows that the second mapping of first replaced its
    // index 2 for later writes.
    EXPECT_EQ(Bytes(bytes.end() - 4, bytes.end()), (Bytes{0x03, 0x00, 0x04, 0x00}));
    ArNode mapped;
    ArNode other;
    Load(bytes, [&](CArchive& ar) {
        // The one object created by this load, deleted by hand at the end of the lambda. mapped
        // and other live on the stack, so Loaded is not used here.
        auto* pRead = static_cast<ArNode*>(ar.ReadObject(RUNTIME_CLASS(ArNode)));
        ASSERT_NE(pRead, nullptr);
        EXPECT_EQ(pRead->m_value, 7);
        ar.MapObject(&mapped);
        // Index 3 has to give the object mapped by the loader, not pRead, although the writer used
        // one and the same object for indices 2 and 3.
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(ArNode)), &mapped);
        ar.MapObject(&other);
        EXPECT_EQ(ar.ReadObject(RUNTIME_CLASS(ArNode)), &other);
        delete pRead;
    });
}

TEST(ArchiveFormat, ValueWidthsAndCountForm) {
    Bytes bytes = Store([&](CArchive& ar) {
        ar << static_cast<BYTE>(1) << static_cast<WORD>(0x0203) << static_cast<DWORD>(0x04050607) << static_cast<LONG>(-1)
           << true << static_cast<LONGLONG>(0x0102030405060708LL) << 1.5f;
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
    });
    // Numbers are stored low byte first, and bool takes one byte. 1.5f is 0x3FC00000, hence 00 00
    // C0 3F. The count 0xFFFE still fits a WORD; 0xFFFF is the escape value, so that count is
    // written as the escape followed by a DWORD.
    Bytes expected = {1, 0x03, 0x02, 0x07, 0x06, 0x05, 0x04, 0xFF, 0xFF, 0xFF, 0xFF, 1,
                      8, 7, 6, 5, 4, 3, 2, 1, 0x00, 0x00, 0xC0, 0x3F,
                      0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00};
    EXPECT_EQ(bytes, expected);
    Load(bytes, [&](CArchive& ar) {
        BYTE b; WORD w; DWORD d; LONG l; bool f; LONGLONG ll; float fl;
        ar >> b >> w >> d >> l >> f >> ll >> fl;
        EXPECT_EQ(w, 0x0203);
        EXPECT_EQ(l, -1);
        EXPECT_TRUE(f);
        EXPECT_EQ(ll, 0x0102030405060708LL);
        EXPECT_EQ(fl, 1.5f);
        EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
        EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
        // The data is used up, so a further read throws instead of returning zero.
        EXPECT_THROW(ar.ReadCount(), CArchiveException);
    });
    Load(Bytes{2}, [&](CArchive& ar) {
        bool f = false;
        ar >> f;
        EXPECT_TRUE(f);  // any nonzero byte
    });
}

// Lengths up to 254 take one byte. From 255 on, the byte 0xFF is followed by a WORD, up to 0xFFFD.
// The WORD 0xFFFE is taken by the wide string marker, so a length of 0xFFFE already needs the
// third form: FF, FF FF, then a DWORD.
TEST(ArchiveFormat, StringLengthForms) {
    struct Case {
        int length;
        Bytes prefix;
    } cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00}},
        {0xFFFD, {0xFF, 0xFD, 0xFF}},
        {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
        {0x10000, {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x01, 0x00}},
    };
    for (const auto& c : cases) {
        CString s(std::string(static_cast<size_t>(c.length), 'x'));
        Bytes bytes = Store([&](CArchive& ar) { ar << s; });
        // An ASSERT, because the next line slices the prefix off and would run past the end of a
        // stream that is too short.
        ASSERT_EQ(bytes.size(), c.prefix.size() + static_cast<size_t>(c.length)) << c.length;
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(c.prefix.size())), c.prefix) << c.length;
        Load(bytes, [&](CArchive& ar) {
            CString back;
            ar >> back;
            EXPECT_EQ(back, s) << c.length;
        });
    }
}

TEST(ArchiveFormat, StringWithDamagedLengthFailsBeforeAllocating) {
    // Claims 0x7FFFFFFF bytes but holds three.
    Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b', 'c'};
    try {
        Load(bytes, [&](CArchive& ar) {
            CString s;
            ar >> s;
        });
        FAIL() << "no exception";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
}

TEST(ArchiveFormat, WideStringFormIsReadAsUtf8) {
    // FF followed by the WORD 0xFFFE marks 16-bit text. The next byte counts units, not bytes: 3
    // units are 6 bytes here. U+0068, U+00E9 and U+20AC turn into 1, 2 and 3 bytes of UTF-8.
    Bytes bytes = {0xFF, 0xFE, 0xFF, 0x03, 'h', 0x00, 0xE9, 0x00, 0xAC, 0x20};
    Load(bytes, [&](CArchive& ar) {
        CString s;
        ar >> s;
        EXPECT_EQ(s, "h\xC3\xA9\xE2\x82\xAC");
    });
}

TEST(ArchiveFormat, ExceptionsCarryTheFileName) {
    const zeltest::TempFolder dir("mfc-archive");
    ASSERT_TRUE(dir.Ok());
    std::string path = dir.File("short.bin");
    {
        // The inner scope closes the file, so the byte is on disk before the path is opened again
        // for reading.
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        BYTE one = 1;
        f.Write(&one, 1);
    }
    {
        CFile f(path.c_str(), CFile::modeRead);
        CArchive ar(&f, CArchive::load);
        EXPECT_EQ(ar.m_strFileName, path.c_str());
        EXPECT_EQ(ar.BytesLeftHint(), 1u);
        try {
            DWORD d;
            // A DWORD needs four bytes and the file has one. The exception must carry the path the
            // archive took over from the file.
            ar >> d;
            FAIL() << "no exception";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
            EXPECT_EQ(e.m_strFileName, path.c_str());
        }
    }
}

TEST(ArchiveFormat, RawReadReturnsWhatIsThereAndFlushGivesBackTheRest) {
    CMemFile file;
    BYTE data[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    file.Write(data, 10);
    // Writing left the position at 10; without the seek the archive would start at the end and
    // read nothing.
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        BYTE two[2];
        EXPECT_EQ(ar.Read(two, 2), 2u);
        // When loading, the archive reads ahead of what was asked for. Flush moves the file
        // position back over the unread part, from wherever the buffer ended to 2, so others can
        // use the file directly.
        ar.Flush();
        EXPECT_EQ(file.GetPosition(), 2u);  // the buffered rest went back to the file
        BYTE rest[20];
        // Read reports a short count, 8 of 20, where the >> operators throw at the end of the
        // data.
        EXPECT_EQ(ar.Read(rest, 20), 8u);
        EXPECT_EQ(rest[0], 2);
    }
}

TEST(ArchiveFormat, RandomDamageOnlyEverThrowsArchiveErrors) {
    // Valid streams with bytes flipped, cut or inserted: reading must fail
    // cleanly (sanitizers watch for overreads and leaks) or succeed.
    ArNode a, b;
    a.m_value = 1;
    a.m_pOther = &b;
    b.m_pOther = &a;
    ArLeaf leaf;
    Bytes good = Store([&](CArchive& ar) {
        ar << &a << &leaf << &b << &leaf;
        ar << CString("text");
    });
    // A fixed seed makes every run apply the same damage, so a failing round can be repeated. The
    // unsigned multiplication may wrap, which is well defined.
    unsigned seed = 12345;
    auto next = [&seed]() {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 3000; ++round) {
        Bytes bytes = good;
        int edits = 1 + static_cast<int>(next() % 3);
        // The empty check protects the modulo below: a cut at position 0 leaves no bytes, and
        // next() % 0 would be undefined.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            size_t at = next() % bytes.size();
            switch (next() % 3) {
                case 0: bytes[at] = static_cast<BYTE>(next()); break;
                case 1: bytes.resize(at); break;
                default: bytes.insert(bytes.begin() + static_cast<long>(at), static_cast<BYTE>(next())); break;
            }
        }
        Loaded owned;
        // Success and the two exception types below are all accepted outcomes. Any other exception
        // leaves the loop and fails the test.
        try {
            Load(bytes, [&](CArchive& ar) {
                // Four objects and then a string, the order in which the good stream was written.
                for (int i = 0; i < 4; ++i) owned.Keep(ar.ReadObject(nullptr));
                CString s;
                ar >> s;
            });
        } catch (CArchiveException&) {
        } catch (CNotSupportedException&) {
        }
    }
}

// A 128-byte buffer is refilled many times over the 20000 bytes of numbers, while the string and
// the raw block are each far larger than the buffer. Both directions must keep order and content
// across those boundaries.
TEST(ArchiveFormat, SmallBufferOverARealFileKeepsEveryValue) {
    const zeltest::TempFolder dir("mfc-archive");
    ASSERT_TRUE(dir.Ok());
    std::string path = dir.File("values.bin");
    std::string big(3000, 'q');
    {
        CFile f(path.c_str(), CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&f, CArchive::store, 128);
        for (DWORD i = 0; i < 5000; ++i) ar << i;
        ar << CString(big);
        // Raw bytes without a length in front, so the reader has to know the size.
        ar.Write(big.data(), static_cast<UINT>(big.size()));
        ar.Close();
    }
    {
        CFile f(path.c_str(), CFile::modeRead);
        // 20000 bytes of numbers, a 3-byte length prefix (0xFF and a WORD, as 3000 is above 254),
        // 3000 bytes of string and 3000 raw bytes: 26003.
        EXPECT_EQ(f.GetLength(), 5000u * 4 + 3 + 3000 + 3000);
        CArchive ar(&f, CArchive::load, 128);
        for (DWORD i = 0; i < 5000; ++i) {
            DWORD v = 0;
            ar >> v;
            // Stops at the first wrong value; once the stream is out of step, the remaining values
            // would fail as well.
            ASSERT_EQ(v, i);
        }
        CString s;
        ar >> s;
        EXPECT_EQ(s.GetLength(), 3000);
        std::string raw(3000, '\0');
        EXPECT_EQ(ar.Read(raw.data(), 3000), 3000u);
        EXPECT_EQ(raw, big);
        EXPECT_EQ(ar.BytesLeftHint(), 0u);
    }
}
