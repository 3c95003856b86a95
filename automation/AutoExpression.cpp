#include "AutoExpression.h"

#include <cstring>
#include <map>
#include <vector>

#include "AutoErrors.h"
#include "AutoFolders.h"
#include "AutoTableLinks.h"
#include "AutoTables.h"
#include "AutoTokenCodes.h"
#include "AutoUserFilters.h"
#include "AutoVariant.h"
#include "AtExprPromptToken.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/catfile/CatFile.h"
#include "catalog/facades/EditFoldersFacade.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/logon/CatalogEditPermissions.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "expr/AtExprReferenceTokens.h"
#include "expr/AtExprStructuralTokens.h"
#include "expr/AtExprToken.h"
#include "expr/AtExprTokenFactory.h"
#include "expr/ExprTokenIds.h"

namespace {

// The longest text a committed expression may have (bytes of its text).
constexpr int kMaxCommittedTextLength = 32768;
// The catalog refuses "not supported" changes under this number.
constexpr UINT kErrorNotSupported = 24658;

// Working copies by model expression, shared by all its wrappers.
std::map<const void*, std::unique_ptr<AtExpr>>& WorkingCopies() {
    static auto* pCopies = new std::map<const void*, std::unique_ptr<AtExpr>>;
    return *pCopies;
}

struct PendingFolderItem {
    std::unique_ptr<AtExpr> item;
    FolderCreationContext context;
};

// New folder items that wait for their first commit, owned here until the
// folder takes them.
std::map<const void*, PendingFolderItem>& PendingFolderItems() {
    static auto* pItems = new std::map<const void*, PendingFolderItem>;
    return *pItems;
}

// Takes the entry out before the copy dies: the copy's own death reaches
// ForgetExpressionWorkingCopy again.
void EraseWorkingCopy(const void* pModel) {
    auto& copies = WorkingCopies();
    auto it = copies.find(pModel);
    if (it == copies.end()) return;
    std::unique_ptr<AtExpr> pCopy = std::move(it->second);
    copies.erase(it);
}

AtExprToken* DeepCopy(const AtExprToken& token) {
    AtExprToken* pCopy = CloneExprToken(token);
    if (pCopy == nullptr) ThrowAutomationError(kErrorNotSupported, ZelGetString(IDS_AUTO_EXPR_NOT_SUPPORTED));
    return pCopy;
}

// A column item over the column, without parent, referred to by a value
// reference token that owns it.
AtExprToken* NewColumnItemReference(AtColumn* pColumn, const CString& name) {
    auto* pItem = new AtDbCol(pColumn, nullptr, name, 0, FALSE, FALSE, FALSE);
    AtExprToken* pToken = CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::CatalogDataItem, pItem));
    if (pToken == nullptr) {
        delete pItem;
        ThrowAutomationError(kErrorNotSupported, ZelGetString(IDS_AUTO_EXPR_NOT_SUPPORTED));
    }
    return pToken;
}

// Raises the text of the folders facade's refusal of a new item.
[[noreturn]] void RaiseFolderItemRefused(int nResult) {
    UINT nText = IDS_AUTO_ADD_FAILED;
    switch (nResult) {
        case EDIT_FOLDERS_INVALID_NAME: nText = IDS_AUTO_ADD_ALREADY_IN_FOLDER; break;
        case EDIT_FOLDERS_NAME_USED: nText = 36332; break;
        case EDIT_FOLDERS_DENIED: nText = IDS_AUTO_ADD_NOT_ALLOWED; break;
        case EDIT_FOLDERS_NO_DATA_TYPE: nText = IDS_AUTO_ADD_NOT_IN_FOLDER; break;
        default: break;
    }
    ThrowAutomationError(0, ZelGetString(nText));
}

// The Value pointer: the wrapper takes the node's folder as its owner.
class CExpressionValuePtr : public CAutoObjectPtr {
public:
    explicit CExpressionValuePtr(AtExpr* pItem) : m_pItem(pItem) {}
    CBaseAutoObject* Get() override {
        if (m_pObject == nullptr) {
            auto* pWrapper = new AutoExpression(m_pItem);
            pWrapper->SetOwner(EXPRESSION_OWNER_FOLDER, m_pItem->GetParent());
            m_pObject = pWrapper;
        }
        return m_pObject;
    }

private:
    AtExpr* m_pItem;
};

}  // namespace

BOOL FolderCreationContext::SetFromCode(int nCode) {
    if (nCode < Automatic || nCode > PromptItem) {
        m_nKind = -1;
        return FALSE;
    }
    m_nKind = nCode;
    return TRUE;
}

AtExpr* AddPendingFolderItem(AtFolder* pFolder, const CString& name, const FolderCreationContext& context) {
    auto pItem = std::make_unique<AtExpr>(AtExpr::KindNone);
    pItem->SetName(name);
    pItem->SetParent(pFolder);
    AtExpr* pResult = pItem.get();
    PendingFolderItems()[pResult] = PendingFolderItem{std::move(pItem), context};
    return pResult;
}

BOOL IsPendingFolderItem(const AtExpr* pItem) { return PendingFolderItems().count(pItem) != 0 ? TRUE : FALSE; }

void ForgetExpressionWorkingCopy(const void* pModel) { EraseWorkingCopy(pModel); }

void DiscardPendingFolderItems() {
    // Moved out first: each item's death reaches the registry again.
    auto items = std::move(PendingFolderItems());
    PendingFolderItems().clear();
    items.clear();
}

void DiscardPendingFolderItemsOf(const void* pFolder) {
    auto& pending = PendingFolderItems();
    std::vector<std::unique_ptr<AtExpr>> orphans;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.item->GetParent() == pFolder) {
            orphans.push_back(std::move(it->second.item));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
}

void DiscardExpressionEditingState() {
    DiscardPendingFolderItems();
    auto copies = std::move(WorkingCopies());
    WorkingCopies().clear();
    copies.clear();
}

void RegisterExpressionValuePointer(AtExpr* pItem, CAutoObjAssoc& record) {
    record.RegisterPointer("Value", new CExpressionValuePtr(pItem));
}

// ---- the working copy ----------------------------------------------------------------------

AtExpr* AutoExpression::GetWorkingCopy() {
    auto& copies = WorkingCopies();
    auto it = copies.find(m_pModel);
    if (it != copies.end()) return it->second.get();
    auto pCopy = std::make_unique<AtExpr>(m_pModel->GetKind());
    for (const AtExprToken* pToken : m_pModel->GetTokens()) pCopy->AddToken(DeepCopy(*pToken));
    AtExpr* pResult = pCopy.get();
    copies[m_pModel] = std::move(pCopy);
    return pResult;
}

BOOL AutoExpression::HasWorkingCopy() const { return WorkingCopies().count(m_pModel) != 0 ? TRUE : FALSE; }

void AutoExpression::DiscardWorkingCopy() { EraseWorkingCopy(m_pModel); }

AutoExpression::~AutoExpression() {
    // A link's condition lives in the link's record; a filter's wrapper in
    // the filter's own.
    if (m_nOwnerKind == EXPRESSION_OWNER_TABLE_LINK)
        ForgetAutoObject(GetAutoObjAssocRegistry(), m_pOwner, this);
    if (m_bOwnsExpression) {
        if (HasWorkingCopy()) DiscardWorkingCopy();
        ForgetAutoObject(GetAutoObjAssocRegistry(), m_pModel, this);
        delete m_pModel;
        m_pModel = nullptr;
    }
}

// ---- the members -----------------------------------------------------------------------------

const DispatchMap& AutoExpression::ClassDispatchMap() {
    using C = AutoExpression;
    static const DispatchMember kMembers[] = {
        {"Formula", 1, DispatchKind::Get, &DispatchThunk<C, &C::GetFormula>, nullptr},
        {"ResultType", 2, DispatchKind::Get, &DispatchThunk<C, &C::GetResultType>, nullptr},
        {"Commit", 4, DispatchKind::Method, &DispatchThunk<C, &C::Commit>, nullptr},
        {"Append", 5, DispatchKind::Method, &DispatchThunk<C, &C::Append>, nullptr},
        {"Clear", 6, DispatchKind::Method, &DispatchThunk<C, &C::Clear>, nullptr},
        {"FormulaEx", 7, DispatchKind::GetPut, &DispatchThunk<C, &C::GetFormulaEx>, &DispatchThunk<C, &C::PutFormulaEx>},
        {"AppendEx", 8, DispatchKind::Method, &DispatchThunk<C, &C::AppendEx>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoExpression::RaiseUnsupported() const {
    ThrowAutomationError(kErrorNotSupported, ZelGetString(IDS_AUTO_EXPR_NOT_SUPPORTED));
}

void AutoExpression::RefuseWhileEdited() const {
    if (HasWorkingCopy()) ThrowAutomationError(IDS_AUTO_EXPR_UNCOMMITTED);
}

void AutoExpression::CheckJoinEditable(UINT nError) const {
    if (m_pModel->GetKind() == AtExpr::KindJoin && !CanEditCatalog()) ThrowAutomationError(nError);
}

void AutoExpression::GetFormula(DispatchCall& call) {
    RefuseWhileEdited();
    CString text;
    m_pModel->GetDisplayText(text);
    call.result = VARIANT::Bstr(text);
}

void AutoExpression::GetFormulaEx(DispatchCall& call) {
    RefuseWhileEdited();
    CString text;
    m_pModel->GetDefinitionText(text);
    call.result = VARIANT::Bstr(text);
}

// The definition text is never parsed back.
void AutoExpression::PutFormulaEx(DispatchCall&) { RaiseUnsupported(); }

void AutoExpression::GetResultType(DispatchCall& call) {
    RefuseWhileEdited();
    const int nType = m_pModel->GetDataType();
    call.result = VARIANT::I2(static_cast<SHORT>(nType >= 1 && nType <= 8 ? nType : 0));
}

void AutoExpression::Clear(DispatchCall&) {
    AtExpr* pCopy = GetWorkingCopy();
    if (pCopy->GetKind() == AtExpr::KindJoin && !CanEditCatalog()) ThrowAutomationError(IDS_AUTO_EXPR_JOIN_EDIT);
    pCopy->ClearTokens(TRUE);
}

BOOL AutoExpression::CanCommit() const {
    switch (m_nOwnerKind) {
        case EXPRESSION_OWNER_FOLDER: return CanEditFolderItem(dynamic_cast<AtNode*>(m_pOwner));
        case EXPRESSION_OWNER_TABLE_LINK: return CanEditCatalog();
        case EXPRESSION_OWNER_USER_CLASS: return CanEditUserClass(static_cast<AtUserProfile*>(m_pOwner));
        case EXPRESSION_OWNER_FREE: return TRUE;
        default: RaiseUnsupported();
    }
}

void AutoExpression::Commit(DispatchCall&) {
    if (!HasWorkingCopy()) return;
    CheckJoinEditable(IDS_AUTO_EXPR_JOIN_COMMIT);
    if (!CanCommit()) ThrowAutomationError(IDS_AUTO_EXPR_NOT_EDITABLE);
    switch (m_nOwnerKind) {
        case EXPRESSION_OWNER_FOLDER: {
            auto it = PendingFolderItems().find(m_pModel);
            if (it != PendingFolderItems().end()) {
                FinishNewFolderItem(it->second.context);
            } else {
                CommitWorkingCopy(nullptr);
            }
            if (CatFile* pCatalog = GetCurrentCatFile()) m_pModel->UpdateValueDependencies(pCatalog->GetValueDependencies<ValueDependencyMap>());
            break;
        }
        case EXPRESSION_OWNER_TABLE_LINK: {
            auto* pLink = static_cast<AtPath*>(m_pOwner);
            const BOOL bPending = IsPendingTableLink(pLink);
            CommitWorkingCopy(nullptr);
            // A link whose tables were joined meanwhile stays pending.
            if (bPending && !EnterPendingTableLink(pLink)) RaiseUnsupported();
            break;
        }
        case EXPRESSION_OWNER_FREE: CommitWorkingCopy(nullptr); break;
        case EXPRESSION_OWNER_USER_CLASS: {
            // A new filter enters its class at its first commit that
            // succeeds; a refused one stays pending for another try.
            auto* pClass = static_cast<AtUserProfile*>(m_pOwner);
            const BOOL bPending = IsPendingUserClassFilter(pClass, m_pModel);
            CommitWorkingCopy(nullptr);
            if (bPending) EnterPendingUserClassFilter(pClass, m_pModel);
            break;
        }
        default: RaiseUnsupported();
    }
}

void AutoExpression::CommitWorkingCopy(const FolderCreationContext* pContext) {
    AtExpr* pCopy = GetWorkingCopy();
    CString text;
    pCopy->BuildText(text, nullptr);
    const BOOL bParses = pCopy->IsValid();
    if (!bParses || text.GetLength() > kMaxCommittedTextLength) {
        DiscardWorkingCopy();
        ThrowAutomationError(bParses ? IDS_AUTO_EXPR_TOO_LONG : IDS_AUTO_EXPR_INVALID);
    }
    // Checked before the model changes, so that a refused prompt item keeps
    // its old value and stays pending for another try.
    const BOOL bSinglePrompt = pCopy->IsSingleBackslashPrompt();
    if (pContext != nullptr && pContext->GetKind() == FolderCreationContext::PromptItem && !bSinglePrompt)
        ThrowAutomationError(IDS_AUTO_EXPR_NOT_PROMPT);
    m_pModel->ClearTokens(TRUE);
    for (const AtExprToken* pToken : pCopy->GetTokens()) m_pModel->AddToken(DeepCopy(*pToken));
    if (bSinglePrompt) m_pModel->UpdatePromptPath();
    pCopy->UpdateKind();
    m_pModel->SetKind(pCopy->GetKind());
    m_pModel->Parse();
    DiscardWorkingCopy();
}

void AutoExpression::FinishNewFolderItem(const FolderCreationContext& context) {
    AtExpr* pCopy = GetWorkingCopy();
    switch (context.GetCode()) {
        case FolderCreationContext::Automatic:
            pCopy->SetKind(AtExpr::KindCondition);
            if (!pCopy->IsValid()) pCopy->SetKind(AtExpr::KindCalculation);
            break;
        case FolderCreationContext::Calculation:
        case FolderCreationContext::PromptItem: pCopy->SetKind(AtExpr::KindCalculation); break;
        case FolderCreationContext::Condition: pCopy->SetKind(AtExpr::KindCondition); break;
        default: RaiseUnsupported();
    }
    // The folder's name rules are checked before the value changes: a
    // refused item keeps its working copy and stays pending.
    auto* pFolder = dynamic_cast<AtFolder*>(m_pOwner);
    const CString name = m_pModel->GetName();
    if (!CEditFoldersFacade::IsValidName(name)) RaiseFolderItemRefused(EDIT_FOLDERS_INVALID_NAME);
    if (pFolder != nullptr && CEditFoldersFacade::NameExistsIn(pFolder, name)) RaiseFolderItemRefused(EDIT_FOLDERS_NAME_USED);
    CommitWorkingCopy(&context);
    auto it = PendingFolderItems().find(m_pModel);
    std::unique_ptr<AtExpr> pItem = std::move(it->second.item);
    PendingFolderItems().erase(it);
    pItem->SetParent(nullptr);
    const int nResult = CEditFoldersFacade().AddItem(name, pItem.get(), pFolder, FALSE);
    if (nResult != EDIT_FOLDERS_DONE) {
        pItem->SetParent(pFolder);
        PendingFolderItems()[m_pModel] = PendingFolderItem{std::move(pItem), context};
        RaiseFolderItemRefused(nResult);
    }
    (void)pItem.release();   // the folder holds it now
}

// ---- appending -------------------------------------------------------------------------------

void AutoExpression::Append(DispatchCall& call) { AppendFromArguments(call, FALSE); }

void AutoExpression::AppendEx(DispatchCall& call) { AppendFromArguments(call, TRUE); }

// The common part of Append and AppendEx; only AppendEx takes identifier
// texts.
void AutoExpression::AppendFromArguments(DispatchCall& call, BOOL bExtended) {
    const VARIANT& first = CopyArgumentShallow(call.Arg(0));
    const VARIANT& second = CopyArgumentShallow(call.Arg(1));
    CheckJoinEditable(IDS_AUTO_EXPR_JOIN_EDIT);
    if (first.GetValueType() == VT_DISPATCH) {
        AppendObject(first, second);
        return;
    }
    if (VariantIsInteger(first)) {
        short nCode = 0;
        if (!VariantToShort(first, nCode)) ThrowAutomationError(IDS_AUTO_TOKEN_CODE);
        // Append passes the client's arguments 2 to 9, AppendEx 2 to 18.
        std::vector<VARIANT> args;
        const size_t nArgs = bExtended ? 17 : 8;
        for (size_t i = 1; i <= nArgs; ++i) args.push_back(CopyArgumentShallow(call.Arg(i)));
        AtExpr* pCopy = GetWorkingCopy();
        std::unique_ptr<AtExprToken> pToken =
            TokenFromCode(nCode, args, bExtended ? AppendMode::Extended : AppendMode::Append, *pCopy, m_pModel->GetName());
        if (pToken != nullptr) pCopy->AddToken(pToken.release());
        return;
    }
    if (bExtended && VariantIsString(first)) {
        AppendIdentified(first, second);
        return;
    }
    ThrowAutomationArgumentError(1);
}

namespace {

// An identifier text: 17 characters of hexadecimal digits and commas.
bool IsIdentifierText(const CString& text) {
    if (text.GetLength() != 17) return false;
    for (int i = 0; i < text.GetLength(); ++i)
        if (std::strchr("0123456789aAbBcCdDeEfF,", text[i]) == nullptr || text[i] == '\0') return false;
    return true;
}

}  // namespace

// A column named by its identifier, else a catalog prompt item named by
// its identifier; a text that reads as neither identifier adds nothing.
void AutoExpression::AppendIdentified(const VARIANT& first, const VARIANT& second) {
    CString text;
    if (!VariantToString(first, text) || !IsIdentifierText(text)) ThrowAutomationArgumentError(1);
    CatFile* pCatalog = GetCurrentCatFile();
    MetaListID columnId;
    if (columnId.Parse(text) && pCatalog != nullptr) {
        AtRoot* pRoot = pCatalog->GetRoot<AtRoot>(CATFILE_LOAD_IF_MISSING);
        if (auto* pColumn = dynamic_cast<AtColumn*>(pRoot != nullptr ? pRoot->FindByID(columnId) : nullptr)) {
            AppendColumn(pColumn, second);
            return;
        }
    }
    CatListID itemId;
    if (!itemId.Parse(text)) return;
    AtCatList* pList = pCatalog != nullptr ? pCatalog->GetCatList<AtCatList>() : nullptr;
    AtNode* pItem = pList != nullptr ? pList->FindByID(itemId) : nullptr;
    if (pItem == nullptr) ThrowAutomationError(IDS_AUTO_EXPR_NO_ITEM_OF_ID);
    if (!VariantIsMissing(second)) ThrowAutomationArgumentError(2);
    auto* pExpr = dynamic_cast<AtExpr*>(pItem);
    if (pExpr == nullptr || !pExpr->IsSingleBackslashPrompt()) ThrowAutomationArgumentError(1);
    AppendExpressionTokens(*pExpr);
}

void AutoExpression::AppendObject(const VARIANT& first, const VARIANT& second) {
    IDispatch* pDispatch = nullptr;
    VariantGetDispatch(first, pDispatch);
    if (auto* pOther = dynamic_cast<AutoExpression*>(pDispatch)) {
        if (!VariantIsMissing(second)) ThrowAutomationArgumentError(2);
        AppendExpressionTokens(*pOther->GetExpression());
        return;
    }
    if (auto* pColumn = dynamic_cast<AutoDbColumn*>(pDispatch)) {
        AppendColumn(pColumn->GetModel(), second);
        return;
    }
    if (auto* pItem = dynamic_cast<AutoFolderItem*>(pDispatch)) {
        if (!VariantIsMissing(second)) ThrowAutomationArgumentError(2);
        auto* pExpr = dynamic_cast<AtExpr*>(pItem->GetModel());
        if (pExpr == nullptr || !pExpr->IsSingleBackslashPrompt()) ThrowAutomationArgumentError(1);
        AppendExpressionTokens(*pExpr);
        return;
    }
    ThrowAutomationArgumentError(1);
}

void AutoExpression::AppendExpressionTokens(const AtExpr& other) {
    // Every token is converted before the first is appended: a failure
    // leaves the working copy as it was.
    std::vector<std::unique_ptr<AtExprToken>> tokens;
    for (const AtExprToken* pToken : other.GetTokens()) {
        switch (pToken->GetId()) {
            case TokId::AtValue: tokens.emplace_back(ConvertValueToken(*pToken)); break;
            case TokId::ColumnMeta: tokens.emplace_back(ConvertColumnToken(*pToken)); break;
            // A prompt becomes a reference to the catalog's prompt.
            case TokId::Prompt: {
                const auto* pPrompt = dynamic_cast<const AtExprPromptToken*>(pToken);
                if (pPrompt == nullptr) RaiseUnsupported();
                tokens.emplace_back(new AtExprTokenCatalogPromptRef(*pPrompt));
                break;
            }
            default: tokens.emplace_back(DeepCopy(*pToken)); break;
        }
    }
    AtExpr* pCopy = GetWorkingCopy();
    for (auto& pToken : tokens) pCopy->AddToken(pToken.release());
}

AtExprToken* AutoExpression::ConvertValueToken(const AtExprToken& token) const {
    switch (m_nOwnerKind) {
        case EXPRESSION_OWNER_TABLE_LINK:
            // A table link's condition refers to metadata columns directly.
            if (auto* pItem = dynamic_cast<AtDbCol*>(token.GetReferencedValue()))
                if (AtColumn* pColumn = pItem->GetMetaColumn()) {
                    AtExprToken* pToken = CreateExprTokenFromValue(
                        TokId::ColumnMeta, ExprTokenValue(ExprTokenValue::MetaColumn, static_cast<IExprMetaObject*>(pColumn)));
                    if (pToken == nullptr) RaiseUnsupported();
                    return pToken;
                }
            return DeepCopy(token);
        case EXPRESSION_OWNER_FOLDER:
        case EXPRESSION_OWNER_USER_CLASS:
        case EXPRESSION_OWNER_FREE: return DeepCopy(token);
        default: RaiseUnsupported();
    }
}

AtExprToken* AutoExpression::ConvertColumnToken(const AtExprToken& token) const {
    switch (m_nOwnerKind) {
        case EXPRESSION_OWNER_TABLE_LINK: return DeepCopy(token);
        case EXPRESSION_OWNER_FOLDER:
        case EXPRESSION_OWNER_USER_CLASS:
        case EXPRESSION_OWNER_FREE: {
            // Every other expression reaches columns through column items.
            const auto& meta = static_cast<const AtExprAtColumnMeta&>(token);
            auto* pColumn = dynamic_cast<AtColumn*>(meta.GetMetaObject());
            if (pColumn == nullptr) return DeepCopy(token);
            return NewColumnItemReference(pColumn, pColumn->GetName());
        }
        default: RaiseUnsupported();
    }
}

void AutoExpression::AppendColumn(AtColumn* pColumn, const VARIANT& name) {
    AtExprToken* pToken = nullptr;
    switch (m_nOwnerKind) {
        case EXPRESSION_OWNER_TABLE_LINK:
            pToken = CreateExprTokenFromValue(TokId::ColumnMeta,
                                              ExprTokenValue(ExprTokenValue::MetaColumn, static_cast<IExprMetaObject*>(pColumn)));
            if (pToken == nullptr) RaiseUnsupported();
            break;
        case EXPRESSION_OWNER_FOLDER:
        case EXPRESSION_OWNER_USER_CLASS:
        case EXPRESSION_OWNER_FREE: {
            CString itemName = pColumn->GetName();
            if (!VariantIsMissing(name)) {
                if (!VariantIsString(name) || !VariantToString(name, itemName) || itemName.IsEmpty())
                    ThrowAutomationArgumentError(2);
            }
            pToken = NewColumnItemReference(pColumn, itemName);
            break;
        }
        default: RaiseUnsupported();
    }
    GetWorkingCopy()->AddToken(pToken);
}
