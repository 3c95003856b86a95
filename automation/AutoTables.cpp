#include "AutoTables.h"

#include "AutoPointers.h"
#include "AutoErrors.h"
#include "NotBuilt.h"
#include "ZelTextIds.h"

CBaseAutoObject* CColumnListCollectionMech::Add(const VARIANT&, const VARIANT&, const VARIANT&) { ZEL_NOT_BUILT(); }

CBaseAutoObject* CColumnListCollectionMech::WrapperOf(AtMeta* pColumn) {
    return GetColumnAutoObject(static_cast<AtColumn*>(pColumn));
}

// ---- the table -----------------------------------------------------------------------------

const DispatchMap& AutoTable::ClassDispatchMap() {
    using C = AutoTable;
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetName>, nullptr},
        {"Columns", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetColumns>, nullptr},
        {"MasterTable", 3, DispatchKind::Get, &DispatchThunk<C, &C::NotBuiltMember>, nullptr},
        {"Parent", 4, DispatchKind::Get, &DispatchThunk<C, &C::NotBuiltMember>, nullptr},
        {"CreateAlias", 5, DispatchKind::Method, &DispatchThunk<C, &C::NotBuiltMember>, nullptr},
        {"Delete", 6, DispatchKind::Method, &DispatchThunk<C, &C::NotBuiltMember>, nullptr},
        {"MasterName", 9, DispatchKind::Get, &DispatchThunk<C, &C::GetMasterName>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoTable::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetAliasOrName()); }
void AutoTable::GetMasterName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }
void AutoTable::GetColumns(DispatchCall& call) { call.result = AutoObjectResult(GetTableAutoObject(m_pModel, "Columns")); }
void AutoTable::NotBuiltMember(DispatchCall&) { ZEL_NOT_BUILT(); }

// ---- the column ----------------------------------------------------------------------------

const DispatchMap& AutoDbColumn::ClassDispatchMap() {
    using C = AutoDbColumn;
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetName>, nullptr},
        {"Type", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetType>, nullptr},
        {"IsKey", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetIsKey>, nullptr},
        {"Parent", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Delete", 5, DispatchKind::Method, &DispatchThunk<C, &C::NotBuiltMember>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoDbColumn::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }
void AutoDbColumn::GetType(DispatchCall& call) { call.result = VARIANT::I2(static_cast<SHORT>(m_pModel->GetType())); }
void AutoDbColumn::GetIsKey(DispatchCall& call) { call.result = VARIANT::Bool(m_pModel->IsKey()); }

void AutoDbColumn::GetParent(DispatchCall& call) {
    auto* pTable = dynamic_cast<AtTable*>(m_pModel->GetParent());
    if (pTable == nullptr) ThrowAutomationError(IDS_AUTO_COLUMN_PARENT_NOT_TABLE);
    call.result = AutoObjectResult(GetTableAutoObject(pTable));
}

void AutoDbColumn::NotBuiltMember(DispatchCall&) { ZEL_NOT_BUILT(); }

// ---- getters and registrations -----------------------------------------------------------------

void RegisterTableAutoPointers(AtTable* pTable, CAutoObjAssoc& record) {
    RegisterLazyPointer<AutoTable>(record, "", pTable);
    RegisterLazyPointer<AutoTableColumns>(record, "Columns", pTable);
}

void RegisterColumnAutoPointers(AtColumn* pColumn, CAutoObjAssoc& record) {
    RegisterLazyPointer<AutoDbColumn>(record, "", pColumn);
}

CBaseAutoObject* GetTableAutoObject(AtTable* pTable, const CString& name) {
    return GetModelAutoObject<AtTable>(pTable, name, &RegisterTableAutoPointers);
}

CBaseAutoObject* GetColumnAutoObject(AtColumn* pColumn, const CString& name) {
    return GetModelAutoObject<AtColumn>(pColumn, name, &RegisterColumnAutoPointers);
}
