#include "CDocSummaryInfo.h"

#include "CPropertySection.h"
#include "CPropertySet.h"
#include "PropertySetCodec.h"

namespace {

enum : DWORD {
    PIDDSI_CODEPAGE = 1,
    PIDDSI_CATEGORY = 2,
    PIDDSI_BYTECOUNT = 4,
    PIDDSI_MANAGER = 14,
    PIDDSI_COMPANY = 15,
};

}  // namespace

CDocSummaryInfo::CDocSummaryInfo() : CHeaderInfoStream(metafold::FMTID_DocSummaryInformation) {
    m_pSection = GetPropertySet()->AddSection(metafold::FMTID_DocSummaryInformation);
    m_pUserSection = GetPropertySet()->AddSection(metafold::FMTID_UserDefinedProperties);
    SetWord(PIDDSI_CODEPAGE, AnsiCodePage(), nullptr, m_pSection);
}

BOOL CDocSummaryInfo::WriteToStorage(IStorage* storage) {
    const BOOL first = CHeaderInfoStream::WriteToStorage(storage, m_pSection, FALSE);
    const BOOL second = CHeaderInfoStream::WriteToStorage(storage, m_pUserSection, TRUE);
    return first && second;
}

BOOL CDocSummaryInfo::ReadFromStorage(IStorage* storage) {
    const BOOL first = CHeaderInfoStream::ReadFromStorage(storage, m_pSection, FALSE);
    const BOOL second = CHeaderInfoStream::ReadFromStorage(storage, m_pUserSection, TRUE);
    return first && second;
}

BOOL CDocSummaryInfo::ReadFromStorage(const char* path) {
    const BOOL first = CHeaderInfoStream::ReadFromStorage(path, m_pSection, FALSE);
    const BOOL second = CHeaderInfoStream::ReadFromStorage(path, m_pUserSection, TRUE);
    return first && second;
}

BOOL CDocSummaryInfo::SetCategory(const char* text) { return SetString(PIDDSI_CATEGORY, text, nullptr, m_pSection); }
BOOL CDocSummaryInfo::SetManager(const char* text) { return SetString(PIDDSI_MANAGER, text, nullptr, m_pSection); }
BOOL CDocSummaryInfo::SetCompany(const char* text) { return SetString(PIDDSI_COMPANY, text, nullptr, m_pSection); }
const char* CDocSummaryInfo::GetCategory() { return GetString(PIDDSI_CATEGORY, nullptr, m_pSection); }
const char* CDocSummaryInfo::GetManager() { return GetString(PIDDSI_MANAGER, nullptr, m_pSection); }
const char* CDocSummaryInfo::GetCompany() { return GetString(PIDDSI_COMPANY, nullptr, m_pSection); }
BOOL CDocSummaryInfo::SetByteCount(DWORD count) { return SetDWord(PIDDSI_BYTECOUNT, count, nullptr, m_pSection); }
DWORD CDocSummaryInfo::GetByteCount() { return GetDWord(PIDDSI_BYTECOUNT, nullptr, m_pSection); }
