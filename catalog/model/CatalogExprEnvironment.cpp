#include "CatalogExprEnvironment.h"

#include <memory>

#include "AtColumnMetadataAddress.h"
#include "AtExpr.h"
#include "AtMeta.h"
#include "AtTable.h"
#include "CExprStructural.h"
#include "MFCArchive.h"
#include "NodeVisitor.h"
#include "ValueDependencyMap.h"

IExprMetaObject* CatalogExprEnvironment::FindMetaObject(const ExprMetaId& id) {
    // A closed catalog of its own has no metadata to find in.
    IAtCatalogMetadata* pCatalog = m_pCatalog != nullptr ? m_pCatalog : GetCatalogMetadataSource();
    const bool bSearch = pCatalog != nullptr && (m_pCatalog == nullptr || m_pCatalog->IsOpen());
    AtRoot* pRoot = bSearch ? pCatalog->GetRoot(1) : nullptr;
    if (pRoot != nullptr) {
        if (AtMeta* pFound = pRoot->FindByID(MetaListID(id.high, id.low))) return pFound;
    }
    return Next().FindMetaObject(id);
}

// Older files name the metadata object by an object reference into the
// stream that holds the metadata tree.
IExprMetaObject* CatalogExprEnvironment::ReadMetaObjectReference(MFCArchive& ar) {
    return ReadTypedObject<AtMeta>(ar);
}

void CatalogExprEnvironment::RemoveValueDependencies(ValueDependencyMap* map, const CatListID& id) {
    if (map != nullptr) map->RemoveEntry(id);
}

BOOL CatalogExprEnvironment::AddValueDependency(ValueDependencyMap* map, const CatListID& id, const CatListID& used) {
    return map != nullptr && map->AddDependency(id, used);
}

void CatalogExprEnvironment::VisitExpression(NodeVisitor* visitor, AtExpr* expr) {
    if (visitor != nullptr && expr != nullptr) visitor->VisitExpression(expr);
}

CExpr* CatalogExprEnvironment::CreateColumnNode(IExprMetaObject* column) {
    auto* pColumn = dynamic_cast<AtColumn*>(column);
    if (pColumn == nullptr) return Next().CreateColumnNode(column);
    CString text;
    pColumn->GetFullQualifiedName(text);
    auto pNode = std::make_unique<CExprDbCol>();
    pNode->Init(text, new AtColumnMetadataAddress(pColumn));
    return pNode.release();
}

CatalogExprEnvironment& InstallCatalogExprEnvironment() {
    // Made and installed in one step, so that whatever was in place then
    // becomes the next in the chain. Never destroyed: expressions may still
    // be deleted while the program's static objects go.
    static CatalogExprEnvironment* s_pEnvironment = [] {
        auto* pEnvironment = new CatalogExprEnvironment;
        pEnvironment->SetNext(SetExprEnvironment(pEnvironment));
        return pEnvironment;
    }();
    return *s_pEnvironment;
}

