/*
 * Gives automation clients the tables and columns of the catalog. A client's call reaches a
 * handler through the class's dispatch map; the handler converts the variant, checks its range,
 * and reads or changes the model object in m_pModel, for many changes by way of CEditTablesFacade.
 * Results that are objects go out through GetTableAutoObject and GetColumnAutoObject, which look a
 * wrapper up by model object and name. The columns' collection works straight on the table's child
 * list, skips children that are not columns, and checks its arguments before it makes a column.
 */
#include "AutoTables.h"

#include <optional>

#include "AutoCatalog.h"
#include "AutoErrors.h"
#include "AutoLevels.h"
#include "AutoPointers.h"
#include "AutoVariant.h"
#include "ZelTextIds.h"
#include "catalog/facades/EditTablesFacade.h"
#include "catalog/logon/CatalogArgumentChecks.h"

namespace {

// The column type codes a catalog column may have.
constexpr long kFirstColumnType = 1;
// Both ends are allowed, when a column is added as well as when its type is changed: 1 and 19
// pass, 0 and 20 raise an error.
constexpr long kLastColumnType = 19;

// The whole identifier as text. The ID members hand out just one number of it: the table number
// for a table, the serial for a column.
VARIANT UniqueIDText(const AtMeta& object) {
    CString text;
    object.GetID().Format(text);
    return VARIANT::Bstr(text);
}

}  // namespace

// ---- the columns' collection ------------------------------------------------------------------

CBaseAutoObject* CColumnListCollectionMech::Item(const VARIANT& index) {
    // Anything but text, such as a number, is left to the base collection; the search below is by
    // name alone.
    if (!VariantIsString(index)) return CObListOwnerCollMech::Item(index);
    CString name;
    if (!VariantToString(index, name) || name.IsEmpty()) return nullptr;
    for (POSITION pos = m_pList->GetHeadPosition(); pos != nullptr;) {
        // The child list holds AtMeta objects, so a child of another kind gives null here and is
        // passed over instead of being taken for a column.
        auto* pColumn = dynamic_cast<AtColumn*>(m_pList->GetNext(pos));
        if (pColumn != nullptr && pColumn->GetName() == name) return GetColumnAutoObject(pColumn);
    }
    return nullptr;
}

CBaseAutoObject* CColumnListCollectionMech::Add(const VARIANT& name, const VARIANT& type, const VARIANT& identifier) {
    // Comes first, so a catalog that may not be edited is reported before any complaint about the
    // arguments.
    CheckCatalogEditable();
    // Every argument is checked before the column is made.
    const std::optional<MetaListID> id =
        NewMetaIdentifier(identifier, *m_pTable, IDS_AUTO_COLUMN_ID_NOT_TEXT, IDS_AUTO_COLUMN_ID_IN_USE);
    CString text;
    // The type is tested before the conversion, so a number is refused as a name even where it
    // could be turned into text.
    if (!VariantIsString(name) || !VariantToString(name, text)) ThrowAutomationError(IDS_AUTO_COLUMN_ADD_NAME);
    short nType = 0;
    // nType is compared only once the conversion has worked. As it then lies between 1 and 19, the
    // cast to WORD below cannot change it.
    if (!VariantToShort(type, nType) || nType < kFirstColumnType || nType > kLastColumnType)
        ThrowAutomationError(IDS_AUTO_COLUMN_ADD_TYPE);
    CEditTablesFacade facade;
    AtColumn* pColumn = nullptr;
    const int nCode = facade.CreateColumn(m_pTable, static_cast<WORD>(nType), text, pColumn);
    // A null column counts as a failure even with the code for success, because the lines below
    // use pColumn without a further test.
    if (nCode != EDIT_TABLES_DONE || pColumn == nullptr) RaiseTableEditError(nCode);
    // Without an identifier from the client the column keeps the one it got when it was made. A
    // given one is set on the column and also reported to the table, so the two calls belong
    // together.
    if (id) {
        pColumn->SetID(*id);
        m_pTable->NoteColumnSerial(*id);
    }
    return GetColumnAutoObject(pColumn);
}

// Answers null for a child that is not a column, the same rule by which Item passes such children
// over.
CBaseAutoObject* CColumnListCollectionMech::WrapperOf(AtMeta* pColumn) {
    auto* pAsColumn = dynamic_cast<AtColumn*>(pColumn);
    return pAsColumn != nullptr ? GetColumnAutoObject(pAsColumn) : nullptr;
}

// ---- the table -----------------------------------------------------------------------------

const DispatchMap& AutoTable::ClassDispatchMap() {
    using C = AutoTable;
    // The number in each row is the dispatch id. Early-bound clients keep these numbers, so a new
    // member takes a new number and existing ones stay as they are. A null in the last place means
    // that the member has no handler for assignment.
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetName>, &DispatchThunk<C, &C::PutName>},
        {"Columns", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetColumns>, nullptr},
        {"MasterTable", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetMasterTable>, nullptr},
        {"Parent", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"CreateAlias", 5, DispatchKind::Method, &DispatchThunk<C, &C::CreateAlias>, nullptr},
        {"Delete", 6, DispatchKind::Method, &DispatchThunk<C, &C::Delete>, nullptr},
        {"ID", 7, DispatchKind::Get, &DispatchThunk<C, &C::GetID>, nullptr},
        {"UniqueID", 8, DispatchKind::Get, &DispatchThunk<C, &C::GetUniqueID>, nullptr},
        {"MasterName", 9, DispatchKind::Get, &DispatchThunk<C, &C::GetMasterName>, nullptr},
        {"IsSynonym", 10, DispatchKind::GetPut, &DispatchThunk<C, &C::GetIsSynonym>, &DispatchThunk<C, &C::PutIsSynonym>},
        {"Weight", 11, DispatchKind::GetPut, &DispatchThunk<C, &C::GetWeight>, &DispatchThunk<C, &C::PutWeight>},
        {"QualificationLevel", 12, DispatchKind::GetPut, &DispatchThunk<C, &C::GetQualificationLevel>,
         &DispatchThunk<C, &C::PutQualificationLevel>},
    };
    // The map points at kMembers and does not own it, so both are static and last as long as the
    // program. The first entry links to the base class's map, which carries the members common to
    // all automation objects.
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

// Reads the alias where there is one, while an assignment changes the table name. On an alias
// table a client therefore still reads the alias after assigning Name, and finds the changed name
// in MasterName.
void AutoTable::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetAliasOrName()); }
// The table name changes, also on an alias table (with the aliases that
// share it).
void AutoTable::PutName(DispatchCall& call) { RenameMetadataObject(*m_pModel, call.PutValue()); }
void AutoTable::GetMasterName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }
// The collection is a second wrapper on the same table, told apart by its name. The text must
// match the one used in RegisterTableAutoPointers.
void AutoTable::GetColumns(DispatchCall& call) { call.result = AutoObjectResult(GetTableAutoObject(m_pModel, "Columns")); }

// An alias's master: the sibling of its name that has no alias; without
// one, the last sibling of its name and alias (at least the table itself).
void AutoTable::GetMasterTable(DispatchCall& call) {
    // Set before the tests, so a table without an alias, or one without a parent, answers Nothing.
    call.result = AutoObjectResult(nullptr);
    if (!m_pModel->HasAlias() || m_pModel->GetParent() == nullptr) return;
    // Starts with the table itself, so there is an answer even if no sibling fits. With the
    // siblings ORDERS, ORDERS alias A and ORDERS alias B, the master of B is plain ORDERS; without
    // the plain one it is B itself.
    AtTable* pSameAlias = m_pModel;
    CObList& siblings = m_pModel->GetParent()->GetChildList();
    for (POSITION pos = siblings.GetHeadPosition(); pos != nullptr;) {
        auto* pSibling = dynamic_cast<AtTable*>(siblings.GetNext(pos));
        if (pSibling == nullptr || pSibling->GetName().CompareNoCase(m_pModel->GetName()) != 0) continue;
        // The first sibling without an alias settles the matter, wherever it stands in the list,
        // even after a sibling with the same alias has been noted.
        if (!pSibling->HasAlias()) {
            call.result = AutoObjectResult(GetTableAutoObject(pSibling));
            return;
        }
        // No return here: a plain sibling may still follow, and a later match replaces an earlier
        // one.
        if (pSibling->GetAlias().CompareNoCase(m_pModel->GetAlias()) == 0) pSameAlias = pSibling;
    }
    call.result = AutoObjectResult(GetTableAutoObject(pSameAlias));
}

void AutoTable::GetParent(DispatchCall& call) {
    AtMeta* pParent = m_pModel->GetParent();
    // Catalog and schema levels have wrappers of their own, while local databases and folders
    // share the database wrapper. Any other kind leaves the switch and ends in the error at the
    // bottom, as does a missing parent, since a dynamic_cast of null gives null.
    if (auto* pLevel = dynamic_cast<AtTblParent*>(pParent)) {
        switch (pLevel->GetLevelKind()) {
            case AT_LEVEL_CATALOG:
            case AT_LEVEL_SCHEMA: call.result = AutoObjectResult(GetLevelAutoObject(pLevel)); return;
            case AT_LEVEL_LOCAL_DATABASE:
            case AT_LEVEL_LOCAL_FOLDER: call.result = AutoObjectResult(GetDatabaseAutoObject(pLevel)); return;
            default: break;
        }
    } else if (auto* pDatabase = dynamic_cast<AtDBase*>(pParent)) {
        call.result = AutoObjectResult(GetDatabaseAutoObject(pDatabase));
        return;
    }
    ThrowAutomationError(IDS_AUTO_TABLE_NO_PARENT);
}

void AutoTable::CreateAlias(DispatchCall& call) {
    CheckCatalogEditable();
    // Aliases are made only from a plain table, so there is never an alias of an alias through
    // this member.
    if (m_pModel->HasAlias()) ThrowAutomationError(IDS_AUTO_TABLE_ALIAS_OF_ALIAS);
    CString alias;
    GetStringArgument(&call.Arg(0), &alias, 1, TRUE);
    CEditTablesFacade facade;
    AtTable* pAlias = nullptr;
    // The alias is checked trimmed against the siblings and kept as given.
    const int nCode = facade.CreateAlias(m_pModel, alias, pAlias);
    if (nCode != EDIT_TABLES_DONE || pAlias == nullptr) RaiseTableEditError(nCode);
    CBaseAutoObject* pWrapper = GetTableAutoObject(pAlias);
    call.result = AutoObjectResult(pWrapper);
}

// The model object goes to the shared delete routine, and nothing here uses m_pModel afterwards.
void AutoTable::Delete(DispatchCall&) { DeleteMetadataObject(*m_pModel); }
void AutoTable::GetID(DispatchCall& call) { call.result = VARIANT::I4(static_cast<LONG>(m_pModel->GetID().GetTableNumber())); }
void AutoTable::GetUniqueID(DispatchCall& call) { call.result = UniqueIDText(*m_pModel); }
void AutoTable::GetIsSynonym(DispatchCall& call) { call.result = VARIANT::Bool(m_pModel->IsSynonym()); }

void AutoTable::PutIsSynonym(DispatchCall& call) {
    BOOL bSynonym = FALSE;
    if (!VariantToBool(call.PutValue(), bSynonym)) ThrowAutomationArgumentError(1);
    m_pModel->SetSynonym(bSynonym);
}

// The largest weight PutWeight accepts, 30000, fits a SHORT, whose limit is 32767.
void AutoTable::GetWeight(DispatchCall& call) { call.result = VARIANT::I2(static_cast<SHORT>(m_pModel->GetWeight())); }

void AutoTable::PutWeight(DispatchCall& call) {
    short nWeight = 0;
    // Weights run from 1 to 30000, both allowed; 0 and negative values are refused before the
    // facade is called.
    if (!VariantToShort(call.PutValue(), nWeight) || nWeight < 1 || nWeight > 30000)
        ThrowAutomationError(IDS_AUTO_TABLE_WEIGHT_RANGE);
    CEditTablesFacade().SetWeight(m_pModel, nWeight);
}

void AutoTable::GetQualificationLevel(DispatchCall& call) {
    const int nLevel = m_pModel->GetQualificationLevel();
    // Reading allows -1 as well as 0 to 3, while PutQualificationLevel takes only 0 to 3: a client
    // can meet -1 but cannot assign it. A stored 4 raises an error whose message contains the 4.
    if (nLevel < -1 || nLevel > 3) {
        CString value;
        value.Format("%d", nLevel);
        CString text;
        AfxFormatString1(text, IDS_AUTO_TABLE_BAD_STORED_LEVEL, value);
        ThrowAutomationError(0, text);
    }
    call.result = VARIANT::I2(static_cast<SHORT>(nLevel));
}

// As many qualifying names as the table has levels above it (the database
// counted).
void AutoTable::PutQualificationLevel(DispatchCall& call) {
    short nLevel = -1;
    if (!VariantToShort(call.PutValue(), nLevel) || nLevel < 0 || nLevel > 3)
        ThrowAutomationError(IDS_AUTO_TABLE_LEVEL_RANGE);
    // The fixed range is checked first, then the table's own depth. For a table of depth 2 the
    // levels 0, 1 and 2 are accepted, and 3 is refused here although it passed the first test.
    if (nLevel > m_pModel->GetDepth()) ThrowAutomationError(IDS_AUTO_TABLE_LEVEL_TOO_HIGH);
    CEditTablesFacade().SetQualificationLevel(m_pModel, nLevel);
}

// ---- the column ----------------------------------------------------------------------------

const DispatchMap& AutoDbColumn::ClassDispatchMap() {
    using C = AutoDbColumn;
    // These ids are separate from those of AutoTable: 2 is Type here and Columns there.
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetName>, &DispatchThunk<C, &C::PutName>},
        {"Type", 2, DispatchKind::GetPut, &DispatchThunk<C, &C::GetType>, &DispatchThunk<C, &C::PutType>},
        {"IsKey", 3, DispatchKind::GetPut, &DispatchThunk<C, &C::GetIsKey>, &DispatchThunk<C, &C::PutIsKey>},
        {"Parent", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Delete", 5, DispatchKind::Method, &DispatchThunk<C, &C::Delete>, nullptr},
        {"ID", 6, DispatchKind::Get, &DispatchThunk<C, &C::GetID>, nullptr},
        {"UniqueID", 7, DispatchKind::Get, &DispatchThunk<C, &C::GetUniqueID>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoDbColumn::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }
void AutoDbColumn::PutName(DispatchCall& call) { RenameMetadataObject(*m_pModel, call.PutValue()); }
void AutoDbColumn::GetType(DispatchCall& call) { call.result = VARIANT::I2(static_cast<SHORT>(m_pModel->GetType())); }

void AutoDbColumn::PutType(DispatchCall& call) {
    // The type is written straight to the column, not through the facade, so the check for an
    // editable catalog has to be made here.
    CheckCatalogEditable();
    short nType = 0;
    if (!VariantToShort(call.PutValue(), nType) || nType < kFirstColumnType || nType > kLastColumnType)
        ThrowAutomationError(IDS_AUTO_COLUMN_TYPE_RANGE);
    m_pModel->SetType(static_cast<WORD>(nType));
}

void AutoDbColumn::GetIsKey(DispatchCall& call) { call.result = VARIANT::Bool(m_pModel->IsKey()); }

void AutoDbColumn::PutIsKey(DispatchCall& call) {
    CheckCatalogEditable();
    BOOL bKey = FALSE;
    // A value that is not a truth value raises the argument error for position 1, and the key
    // setting stays as it was.
    if (!VariantToBool(call.PutValue(), bKey)) ThrowAutomationArgumentError(1);
    CEditTablesFacade().SetKey(m_pModel, bKey);
}

void AutoDbColumn::GetParent(DispatchCall& call) {
    auto* pTable = dynamic_cast<AtTable*>(m_pModel->GetParent());
    // A column whose parent is missing or is no table raises an error; the client does not get
    // Nothing.
    if (pTable == nullptr) ThrowAutomationError(IDS_AUTO_COLUMN_PARENT_NOT_TABLE);
    call.result = AutoObjectResult(GetTableAutoObject(pTable));
}

void AutoDbColumn::Delete(DispatchCall&) { DeleteMetadataObject(*m_pModel); }
void AutoDbColumn::GetID(DispatchCall& call) { call.result = VARIANT::I4(static_cast<LONG>(m_pModel->GetID().GetSerial())); }
void AutoDbColumn::GetUniqueID(DispatchCall& call) { call.result = UniqueIDText(*m_pModel); }

// ---- getters and registrations -----------------------------------------------------------------

void RegisterTableAutoPointers(AtTable* pTable, CAutoObjAssoc& record) {
    // The empty name is the default of GetTableAutoObject and stands for the table itself;
    // "Columns" is the name GetColumns asks for. A further wrapper on a table needs its own name
    // here.
    RegisterLazyPointer<AutoTable>(record, "", pTable);
    RegisterLazyPointer<AutoTableColumns>(record, "Columns", pTable);
}

void RegisterColumnAutoPointers(AtColumn* pColumn, CAutoObjAssoc& record) {
    RegisterLazyPointer<AutoDbColumn>(record, "", pColumn);
}

// The registration function is passed along so that the shared getter can fill in the record of a
// table's wrappers.
CBaseAutoObject* GetTableAutoObject(AtTable* pTable, const CString& name) {
    return GetModelAutoObject<AtTable>(pTable, name, &RegisterTableAutoPointers);
}

CBaseAutoObject* GetColumnAutoObject(AtColumn* pColumn, const CString& name) {
    return GetModelAutoObject<AtColumn>(pColumn, name, &RegisterColumnAutoPointers);
}
