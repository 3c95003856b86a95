// The tables and the columns of a table as automation objects, with the
// columns' collection (the tables' collections are the level collections of
// AutoLevels.h).
#pragma once

#include "AutoCollection.h"
#include "catalog/model/AtTable.h"

class AutoTable : public AutoObject<AtTable> {
public:
    using AutoObject<AtTable>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetName(DispatchCall& call);
    void GetColumns(DispatchCall& call);
    void GetMasterName(DispatchCall& call);
    void NotBuiltMember(DispatchCall& call);
};

class AutoDbColumn : public AutoObject<AtColumn> {
public:
    using AutoObject<AtColumn>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetName(DispatchCall& call);
    void GetType(DispatchCall& call);
    void GetIsKey(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void NotBuiltMember(DispatchCall& call);
};

// The columns of a table.
class CColumnListCollectionMech : public CObListOwnerCollMech<AtMeta, CThreeParamAddCollMech> {
public:
    explicit CColumnListCollectionMech(AtTable* pTable) : CObListOwnerCollMech(&pTable->GetChildList()), m_pTable(pTable) {}
    CCollectionMech* Clone() override { return new CColumnListCollectionMech(m_pTable); }
    CBaseAutoObject* Add(const VARIANT& name, const VARIANT& type, const VARIANT& identifier) override;

protected:
    CBaseAutoObject* WrapperOf(AtMeta* pColumn) override;

private:
    AtTable* m_pTable;
};

using AutoTableColumns = AutoCollection<AtTable, CColumnListCollectionMech, CThreeParamAddOwnerCollection>;

CBaseAutoObject* GetTableAutoObject(AtTable* pTable, const CString& name = "");
CBaseAutoObject* GetColumnAutoObject(AtColumn* pColumn, const CString& name = "");
void RegisterTableAutoPointers(AtTable* pTable, CAutoObjAssoc& record);
void RegisterColumnAutoPointers(AtColumn* pColumn, CAutoObjAssoc& record);
