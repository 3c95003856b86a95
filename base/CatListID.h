// CatListID: the persistent identifier of an item of a catalog's folder tree
// (folders, column items, calculated items, prompts). Reports, queries,
// expressions, user-class permissions and value dependencies refer to
// catalog items by it, so it survives saving, loading and copying.
//
// An identifier pairs the time stamp of the catalog that issued it with a
// serial number from that catalog's counter. An unset time (0) acts as a
// wildcard in equality: (0, 7) equals every identifier with serial 7. That
// wildcard makes equality non-transitive, so ordered containers use
// operator< (time, then serial), never equality.
//
// Stored form: time (4 bytes), serial (4 bytes), little-endian, written raw
// as a member of the object that holds the identifier. In memory the time is
// a 64-bit CTime; on disk it is the unsigned 32-bit value of the time.
//
// Text form: the time and the serial as eight hexadecimal digits each,
// separated by a comma (17 characters).
#pragma once

#include "CString.h"
#include "CTime.h"
#include "CollElements.h"
#include "wintypes.h"

class MFCArchive;

// A catalog in use (see ZelAppContext::GetCatalogInUse) that can tell the
// creation time it stamps its identifiers with. The catalog file implements
// it beside IZelCatalogInUse; identifiers parsed from a text that holds only
// a serial take that time.
class IZelCatalogTimeStamp {
public:
    virtual ~IZelCatalogTimeStamp() = default;
    virtual CTime GetCreationTime() const = 0;
};

// Where identifiers parsed from a serial alone take their time when the
// catalog in use does not implement IZelCatalogTimeStamp: the catalog
// library installs a source that asks its catalog file. The function sets
// the time and answers TRUE when there is a catalog in use.
using ZelCatalogTimeSource = BOOL (*)(CTime& rTime);
// Installs pfnSource (null removes it) and answers the one before.
ZelCatalogTimeSource ZelSetCatalogTimeSource(ZelCatalogTimeSource pfnSource);

class CatListID {
public:
    CatListID() = default;
    CatListID(CTime time, DWORD serial) : m_time(time), m_serial(serial) {}
    // A serial alone: the time stays unset.
    explicit CatListID(DWORD serial) : m_serial(serial) {}
    CatListID(const CatListID&) = default;
    CatListID& operator=(const CatListID&) = default;
    virtual ~CatListID() = default;

    // The process-wide null identifier (time 0, serial 0).
    static const CatListID& Null();

    CTime GetTime() const { return m_time; }
    DWORD GetSerial() const { return m_serial; }
    // Sets the time and leaves the serial alone.
    void SetTime(CTime time) { m_time = time; }

    // TRUE when both the time and the serial are set.
    BOOL IsValid() const { return m_time.GetTime() != 0 && m_serial != 0; }
    // TRUE for the null identifier exactly (time and serial both 0).
    BOOL IsNull() const { return m_time.GetTime() == 0 && m_serial == 0; }

    // Equal serials, and equal times when both times are set.
    bool operator==(const CatListID& other) const;
    // Always the negation of ==, so that a == b and a != b never hold at
    // once (an unset time is a wildcard for both).
    bool operator!=(const CatListID& other) const { return !(*this == other); }
    // Key order of every ordered container: by time (signed), then by serial
    // (unsigned).
    bool operator<(const CatListID& other) const;

    // The 17-character text form.
    void ToString(CString& text) const;
    CString ToString() const;
    // Reads up to two hexadecimal numbers separated by a comma. Two numbers:
    // time and serial. One number: the serial, stamped with the creation
    // time of the catalog in use (0 when there is none). None: FALSE, and
    // the identifier is left unchanged.
    BOOL Parse(const char* lpszText);

    void Write(MFCArchive& ar) const;
    void Read(MFCArchive& ar);

private:
    CTime m_time;
    DWORD m_serial = 0;
};

// Bucket of a CatListID key in the framework's hash maps.
template <>
inline UINT AFXAPI HashKey<const CatListID&>(const CatListID& key) {
    return ((static_cast<UINT>(key.GetTime().GetTime()) & 0xFFu) << 16) + (key.GetSerial() & 0xFFu);
}
template <>
inline UINT AFXAPI HashKey<CatListID>(CatListID key) {
    return HashKey<const CatListID&>(key);
}
