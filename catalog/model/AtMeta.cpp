#include "AtMeta.h"

#include "ArchiveMode.h"
#include "AtNode.h"
#include "AtTable.h"
#include "BuildGates.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelAutomationLinks.h"

IMPLEMENT_SERIAL(AtMeta, ZelObject, 0)
IMPLEMENT_SERIAL(AtParent, AtMeta, 0)
IMPLEMENT_SERIAL(AtRoot, AtParent, 0)
IMPLEMENT_DYNAMIC(AtMetaQualification, AtParent)
IMPLEMENT_SERIAL(AtDBase, AtMetaQualification, 0)
IMPLEMENT_SERIAL(AtTblParent, AtMetaQualification, 0)

// ---- AtMeta ----------------------------------------------------------------

AtMeta::~AtMeta() { ZelDropAutomationWrappers(this); }

AtMeta::AtMeta(const char* lpszName, AtParent* pParent) : m_name(lpszName), m_pParent(pParent) {
    if (pParent != nullptr) pParent->AddChild(this);
}

CString AtMeta::QuoteIdentifier(const char* lpszName) { return AtNode::QuoteName(lpszName); }

size_t AtMeta::GetMemorySize() const {
    return static_cast<size_t>(m_name.GetLength()) + ZelObject::GetMemorySize();
}

void AtMeta::Serialize(MFCArchive& ar) {
    ZelObject::Serialize(ar);
    // In-memory copies keep the parent as a raw pointer: the copy points at
    // its source's parent without being in that parent's list.
    const int nMode = GetArchiveMode();
    const BOOL bRawParent =
        GetMetaRefMode() == 1 || nMode == ZEL_ARCHIVE_COPY_SHARED_REFS || nMode == ZEL_ARCHIVE_QUERY_CONVERSION;
    if (ar.IsStoring()) {
        ar.WriteString(m_name);
        if (bRawParent) {
            ar.WriteRawPointer(m_pParent);
        } else {
            ar.WriteObject(m_pParent);
        }
        m_id.Write(ar);
    } else {
        ar.ReadString(m_name);
        m_pParent = nullptr;
        if (bRawParent) {
            ar.ReadRawPointer(m_pParent);
        } else {
            m_pParent = ReadTypedObject<AtParent>(ar);
        }
        // Reports older than build 15127 hold no identifier: draw one.
        if (IsReportBuildOlderThan(ar, ZEL_BUILD_NODE_IDS)) {
            m_id = MetaListID();
            AssignID();
        } else {
            m_id.Read(ar);
        }
    }
}

void AtMeta::GetQualifiedName(CString& text, int nLevels) const {
    if (nLevels != -1 && nLevels <= 0) return;
    if (m_pParent != nullptr) m_pParent->GetQualifiedName(text, nLevels > 0 ? nLevels - 1 : -1);
    if (!m_name.IsEmpty()) {
        text += QuoteIdentifier(m_name);
        text += '.';
    }
}

void AtMeta::GetFullQualifiedName(CString& text) const {
    if (m_pParent != nullptr) m_pParent->GetFullQualifiedName(text);
    text += QuoteIdentifier(m_name);
    text += '.';
}

AtRoot* AtMeta::GetRoot() const {
    const AtMeta* pTop = this;
    while (pTop->m_pParent != nullptr) pTop = pTop->m_pParent;
    return pTop->IsKindOf(RUNTIME_CLASS(AtRoot)) ? static_cast<AtRoot*>(const_cast<AtMeta*>(pTop)) : nullptr;
}

void AtMeta::AssignID() {
    if (m_pParent == nullptr) {
        m_id = MetaListID();
        return;
    }
    AtRoot* pRoot = GetRoot();
    if (pRoot != nullptr && m_id.GetTableNumber() != 0) {
        AtMeta* pHolder = pRoot->FindByID(m_id);
        if (pHolder == nullptr || pHolder == this) {
            pRoot->NoteTableNumber(m_id);
            if (m_pParent->IsKindOf(RUNTIME_CLASS(AtTable))) static_cast<AtTable*>(m_pParent)->NoteColumnSerial(m_id);
            return;
        }
    }
    m_id = m_pParent->NewChildID();
}

void AtMeta::ChangeCase(int nMode) {
    if (nMode == 0) {
        m_name.MakeLower();
    } else if (nMode == 1) {
        m_name.MakeUpper();
    }
}

IExprMetaObject* AtMeta::GetMetaParent() const { return m_pParent; }

BOOL AtMeta::IsMetaRoot() const { return IsKindOf(RUNTIME_CLASS(AtRoot)); }

// ---- AtParent --------------------------------------------------------------

AtParent::~AtParent() {
    // Children are deleted as CObjects: a damaged stream may have put
    // something else into the list, and it must still be freed soundly.
    while (!m_children.IsEmpty()) delete m_children.RemoveHead();
}

void AtParent::Serialize(MFCArchive& ar) {
    AtMeta::Serialize(ar);
    // Children come after the parent's own members, so their parent
    // references resolve to the parent already registered. A parent that
    // takes children read under another one claims its own children itself
    // (below): those the other parent's list read are that list's claims.
    const BOOL bAdopting = ar.IsLoading() && TakesChildrenReadUnderAnotherParent();
    try {
        SerializeObList(ar, m_children, !bAdopting);
        if (ar.IsLoading()) ClaimLoadedChildren(ar, bAdopting);
    } catch (...) {
        // A read that frees what nobody claimed frees the children this
        // parent has not claimed yet: it keeps none of them.
        if (ar.IsLoading() && ar.IsEveryObjectOwned())
            for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
                const POSITION here = pos;
                if (!ar.IsClaimed(m_children.GetNext(pos))) m_children.RemoveAt(here);
            }
        throw;
    }
}

void AtParent::ClaimLoadedChildren(MFCArchive& ar, BOOL bAdopting) {
    const int nMode = GetArchiveMode();
    const BOOL bRawParents = GetMetaRefMode() == 1 || nMode == ZEL_ARCHIVE_COPY_SHARED_REFS ||
                             nMode == ZEL_ARCHIVE_QUERY_CONVERSION;
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        CObject* pChild = m_children.GetNext(pos);
        if (pChild == nullptr || !pChild->IsKindOf(RUNTIME_CLASS(AtMeta))) {
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        }
        // A file names each child's parent by reference; one that names
        // another object is damaged. (In-memory copies keep raw parent
        // pointers to the source's nodes, by design.) A child without a
        // parent yet is the node whose parent reference is being read
        // now (this parent was reached through it): it is this one's.
        auto* pNode = static_cast<AtMeta*>(pChild);
        if (!bRawParents && pNode->GetParent() == nullptr) pNode->SetParent(this);
        const BOOL bOwnChild = bRawParents || pNode->GetParent() == this;
        if (bAdopting) {
            // One read under another parent was claimed by that one's list.
            if (bOwnChild)
                ar.ClaimOwnership(pNode);
            else if (!ar.IsClaimed(pNode))
                AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        } else if (!bOwnChild) {
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        }
    }
}

void AtParent::CollectTables(CObList& list) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        static_cast<AtMeta*>(m_children.GetNext(pos))->CollectTables(list);
    }
}

AtMeta* AtParent::FindChild(const char* lpszName) {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        if (AtMeta* p = static_cast<AtMeta*>(m_children.GetNext(pos))->FindChild(lpszName)) return p;
    }
    return nullptr;
}

void AtParent::ResetID() {
    AtMeta::ResetID();
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        static_cast<AtMeta*>(m_children.GetNext(pos))->ResetID();
    }
}

AtMeta* AtParent::FindByID(const MetaListID& id) {
    if (id == GetID()) return this;
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        if (AtMeta* p = static_cast<AtMeta*>(m_children.GetNext(pos))->FindByID(id)) return p;
    }
    return nullptr;
}

MetaListID AtParent::NewChildID() {
    AtRoot* pRoot = GetRoot();
    if (pRoot == nullptr) return MetaListID();
    return MetaListID(pRoot->TakeTableNumber(), 0);
}

BOOL AtParent::MatchesName(const char* lpszName) const {
    for (POSITION pos = m_children.GetHeadPosition(); pos != nullptr;) {
        const CObject* pChild = m_children.GetNext(pos);
        if (pChild->IsKindOf(RUNTIME_CLASS(AtParent)) && static_cast<const AtParent*>(pChild)->MatchesName(lpszName)) {
            return TRUE;
        }
    }
    return FALSE;
}

void AtParent::AddChild(AtMeta* pNode) {
    if (pNode == nullptr || m_children.Find(pNode) != nullptr) return;
    m_children.AddTail(pNode);
    // The node now belongs here, so its identifier is judged in this tree.
    pNode->SetParent(this);
    pNode->AssignID();
    if (pNode->IsKindOf(RUNTIME_CLASS(AtParent))) {
        CObList& grandchildren = static_cast<AtParent*>(pNode)->GetChildList();
        for (POSITION pos = grandchildren.GetHeadPosition(); pos != nullptr;) {
            static_cast<AtMeta*>(grandchildren.GetNext(pos))->AssignID();
        }
    }
}

void AtParent::AddChildIfAbsent(AtMeta* pNode) {
    if (pNode != nullptr && m_children.Find(pNode) == nullptr) m_children.AddTail(pNode);
}

BOOL AtParent::RemoveChild(AtMeta* pNode) {
    POSITION pos = pNode != nullptr ? m_children.Find(pNode) : nullptr;
    if (pos == nullptr) return FALSE;
    m_children.RemoveAt(pos);
    return TRUE;
}

void AtParent::DeleteChild(AtMeta* pNode) {
    if (RemoveChild(pNode)) delete pNode;
}

// ---- AtRoot ----------------------------------------------------------------

void AtRoot::Serialize(MFCArchive& ar) {
    AtParent::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteDWord(m_nNextTableNumber);
        return;
    }
    // Catalogs older than build 15360 keep the join map inside this stream.
    if (IsFileBuildOlderThan(ar, ZEL_BUILD_CONTENTS_STORAGE)) {
        IAtCatalogMetadata* pCatalog = GetCatalogMetadataSource();
        if (pCatalog == nullptr) AfxThrowArchiveException(CArchiveException::generic, ar.m_strFileName);
        pCatalog->ReadEmbeddedJoinMap(ar);
    }
    m_nNextTableNumber = ar.ReadDWord();
}

void AtRoot::Accept(MetaDataVisitor& visitor) { visitor.VisitRoot(this); }

void AtRoot::NoteTableNumber(const MetaListID& id) {
    if (id.GetTableNumber() >= m_nNextTableNumber) m_nNextTableNumber = id.GetTableNumber() + 1;
}

AtDBase* AtRoot::GetDatabase() const {
    for (POSITION pos = GetChildList().GetHeadPosition(); pos != nullptr;) {
        CObject* p = GetChildList().GetNext(pos);
        if (p->IsKindOf(RUNTIME_CLASS(AtDBase))) return static_cast<AtDBase*>(p);
    }
    return nullptr;
}

AtTblParent* AtRoot::GetLocalDatabase() const {
    for (POSITION pos = GetChildList().GetHeadPosition(); pos != nullptr;) {
        CObject* p = GetChildList().GetNext(pos);
        if (p->IsKindOf(RUNTIME_CLASS(AtTblParent)) &&
            static_cast<AtTblParent*>(p)->GetLevelKind() == AT_LEVEL_LOCAL_DATABASE) {
            return static_cast<AtTblParent*>(p);
        }
    }
    return nullptr;
}

// ---- AtMetaQualification -----------------------------------------------------

namespace {

const AtTblParent* AsLevel(const CObject* p) {
    return p != nullptr && p->IsKindOf(RUNTIME_CLASS(AtTblParent)) ? static_cast<const AtTblParent*>(p) : nullptr;
}

}  // namespace

int AtMetaQualification::GetShape() const {
    const CObList& children = GetChildList();
    if (children.IsEmpty()) return 1;
    const CObject* pFirst = children.GetHead();
    if (pFirst->IsKindOf(RUNTIME_CLASS(AtTable))) return 2;
    const AtTblParent* pLevel = AsLevel(pFirst);
    if (pLevel == nullptr) return 0;
    if (pLevel->GetLevelKind() == AT_LEVEL_SCHEMA) return 3;
    if (pLevel->GetLevelKind() != AT_LEVEL_CATALOG) return 0;
    if (pLevel->GetChildList().IsEmpty()) return 4;
    return pLevel->GetChildList().GetHead()->IsKindOf(RUNTIME_CLASS(AtTable)) ? 5 : 6;
}

// ---- AtDBase ---------------------------------------------------------------

AtDBase::AtDBase(const char* lpszName, const char* lpszPhysical, const char* lpszHost, const char* lpszCode,
                 const char* lpszSecurity, AtParent* pParent)
    : AtMetaQualification(lpszName, pParent),
      m_physical(lpszPhysical),
      m_host(lpszHost),
      m_code(lpszCode),
      m_security(lpszSecurity) {}

AtDBase::~AtDBase() = default;

void AtDBase::SetDefinitionStrings(const char* lpszName, const char* lpszPhysical, const char* lpszHost,
                                   const char* lpszCode, const char* lpszSecurity) {
    SetName(lpszName);
    m_physical = lpszPhysical;
    m_host = lpszHost;
    m_code = lpszCode;
    if (lpszSecurity != nullptr) m_security.Set(lpszSecurity);
}

void AtDBase::Serialize(MFCArchive& ar) {
    AtMetaQualification::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteString(m_physical);
        ar.WriteString(m_code);
        m_security.Serialize(ar);
        ar.WriteString(m_host);
    } else {
        ar.ReadString(m_physical);
        ar.ReadString(m_code);
        m_security.Serialize(ar);
        ar.ReadString(m_host);
    }
    m_conditions.Serialize(ar);
}

void AtDBase::Accept(MetaDataVisitor& visitor) { visitor.VisitDatabase(this); }

// ---- AtTblParent -------------------------------------------------------------

AtTblParent::AtTblParent(const char* lpszName, AtParent* pParent, int nLevelKind)
    : AtMetaQualification(lpszName, pParent), m_nLevelKind(nLevelKind) {}

AtTblParent::AtTblParent(const char* lpszName, AtParent* pParent, const char* lpszPhysical, const char* lpszHost,
                         const char* lpszSecurity)
    : AtMetaQualification(lpszName, pParent),
      m_nLevelKind(AT_LEVEL_LOCAL_DATABASE),
      m_physical(lpszPhysical),
      m_host(lpszHost),
      m_security(lpszSecurity) {}

AtTblParent::~AtTblParent() = default;

void AtTblParent::SetDefinitionStrings(const char* lpszPhysical, const char* lpszHost, const char* lpszSecurity) {
    m_physical = lpszPhysical;
    m_host = lpszHost;
    m_security.Set(lpszSecurity);
}

void AtTblParent::SettleLevelKind(BOOL bStoring) {
    if (m_nLevelKind != AT_LEVEL_UNSETTLED) return;
    if (bStoring) {
        AtTblParent* pParent = const_cast<AtTblParent*>(AsLevel(GetParent()));
        if (pParent == nullptr) return;
        if (pParent->m_nLevelKind == AT_LEVEL_CATALOG) {
            m_nLevelKind = AT_LEVEL_SCHEMA;
        } else if (pParent->m_nLevelKind == AT_LEVEL_UNSETTLED) {
            pParent->m_nLevelKind = AT_LEVEL_CATALOG;
            m_nLevelKind = AT_LEVEL_SCHEMA;
        }
    } else {
        if (GetChildList().IsEmpty()) return;
        AtTblParent* pChild = const_cast<AtTblParent*>(AsLevel(GetChildList().GetHead()));
        if (pChild == nullptr) return;
        if (pChild->m_nLevelKind == AT_LEVEL_SCHEMA) {
            m_nLevelKind = AT_LEVEL_CATALOG;
        } else if (pChild->m_nLevelKind == AT_LEVEL_UNSETTLED) {
            pChild->m_nLevelKind = AT_LEVEL_SCHEMA;
            m_nLevelKind = AT_LEVEL_CATALOG;
        }
    }
}

void AtTblParent::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) SettleLevelKind(TRUE);
    // The children are written inside the base part; what their settling
    // changed in this level is what gets stored below.
    AtMetaQualification::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteWord(static_cast<WORD>(m_nLevelKind));
        if (m_nLevelKind == AT_LEVEL_LOCAL_DATABASE) {
            ar.WriteString(m_physical);
            m_security.Serialize(ar);
            ar.WriteString(m_host);
        }
    } else {
        m_nLevelKind = ar.ReadWord();
        if (m_nLevelKind == AT_LEVEL_LOCAL_DATABASE) {
            ar.ReadString(m_physical);
            m_security.Serialize(ar);
            ar.ReadString(m_host);
        }
        SettleLevelKind(FALSE);
    }
}

void AtTblParent::Accept(MetaDataVisitor& visitor) { visitor.VisitTblParent(this); }

AtTblParent* FindLevel(const AtMeta* pNode, int nKind) {
    if (pNode == nullptr) return nullptr;
    for (const AtMeta* p = pNode->GetParent(); p != nullptr; p = p->GetParent()) {
        const AtTblParent* pLevel = AsLevel(p);
        if (pLevel == nullptr) return nullptr;
        if (pLevel->GetLevelKind() == nKind) return const_cast<AtTblParent*>(pLevel);
    }
    return nullptr;
}

const char* GetCatalogName(const AtMeta* pNode) {
    const AtTblParent* p = GetCatalogLevel(pNode);
    return p != nullptr ? p->GetName().GetString() : nullptr;
}

const char* GetSchemaName(const AtMeta* pNode) {
    const AtTblParent* p = GetSchemaLevel(pNode);
    return p != nullptr ? p->GetName().GetString() : nullptr;
}
