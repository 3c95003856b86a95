/*
 * Stores, loads and copies the part that values share: the tree node and a data type. Loading also
 * restores identifiers that older report files keep after the type, and Clone runs the same
 * Serialize through memory, so a derived class is copied by what it serializes.
 */
#include "AtValue.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "CFile.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"

IMPLEMENT_DYNAMIC(AtValue, AtNode)

AtValue::AtValue(AtNode* parent, const char* name, DWORD flags)
    : AtNode(parent, name, static_cast<WORD>(flags)) {
    if (parent != nullptr) MakeIDUnique(GetRootIDSource());
}

AtValue::AtValue(const AtValue& other) : AtNode(other), m_dataType(other.m_dataType) {}

CString AtValue::GetPath() const {
    CString path;
    GetPath(path);
    return path;
}

void AtValue::Serialize(MFCArchive& ar) {
    AtNode::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_dataType));
        return;
    }
    m_dataType = static_cast<SHORT>(ar.ReadWord());
    // The node part of reports up to build 15126 holds no identifier; such
    // files store it here instead (copies always carry it in the node).
    if (GetArchiveMode() != ZEL_ARCHIVE_FILE || !IsReportBuildOlderThan(ar, ZEL_BUILD_NODE_IDS)) return;
    if (!IsReportBuildOlderThan(ar, ZEL_BUILD_VALUE_LIST_IDS)) {
        CatListID id;
        id.Read(ar);
        SetID(id);
        return;
    }
    // Up to build 15113: only the serial, under the report's own catalog
    // identifier; 0 means none.
    const DWORD serial = ar.ReadDWord();
    if (serial == 0) {
        SetID(CatListID::Null());
        return;
    }
    CTime time;
    // When the loading report does not offer this interface, the time keeps its default and only
    // the serial is taken from the file.
    if (const auto* report = dynamic_cast<const IZelReportCatalogListId*>(GetArchiveLoadingReport(ar)))
        time = report->GetCatalogListId().GetTime();
    SetID(CatListID(time, serial));
}

void AtValue::GetDisplayText(CString& text) const {
    text = "[Qualified string representation not implemented for: ";
    text += GetRuntimeClass()->m_lpszClassName;
    text += " class]";
}

AtValue* AtValue::Clone() const {
    // Must cover both storing and loading: Serialize asks for the mode and reads the identifiers
    // of old reports only in file mode, which a copy never contains.
    ArchiveModeScope mode(ZEL_ARCHIVE_CATALOG_VALUE_COPY);
    CMemFile file;
    {
        MFCArchive out(&file, CArchive::store);
        out.WriteObject(this);
        out.Close();
    }
    // Storing leaves the position at the end, so loading has to start over.
    file.SeekToBegin();
    MFCArchive in(&file, CArchive::load);
    CObject* copy = in.ReadObject(GetRuntimeClass());
    in.Close();
    return static_cast<AtValue*>(copy);
}
