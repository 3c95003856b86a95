#include "CatListID.h"

#include <cctype>

#include "IdentifierFormat.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelTextIds.h"

namespace {

// Reads one hexadecimal number as a "%x" conversion does: leading white
// space, an optional 0x prefix, at least one digit; a number that does not
// fit 32 bits is not read. Answers FALSE when no number is read.
BOOL ScanOneHex(const char* p, DWORD& value) {
    while (*p != '\0' && std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && std::isxdigit(static_cast<unsigned char>(p[2]))) p += 2;
    if (!std::isxdigit(static_cast<unsigned char>(*p))) return FALSE;
    ULONGLONG v = 0;
    while (std::isxdigit(static_cast<unsigned char>(*p))) {
        const unsigned char c = static_cast<unsigned char>(*p);
        v = (v << 4) | static_cast<ULONGLONG>(std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
        if (v > 0xFFFFFFFFull) return FALSE;
        ++p;
    }
    value = static_cast<DWORD>(v);
    return TRUE;
}

ZelCatalogTimeSource g_pfnCatalogTime = nullptr;

}  // namespace

ZelCatalogTimeSource ZelSetCatalogTimeSource(ZelCatalogTimeSource pfnSource) {
    ZelCatalogTimeSource pfnPrevious = g_pfnCatalogTime;
    g_pfnCatalogTime = pfnSource;
    return pfnPrevious;
}

const CatListID& CatListID::Null() {
    static const CatListID nullID;
    return nullID;
}

bool CatListID::operator==(const CatListID& other) const {
    if (m_serial != other.m_serial) return false;
    if (m_time.GetTime() == 0 || other.m_time.GetTime() == 0) return true;
    return m_time == other.m_time;
}

bool CatListID::operator<(const CatListID& other) const {
    if (m_time.GetTime() != other.m_time.GetTime()) return m_time.GetTime() < other.m_time.GetTime();
    return m_serial < other.m_serial;
}

void CatListID::ToString(CString& text) const {
    const DWORD values[2] = {static_cast<DWORD>(m_time.GetTime()), m_serial};
    ZelFormatNumbersById(text, IDS_CATLISTID_FORMAT, "%08X,%08X", values, 2);
}

CString CatListID::ToString() const {
    CString text;
    ToString(text);
    return text;
}

BOOL CatListID::Parse(const char* lpszText) {
    if (lpszText == nullptr) return FALSE;
    DWORD values[2] = {0, 0};
    if (ZelScanNumbersById(lpszText, IDS_ID_SCAN_FORMAT, "%x,%x", values, 2)) {
        m_time = CTime(static_cast<time_t>(values[0]));
        m_serial = values[1];
        return TRUE;
    }
    DWORD serial = 0;
    if (!ScanOneHex(lpszText, serial)) return FALSE;
    // A serial alone takes the time stamp of the catalog in use.
    CTime stamp;
    if (auto* pCatalog = dynamic_cast<IZelCatalogTimeStamp*>(GetZelApp()->GetCatalogInUse())) {
        stamp = pCatalog->GetCreationTime();
    } else if (g_pfnCatalogTime != nullptr && !g_pfnCatalogTime(stamp)) {
        stamp = CTime();
    }
    m_time = stamp;
    m_serial = serial;
    return TRUE;
}

void CatListID::Write(MFCArchive& ar) const {
    ar.WriteTime(m_time);
    ar.WriteDWord(m_serial);
}

void CatListID::Read(MFCArchive& ar) {
    CTime time;
    ar.ReadTime(time);
    DWORD serial = ar.ReadDWord();
    m_time = time;
    m_serial = serial;
}
