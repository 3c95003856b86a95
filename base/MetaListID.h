// MetaListID: the identifier of a node of the database metadata tree (a
// table or a column): the number of the table that owns the node and the
// node's serial within that table (a table's own identifier has serial 0).
// The null identifier is {0, 0}.
//
// Stored form (a member of the object that holds it): DWORD table number,
// DWORD serial. Text forms come from format texts of the resource library
// (strings IDS_METALISTID_FORMAT, IDS_METALISTID_NUMBERED_FORMAT and, for reading, IDS_ID_SCAN_FORMAT; the
// catalog identifier reads its text with the same format).
//
// A plain value type: copied by value, no virtual operations; usable as a
// key of std::map (operator<), std::unordered_map and CMap.
#pragma once

#include "CString.h"
#include "CollElements.h"
#include "wintypes.h"

#include <cstddef>
#include <functional>

class MFCArchive;

class MetaListID {
public:
    constexpr MetaListID() = default;
    constexpr MetaListID(DWORD dwTableNumber, DWORD dwSerial) : m_dwTableNumber(dwTableNumber), m_dwSerial(dwSerial) {}

    DWORD GetTableNumber() const { return m_dwTableNumber; }
    DWORD GetSerial() const { return m_dwSerial; }
    void SetTableNumber(DWORD dw) { m_dwTableNumber = dw; }
    void SetSerial(DWORD dw) { m_dwSerial = dw; }
    BOOL IsNull() const { return m_dwTableNumber == 0 && m_dwSerial == 0; }

    friend bool operator==(const MetaListID& a, const MetaListID& b) {
        return a.m_dwTableNumber == b.m_dwTableNumber && a.m_dwSerial == b.m_dwSerial;
    }
    friend bool operator!=(const MetaListID& a, const MetaListID& b) { return !(a == b); }
    friend bool operator<(const MetaListID& a, const MetaListID& b) {
        return a.m_dwTableNumber != b.m_dwTableNumber ? a.m_dwTableNumber < b.m_dwTableNumber
                                                      : a.m_dwSerial < b.m_dwSerial;
    }

    // The text of string IDS_METALISTID_FORMAT with the table number and the serial.
    void Format(CString& rText) const;
    // The text of string IDS_METALISTID_NUMBERED_FORMAT with nNumber, the table number and the serial.
    void Format(CString& rText, DWORD nNumber) const;
    // Reads the table number and the serial with the format of string IDS_ID_SCAN_FORMAT;
    // TRUE when both were read. Otherwise the identifier is unchanged.
    BOOL Parse(const char* lpszText);

    void Read(MFCArchive& ar);
    void Write(MFCArchive& ar) const;

    // The one null identifier of the process.
    static const MetaListID& GetNull();

    // Reads two numbers with the scanning format of string IDS_ID_SCAN_FORMAT (the one
    // the catalog identifier reads its text with as well); TRUE when both
    // were read, and only then are the outputs set.
    static BOOL ScanNumberPair(const char* lpszText, DWORD& rFirst, DWORD& rSecond);

private:
    DWORD m_dwTableNumber = 0;
    DWORD m_dwSerial = 0;
};

template <>
inline UINT AFXAPI HashKey<const MetaListID&>(const MetaListID& key) {
    return static_cast<UINT>(key.GetTableNumber() * 2654435761u) ^ key.GetSerial();
}

template <>
struct std::hash<MetaListID> {
    size_t operator()(const MetaListID& key) const noexcept {
        return std::hash<ULONGLONG>()((static_cast<ULONGLONG>(key.GetTableNumber()) << 32) | key.GetSerial());
    }
};
