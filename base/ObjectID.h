// ObjectID: the identifier of a query column and of the report objects and
// prompts that refer to it, kept across saves and copies. It is one value
// made of three parts, compared and stored together:
//   owner         32 bits chosen by whoever generates the identifier, to
//                 tell apart identifiers made in the same second (the
//                 generating object's address folded to 32 bits, or, when an
//                 older file is upgraded, a value the item's class derives
//                 from its text);
//   creation time seconds since 1 January 1970; 0 means not yet generated;
//   random part   32 bits.
// The null identifier has all three parts 0.
//
// Stored form (a member of the object that holds it, no tag of its own):
// DWORD creation time, DWORD owner, DWORD random part. Reports written
// before build 15133 hold no random part: while such a report is read from
// its file it reads as 0.
//
// A plain value type: copied by value, no virtual operations.
#pragma once

#include "CTime.h"
#include "wintypes.h"

class MFCArchive;

class ObjectID {
public:
    ObjectID() = default;
    ObjectID(DWORD dwOwner, CTime creationTime, DWORD dwRandom)
        : m_dwOwner(dwOwner), m_creationTime(creationTime), m_dwRandom(dwRandom) {}

    friend bool operator==(const ObjectID& a, const ObjectID& b) {
        return a.m_creationTime == b.m_creationTime && a.m_dwOwner == b.m_dwOwner && a.m_dwRandom == b.m_dwRandom;
    }
    friend bool operator!=(const ObjectID& a, const ObjectID& b) { return !(a == b); }

    DWORD GetOwner() const { return m_dwOwner; }
    CTime GetCreationTime() const { return m_creationTime; }
    DWORD GetRandomPart() const { return m_dwRandom; }
    BOOL IsNull() const { return *this == GetNull(); }

    // Sets the creation time and the random part to dwValue (0 makes both
    // null); the owner is left as it is.
    void Reset(DWORD dwValue = 0);

    // Takes the owner; then, only when both the creation time and the random
    // part are 0, sets the time to now and the random part to a random
    // 15-bit number r spread over the whole 32-bit range (r * 4294967295 /
    // 32767, so 0 gives 0 and 32767 gives 0xFFFFFFFF). An identifier that
    // already has a time or a random part keeps them.
    void Generate(DWORD dwOwner);

    // An object's address as an owner value: the two halves of the 64-bit
    // address combined, so that nearby objects still differ.
    static DWORD OwnerFromAddress(const void* pObject);

    void Read(MFCArchive& ar);
    void Write(MFCArchive& ar) const;

    // The one null identifier of the process.
    static const ObjectID& GetNull();

    // Where Generate takes its numbers: a random number 0..32767 (by default
    // the C library's rand(), which start-up seeds, reduced to 15 bits) and
    // the current time. Tests install their own; null restores the default.
    // Each answers the one installed before.
    using RandomSource = int (*)();
    using ClockSource = CTime (*)();
    static RandomSource SetRandomSource(RandomSource pfnSource);
    static ClockSource SetClockSource(ClockSource pfnSource);

private:
    DWORD m_dwOwner = 0;
    CTime m_creationTime;
    DWORD m_dwRandom = 0;
};
