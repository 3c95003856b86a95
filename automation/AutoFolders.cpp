#include "AutoFolders.h"

#include "AutoCatalog.h"
#include "AutoErrors.h"
#include "AutoExpression.h"
#include "AutoPointers.h"
#include "AutoVariant.h"
#include "NotBuilt.h"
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
        {"UniqueID", 8, DispatchKind::Get, &DispatchThunk<C, &C::NotBuiltMember>, nullptr},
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

void AutoFolderItem::NotBuiltMember(DispatchCall&) { ZEL_NOT_BUILT(); }

// ---- the collections -------------------------------------------------------------------------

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
        {"_NewEnum", DISPID_NEWENUM, DispatchKind::Get, &DispatchThunk<C, &C::NotBuiltMember>, nullptr},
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

void AutoFolderCollection::AddFolder(DispatchCall& call) {
    CheckFolderItemEditable(m_pFolder);
    const VARIANT& name = CopyArgumentShallow(call.Arg(0));
    const VARIANT& table = CopyArgumentShallow(call.Arg(1));
    // A folder made from a table comes with the table objects' identifiers.
    if (!VariantIsMissing(table)) ZEL_NOT_BUILT();
    CString text;
    if (!VariantIsString(name) || !VariantToString(name, text)) ThrowAutomationArgumentError(VariantIsMissing(name) ? 2 : 1);
    AtFolder* pNew = nullptr;
    RaiseFolderAddError(CEditFoldersFacade().CreateFolder(text, m_pFolder, pNew, nullptr, FALSE));
    call.result = AutoObjectResult(GetFolderItemAutoObject(pNew));
}

void AutoFolderCollection::AddItem(DispatchCall& call) {
    CheckFolderItemEditable(m_pFolder);
    const VARIANT& name = CopyArgumentShallow(call.Arg(0));
    const VARIANT& definition = CopyArgumentShallow(call.Arg(1));
    const VARIANT& identifier = CopyArgumentShallow(call.Arg(2));
    // Items made from columns, and chosen identifiers, come with the
    // catalog's identifier lookups.
    if (!VariantIsMissing(identifier)) ZEL_NOT_BUILT();
    if (!VariantIsMissing(name) && !VariantIsString(name)) ThrowAutomationError(IDS_AUTO_FOLDER_ITEM_NAME);
    if (VariantIsMissing(name) || definition.GetValueType() == VT_DISPATCH || VariantIsString(definition)) ZEL_NOT_BUILT();
    CString text;
    if (!VariantToString(name, text)) ThrowAutomationError(IDS_AUTO_FOLDER_ITEM_NAME);
    // A pending item: it joins the folder when its value is committed.
    FolderCreationContext context;
    long nKind = FolderCreationContext::Automatic;
    if (!VariantIsMissing(definition) && (!VariantIsInteger(definition) || !VariantToLong(definition, nKind)))
        ThrowAutomationArgumentError(2);
    if (!context.SetFromCode(static_cast<int>(nKind))) ThrowAutomationArgumentError(2);
    AtExpr* pItem = AddPendingFolderItem(m_pFolder, text, context);
    call.result = AutoObjectResult(GetFolderItemAutoObject(pItem));
}

void AutoFolderCollection::NotBuiltMember(DispatchCall&) { ZEL_NOT_BUILT(); }

AutoCatListFolderCollection::AutoCatListFolderCollection(CatFile* pCatalog)
    : AutoFolderCollection(pCatalog->GetCatList<AtCatList>()), m_pCatalog(pCatalog) {}

AutoCatListFolderCollection::~AutoCatListFolderCollection() {
    ForgetAutoObject(GetAutoObjAssocRegistry(), m_pCatalog, this);
    m_pFolder = nullptr;
}
