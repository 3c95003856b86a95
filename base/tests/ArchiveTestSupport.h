// Small helpers for the archive tests: archives over memory files, byte
// literals, a recording message handler and a few persistent test classes.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "CFile.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "ZelMessageHook.h"
#include "ZelObject.h"

using Bytes = std::vector<BYTE>;

// The file name every test archive reports in its errors.
inline constexpr const char* kTestFileName = "C:\\Reports\\damaged.rep";

// The bytes an MFCArchive writes through fn.
template <class Fn>
Bytes StoreBytes(Fn&& fn) {
    CMemFile file;
    file.SetFilePath(kTestFileName);
    {
        MFCArchive ar(&file, CArchive::store);
        fn(ar);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    return Bytes(p, p + file.GetLength());
}

// Reads bytes through an archive of type Archive (MFCArchive or OldMFCArchive).
template <class Archive = MFCArchive, class Fn>
void LoadBytes(const Bytes& bytes, Fn&& fn) {
    CMemFile file;
    file.SetFilePath(kTestFileName);
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    Archive ar(&file, CArchive::load);
    fn(static_cast<MFCArchive&>(ar));
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& b : parts) out.insert(out.end(), b.begin(), b.end());
    return out;
}
inline Bytes Text(const std::string& s) {
    return Bytes(s.begin(), s.end());
}
inline Bytes Word(WORD w) {
    return {static_cast<BYTE>(w & 0xFF), static_cast<BYTE>(w >> 8)};
}
inline Bytes DWord(DWORD d) {
    return {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16),
            static_cast<BYTE>(d >> 24)};
}
// A new-class record: WORD 0xFFFF, WORD schema, WORD length, name.
inline Bytes ClassRecord(const std::string& name, WORD schema) {
    return Cat({Word(0xFFFF), Word(schema), Word(static_cast<WORD>(name.size())), Text(name)});
}

// Records the messages shown through ZelShowMessageText while installed.
class RecordedMessages {
public:
    RecordedMessages() : m_scope(&Record) { Texts().clear(); }
    ~RecordedMessages() { Texts().clear(); }
    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    static std::vector<UINT>& Styles() {
        static std::vector<UINT> styles;
        return styles;
    }

private:
    static int Record(const char* text, UINT style) {
        Texts().push_back(text);
        Styles().push_back(style);
        return 1;
    }
    ZelMessageTextHandlerScope m_scope;
};

// ---- persistent test classes ----

// A leaf with one 32-bit member; schema 1.
class TLeaf : public ZelObject {
    DECLARE_SERIAL(TLeaf)
public:
    TLeaf() = default;
    explicit TLeaf(LONG n) : m_n(n) {}
    void Serialize(MFCArchive& ar) override;
    LONG m_n = 0;
};

// A node that owns its children (an owned list), refers back to its parent
// and to a peer that it does not own (any object of the graph, itself too).
class TNode : public ZelObject {
    DECLARE_SERIAL(TNode)
public:
    TNode() = default;
    explicit TNode(const char* name) : m_name(name) {}
    ~TNode() override;
    void Serialize(MFCArchive& ar) override;
    TNode* AddChild(const char* name);
    TNode* Child(int i) const;

    CString m_name;
    TNode* m_pParent = nullptr;      // not owned
    CObject* m_pPeer = nullptr;      // not owned
    CObList* m_pChildren = nullptr;  // owned, with its elements
};

// A class of its own name that is derived from TLeaf (for kind checks).
class TLeafKind : public TLeaf {
    DECLARE_SERIAL(TLeafKind)
public:
    TLeafKind() = default;
};

// A chain link that owns the next link (nested object records).
class TChain : public ZelObject {
    DECLARE_SERIAL(TChain)
public:
    TChain() = default;
    ~TChain() override { delete m_pNext; }
    void Serialize(MFCArchive& ar) override;
    CObject* m_pNext = nullptr;
};

// Creatable but not serializable.
class TCreatable : public ZelObject {
    DECLARE_DYNCREATE(TCreatable)
public:
    TCreatable() = default;
};

// Frees the distinct objects of a list that owns them.
void DeleteDistinct(CObList& list);
