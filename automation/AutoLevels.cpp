#include "AutoLevels.h"

#include <optional>
#include <set>
#include <string>

#include "AutoCatalog.h"
#include "AutoErrors.h"
#include "AutoPointers.h"
#include "AutoTables.h"
#include "AutoVariant.h"
#include "ZelTextIds.h"
#include "catalog/facades/EditTablesFacade.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "catalog/model/AtTable.h"

namespace {

// The level shapes of AtMetaQualification::GetShape.
enum LevelShape : int {
    kShapeUnknown = 0,
    kShapeEmpty = 1,
    kShapeTables = 2,
    kShapeSchemas = 3,
    kShapeEmptyCatalogs = 4,
    kShapeCatalogsWithTables = 5,
    kShapeCatalogsWithSchemas = 6,
};

int ShapeOf(const AtMetaQualification& database) {
    const int nShape = database.GetShape();
    return nShape > kShapeCatalogsWithSchemas ? kShapeUnknown : nShape;
}

// The database a level lies under.
AtMetaQualification* DatabaseOf(AtMeta* pObject) {
    for (AtMeta* p = pObject; p != nullptr; p = p->GetParent())
        if (MetaLevelOf(p) == 0) return static_cast<AtMetaQualification*>(p);
    return nullptr;
}

// The shape of the database a level lies under; a level whose database is
// gone, or of a shape no level takes, is refused.
int KnownShapeOfLevel(AtMeta* pLevel) {
    AtMetaQualification* pDatabase = DatabaseOf(pLevel);
    const int nShape = pDatabase != nullptr ? ShapeOf(*pDatabase) : kShapeUnknown;
    if (nShape == kShapeUnknown) ThrowAutomationError(IDS_AUTO_LEVEL_SHAPE_UNKNOWN);
    return nShape;
}

// The name a child is known by among its siblings: a table's alias, else
// its name.
CString KnownNameOf(const AtMeta* pObject) {
    if (const auto* pTable = dynamic_cast<const AtTable*>(pObject)) return pTable->GetAliasOrName();
    return pObject->GetName();
}

CBaseAutoObject* WrapperOfItem(AtMeta* pItem) {
    if (auto* pTable = dynamic_cast<AtTable*>(pItem)) return GetTableAutoObject(pTable);
    if (auto* pLevel = dynamic_cast<AtTblParent*>(pItem)) return GetLevelAutoObject(pLevel);
    return nullptr;
}

// The sub-object when the shape has it, else Nothing.
VARIANT SubObjectIf(bool bShown, AtTblParent* pLevel, const char* lpszName) {
    return bShown ? AutoObjectResult(GetLevelAutoObject(pLevel, lpszName)) : VARIANT::Dispatch(nullptr);
}

void RegisterLevelAutoPointers(AtTblParent* pLevel, CAutoObjAssoc& record) {
    if (pLevel->GetLevelKind() == AT_LEVEL_CATALOG) {
        RegisterLazyPointer<AutoCatalogLevel>(record, "", pLevel);
        RegisterLazyPointer<AutoLevelSchemaLevels>(record, "SchemaLevels", pLevel);
    } else {
        RegisterLazyPointer<AutoSchemaLevel>(record, "", pLevel);
    }
    RegisterLazyPointer<AutoLevelTables>(record, "Tables", pLevel);
}

}  // namespace

void RaiseTableEditError(int nCode) {
    switch (nCode) {
        case EDIT_TABLES_EMPTY_NAME: ThrowAutomationError(IDS_AUTO_LEVEL_EMPTY_NAME);
        case EDIT_TABLES_NAME_USED: ThrowAutomationError(IDS_AUTO_META_NAME_IN_USE);
        case EDIT_TABLES_SCHEMA_LEVEL_EXISTS: ThrowAutomationError(IDS_AUTO_LEVEL_SCHEMA_ABOVE_SCHEMA);
        default: ThrowAutomationError(IDS_AUTO_META_NOT_CHANGED);
    }
}

void RenameMetadataObject(AtMeta& object, const VARIANT& value) {
    CString name;
    GetStringArgument(&value, &name, 1, TRUE);
    CheckCatalogEditable();
    CEditTablesFacade facade;
    const int nCode = facade.RenameObject(&object, name);
    if (nCode != EDIT_TABLES_DONE) RaiseTableEditError(nCode);
}

int MetaLevelOf(const AtMeta* pObject) {
    if (dynamic_cast<const AtDBase*>(pObject) != nullptr) return 0;
    if (const auto* pLevel = dynamic_cast<const AtTblParent*>(pObject)) {
        if (pLevel->GetLevelKind() == AT_LEVEL_CATALOG) return 1;
        if (pLevel->GetLevelKind() == AT_LEVEL_SCHEMA) return 2;
        return -1;
    }
    return dynamic_cast<const AtTable*>(pObject) != nullptr ? 3 : -1;
}

// ---- the level collections ---------------------------------------------------------------

CMetaLevelMech::CMetaLevelMech(AtMeta* pSource, int nTargetLevel) : m_pSource(pSource), m_nTarget(nTargetLevel) {}

std::vector<AtMeta*> CMetaLevelMech::Items() const {
    std::vector<AtMeta*> items;
    auto walk = [&](auto& self, AtMeta* pParent) -> void {
        auto* pList = dynamic_cast<AtParent*>(pParent);
        if (pList == nullptr) return;
        for (POSITION pos = pList->GetChildList().GetHeadPosition(); pos != nullptr;) {
            auto* pChild = static_cast<AtMeta*>(pList->GetChildList().GetNext(pos));
            const int nLevel = MetaLevelOf(pChild);
            if (nLevel == m_nTarget)
                items.push_back(pChild);
            else if (nLevel > 0 && nLevel < m_nTarget)
                self(self, pChild);
        }
    };
    if (m_pSource != nullptr && MetaLevelOf(m_pSource) < m_nTarget) walk(walk, m_pSource);
    return items;
}

long CMetaLevelMech::GetCount() { return static_cast<long>(Items().size()); }

CBaseAutoObject* CMetaLevelMech::Item(const VARIANT& index) {
    const std::vector<AtMeta*> items = Items();
    if (VariantIsString(index)) {
        CString name;
        if (!VariantToString(index, name) || name.IsEmpty()) return nullptr;
        for (AtMeta* pItem : items)
            if (pItem->GetParent() == m_pSource && KnownNameOf(pItem) == name) return WrapperOfItem(pItem);
        return nullptr;
    }
    if (!VariantIsMissing(index) && !VariantIsInteger(index)) ThrowAutomationError(IDS_AUTO_BAD_INDEX_KIND);
    long n = 1;
    if (!VariantIsMissing(index)) VariantToLong(index, n);
    if (n < 1 || static_cast<size_t>(n) > items.size()) return nullptr;
    return WrapperOfItem(items[static_cast<size_t>(n - 1)]);
}

BOOL CMetaLevelMech::MoveNext() {
    const size_t nCount = Items().size();
    if (m_nCursor < nCount) ++m_nCursor;
    return m_nCursor < nCount ? TRUE : FALSE;
}

CBaseAutoObject* CMetaLevelMech::GetCurrent() {
    const std::vector<AtMeta*> items = Items();
    return m_nCursor < items.size() ? WrapperOfItem(items[m_nCursor]) : nullptr;
}

void CMetaLevelMech::Reset() { m_nCursor = 0; }

std::optional<MetaListID> NewMetaIdentifier(const VARIANT& identifier, const AtMeta& where, UINT nNotText,
                                            UINT nInUse) {
    if (VariantIsMissing(identifier)) return std::nullopt;
    CString text;
    if (!VariantIsString(identifier) || !VariantToString(identifier, text)) ThrowAutomationError(nNotText);
    CheckCatListIDText(text);
    MetaListID id;
    if (!id.Parse(text)) ThrowAutomationError(IDS_AUTO_TABLE_ID_UNREADABLE);
    AtRoot* pRoot = where.GetRoot();
    if (pRoot != nullptr && pRoot->FindByID(id) != nullptr) ThrowAutomationError(nInUse);
    return id;
}

std::optional<MetaListID> NewTableIdentifier(const VARIANT& identifier, AtParent& parent) {
    return NewMetaIdentifier(identifier, parent, IDS_AUTO_TABLE_ID_NOT_TEXT, IDS_AUTO_TABLE_ID_IN_USE);
}

void TakeTableIdentifier(AtTable& table, const std::optional<MetaListID>& id) {
    if (!id) return;
    table.SetID(*id);
    if (AtRoot* pRoot = table.GetRoot()) pRoot->NoteTableNumber(*id);
}

CBaseAutoObject* CMetaLevelMech::Add(const VARIANT& name, const VARIANT& identifier) {
    CheckCatalogEditable();
    CString text;
    if (!VariantToString(name, text)) ThrowAutomationArgumentError(1);
    auto* pParent = dynamic_cast<AtParent*>(m_pSource);
    if (pParent == nullptr) ThrowAutomationError(IDS_AUTO_META_NOT_CHANGED);
    CEditTablesFacade facade;
    if (m_nTarget == 3) {
        // Every check comes before the table is made: a refused identifier
        // leaves the catalog as it was.
        const std::optional<MetaListID> id = NewTableIdentifier(identifier, *pParent);
        AtDbTable* pTable = nullptr;
        const int nCode = facade.CreateTable(pParent, text, pTable);
        if (nCode != EDIT_TABLES_DONE || pTable == nullptr) RaiseTableEditError(nCode);
        TakeTableIdentifier(*pTable, id);
        // Whatever the shape, the table goes directly under the collection's
        // owner.
        return GetTableAutoObject(pTable);
    }
    AtTblParent* pLevel = nullptr;
    const int nCode = facade.CreateQualifier(pParent, m_nTarget == 1 ? AT_LEVEL_CATALOG : AT_LEVEL_SCHEMA, text, pLevel);
    if (nCode != EDIT_TABLES_DONE || pLevel == nullptr) RaiseTableEditError(nCode);
    return GetLevelAutoObject(pLevel);
}

// ---- the levels ------------------------------------------------------------------------------

const DispatchMap& AutoCatalogLevel::ClassDispatchMap() {
    using C = AutoCatalogLevel;
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetName>, &DispatchThunk<C, &C::PutName>},
        {"Tables", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetTables>, nullptr},
        {"SchemaLevels", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetSchemaLevels>, nullptr},
        {"Parent", 4, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Delete", 5, DispatchKind::Method, &DispatchThunk<C, &C::Delete>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoCatalogLevel::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }
void AutoCatalogLevel::PutName(DispatchCall& call) { RenameMetadataObject(*m_pModel, call.PutValue()); }

void AutoCatalogLevel::GetTables(DispatchCall& call) {
    const int nShape = KnownShapeOfLevel(m_pModel);
    call.result = SubObjectIf(nShape == kShapeEmptyCatalogs || nShape == kShapeCatalogsWithTables, m_pModel, "Tables");
}

void AutoCatalogLevel::GetSchemaLevels(DispatchCall& call) {
    const int nShape = KnownShapeOfLevel(m_pModel);
    call.result = SubObjectIf(nShape == kShapeEmptyCatalogs || nShape == kShapeCatalogsWithSchemas, m_pModel,
                              "SchemaLevels");
}

void AutoCatalogLevel::GetParent(DispatchCall& call) {
    auto* pDatabase = dynamic_cast<AtDBase*>(m_pModel->GetParent());
    if (pDatabase == nullptr) ThrowAutomationError(IDS_AUTO_LEVEL_NO_DATABASE);
    call.result = AutoObjectResult(GetDatabaseAutoObject(pDatabase));
}

void AutoCatalogLevel::Delete(DispatchCall&) { DeleteMetadataObject(*m_pModel); }

const DispatchMap& AutoSchemaLevel::ClassDispatchMap() {
    using C = AutoSchemaLevel;
    static const DispatchMember kMembers[] = {
        {"Name", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetName>, &DispatchThunk<C, &C::PutName>},
        {"Tables", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetTables>, nullptr},
        {"Parent", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"Delete", 4, DispatchKind::Method, &DispatchThunk<C, &C::Delete>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoSchemaLevel::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }
void AutoSchemaLevel::PutName(DispatchCall& call) { RenameMetadataObject(*m_pModel, call.PutValue()); }

void AutoSchemaLevel::GetTables(DispatchCall& call) {
    const int nShape = KnownShapeOfLevel(m_pModel);
    call.result = SubObjectIf(nShape == kShapeSchemas || nShape == kShapeCatalogsWithSchemas, m_pModel, "Tables");
}

void AutoSchemaLevel::GetParent(DispatchCall& call) {
    AtMeta* pParent = m_pModel->GetParent();
    if (auto* pDatabase = dynamic_cast<AtDBase*>(pParent)) {
        call.result = AutoObjectResult(GetDatabaseAutoObject(pDatabase));
        return;
    }
    auto* pLevel = dynamic_cast<AtTblParent*>(pParent);
    if (pLevel == nullptr || pLevel->GetLevelKind() != AT_LEVEL_CATALOG) ThrowAutomationError(IDS_AUTO_SCHEMA_NO_PARENT);
    call.result = AutoObjectResult(GetLevelAutoObject(pLevel));
}

void AutoSchemaLevel::Delete(DispatchCall&) { DeleteMetadataObject(*m_pModel); }

CBaseAutoObject* GetLevelAutoObject(AtTblParent* pLevel, const CString& name) {
    return GetModelAutoObject<AtTblParent>(pLevel, name, &RegisterLevelAutoPointers);
}

// ---- the database's level members ----------------------------------------------------------

void RequireRecognisableShape(const AtMetaQualification& database) {
    if (ShapeOf(database) == kShapeUnknown) ThrowAutomationError(IDS_AUTO_LEVEL_SHAPE_UNKNOWN);
}

void InsertQualificationLevel(AtMetaQualification& database, const VARIANT& nameArgument, const VARIANT& level) {
    CheckCatalogEditable();
    CString name;
    GetStringArgument(&nameArgument, &name, 1, TRUE);
    name = CEditTablesFacade::Trim(name);
    if (name.IsEmpty()) ThrowAutomationError(IDS_AUTO_LEVEL_EMPTY_NAME);
    int nAsked = -1;  // unspecified
    if (IsArgumentPresent(&level)) {
        if (!VariantIsInteger(level)) ThrowAutomationError(IDS_AUTO_LEVEL_TYPE);
        long n = 0;
        VariantToLong(level, n);
        if (n != 0 && n != 1) ThrowAutomationError(IDS_AUTO_LEVEL_NUMBER);
        nAsked = static_cast<int>(n);
    }
    // A local-data database has no levels to insert.
    if (dynamic_cast<AtDBase*>(&database) == nullptr) return;
    int nKind = AT_LEVEL_CATALOG;
    switch (ShapeOf(database)) {
        case kShapeTables: nKind = nAsked == AT_LEVEL_CATALOG ? AT_LEVEL_CATALOG : AT_LEVEL_SCHEMA; break;
        case kShapeSchemas:
            if (nAsked == AT_LEVEL_SCHEMA) ThrowAutomationError(IDS_AUTO_LEVEL_SCHEMA_ABOVE_SCHEMA);
            break;
        case kShapeCatalogsWithTables:
            if (nAsked != AT_LEVEL_CATALOG) ThrowAutomationError(IDS_AUTO_LEVEL_ONLY_CATALOG);
            break;
        case kShapeCatalogsWithSchemas: ThrowAutomationError(IDS_AUTO_LEVEL_BOTH_EXIST);
        case kShapeEmpty:
        case kShapeEmptyCatalogs: ThrowAutomationError(IDS_AUTO_LEVEL_NOTHING_TO_QUALIFY);
        default: ThrowAutomationError(IDS_AUTO_LEVEL_SHAPE_UNKNOWN);
    }
    if (CEditTablesFacade::NameExistsIn(&database, name)) RaiseTableEditError(EDIT_TABLES_NAME_USED);
    // The old top levels (catalog levels holding tables) become schema
    // levels under the new catalog level, which takes every child.
    CObList& children = database.GetChildList();
    std::vector<AtMeta*> moving;
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* pChild = static_cast<AtMeta*>(children.GetNext(pos));
        if (auto* pLevel = dynamic_cast<AtTblParent*>(pChild)) pLevel->SetLevelKind(AT_LEVEL_SCHEMA);
        moving.push_back(pChild);
    }
    auto* pNewLevel = new AtTblParent(name, &database, nKind);
    for (AtMeta* pChild : moving) {
        database.RemoveChild(pChild);
        pNewLevel->GetChildList().AddTail(pChild);
        pChild->SetParent(pNewLevel);
    }
}

void RemoveQualificationLevel(AtMetaQualification& database) {
    CheckCatalogEditable();
    if (dynamic_cast<AtDBase*>(&database) == nullptr) return;
    const int nShape = ShapeOf(database);
    if (nShape == kShapeUnknown) ThrowAutomationError(IDS_AUTO_LEVEL_SHAPE_UNKNOWN);
    if (nShape == kShapeEmpty || nShape == kShapeTables) ThrowAutomationError(IDS_AUTO_LEVEL_NONE);
    // The children of every top level, in order; two of the same name
    // would collide under the database.
    CObList& children = database.GetChildList();
    std::vector<AtTblParent*> levels;
    std::vector<AtMeta*> gathered;
    std::set<std::string> names;
    for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
        auto* pLevel = dynamic_cast<AtTblParent*>(children.GetNext(pos));
        if (pLevel == nullptr) continue;
        levels.push_back(pLevel);
        for (POSITION at = pLevel->GetChildList().GetHeadPosition(); at != nullptr;) {
            auto* pChild = static_cast<AtMeta*>(pLevel->GetChildList().GetNext(at));
            if (!names.insert(KnownNameOf(pChild).GetString()).second) ThrowAutomationError(IDS_AUTO_LEVEL_NAMES_COLLIDE);
            gathered.push_back(pChild);
        }
    }
    for (AtMeta* pChild : gathered) pChild->GetParent()->RemoveChild(pChild);
    for (AtTblParent* pLevel : levels) {
        database.RemoveChild(pLevel);
        delete pLevel;  // empty by now
    }
    for (AtMeta* pChild : gathered) {
        children.AddTail(pChild);
        pChild->SetParent(&database);
    }
}

void DeleteMetadataObject(AtMeta& object) {
    CheckCatalogEditable();
    CEditTablesFacade facade;
    facade.DeleteObject(&object);
}
