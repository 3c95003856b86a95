/*
 * Implements a tree node that knows only its parent: paths, effective flags and the root are found
 * by climbing the parent chain, which must therefore end in a null parent. Searching downwards,
 * holding children and issuing identifiers are left to overrides; the versions here answer for the
 * single node. MakeIDUnique settles clashing identifiers through a source such as the one
 * GetRootIDSource finds. What Serialize reads or writes depends on the current archive mode and,
 * on loading, on the report's build.
 */
#include "AtNode.h"

#include "ArchiveMode.h"
#include "BuildGates.h"
#include "MFCArchive.h"
#include "StringUtils.h"
#include "ZelAutomationLinks.h"

IMPLEMENT_SERIAL(AtNode, ZelObject, 0)

AtNode::AtNode(AtNode* pParent, const char* lpszName, WORD wFlags)
    : m_wFlags(wFlags), m_name(lpszName), m_pParent(pParent) {
    // The parent gets the node while only its AtNode part exists, so virtual calls on it here
    // reach AtNode's versions, even for a subclass.
    if (pParent != nullptr) pParent->AppendChildKeepingID(this);
}

// The copy points at the same parent but is not appended to its children, and it shares the
// identifier until one of the two is re-keyed.
AtNode::AtNode(const AtNode& other)
    : ZelObject(other),
      m_nContentMark(other.m_nContentMark),
      m_wFlags(other.m_wFlags),
      m_name(other.m_name),
      m_pParent(other.m_pParent),
      m_id(other.m_id),
      m_nPermission(other.m_nPermission),
      m_nSelectValues(other.m_nSelectValues) {}

void AtNode::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    // The parent pointer is meaningful only to the running program; every
    // other reader sets it when it puts the node into a folder.
    const int nMode = GetArchiveMode();
    const BOOL bRawParent = nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_CATALOG_VALUE_COPY;
    if (ar.IsStoring()) {
        ar.WriteWord(m_wFlags);
        ar.WriteString(m_name);
        if (bRawParent) ar.WriteRawPointer(m_pParent);
        m_id.Write(ar);
    } else {
        m_wFlags = ar.ReadWord();
        ar.ReadString(m_name);
        if (bRawParent) ar.ReadRawPointer(m_pParent);
        // Report files older than build 15127 hold no identifier: the node
        // is re-keyed later. In-memory copies always carry it, also while
        // such a report is being loaded.
        if (nMode == ZEL_ARCHIVE_FILE && IsReportBuildOlderThan(ar, ZEL_BUILD_NODE_IDS)) {
            // A report of build 15126 ends here and one of 15127 reads the identifier below, as
            // does a catalog, because the gate answers FALSE without a loading report.
            m_id = CatListID::Null();
        } else {
            m_id.Read(ar);
        }
    }
}

size_t AtNode::GetMemorySize() const {
    return static_cast<size_t>(m_name.GetLength()) + ZelObject::GetMemorySize();
}

CString AtNode::QuoteName(const char* lpszName) { return QuoteText(CString(lpszName)); }

void AtNode::GetPath(CString& text) const {
    CString path;
    if (m_pParent != nullptr) m_pParent->GetPath(path);
    path += '\\';
    path += GetName();
    text = path;
}

void AtNode::GetQualifiedName(CString& text) const {
    CString name;
    if (m_pParent != nullptr) m_pParent->GetQualifiedName(name);
    // The dot goes in only after a non-empty parent text, so a root yields "Sales" and its child
    // "Sales"."Amount", with no leading dot.
    if (!name.IsEmpty()) name += '.';
    name += QuoteName(GetName());
    text = name;
}

AtNode* AtNode::FindByName(const char* lpszName, const CRuntimeClass* pClass) {
    if (lpszName == nullptr) return nullptr;
    if (GetName().Compare(lpszName) != 0) return nullptr;
    if (pClass != nullptr && !IsKindOf(pClass)) return nullptr;
    return this;
}

AtNode* AtNode::FindValueByID(const CatListID& id) {
    (void)id;
    return nullptr;
}

void AtNode::MakeIDUnique(IAtNodeIDSource* pSource) {
    if (pSource == nullptr) return;
    if (!m_id.IsNull()) {
        AtNode* pHolder = pSource->FindByID(m_id);
        // The holder the source finds keeps the identifier; of two nodes sharing one, only the
        // other goes on to a new one.
        if (pHolder == nullptr || pHolder == this) return;
    }
    m_id = pSource->NewID();
}

void AtNode::ResetID() { m_id = CatListID::Null(); }

void AtNode::CollectReferencing(CObList* pObjects, CObList* pResults) {
    (void)pObjects;
    (void)pResults;
}

AtNode* AtNode::FindByID(const CatListID& id) { return id == m_id ? this : nullptr; }

void AtNode::ModifyFlags(WORD wMask, BOOL bClear) {
    if (bClear) {
        m_wFlags = static_cast<WORD>(m_wFlags & ~wMask);
    } else {
        m_wFlags = static_cast<WORD>(m_wFlags | wMask);
    }
}

// Toggling a mask of several bits twice need not restore the flags: 0x0002 with mask 0x0006
// becomes 0, then 0x0006.
BOOL AtNode::ToggleFlags(WORD wMask) {
    if ((m_wFlags & wMask) != 0) {
        m_wFlags = static_cast<WORD>(m_wFlags & ~wMask);
        return FALSE;
    }
    m_wFlags = static_cast<WORD>(m_wFlags | wMask);
    return TRUE;
}

WORD AtNode::GetEffectiveFlags() const {
    WORD wFlags = 0;
    for (const AtNode* p = this; p != nullptr; p = p->m_pParent) wFlags = static_cast<WORD>(wFlags | p->m_wFlags);
    return wFlags;
}

AtCatList* AtNode::GetRootCatList() const {
    const AtNode* pTop = this;
    while (pTop->m_pParent != nullptr) pTop = pTop->m_pParent;
    return const_cast<AtNode*>(pTop)->AsCatList();
}

IAtNodeIDSource* AtNode::GetRootIDSource() const {
    const AtNode* pTop = this;
    while (pTop->m_pParent != nullptr) pTop = pTop->m_pParent;
    return const_cast<AtNode*>(pTop)->AsIDSource();
}

BOOL AtNode::IsDescendantOf(const AtNode* pNode) const {
    if (pNode == nullptr) return FALSE;
    // Starts at the parent, so a node is not its own descendant.
    for (const AtNode* p = m_pParent; p != nullptr; p = p->m_pParent) {
        if (p == pNode) return TRUE;
    }
    return FALSE;
}

AtNode::~AtNode() { ZelDropAutomationWrappers(this); }
