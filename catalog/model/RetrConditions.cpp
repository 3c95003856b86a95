#include "RetrConditions.h"

#include <climits>
#include <cstring>

#include "CatalogVersion.h"
#include "MFCArchive.h"
#include "Mbcs.h"
#include "BuildNumbers.h"

IMPLEMENT_SERIAL(RetrConditions, ZelObject, 0)

void RetrConditions::Copy(const RetrConditions& other) {
    m_nConditionOn = other.m_nConditionOn;
    m_nMode = other.m_nMode;
    m_pattern = other.m_pattern;
    m_nFlag1 = other.m_nFlag1;
    m_nFlag2 = other.m_nFlag2;
    m_nFlag8 = other.m_nFlag8;
    m_nFlag16 = other.m_nFlag16;
    m_nFlag32 = other.m_nFlag32;
    m_nCaseSensitive = other.m_nCaseSensitive;
}

BOOL RetrConditions::Accepts(const char* lpszName) const {
    if (m_nConditionOn == 0) return TRUE;
    const char* name = lpszName != nullptr ? lpszName : "";
    const char* pattern = m_pattern;
    const size_t nName = std::strlen(name);
    const size_t nPattern = std::strlen(pattern);
    auto compare = [&](const char* a, const char* b) {
        return m_nCaseSensitive != 0 ? _mbscmp(a, b) : _mbsicmp(a, b);
    };
    // A window of the pattern's length at byte position nAt of the name.
    auto windowEquals = [&](size_t nAt) {
        CString window(name + nAt, static_cast<int>(nPattern));
        return compare(window, pattern) == 0;
    };
    auto contains = [&] {
        if (nName < nPattern) return false;
        for (size_t i = 0; i + nPattern <= nName; ++i) {
            if (windowEquals(i)) return true;
        }
        return false;
    };
    switch (m_nMode) {
        case RETR_BEGINS_WITH: return nName >= nPattern && windowEquals(0);
        case RETR_CONTAINS: return contains();
        case RETR_NOT_BEGINS_WITH: return !(nName >= nPattern && windowEquals(0));
        case RETR_NOT_CONTAINS: return !contains();
        case RETR_SORTS_AFTER: {
            const int n = compare(pattern, name);
            return n != INT_MAX && n < 0;
        }
        case RETR_SORTS_BEFORE: {
            const int n = compare(pattern, name);
            return n != INT_MAX && n > 0;
        }
        default: return FALSE;
    }
}

DWORD RetrConditions::GetRequestFlags(int nLevel) const {
    DWORD flags = 0;
    if (m_nFlag1 != 0) flags |= 0x01;
    if (m_nFlag2 != 0) flags |= 0x02;
    if (nLevel == 6 || nLevel == 7) flags |= 0x04;
    if (nLevel == 7) {
        if (m_nFlag8 != 0) flags |= 0x08;
        if (m_nFlag16 != 0) flags |= 0x10;
        if (m_nFlag32 != 0) flags |= 0x20;
    }
    return flags;
}

void RetrConditions::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_nConditionOn));
        ar.WriteWord(static_cast<WORD>(m_nMode));
        ar.WriteUInt16(static_cast<UINT>(m_nFlag1));
        ar.WriteUInt16(static_cast<UINT>(m_nFlag2));
        ar.WriteUInt16(static_cast<UINT>(m_nFlag8));
        ar.WriteUInt16(static_cast<UINT>(m_nFlag16));
        ar.WriteUInt16(static_cast<UINT>(m_nFlag32));
        ar.WriteString(m_pattern);
        ar.WriteUInt16(static_cast<UINT>(m_nCaseSensitive));
    } else {
        m_nConditionOn = static_cast<SHORT>(ar.ReadWord());
        m_nMode = static_cast<SHORT>(ar.ReadWord());
        m_nFlag1 = static_cast<int>(ar.ReadUInt16());
        m_nFlag2 = static_cast<int>(ar.ReadUInt16());
        m_nFlag8 = static_cast<int>(ar.ReadUInt16());
        m_nFlag16 = static_cast<int>(ar.ReadUInt16());
        m_nFlag32 = static_cast<int>(ar.ReadUInt16());
        ar.ReadString(m_pattern);
        // Catalogs up to version 15113 compare with case and store no switch.
        if (GetStoredCatalogVersion(ar) >= ZEL_BUILD_VALUE_LIST_IDS) {
            m_nCaseSensitive = static_cast<int>(ar.ReadUInt16());
        } else {
            m_nCaseSensitive = 1;
        }
    }
}
