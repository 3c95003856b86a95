/*
 * Converts the two-number identifier to and from text and archive form. Both Format overloads hand
 * a resource text id and a built-in fallback to the shared number formatter, while Parse goes
 * through ScanNumberPair. Read and Write must keep the same order, table number then serial, or
 * stored identifiers would come back swapped.
 */
#include "MetaListID.h"

#include "IdentifierFormat.h"
#include "MFCArchive.h"
#include "ZelTextIds.h"

namespace {
// The forms used when the resource's texts are missing or unusable.
constexpr const char* kFormat = "%08X,%08X";
// The extra number is decimal, the other two are hexadecimal: 3, 0x12 and 5 give
// "3:00000012,00000005".
constexpr const char* kNumberedFormat = "%u:%08X,%08X";
constexpr const char* kScanFormat = "%x,%x";
}  // namespace

const MetaListID& MetaListID::GetNull() {
    static const MetaListID nullId;
    return nullId;
}

void MetaListID::Format(CString& rText) const {
    const DWORD values[2] = {m_dwTableNumber, m_dwSerial};
    ZelFormatNumbersById(rText, IDS_METALISTID_FORMAT, kFormat, values, 2);
}

void MetaListID::Format(CString& rText, DWORD nNumber) const {
    const DWORD values[3] = {nNumber, m_dwTableNumber, m_dwSerial};
    ZelFormatNumbersById(rText, IDS_METALISTID_NUMBERED_FORMAT, kNumberedFormat, values, 3);
}

BOOL MetaListID::ScanNumberPair(const char* lpszText, DWORD& rFirst, DWORD& rSecond) {
    // Parse passes its own members as outputs, so a half-read text must not reach them.
    DWORD values[2] = {};
    if (!ZelScanNumbersById(lpszText, IDS_ID_SCAN_FORMAT, kScanFormat, values, 2)) return FALSE;
    rFirst = values[0];
    rSecond = values[1];
    return TRUE;
}

BOOL MetaListID::Parse(const char* lpszText) { return ScanNumberPair(lpszText, m_dwTableNumber, m_dwSerial); }

void MetaListID::Read(MFCArchive& ar) {
    ar.ReadDWord(m_dwTableNumber);
    ar.ReadDWord(m_dwSerial);
}

void MetaListID::Write(MFCArchive& ar) const {
    ar.WriteDWord(m_dwTableNumber);
    ar.WriteDWord(m_dwSerial);
}
