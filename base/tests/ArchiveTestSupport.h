// Small helpers for the archive tests: archives over memory files, byte
// literals, a recording message handler and a few persistent test classes.
#pragma once

#include "CollLists.h"
#include "MFCArchive.h"
#include "ZelArchiveTestSupport.h"
#include "ZelObject.h"

using zeltest::Bytes;
using zeltest::Cat;
using zeltest::ClassRecord;
using zeltest::DWord;
using zeltest::RecordedMessages;
using zeltest::Text;
using zeltest::Word;

// The file name every test archive reports in its errors.
inline constexpr const char* kTestFileName = "C:\\Reports\\damaged.rep";

// The bytes an MFCArchive writes through fn.
template <class Fn>
Bytes StoreBytes(Fn&& fn) {
    return zeltest::StoreBytes(std::forward<Fn>(fn), kTestFileName);
}

// Reads bytes through an archive of type Archive (MFCArchive or OldMFCArchive).
template <class Archive = MFCArchive, class Fn>
void LoadBytes(const Bytes& bytes, Fn&& fn) {
    zeltest::LoadBytes<Archive>(bytes, std::forward<Fn>(fn), kTestFileName);
}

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

// Holds one counted reference of another object (read for a counted
// holder) and releases it with itself, as an expression token holds its
// value.
class THolder : public ZelObject {
    DECLARE_SERIAL(THolder)
public:
    THolder() = default;
    explicit THolder(ZelObject* pHeld) : m_pHeld(pHeld) {
        if (m_pHeld != nullptr) m_pHeld->AddRef();
    }
    ~THolder() override {
        if (m_pHeld != nullptr) m_pHeld->Release();
    }
    void Serialize(MFCArchive& ar) override;
    ZelObject* m_pHeld = nullptr;
};

// Creatable but not serializable.
class TCreatable : public ZelObject {
    DECLARE_DYNCREATE(TCreatable)
public:
    TCreatable() = default;
};

// Frees the distinct objects of a list that owns them.
void DeleteDistinct(CObList& list);
