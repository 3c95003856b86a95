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
    void PutName(DispatchCall& call);
    void GetColumns(DispatchCall& call);
    void GetMasterTable(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void CreateAlias(DispatchCall& call);
    void Delete(DispatchCall& call);
    void GetID(DispatchCall& call);
    void GetUniqueID(DispatchCall& call);
    void GetMasterName(DispatchCall& call);
    void GetIsSynonym(DispatchCall& call);
    void PutIsSynonym(DispatchCall& call);
    void GetWeight(DispatchCall& call);
    void PutWeight(DispatchCall& call);
    void GetQualificationLevel(DispatchCall& call);
    void PutQualificationLevel(DispatchCall& call);
};

class AutoDbColumn : public AutoObject<AtColumn> {
public:
    using AutoObject<AtColumn>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

protected:
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetName(DispatchCall& call);
    void PutName(DispatchCall& call);
    void GetType(DispatchCall& call);
    void PutType(DispatchCall& call);
    void GetIsKey(DispatchCall& call);
    void PutIsKey(DispatchCall& call);
    void GetParent(DispatchCall& call);
    void Delete(DispatchCall& call);
    void GetID(DispatchCall& call);
    void GetUniqueID(DispatchCall& call);
};

// The columns of a table. A text index names the first column of that
// name (case-sensitive; an empty text or no match: Nothing).
class CColumnListCollectionMech : public CObListOwnerCollMech<AtMeta, CThreeParamAddCollMech> {
public:
    explicit CColumnListCollectionMech(AtTable* pTable) : CObListOwnerCollMech(&pTable->GetChildList()), m_pTable(pTable) {}
    // The clone goes on from the same position.
    CCollectionMech* Clone() override { return new CColumnListCollectionMech(*this); }
    CBaseAutoObject* Item(const VARIANT& index) override;
    // Add(name, type, [identifier]).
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
