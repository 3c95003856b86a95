// The catalog's table links as automation objects: each link (AtPath) as an
// AutoTableLink with its join condition as an AutoExpression, and the
// catalog's TableLinks collection, which also makes new links. A new link
// waits on the pending joins until its condition is committed.
#pragma once

#include "AutoCollection.h"
#include "catalog/joins/AtPath.h"

class CatFile;

class AutoTableLink : public AutoObject<AtPath> {
public:
    using AutoObject<AtPath>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetLeftTable(DispatchCall& call);
    void GetRightTable(DispatchCall& call);
    void GetCondition(DispatchCall& call);
    void GetType(DispatchCall& call);
    void PutType(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void Delete(DispatchCall& call);
};

// The links of the catalog's join map.
class CTableLinkCollectionMech : public CObListOwnerCollMech<AtPath, CTwoParamAddCollMech> {
public:
    explicit CTableLinkCollectionMech(CatFile* pCatalog);
    CCollectionMech* Clone() override;
    CBaseAutoObject* Add(const VARIANT& left, const VARIANT& right) override;

protected:
    CBaseAutoObject* WrapperOf(AtPath* pLink) override;

private:
    CatFile* m_pCatalog;
};

using AutoTableLinks = AutoCollection<CatFile, CTableLinkCollectionMech, CTwoParamAddOwnerCollection>;

CBaseAutoObject* GetTableLinkAutoObject(AtPath* pLink, const CString& name = "");
BOOL IsPendingTableLink(const AtPath* pLink);
// The commit of a pending link's condition: the join map takes the link
// over, or, when its tables are joined already, it stays pending and
// FALSE is answered.
BOOL EnterPendingTableLink(AtPath* pLink);
// A dying link cuts its wrappers off.
void InstallTableLinkHooks();
