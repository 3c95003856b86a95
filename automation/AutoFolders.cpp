#include "AutoFolders.h"

#include <optional>

#include "AutoCatalog.h"
#include "AutoCollection.h"
#include "AutoErrors.h"
#include "AutoExpression.h"
#include "AutoPointers.h"
#include "AutoVariant.h"
#include "catalog/logon/CatalogArgumentChecks.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/facades/EditFoldersFacade.h"
#include "catalog/model/AtFolder.h"

namespace {

// A node whose flag word is exactly this came from the master catalog.
constexpr WORD kDistributedFlag = 2;

void RegisterFolderItemPointers(AtNode* pNode, CAutoObjAssoc& record) {
    RegisterLazyPointer<AutoFolderItem>(record, "", pNode);
    if (auto* pFolder = dynamic_cast<AtFolder*>(pNode)) RegisterLazyPointer<AutoFolderCollection>(record, "Items", pFolder);
    if (auto* pExpr = dynamic_cast<AtExpr*>(pNode)) RegisterExpressionValuePointer(pExpr, record);
}

// The target of CopyTo and MoveTo: a folder's item, or the catalog's
// Folders (its top folder list).
AtFolder* FolderArgument(const VARIANT& argument) {
    IDispatch* pDispatch = nullptr;
    if (VariantGetDispatch(argument, pDispatch) && pDispatch != nullptr) {
        if (auto* pItem = dynamic_cast<AutoFolderItem*>(pDispatch))
            if (auto* pFolder = dynamic_cast<AtFolder*>(pItem->GetModel())) return pFolder;
        if (dynamic_cast<AutoCatListFolderCollection*>(pDispatch) != nullptr)
            if (CatFile* pCatalog = GetCurrentCatFile()) return pCatalog->GetCatList<AtCatList>();
    }
    ThrowAutomationError(IDS_AUTO_FOLDER_TARGET);
}

// The model object of an automation wrapper of that kind passed as an
// argument; null for anything else.
template <class T>
T* WrappedModel(const VARIANT& argument) {
    IDispatch* pDispatch = nullptr;
    if (!VariantGetDispatch(argument, pDispatch) || pDispatch == nullptr) return nullptr;
    auto* pWrapper = dynamic_cast<AutoObject<T>*>(CDispatchTarget::FromIDispatch(pDispatch));
    return pWrapper != nullptr ? pWrapper->GetModel() : nullptr;
}

// The object of the catalog's metadata tree that an identifier text names
// (34072 when the text holds no identifier); null when none has it.
AtMeta* MetadataObjectOf(const CString& text) {
    CheckCatListIDText(text);
    MetaListID id;
    if (!id.Parse(text)) ThrowAutomationError(IDS_AUTO_TABLE_ID_UNREADABLE);
    CatFile* pCatalog = GetCurrentCatFile();
    AtRoot* pRoot = pCatalog != nullptr ? pCatalog->GetRoot<AtRoot>() : nullptr;
    return pRoot != nullptr ? pRoot->FindByID(id) : nullptr;
}

// The table of AddFolder's second argument: an AutoTable or a table's
// identifier text; null when the argument is neither.
AtTable* TableArgument(const VARIANT& argument) {
    if (auto* pTable = WrappedModel<AtTable>(argument)) return pTable;
    CString text;
    if (!VariantIsString(argument) || !VariantToString(argument, text)) return nullptr;
    AtMeta* pObject = MetadataObjectOf(text);
    if (pObject == nullptr) ThrowAutomationArgumentError(2);
    auto* pTable = dynamic_cast<AtTable*>(pObject);
    if (pTable == nullptr) ThrowAutomationError(IDS_AUTO_FOLDER_ID_NOT_TABLE);
    return pTable;
}

// The column of AddItem's definition: an AutoDbColumn or a column's
// identifier text (bAllowDuplicate is then set); null when the definition
// is neither. With a name, a text that names nothing raises 34084 and one
// that names another object the argument error; without a name the other
// way round.
AtColumn* ColumnArgument(const VARIANT& definition, bool bNamed, BOOL& bAllowDuplicate) {
    bAllowDuplicate = FALSE;
    if (auto* pColumn = WrappedModel<AtColumn>(definition)) return pColumn;
    CString text;
    if (!VariantIsString(definition) || !VariantToString(definition, text)) return nullptr;
    AtMeta* pObject = MetadataObjectOf(text);
    auto* pColumn = dynamic_cast<AtColumn*>(pObject);
    if (pColumn == nullptr) {
        if ((pObject == nullptr) == bNamed) ThrowAutomationError(IDS_AUTO_FOLDER_ID_NOT_COLUMN);
        ThrowAutomationArgumentError(2);
    }
    bAllowDuplicate = TRUE;
    return pColumn;
}

// The identifier a client gives a new folder item: none when omitted; a
// serial (with the folder's own time part) or an identifier text that no
// node of the folder tree has yet.
std::optional<CatListID> NewFolderItemIdentifier(const VARIANT& identifier, const AtFolder& folder) {
    if (VariantIsMissing(identifier)) return std::nullopt;
    CatListID id;
    long nSerial = 0;
    CString text;
    if (VariantIsInteger(identifier) && VariantToLong(identifier, nSerial)) {
        id = CatListID(folder.GetID().GetTime(), static_cast<DWORD>(nSerial));
    } else if (VariantIsString(identifier) && VariantToString(identifier, text)) {
        CheckCatListIDText(text);
        if (!id.Parse(text)) ThrowAutomationError(IDS_AUTO_TABLE_ID_UNREADABLE);
    } else {
        ThrowAutomationError(IDS_AUTO_FOLDER_ID_KIND);
    }
    CatFile* pCatalog = GetCurrentCatFile();
    AtCatList* pList = pCatalog != nullptr ? pCatalog->GetCatList<AtCatList>() : nullptr;
    if (pList != nullptr && pList->FindByID(id) != nullptr) ThrowAutomationError(IDS_AUTO_FOLDER_ID_IN_USE);
    return id;
}

// The new item takes the identifier; later new items number past it.
void TakeFolderItemIdentifier(AtNode& item, const std::optional<CatListID>& id) {
    if (!id) return;
    item.SetID(*id);
    CatFile* pCatalog = GetCurrentCatFile();
    AtCatList* pList = pCatalog != nullptr ? pCatalog->GetCatList<AtCatList>() : nullptr;
    if (pList != nullptr && static_cast<LONG>(id->GetSerial()) >= pList->GetIDCounter())
        pList->SetIDCounter(static_cast<LONG>(id->GetSerial()) + 1);
}

}  // namespace

CBaseAutoObject* GetFolderItemAutoObject(AtNode* pNode, const CString& name) {
    return GetModelAutoObject<AtNode>(pNode, name, &RegisterFolderItemPointers);
}

// ---- the folder item ---------------------------------------------------------------------

const DispatchMap& AutoFolderItem::ClassDispatchMap() {
    using C = AutoFolderItem;
    static const DispatchMember kMembers[] = {
        {"Value", 0, DispatchKind::Get, &DispatchThunk<C, &C::GetValue>, nullptr},
        {"Name", 1, DispatchKind::GetPut, &DispatchThunk<C, &C::GetName>, &DispatchThunk<C, &C::PutName>},
        {"Items", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetItems>, nullptr},
        {"Parent", 3, DispatchKind::Get, &DispatchThunk<C, &C::GetParent>, nullptr},
        {"CopyTo", 4, DispatchKind::Method, &DispatchThunk<C, &C::CopyTo>, nullptr},
        {"MoveTo", 5, DispatchKind::Method, &DispatchThunk<C, &C::MoveTo>, nullptr},
        {"Delete", 6, DispatchKind::Method, &DispatchThunk<C, &C::Delete>, nullptr},
        {"IsDistributed", 7, DispatchKind::GetPut, &DispatchThunk<C, &C::GetIsDistributed>,
         &DispatchThunk<C, &C::PutIsDistributed>},
        {"UniqueID", 8, DispatchKind::Get, &DispatchThunk<C, &C::GetUniqueID>, nullptr},
        {"ID", 9, DispatchKind::Get, &DispatchThunk<C, &C::GetID>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoFolderItem::GetName(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetName()); }

void AutoFolderItem::PutName(DispatchCall& call) {
    CheckFolderItemEditable(m_pModel);
    CString name;
    GetStringArgument(&call.PutValue(), &name, 1, TRUE);
    RaiseFolderRenameError(CEditFoldersFacade().RenameItem(m_pModel, name));
}

void AutoFolderItem::GetValue(DispatchCall& call) {
    call.result = dynamic_cast<AtExpr*>(m_pModel) != nullptr ? AutoObjectResult(GetFolderItemAutoObject(m_pModel, "Value"))
                                                             : AutoObjectResult(nullptr);
}

void AutoFolderItem::GetItems(DispatchCall& call) {
    call.result = dynamic_cast<AtFolder*>(m_pModel) != nullptr ? AutoObjectResult(GetFolderItemAutoObject(m_pModel, "Items"))
                                                              : AutoObjectResult(nullptr);
}

void AutoFolderItem::GetParent(DispatchCall& call) {
    AtNode* pParent = m_pModel->GetParent();
    if (pParent == nullptr) ThrowAutomationError(IDS_AUTO_FOLDER_NO_PARENT);
    if (pParent->AsCatList() != nullptr) {
        call.result = AutoObjectResult(GetCatalogAutoObject(GetCurrentCatFile()));
        return;
    }
    call.result = AutoObjectResult(GetFolderItemAutoObject(pParent));
}

void AutoFolderItem::CopyTo(DispatchCall& call) {
    CheckFolderItemEditable(m_pModel);
    AtFolder* pTarget = FolderArgument(call.Arg(0));
    AtNode* pCopy = nullptr;
    RaiseFolderCopyError(CEditFoldersFacade().CopyItem(m_pModel, pTarget, pCopy, nullptr, FALSE));
    call.result = AutoObjectResult(GetFolderItemAutoObject(pCopy));
}

void AutoFolderItem::MoveTo(DispatchCall& call) {
    CheckFolderItemEditable(m_pModel);
    AtFolder* pTarget = FolderArgument(call.Arg(0));
    RaiseFolderMoveError(CEditFoldersFacade().MoveItem(m_pModel, pTarget, nullptr, FALSE));
}

void AutoFolderItem::Delete(DispatchCall&) {
    CheckFolderItemEditable(m_pModel);
    AtNode* pItem = m_pModel;
    const int nResult = CEditFoldersFacade().DeleteItem(pItem);
    if (nResult == EDIT_FOLDERS_DONE) {
        // Folder nodes tell no one when they die: the item's wrappers (this
        // one among them, alive while its client holds it) are cut off here,
        // and every later call through them fails.
        m_pModel = nullptr;
        RemoveAutoObjAssoc(GetAutoObjAssocRegistry(), pItem);
    }
    RaiseFolderDeleteError(nResult);
}

void AutoFolderItem::GetIsDistributed(DispatchCall& call) {
    call.result = VARIANT::Bool(m_pModel->GetFlags() == kDistributedFlag ? TRUE : FALSE);
}

void AutoFolderItem::PutIsDistributed(DispatchCall& call) {
    BOOL bOn = FALSE;
    if (!VariantToBool(call.PutValue(), bOn)) ThrowAutomationArgumentError(1);
    m_pModel->ModifyFlags(kDistributedFlag, bOn ? FALSE : TRUE);
}

void AutoFolderItem::GetID(DispatchCall& call) { call.result = VARIANT::I4(static_cast<LONG>(m_pModel->GetID().GetSerial())); }

void AutoFolderItem::GetUniqueID(DispatchCall& call) { call.result = VARIANT::Bstr(m_pModel->GetID().ToString()); }

// ---- the collections -------------------------------------------------------------------------

namespace {

// The children of a folder as the elements of an enumeration.
class FolderChildrenMech : public CObListOwnerCollMech<AtNode, COwnerCollectionMech> {
public:
    explicit FolderChildrenMech(AtFolder* pFolder) : CObListOwnerCollMech(&pFolder->GetChildren()) {}
    // The clone goes on from the same position.
    CCollectionMech* Clone() override { return new FolderChildrenMech(*this); }

protected:
    CBaseAutoObject* WrapperOf(AtNode* pNode) override { return GetFolderItemAutoObject(pNode); }
};

// The enumeration that _NewEnum hands out: a collection over the folder's
// children, live in the record of the folder's own collection (for the top
// folder list, the catalog's), which disconnects it when the folder goes.
class AutoFolderEnumeration : public CBaseAutoCollection {
public:
    // Null when the record is gone.
    static CBaseAutoCollection* Over(const void* pRecordKey, AtFolder* pFolder) {
        return Adopt(pRecordKey, new AutoFolderEnumeration(pRecordKey, new FolderChildrenMech(pFolder)));
    }
    CBaseAutoCollection* CloneCollection() override {
        auto* pMech = static_cast<FolderChildrenMech*>(GetMech()->Clone());
        return Adopt(m_pRecordKey, new AutoFolderEnumeration(m_pRecordKey, pMech));
    }

protected:
    ~AutoFolderEnumeration() override { ForgetAutoObject(GetAutoObjAssocRegistry(), m_pRecordKey, this); }

private:
    AutoFolderEnumeration(const void* pRecordKey, FolderChildrenMech* pMech)
        : CBaseAutoCollection(pMech), m_pRecordKey(pRecordKey) {}

    const void* m_pRecordKey;
};

}  // namespace

AutoFolderCollection::~AutoFolderCollection() {
    if (m_pFolder != nullptr) ForgetAutoObject(GetAutoObjAssocRegistry(), m_pFolder, this);
}

const DispatchMap& AutoFolderCollection::ClassDispatchMap() {
    using C = AutoFolderCollection;
    static const DispatchMember kMembers[] = {
        {"Item", 0, DispatchKind::Method, &DispatchThunk<C, &C::Item>, nullptr},
        {"Count", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetCount>, nullptr},
        {"AddFolder", 2, DispatchKind::Method, &DispatchThunk<C, &C::AddFolder>, nullptr},
        {"AddItem", 3, DispatchKind::Method, &DispatchThunk<C, &C::AddItem>, nullptr},
        {"_NewEnum", DISPID_NEWENUM, DispatchKind::Get, &DispatchThunk<C, &C::GetNewEnum>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoFolderCollection::Item(DispatchCall& call) {
    const VARIANT& index = CopyArgumentShallow(call.Arg(0));
    CObList& children = m_pFolder->GetChildren();
    if (VariantIsString(index)) {
        // A text index never fails: no child of that name is Nothing.
        CString name;
        VariantToString(index, name);
        for (POSITION pos = children.GetHeadPosition(); pos != nullptr;) {
            auto* pChild = static_cast<AtNode*>(children.GetNext(pos));
            if (pChild->GetName() == name) {
                call.result = AutoObjectResult(GetFolderItemAutoObject(pChild));
                return;
            }
        }
        call.result = AutoObjectResult(nullptr);
        return;
    }
    long n = 0;
    if (!VariantToLong(index, n)) ThrowAutomationError(IDS_AUTO_FOLDER_INDEX_KIND);
    if (n < 1 || n > children.GetCount()) ThrowAutomationError(IDS_AUTO_FOLDER_INDEX_RANGE);
    POSITION pos = children.FindIndex(n - 1);
    auto* pChild = pos != nullptr ? static_cast<AtNode*>(children.GetAt(pos)) : nullptr;
    if (pChild == nullptr) ThrowAutomationError(IDS_AUTO_FOLDER_ITEM_MISSING);
    call.result = AutoObjectResult(GetFolderItemAutoObject(pChild));
}

void AutoFolderCollection::GetCount(DispatchCall& call) { call.result = VARIANT::I4(static_cast<LONG>(m_pFolder->GetChildren().GetCount())); }

// A folder of that name; with a table, a folder of the table's column
// items (named by the table when no name is given).
void AutoFolderCollection::AddFolder(DispatchCall& call) {
    CheckFolderItemEditable(m_pFolder);
    const VARIANT& name = CopyArgumentShallow(call.Arg(0));
    const VARIANT& table = CopyArgumentShallow(call.Arg(1));
    CString text;
    if (!VariantIsMissing(name) && (!VariantIsString(name) || !VariantToString(name, text)))
        ThrowAutomationArgumentError(1);
    AtFolder* pNew = nullptr;
    CEditFoldersFacade facade;
    if (VariantIsMissing(table)) {
        if (VariantIsMissing(name)) ThrowAutomationArgumentError(2);
        RaiseFolderAddError(facade.CreateFolder(text, m_pFolder, pNew, nullptr, FALSE));
    } else {
        AtTable* pTable = TableArgument(table);
        if (pTable == nullptr) ThrowAutomationArgumentError(2);
        RaiseFolderAddError(facade.AddTableFolder(pTable, m_pFolder, pNew, text));
    }
    call.result = AutoObjectResult(GetFolderItemAutoObject(pNew));
}

// A column item (of an AutoDbColumn or a column's identifier text), or a
// pending item of a creation kind that joins the folder when its value is
// committed; optionally with an identifier of the client's.
void AutoFolderCollection::AddItem(DispatchCall& call) {
    CheckFolderItemEditable(m_pFolder);
    const VARIANT& name = CopyArgumentShallow(call.Arg(0));
    const VARIANT& definition = CopyArgumentShallow(call.Arg(1));
    const VARIANT& identifier = CopyArgumentShallow(call.Arg(2));
    const std::optional<CatListID> id = NewFolderItemIdentifier(identifier, *m_pFolder);
    const bool bNamed = !VariantIsMissing(name);
    CString text;
    if (bNamed && (!VariantIsString(name) || !VariantToString(name, text))) ThrowAutomationError(IDS_AUTO_FOLDER_ITEM_NAME);
    BOOL bAllowDuplicate = FALSE;
    AtColumn* pColumn = nullptr;
    if (!VariantIsMissing(definition) && !VariantIsInteger(definition)) {
        pColumn = ColumnArgument(definition, bNamed, bAllowDuplicate);
        if (pColumn == nullptr) ThrowAutomationArgumentError(2);
    } else if (!bNamed) {
        ThrowAutomationArgumentError(2);
    }
    AtNode* pItem = nullptr;
    if (pColumn != nullptr) {
        // Without a name the column's own item name is taken, duplicates
        // allowed.
        RaiseFolderAddError(
            CEditFoldersFacade().AddColumnItem(pColumn, m_pFolder, pItem, text, bNamed ? bAllowDuplicate : TRUE));
    } else {
        // A pending item: it joins the folder when its value is committed.
        FolderCreationContext context;
        long nKind = FolderCreationContext::Automatic;
        if (!VariantIsMissing(definition)) VariantToLong(definition, nKind);
        if (!context.SetFromCode(static_cast<int>(nKind))) ThrowAutomationArgumentError(2);
        pItem = AddPendingFolderItem(m_pFolder, text, context);
    }
    if (pItem != nullptr) TakeFolderItemIdentifier(*pItem, id);
    call.result = AutoObjectResult(GetFolderItemAutoObject(pItem));
}

// An enumeration from the first child; Nothing when the folder has no
// record to keep it in.
void AutoFolderCollection::GetNewEnum(DispatchCall& call) {
    CBaseAutoCollection* pEnumeration = AutoFolderEnumeration::Over(RecordKey(), m_pFolder);
    if (pEnumeration == nullptr) {
        call.result = VARIANT::Unknown(nullptr);
        return;
    }
    pEnumeration->GiveCreationReference();
    // The client's reference is the enumeration's creation reference.
    call.result = VARIANT::Unknown(pEnumeration->GetEnumerator(), FALSE);
}

AutoCatListFolderCollection::AutoCatListFolderCollection(CatFile* pCatalog)
    : AutoFolderCollection(pCatalog->GetCatList<AtCatList>()), m_pCatalog(pCatalog) {}

AutoCatListFolderCollection::~AutoCatListFolderCollection() {
    ForgetAutoObject(GetAutoObjAssocRegistry(), m_pCatalog, this);
    m_pFolder = nullptr;
}
