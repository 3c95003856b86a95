#include "AtValue.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "MFCArchive.h"

IMPLEMENT_DYNAMIC(AtValue, ZelObject)

AtValue::AtValue(AtValue* parent, const char* name, DWORD flags)
    : m_name(name), m_flags(flags), m_parent(parent) {}

AtValue::AtValue(const AtValue& other)
    : ZelObject(other), m_name(other.m_name), m_flags(other.m_flags), m_parent(other.m_parent),
      m_dataType(other.m_dataType) {}

CString AtValue::GetPath() const {
    if (!m_parent) return m_name;
    return m_parent->GetPath() + "\\" + m_name;
}

void AtValue::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        ar.WriteDWord(m_flags);
        ar.WriteWord(static_cast<WORD>(m_dataType));
    } else {
        ar.ReadString(m_name);
        m_flags = ar.ReadDWord();
        m_dataType = static_cast<SHORT>(ar.ReadWord());
    }
}

void AtValue::GetDisplayText(CString& text) const {
    text = "[Qualified string representation not implemented for: ";
    text += GetRuntimeClass()->m_lpszClassName;
    text += " class]";
}

AtValue* AtValue::Clone() const {
    ArchiveModeScope mode(ZEL_ARCHIVE_CATALOG_VALUE_COPY);
    CMemFile file;
    {
        MFCArchive out(&file, CArchive::store);
        out.WriteObject(this);
        out.Close();
    }
    file.SeekToBegin();
    MFCArchive in(&file, CArchive::load);
    CObject* copy = in.ReadObject(GetRuntimeClass());
    in.Close();
    return static_cast<AtValue*>(copy);
}
