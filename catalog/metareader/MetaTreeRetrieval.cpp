// The Tables dialog's nodes and the database: the qualifiers of a node's
// tables, fetching a new table's columns and key marks, and checking nodes
// against the database or the local file.
#include "MetaTreeNode.h"

#include "PathUtils.h"
#include "catalog/model/RetrConditions.h"
#include "ZelTextIds.h"

#include <cstring>

namespace {

BOOL IsLevelKind(int nKind) { return nKind == META_KIND_LEVEL || nKind == META_KIND_SCHEMA; }

BOOL DatabaseHasSchemas() {
    MetaDataFeatures features;
    QueryMetaDataFeatures(features);
    return features.bSchemas;
}

const char* NoneIfEmpty(const CString& text) { return text.IsEmpty() ? nullptr : text.GetString(); }

// With neither qualifier a table name is only safe when the database has no
// catalog or schema in use: each level the database has must list no name.
BOOL UnqualifiedNamesAreSafe(IMetaSqlEnvironment& env) {
    BrnSqlServer* pServer = env.GetServer();
    if (pServer == nullptr) return FALSE;
    auto* pIds = static_cast<BYTE*>(pServer->BrnServAlloc(2, 0));
    auto* pAnswers = static_cast<signed char*>(pServer->BrnServAlloc(2, 0));
    BOOL bCall = FALSE;
    signed char answers[2] = {0, 0};
    if (pIds != nullptr && pAnswers != nullptr) {
        pIds[0] = '1';
        pIds[1] = '2';
        pAnswers[0] = pAnswers[1] = 0;
        bCall = env.Features(2, pIds, pAnswers) == 0;
        std::memcpy(answers, pAnswers, 2);
    }
    if (pIds != nullptr) pServer->BrnServFree(pIds);
    if (pAnswers != nullptr) pServer->BrnServFree(pAnswers);
    if (!bCall) return FALSE;
    const RetrConditions defaults;
    for (int i = 0; i < 2; ++i) {
        if (answers[i] == 0) continue;
        const int nColumn = pServer->GetCatalogColumn(i + 1);
        MetaSqlRequest request(env);
        BOOL bNamed = FALSE;
        if (request.Open(META_REQUEST_TABLES, nullptr, nullptr, nullptr, defaults.GetRequestFlags(5 + i), nullptr,
                         FALSE)) {
            while (!bNamed && request.Fetch())
                if (!request.IsNull(nColumn) && !request.GetText(nColumn).IsEmpty()) bNamed = TRUE;
        }
        request.Close(TRUE);
        if (bNamed) return FALSE;
    }
    return TRUE;
}

}  // namespace

// ---- qualifiers ------------------------------------------------------------------

void MetaTreeNode::GetCatalogQualifier(CString& text) const {
    const int nKind = GetKind();
    if (nKind == META_KIND_CATALOG) {
        GetName(text);
        return;
    }
    if (nKind != META_KIND_LEVEL) {
        if (m_pParent != nullptr) m_pParent->GetCatalogQualifier(text);
        return;
    }
    const int nParentKind = m_pParent != nullptr ? m_pParent->GetKind() : 0;
    if (nParentKind == META_KIND_CATALOG || nParentKind == META_KIND_LEVEL) {
        m_pParent->GetCatalogQualifier(text);
        return;
    }
    const MetaTreeNode* pFirst = FirstLiveNode(m_pChildren.get());
    if ((pFirst != nullptr && IsLevelKind(pFirst->GetKind())) || !DatabaseHasSchemas()) GetName(text);
}

void MetaTreeNode::GetSchemaQualifier(CString& text) const {
    const int nKind = GetKind();
    if (nKind == META_KIND_SCHEMA) {
        GetName(text);
        return;
    }
    if (nKind != META_KIND_LEVEL) {
        if (m_pParent != nullptr) m_pParent->GetSchemaQualifier(text);
        return;
    }
    const int nParentKind = m_pParent != nullptr ? m_pParent->GetKind() : 0;
    if (nParentKind == META_KIND_CATALOG || nParentKind == META_KIND_LEVEL) {
        GetName(text);
        return;
    }
    const MetaTreeNode* pFirst = FirstLiveNode(m_pChildren.get());
    if (pFirst != nullptr && IsLevelKind(pFirst->GetKind())) return;
    if (!DatabaseHasSchemas()) return;
    GetName(text);
}

// ---- fetching columns --------------------------------------------------------------

void MetaTreeNode::ReadKeyMarks(const CString& catalog, const CString& schema, DWORD dwMode, IMetaSqlEnvironment& env,
                                MetaWaitMessage* pWait) {
    MetaSqlRequest request(env);
    if (request.Open(META_REQUEST_INDEXES, NoneIfEmpty(catalog), NoneIfEmpty(schema), QuoteMetaName(GetName()), dwMode,
                     nullptr, FALSE)) {
        while (request.Fetch()) {
            if (pWait != nullptr) pWait->Step();
            if (request.IsNull(5) || !m_pChildren) continue;
            const CString column = request.GetText(5);
            for (auto& p : *m_pChildren) {
                if (p->GetKind() == META_KIND_COLUMN && p->GetName() == column) {
                    p->SetKey(1);
                    break;
                }
            }
        }
    }
    request.Close(FALSE);
}

void MetaTreeNode::FetchColumns() {
    if (IsRemoved()) return;
    if (IsContainerKind()) {
        if (m_pChildren)
            for (auto& p : *m_pChildren)
                if (!p->IsRemoved()) p->FetchColumns();
        return;
    }
    if (GetKind() != META_KIND_TABLE || m_pChildren) return;
    // A local data file describes its columns itself; the database does
    // not know it.
    if (IsTableOfLevel()) {
        FetchLocalColumns();
        return;
    }
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    if (pEnv == nullptr) return;
    CString catalog, schema;
    GetCatalogQualifier(catalog);
    GetSchemaQualifier(schema);
    MetaWaitMessage wait(*pEnv, IDS_READING_CATALOGUE);
    MetaDataFeatures features;
    QueryFeatures(features);
    const CString name = GetName();
    const BOOL bSynonym = IsSynonym();
    const DWORD dwMode = bSynonym ? META_NAMES_EXACT : GetNameListMode(1);
    MetaSqlRequest request(*pEnv);
    if (request.Open(META_REQUEST_COLUMNS, NoneIfEmpty(catalog), NoneIfEmpty(schema), QuoteMetaName(name), dwMode,
                     nullptr, !bSynonym)) {
        while (request.Fetch()) {
            wait.Step();
            if (request.IsNull(1) || (!bSynonym && request.IsNull(0))) continue;
            if (!bSynonym && request.GetText(0) != name) continue;
            auto pColumn = std::make_unique<MetaTreeNode>(request.GetText(1), META_KIND_COLUMN, request.GetWord(2),
                                                          bSynonym, nullptr, this);
            EnsureChildList().push_back(std::move(pColumn));
        }
    }
    request.Close(TRUE);
    // Asked once: a table that matched no row keeps an empty list.
    EnsureChildList();
    if (!features.bNoKeys) ReadKeyMarks(catalog, schema, dwMode, *pEnv, &wait);
}

// ---- validation ----------------------------------------------------------------------

void MetaTreeNode::ClearValidOfLiveChildren() {
    GetChildren();
    if (m_pChildren)
        for (auto& p : *m_pChildren)
            if (!p->IsRemoved()) p->m_dwValid = 0;
    m_dwValid = 0;
}

BOOL MetaTreeNode::OwnMarkFromChildren() {
    BOOL bAll = m_pChildren != nullptr;
    if (m_pChildren)
        for (auto& p : *m_pChildren)
            if (!p->IsRemoved() && p->m_dwValid == 0) bAll = FALSE;
    m_dwValid = bAll ? 1 : 0;
    return bAll;
}

BOOL MetaTreeNode::Validate() {
    const int nKind = GetKind();
    if (nKind != META_KIND_TABLE && nKind != META_KIND_COLUMN) {
        BOOL bAll = TRUE;
        if (m_pChildren)
            for (auto& p : *m_pChildren)
                if (!p->Validate()) bAll = FALSE;
        m_dwValid = bAll ? 1 : 0;
        return bAll;
    }
    if (IsTableOfLevel()) return ValidateLocalTable();
    return ValidateDatabaseNode();
}

BOOL MetaTreeNode::ValidateLocalTable() {
    // The table's own mark tells whether its file still holds its columns;
    // the answer only whether the file is there.
    if (IsRemoved()) return TRUE;
    ClearValidOfLiveChildren();
    const CString path = GetName();
    if (!FileExistsAtPath(path)) return FALSE;
    for (const auto& column : GetMetaLocalData().ReadLocalTableColumns(path)) {
        if (!m_pChildren) break;
        for (auto& p : *m_pChildren) {
            if (!p->IsRemoved() && p->GetDataType() == column.wType && p->GetName() == column.name) {
                p->m_dwValid = 1;
                break;
            }
        }
    }
    OwnMarkFromChildren();
    return TRUE;
}

BOOL MetaTreeNode::ValidateDatabaseNode() {
    CString catalog, schema;
    GetCatalogQualifier(catalog);
    GetSchemaQualifier(schema);
    IMetaSqlEnvironment* pEnv = GetAttachedMetaSqlEnvironment();
    if (pEnv == nullptr) {
        ClearValid();
        return FALSE;
    }
    if (catalog.IsEmpty() && schema.IsEmpty() && !UnqualifiedNamesAreSafe(*pEnv)) {
        ClearValid();
        return FALSE;
    }
    MetaDataFeatures features;
    QueryFeatures(features);
    BOOL bResult = TRUE;
    if (!features.bSynonyms) bResult = ValidateBatch(catalog, schema, *pEnv) && bResult;
    else if (IsRemoved()) return bResult;
    else if (IsSynonym()) bResult = ValidateSingle(catalog, schema, *pEnv) && bResult;
    else bResult = ValidateBatch(catalog, schema, *pEnv) && bResult;
    return bResult;
}

BOOL MetaTreeNode::ValidateBatch(const CString& catalog, const CString& schema, IMetaSqlEnvironment& env) {
    ClearValidOfLiveChildren();
    const CString name = GetName();
    MetaSqlRequest request(env);
    if (request.Open(META_REQUEST_COLUMNS, NoneIfEmpty(catalog), NoneIfEmpty(schema), QuoteMetaName(name),
                     GetNameListMode(1), nullptr, TRUE)) {
        while (request.Fetch()) {
            if (request.IsNull(0) || request.IsNull(1)) continue;
            if (IsRemoved() || request.GetText(0) != name || !m_pChildren) continue;
            const CString column = request.GetText(1);
            const WORD wType = request.GetWord(2);
            for (auto& p : *m_pChildren)
                if (!p->IsRemoved() && p->GetName() == column && p->GetDataType() == wType) p->m_dwValid = 1;
        }
    }
    request.Close(FALSE);
    return OwnMarkFromChildren();
}

BOOL MetaTreeNode::ValidateSingle(const CString& catalog, const CString& schema, IMetaSqlEnvironment& env) {
    GetChildren();
    ClearValid();
    MetaSqlRequest request(env);
    if (request.Open(META_REQUEST_COLUMNS, NoneIfEmpty(catalog), NoneIfEmpty(schema), QuoteMetaName(GetName()),
                     META_NAMES_EXACT, nullptr, TRUE)) {
        while (request.Fetch()) {
            if (request.IsNull(1) || !m_pChildren) continue;
            const CString column = request.GetText(1);
            const WORD wType = request.GetWord(2);
            for (auto& p : *m_pChildren)
                if (!p->IsRemoved() && p->GetName() == column && p->GetDataType() == wType) p->m_dwValid = 1;
        }
    }
    request.Close(FALSE);
    return OwnMarkFromChildren();
}
