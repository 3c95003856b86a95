#include "MetaTreeNode.h"

#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "ConnectInfo.h"
#include "PathUtils.h"
#include "ResourceTextOr.h"
#include "StringUtils.h"
#include "ZelSupport.h"
#include "ZelTextIds.h"

#include <algorithm>
#include <set>

namespace {

const AtTable* AsTable(const AtMeta* p) { return p != nullptr ? DYNAMIC_DOWNCAST(AtTable, const_cast<AtMeta*>(p)) : nullptr; }
const AtColumn* AsColumn(const AtMeta* p) {
    return p != nullptr ? DYNAMIC_DOWNCAST(AtColumn, const_cast<AtMeta*>(p)) : nullptr;
}

}  // namespace

CString FormatAliasAndName(const CString& alias, const CString& text) { return alias + " (" + text + ")"; }

void LocalTableName(const char* lpszPath, CString& text) {
    const ZelPathParts parts = SplitPath(lpszPath != nullptr ? lpszPath : "");
    text = parts.name + "." + ZelLoadTextOr(IDS_LOCAL_TABLE_EXTENSION, "zmb");
}

int CountLiveNodes(const MetaNodeList* pList) {
    if (pList == nullptr) return 0;
    return static_cast<int>(std::count_if(pList->begin(), pList->end(), [](const auto& p) { return !p->IsRemoved(); }));
}

MetaTreeNode* FirstLiveNode(const MetaNodeList* pList) {
    if (pList == nullptr) return nullptr;
    for (const auto& p : *pList)
        if (!p->IsRemoved()) return p.get();
    return nullptr;
}

// ---- construction -----------------------------------------------------------

MetaTreeNode::MetaTreeNode(AtMeta* pObject, MetaTreeNode* pParent) : m_pObject(pObject), m_pParent(pParent) {
    if (const AtColumn* pColumn = AsColumn(pObject)) m_dwKey = pColumn->IsKey() ? 1 : 0;
    if (const AtTable* pTable = AsTable(pObject)) {
        m_nQualification = pTable->GetQualificationLevel();
        m_nWeight = pTable->GetWeight();
    }
    const int nKind = GetKind();
    if ((nKind == META_KIND_DATABASE || nKind == META_KIND_LOCAL_DATABASE) && pObject != nullptr)
        m_definitionName = pObject->GetName();
    InitFileDisplayName();
}

MetaTreeNode::MetaTreeNode(const char* lpszName, int nKind, WORD wDataType, BOOL bSynonym, const char* lpszAlias,
                           MetaTreeNode* pParent)
    : m_pParent(pParent), m_nState(META_NODE_NEW), m_name(lpszName != nullptr ? lpszName : ""), m_nKind(nKind),
      m_wDataType(wDataType), m_dwSynonym(bSynonym ? 1 : 0) {
    if (lpszAlias != nullptr && *lpszAlias != '\0') m_pAlias = std::make_unique<CString>(lpszAlias);
    if (nKind == META_KIND_DATABASE || nKind == META_KIND_LOCAL_DATABASE) m_definitionName = m_name;
    InitFileDisplayName();
}

void MetaTreeNode::InitFileDisplayName() {
    m_pFileDisplayName.reset();
    if (!IsTableOfLevel()) return;
    const CString name = GetName();
    CString display = GetMetaLocalData().CacheNameOf(name);
    if (!display.IsEmpty()) m_pFileDisplayName = std::make_unique<CString>(display);
}

MetaTreeNode* MetaTreeNode::AddChild(AtMeta* pObject) {
    GetChildren();
    MetaNodeList& list = EnsureChildList();
    list.push_back(std::make_unique<MetaTreeNode>(pObject, this));
    return list.back().get();
}

MetaTreeNode* MetaTreeNode::AddNewChild(const char* lpszName, int nKind, WORD wDataType, BOOL bSynonym,
                                        const char* lpszAlias) {
    GetChildren();
    MetaNodeList& list = EnsureChildList();
    list.push_back(std::make_unique<MetaTreeNode>(lpszName, nKind, wDataType, bSynonym, lpszAlias, this));
    return list.back().get();
}

MetaNodeList* MetaTreeNode::GetChildren() {
    if (!m_pChildren && IsNew() && GetKind() == META_KIND_TABLE) {
        if (IsTableOfLevel()) FetchLocalColumns();
        else FetchColumns();
    }
    return m_pChildren.get();
}

MetaNodeList& MetaTreeNode::EnsureChildList() {
    if (!m_pChildren) m_pChildren = std::make_unique<MetaNodeList>();
    return *m_pChildren;
}

void MetaTreeNode::FetchLocalColumns() {
    auto pList = std::make_unique<MetaNodeList>();
    for (const auto& column : GetMetaLocalData().ReadLocalTableColumns(GetName()))
        pList->push_back(std::make_unique<MetaTreeNode>(column.name, META_KIND_COLUMN, column.wType, FALSE, nullptr, this));
    m_pChildren = std::move(pList);
}

// ---- names and texts -----------------------------------------------------------

void MetaTreeNode::GetName(CString& text) const {
    if (IsNewOrEdited()) text = m_name;
    else if (IsRemoved() || m_pObject == nullptr) text.Empty();
    else text = m_pObject->GetName();
    if (text.IsEmpty()) text = " ";
}

void MetaTreeNode::GetAlias(CString& text) const {
    text.Empty();
    if (IsNewOrEdited()) {
        if (m_pAlias) text = *m_pAlias;
    } else if (!IsRemoved()) {
        if (const AtTable* pTable = AsTable(m_pObject)) text = pTable->GetAlias();
    }
}

BOOL MetaTreeNode::HasAlias() const {
    if (GetKind() != META_KIND_TABLE) return FALSE;
    if (m_nState != META_NODE_EXISTING) return m_pAlias != nullptr && !m_pAlias->IsEmpty();
    const AtTable* pTable = AsTable(m_pObject);
    return pTable != nullptr && pTable->HasAlias();
}

CString MetaTreeNode::GetMatchName() const {
    if (IsNewOrEdited()) return m_pAlias && !m_pAlias->IsEmpty() ? *m_pAlias : m_name;
    if (m_pObject == nullptr) return CString();
    if (const AtTable* pTable = AsTable(m_pObject)) return pTable->GetAliasOrName();
    return m_pObject->GetName();
}

void MetaTreeNode::GetDisplayName(CString& text) const {
    text.Empty();
    if (IsRemoved()) return;
    CString alias;
    GetAlias(alias);
    if (IsTableOfLevel() && m_pFileDisplayName) {
        const CString& file = *m_pFileDisplayName;
        if (IsNewOrEdited()) text = m_pAlias && !m_pAlias->IsEmpty() ? FormatAliasAndName(*m_pAlias, file) : file;
        else text = HasAlias() ? FormatAliasAndName(alias, file) : file;
        return;
    }
    if (IsNewOrEdited()) {
        text = m_pAlias && !m_pAlias->IsEmpty() ? FormatAliasAndName(*m_pAlias, m_name) : m_name;
    } else if (m_pObject != nullptr) {
        if (AsColumn(m_pObject) != nullptr) text = m_pObject->GetName();
        else m_pObject->GetName(text);
    }
}

void MetaTreeNode::GetQualifiedDisplayName(CString& text) const {
    GetDisplayName(text);
    if (GetKind() != META_KIND_TABLE) return;
    CString qualified = GetName();
    int n = m_nQualification == -1 ? GetDepth() : m_nQualification;
    for (const MetaTreeNode* p = m_pParent; p != nullptr && n != 0; p = p->m_pParent, --n)
        qualified = p->GetName() + "." + qualified;
    text += " (" + qualified + ")";
}

void MetaTreeNode::GetWeightedDisplayName(CString& text) const {
    GetDisplayName(text);
    if (GetKind() != META_KIND_TABLE) return;
    CString weight;
    weight.Format("%d", m_nWeight);
    text += "   (" + weight + ")";
}

WORD MetaTreeNode::GetDataType() const {
    if (IsNew()) return m_wDataType;
    const AtColumn* pColumn = AsColumn(m_pObject);
    return pColumn != nullptr ? pColumn->GetType() : 0;
}

ConnectInfo* MetaTreeNode::GetDefinition() const { return CreateConnectInfoFromDefinition(m_definitionName); }

// ---- tests -----------------------------------------------------------------------

int MetaTreeNode::GetKind() const {
    if (IsNew() || m_pObject == nullptr) return m_nKind;
    if (m_pObject->IsKindOf(RUNTIME_CLASS(AtColumn))) return META_KIND_COLUMN;
    if (m_pObject->IsKindOf(RUNTIME_CLASS(AtTable))) return META_KIND_TABLE;
    if (m_pObject->IsKindOf(RUNTIME_CLASS(AtDBase))) return META_KIND_DATABASE;
    if (m_pObject->IsKindOf(RUNTIME_CLASS(AtRoot))) return META_KIND_ROOT;
    if (const auto* pLevel = DYNAMIC_DOWNCAST(AtTblParent, m_pObject)) {
        switch (pLevel->GetLevelKind()) {
            case AT_LEVEL_SCHEMA: return META_KIND_SCHEMA;
            case AT_LEVEL_LOCAL_DATABASE: return META_KIND_LOCAL_DATABASE;
            case AT_LEVEL_LOCAL_FOLDER: return META_KIND_LOCAL_FOLDER;
            case AT_LEVEL_UNSETTLED: return META_KIND_LEVEL;
            default: return META_KIND_CATALOG;
        }
    }
    return m_nKind;
}

BOOL MetaTreeNode::IsContainerKind() const {
    const int nKind = GetKind();
    return (nKind >= META_KIND_DATABASE && nKind <= META_KIND_SCHEMA) || nKind == META_KIND_LEVEL;
}

BOOL MetaTreeNode::IsTableOfLevel() const {
    if (GetKind() != META_KIND_TABLE || m_pParent == nullptr) return FALSE;
    const int nParentKind = m_pParent->GetKind();
    return nParentKind == META_KIND_LOCAL_DATABASE || nParentKind == META_KIND_LOCAL_FOLDER;
}

BOOL MetaTreeNode::IsSynonym() const {
    if (GetKind() != META_KIND_TABLE) return FALSE;
    if (IsNew()) return m_dwSynonym != 0;
    const AtTable* pTable = AsTable(m_pObject);
    return pTable != nullptr && pTable->IsSynonym();
}

BOOL MetaTreeNode::IsEmptyContainer() const {
    return GetKind() != META_KIND_COLUMN && CountLiveNodes(m_pChildren.get()) == 0;
}

int MetaTreeNode::CountLiveChildren() const { return CountLiveNodes(m_pChildren.get()); }

int MetaTreeNode::GetDepth() const {
    int n = 0;
    for (const MetaTreeNode* p = m_pParent; p != nullptr; p = p->m_pParent) ++n;
    return n - 1;
}

BOOL MetaTreeNode::AnyChild(BOOL (MetaTreeNode::*pfnTest)()) {
    MetaNodeList* pChildren = GetChildren();
    if (pChildren == nullptr) return FALSE;
    for (auto& p : *pChildren)
        if (((*p).*pfnTest)()) return TRUE;
    return FALSE;
}

BOOL MetaTreeNode::CanQualifyMore() {
    if (GetKind() == META_KIND_TABLE) return m_nQualification != -1 && m_nQualification < GetDepth();
    return AnyChild(&MetaTreeNode::CanQualifyMore);
}

BOOL MetaTreeNode::CanQualifyLess() {
    if (GetKind() == META_KIND_TABLE) return m_nQualification == -1 || m_nQualification > 0;
    return AnyChild(&MetaTreeNode::CanQualifyLess);
}

BOOL MetaTreeNode::CanIncreaseWeight() {
    if (GetKind() == META_KIND_TABLE) return m_nWeight < META_WEIGHT_MAX;
    return AnyChild(&MetaTreeNode::CanIncreaseWeight);
}

BOOL MetaTreeNode::CanDecreaseWeight() {
    if (GetKind() == META_KIND_TABLE) return m_nWeight > META_WEIGHT_MIN;
    return AnyChild(&MetaTreeNode::CanDecreaseWeight);
}

// ---- editing -----------------------------------------------------------------------

void MetaTreeNode::Rename(const char* lpszName, const char* lpszAlias) {
    const BOOL bHadAlias = HasAlias();
    m_dwEdited = 1;
    m_name = lpszName != nullptr ? lpszName : "";
    if (bHadAlias) {
        if (lpszAlias != nullptr && *lpszAlias != '\0') m_pAlias = std::make_unique<CString>(lpszAlias);
        else m_pAlias.reset();
    }
    const int nKind = GetKind();
    if (nKind != META_KIND_LOCAL_DATABASE && nKind != META_KIND_LOCAL_FOLDER) return;
    CString folder;
    if (nKind == META_KIND_LOCAL_FOLDER) {
        folder = m_name;
    } else if (std::unique_ptr<ConnectInfo> pInfo{CreateConnectInfoFromDefinition(m_name)}) {
        folder = pInfo->GetPhysical();
    }
    if (folder.IsEmpty() || !m_pChildren) return;
    for (auto& pChild : *m_pChildren) {
        CString path;
        CombinePath(folder, pChild->GetName(), path);
        CString alias;
        const BOOL bAlias = pChild->HasAlias();
        if (bAlias) pChild->GetAlias(alias);
        pChild->Rename(path, bAlias ? alias.GetString() : nullptr);
        pChild->InitFileDisplayName();
    }
}

void MetaTreeNode::ChangeQualification(BOOL bMore) {
    const int nDepth = GetDepth();
    if (!bMore) {
        if (m_nQualification == -1) m_nQualification = nDepth;
        if (m_nQualification > 0) --m_nQualification;
    } else if (m_nQualification == -1) {
        m_nQualification = nDepth;
    } else if (m_nQualification < nDepth) {
        ++m_nQualification;
    }
    m_dwLastQualificationChange = bMore ? 1 : 0;
}

void MetaTreeNode::ChangeWeight(BOOL bUp) {
    if (GetKind() == META_KIND_TABLE) {
        if (bUp && m_nWeight < META_WEIGHT_MAX) ++m_nWeight;
        else if (!bUp && m_nWeight > META_WEIGHT_MIN) --m_nWeight;
        return;
    }
    if (MetaNodeList* pChildren = GetChildren())
        for (auto& p : *pChildren)
            if (!p->IsRemoved()) p->ChangeWeight(bUp);
}

void MetaTreeNode::ChangeCase(int nMode) {
    if (!m_pChildren) return;
    for (auto& p : *m_pChildren) {
        if (p->m_pObject != nullptr) p->m_pObject->ChangeCase(nMode);
        p->ChangeCase(nMode);
    }
}

void MetaTreeNode::CollectColumns(CObList& list) {
    if (m_nState != META_NODE_EXISTING) return;
    if (GetKind() == META_KIND_COLUMN) {
        if (m_pObject != nullptr) list.AddTail(m_pObject);
        return;
    }
    if (m_pChildren)
        for (auto& p : *m_pChildren) p->CollectColumns(list);
}

void MetaTreeNode::ClearValid() {
    m_dwValid = 0;
    if (m_pChildren)
        for (auto& p : *m_pChildren) p->ClearValid();
}

// ---- MetaTree ------------------------------------------------------------------------

namespace {

void BuildChildren(MetaTreeNode& node, AtMeta* pObject) {
    auto* pParent = DYNAMIC_DOWNCAST(AtParent, pObject);
    if (pParent == nullptr || pObject->IsKindOf(RUNTIME_CLASS(AtColumn))) return;
    MetaNodeList& list = node.EnsureChildList();
    for (POSITION pos = pParent->GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtMeta*>(pParent->GetChildList().GetNext(pos));
        list.push_back(std::make_unique<MetaTreeNode>(pChild, &node));
        BuildChildren(*list.back(), pChild);
    }
}

}  // namespace

void MetaTree::Rebuild() {
    IAtCatalogMetadata* pSource = GetCatalogMetadataSource();
    RebuildFrom(pSource != nullptr ? pSource->GetRoot(1) : nullptr);
}

void MetaTree::RebuildFrom(AtRoot* pRoot) {
    FreeNodes();
    if (pRoot == nullptr) return;
    MetaNodeList& top = EnsureTopNodes();
    for (POSITION pos = pRoot->GetChildList().GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtMeta*>(pRoot->GetChildList().GetNext(pos));
        top.push_back(std::make_unique<MetaTreeNode>(pChild, nullptr));
        BuildChildren(*top.back(), pChild);
    }
}

MetaNodeList& MetaTree::EnsureTopNodes() {
    if (!m_pTop) m_pTop = std::make_unique<MetaNodeList>();
    return *m_pTop;
}

MetaTreeNode* MetaTree::FirstDatabase() const {
    if (!m_pTop) return nullptr;
    for (const auto& p : *m_pTop)
        if (!p->IsRemoved() && p->GetKind() == META_KIND_DATABASE) return p.get();
    return nullptr;
}

MetaTreeNode* MetaTree::FindByName(const MetaNodeList* pList, const char* lpszName, BOOL bCaseSensitive) {
    if (pList == nullptr) return nullptr;
    const CString name(lpszName != nullptr ? lpszName : "");
    for (const auto& p : *pList)
        if (!p->IsRemoved() && StringsMatch(p->GetMatchName(), name, bCaseSensitive)) return p.get();
    return nullptr;
}

MetaTreeNode* MetaTree::AddNewNode(const char* lpszName, int nKind, WORD wDataType, BOOL bSynonym,
                                   MetaTreeNode* pParent, const char* lpszAlias) {
    if (pParent != nullptr) return pParent->AddNewChild(lpszName, nKind, wDataType, bSynonym, lpszAlias);
    MetaNodeList& top = EnsureTopNodes();
    top.push_back(std::make_unique<MetaTreeNode>(lpszName, nKind, wDataType, bSynonym, lpszAlias, nullptr));
    return top.back().get();
}

void MetaTree::Detach(MetaTreeNode* pNode) {
    MetaNodeList* pList = pNode->m_pParent != nullptr ? pNode->m_pParent->m_pChildren.get() : m_pTop.get();
    if (pList == nullptr) return;
    auto it = std::find_if(pList->begin(), pList->end(), [&](const auto& p) { return p.get() == pNode; });
    if (it != pList->end()) pList->erase(it);
}

namespace {

void MarkSubtreeRemoved(MetaTreeNode* pNode, std::vector<MetaTreeNode*>& toDelete) {
    if (MetaNodeList* pChildren = pNode->PeekChildren())
        for (auto& p : *pChildren) MarkSubtreeRemoved(p.get(), toDelete);
    if (pNode->IsNew()) toDelete.push_back(pNode);
    else if (!pNode->IsRemoved()) pNode->SetState(META_NODE_REMOVED);
}

}  // namespace

MetaTreeNode* MetaTree::RemoveNodes(const std::vector<MetaTreeNode*>& selected) {
    std::vector<MetaTreeNode*> toDelete;
    MetaTreeNode* pLastParent = nullptr;
    for (MetaTreeNode* p : selected) {
        if (p == nullptr || std::find(toDelete.begin(), toDelete.end(), p) != toDelete.end()) continue;
        MarkSubtreeRemoved(p, toDelete);
        pLastParent = p->GetParent();
    }
    // The walk upwards must not start at a node that is about to go.
    const std::set<MetaTreeNode*> doomed(toDelete.begin(), toDelete.end());
    while (pLastParent != nullptr && doomed.count(pLastParent) != 0) pLastParent = pLastParent->GetParent();
    // Children come before their parents: deleting a parent never leaves a
    // collected child dangling, and a deleted child is out of its list.
    std::set<MetaTreeNode*> gone;
    for (MetaTreeNode* p : toDelete) {
        bool bAncestorGone = false;
        for (MetaTreeNode* q = p->GetParent(); q != nullptr; q = q->GetParent())
            if (gone.count(q) != 0) bAncestorGone = true;
        if (bAncestorGone) continue;
        gone.insert(p);
        Detach(p);
    }
    MetaTreeNode* pNode = pLastParent;
    while (pNode != nullptr && pNode->IsEmptyContainer()) {
        MetaTreeNode* pParent = pNode->GetParent();
        if (pNode->IsNew()) Detach(pNode);
        else pNode->SetState(META_NODE_REMOVED);
        pNode = pParent;
    }
    return pNode;
}

BOOL MetaTree::HasNewNodes(const MetaNodeList* pList) {
    if (pList == nullptr) return FALSE;
    for (const auto& p : *pList) {
        if (p->IsRemoved()) continue;
        if (p->IsNew() || HasNewNodes(p->PeekChildren())) return TRUE;
    }
    return FALSE;
}

void MetaTree::ToggleKeys(const std::vector<MetaTreeNode*>& columns) {
    if (columns.empty()) return;
    const DWORD dwKey = columns.back()->IsKey() ? 0 : 1;
    for (MetaTreeNode* p : columns) p->SetKey(dwKey);
}

MetaTreeNode* MetaTree::FindOrCreatePath(const char* lpszLevelName, BOOL bIsLocalDatabase, MetaRecord* pRecord,
                                         const char* lpszAlias, MetaDataReader& reader, BOOL& bExisted) {
    bExisted = FALSE;
    if (pRecord == nullptr) return nullptr;
    const BOOL bAlias = lpszAlias != nullptr && *lpszAlias != '\0';
    const CString match = bAlias ? CString(lpszAlias) : pRecord->name;
    BOOL bCaseSensitive = TRUE;
    MetaTreeNode* pParentNode = nullptr;
    MetaNodeList* pSearch = nullptr;
    if (MetaRecord* pParentRecord = MetaDataReader::ParentOf(pRecord)) {
        BOOL bParentExisted = FALSE;
        pParentNode = FindOrCreatePath(lpszLevelName, bIsLocalDatabase, pParentRecord, nullptr, reader, bParentExisted);
        if (pParentNode == nullptr) return nullptr;
        if (bParentExisted) pParentNode->GetChildren();
        pSearch = &pParentNode->EnsureChildList();
    } else {
        if (pRecord->fileDisplayName) {
            pParentNode = FindByName(m_pTop.get(), lpszLevelName, FALSE);
            if (pParentNode == nullptr)
                pParentNode = AddNewNode(lpszLevelName, bIsLocalDatabase ? META_KIND_LOCAL_DATABASE : META_KIND_LOCAL_FOLDER,
                                         0, FALSE, nullptr, nullptr);
            if (pParentNode->GetKind() == META_KIND_LOCAL_FOLDER) bCaseSensitive = FALSE;
        } else {
            pParentNode = FirstDatabase();
            if (pParentNode == nullptr) pParentNode = AddNewNode(lpszLevelName, META_KIND_DATABASE, 0, FALSE, nullptr, nullptr);
        }
        pParentNode->GetChildren();
        pSearch = &pParentNode->EnsureChildList();
    }
    if (MetaTreeNode* pFound = FindByName(pSearch, match, bCaseSensitive)) {
        if (bAlias) return nullptr;
        bExisted = TRUE;
        return pFound;
    }
    MetaTreeNode* pNode = pParentNode->AddNewChild(pRecord->name, MetaDataReader::KindOf(pRecord), pRecord->wDataType,
                                                   pRecord->dwSynonym != 0, bAlias ? lpszAlias : nullptr);
    pNode->SetKey(pRecord->dwKey);
    return pNode;
}

void MetaTree::MergeChildren(MetaRecord* pRecord, MetaTreeNode* pNode, MetaDataReader& reader) {
    if (pRecord == nullptr || pRecord->kind == META_KIND_COLUMN) return;
    if (pRecord->kind == META_KIND_TABLE && !pRecord->children && pNode != nullptr && pNode->IsNew() &&
        pNode->NeedsColumns())
        return;
    MetaRecordList* pChildren = reader.ChildrenOf(pRecord);
    if (pChildren == nullptr) return;
    MetaNodeList& list = pNode != nullptr ? pNode->EnsureChildList() : EnsureTopNodes();
    for (auto& pChild : *pChildren) {
        const CString display = MetaDataReader::DisplayNameOf(pChild.get());
        MetaTreeNode* pFound = FindByName(&list, display, TRUE);
        if (pFound == nullptr) {
            list.push_back(std::make_unique<MetaTreeNode>(display, pChild->kind, pChild->wDataType,
                                                          pChild->dwSynonym != 0, nullptr, pNode));
            pFound = list.back().get();
        }
        pFound->SetKey(pChild->dwKey);
        MergeChildren(pChild.get(), pFound, reader);
    }
}

BOOL MetaTree::AddRecords(const char* lpszLevelName, BOOL bIsLocalDatabase, const MetaRecordList& records,
                          MetaDataReader& reader) {
    BOOL bAdded = FALSE;
    for (const auto& pRecord : records) {
        if (pRecord->dwSkip != 0) continue;
        BOOL bExisted = FALSE;
        MetaTreeNode* pNode = FindOrCreatePath(lpszLevelName, bIsLocalDatabase, pRecord.get(), nullptr, reader, bExisted);
        if (pNode == nullptr) continue;
        if (bExisted && pNode->HasAlias()) {
            ZelMessageBoxById(IDS_ALIASED_RECORD_SKIPPED, MB_OK | MB_ICONSTOP, pRecord->name);
            continue;
        }
        bAdded = TRUE;
        MergeChildren(pRecord.get(), pNode, reader);
    }
    return bAdded;
}

BOOL MetaTree::AddRecord(const char* lpszLevelName, BOOL bIsLocalDatabase, MetaRecord* pRecord,
                         MetaDataReader& reader, const char* lpszAlias) {
    BOOL bExisted = FALSE;
    MetaTreeNode* pNode = FindOrCreatePath(lpszLevelName, bIsLocalDatabase, pRecord, lpszAlias, reader, bExisted);
    if (pNode == nullptr) return FALSE;
    MergeChildren(pRecord, pNode, reader);
    return TRUE;
}

BOOL MetaTree::ValidateAll(const MetaNodeList* pList) {
    BOOL bAll = TRUE;
    if (pList != nullptr)
        for (const auto& p : *pList)
            if (!p->Validate()) bAll = FALSE;
    return bAll;
}

void MetaTree::FetchAllColumns() {
    if (!m_pTop) return;
    for (auto& p : *m_pTop) p->FetchColumns();
}
