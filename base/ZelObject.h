// ZelObject: the root of every persistent model object (catalog items,
// metadata nodes, expressions and tokens, queries, prompts, report objects,
// SQL-side expression nodes).
//
// It adds to CObject:
//   - a reference count (0 after construction) with AddRef and Release;
//   - an interface query that answers no interface;
//   - the system's own serialization entry, Serialize(MFCArchive&), through
//     which all persistence runs. The framework's Serialize(CArchive&) (its
//     DoSerialize) forwards to it when the CArchive is the archive part of
//     an MFCArchive, so framework collections that store their elements
//     through plain CArchive calls still reach the system's serializers.
//
// Ownership: an object made with new belongs to its maker, who deletes it or
// calls Release once. An object read from an archive (or loaded into through
// one) gains one reference per load, in the root part of Serialize, so an
// object the archive created leaves the read with count 1. Sharers AddRef
// when they keep a pointer and Release when they drop it; the Release that
// finds the count at 1 (or 0) deletes the object.
//
// Every derived Serialize(MFCArchive&) calls its base class's first, so the
// root part runs exactly once per object, before any member.
//
// Counts are plain integers (user-interface thread only).
#pragma once

#include <cstddef>

#include "CArchive.h"
#include "CObject.h"
#include "wintypes.h"

class MFCArchive;

class ZelObject : public CObject {
    DECLARE_DYNAMIC(ZelObject)
public:
    ZelObject() = default;
    // A copy is a new object: it starts with count 0.
    ZelObject(const ZelObject& src) : CObject(src) {}
    // Assignment copies members of derived classes, never the count.
    ZelObject& operator=(const ZelObject&) { return *this; }
    ~ZelObject() override = default;

    // The framework's entry (behind Serialize(CArchive&)): forwards to
    // Serialize(MFCArchive&) when ar is the archive part of an MFCArchive;
    // otherwise reads and writes nothing.
    void DoSerialize(CArchive& ar) override;
    // The system's entry. The root part writes and reads no bytes; when the
    // archive is loading it adds one reference.
    virtual void Serialize(MFCArchive& ar);

    // Bytes the object occupies: the size recorded in its runtime class.
    // Classes that own variable-length data add theirs.
    virtual size_t GetMemorySize() const;

    // Adds 1 and answers the new count.
    virtual ULONG AddRef();
    // Deletes the object and answers 0 when the count is 0 or 1; otherwise
    // subtracts 1 and answers the new count.
    virtual ULONG Release();
    // Sets *ppvObject to null and answers E_NOINTERFACE.
    virtual HRESULT QueryInterface(REFIID riid, void** ppvObject);

    ULONG GetRefCount() const { return m_nRefCount; }

private:
    ULONG m_nRefCount = 0;
};
