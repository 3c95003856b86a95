// One expression of the model as an automation object: the value of a
// folder item, the condition of a table link, a user class's filter or a
// free expression. Edits go to a working copy shared by every wrapper of
// the expression; Commit checks the copy and copies it back, and for a
// folder item that AddItem has just made, enters the item into its folder.
#pragma once

#include <memory>

#include "AutoObject.h"
#include "expr/AtExpr.h"

class AtColumn;
class AtFolder;

// What the expression belongs to; the owner object is of that kind.
enum ExpressionOwnerKind : int {
    EXPRESSION_OWNER_UNSET = 0,
    EXPRESSION_OWNER_FOLDER = 1,      // an AtFolder holding the item
    EXPRESSION_OWNER_TABLE_LINK = 2,  // an AtPath
    EXPRESSION_OWNER_USER_CLASS = 3,  // an AtUserProfile
    EXPRESSION_OWNER_FREE = 0x7FFF,   // none
};

// The kind of a folder item that AddItem makes and Commit enters.
class FolderCreationContext {
public:
    enum Kind { Automatic = 0, Calculation = 1, Condition = 2, PromptItem = 3 };
    FolderCreationContext() = default;
    explicit FolderCreationContext(int nKind) : m_nKind(nKind) {}
    // Codes 0 to 3 are taken; any other sets -1 and answers FALSE.
    BOOL SetFromCode(int nCode);
    int GetCode() const { return m_nKind >= Automatic && m_nKind <= PromptItem ? m_nKind : -1; }
    int GetKind() const { return m_nKind; }
    void SetKind(int nKind) { m_nKind = nKind; }

private:
    int m_nKind = Automatic;
};

class AutoExpression : public AutoObject<AtExpr> {
public:
    using AutoObject<AtExpr>::AutoObject;
    static const DispatchMap& ClassDispatchMap();

    void SetOwner(int nKind, CObject* pOwner) {
        m_nOwnerKind = nKind;
        m_pOwner = pOwner;
    }
    int GetOwnerKind() const { return m_nOwnerKind; }
    // A free expression (zqCreateZelvorantExpression) belongs to its
    // wrapper, which deletes it when it goes.
    void TakeOwnershipOfExpression() { m_bOwnsExpression = TRUE; }
    AtExpr* GetExpression() const { return m_pModel; }

    // The shared working copy of the model expression, made on first use.
    AtExpr* GetWorkingCopy();
    BOOL HasWorkingCopy() const;
    void DiscardWorkingCopy();

protected:
    ~AutoExpression() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetFormula(DispatchCall& call);
    void GetFormulaEx(DispatchCall& call);
    void PutFormulaEx(DispatchCall& call);
    void GetResultType(DispatchCall& call);
    void Commit(DispatchCall& call);
    void Append(DispatchCall& call);
    void AppendEx(DispatchCall& call);
    void Clear(DispatchCall& call);
    void AppendFromArguments(DispatchCall& call, BOOL bExtended);

    void RefuseWhileEdited() const;
    void CheckJoinEditable(UINT nError) const;
    BOOL CanCommit() const;
    void CommitWorkingCopy(const FolderCreationContext* pContext);
    void FinishNewFolderItem(const FolderCreationContext& context);
    void AppendObject(const VARIANT& first, const VARIANT& second);
    void AppendIdentified(const VARIANT& first, const VARIANT& second);
    void AppendExpressionTokens(const AtExpr& other);
    void AppendColumn(AtColumn* pColumn, const VARIANT& name);
    AtExprToken* ConvertValueToken(const AtExprToken& token) const;
    AtExprToken* ConvertColumnToken(const AtExprToken& token) const;
    [[noreturn]] void RaiseUnsupported() const;

    int m_nOwnerKind = EXPRESSION_OWNER_UNSET;
    BOOL m_bOwnsExpression = FALSE;
    CObject* m_pOwner = nullptr;  // not owned
};

// A new empty item of a folder that waits in the pending list, owned there,
// until its value is committed; it knows the folder as its parent but is
// not among the folder's children.
AtExpr* AddPendingFolderItem(AtFolder* pFolder, const CString& name, const FolderCreationContext& context);
BOOL IsPendingFolderItem(const AtExpr* pItem);

// A dying expression takes its working copy with it; a closing catalog takes
// the pending items of its folders; the end of automation takes everything.
void ForgetExpressionWorkingCopy(const void* pModel);
void DiscardPendingFolderItems();
void DiscardPendingFolderItemsOf(const void* pFolder);
void DiscardExpressionEditingState();

// The Value sub-object of an expression node: its wrapper owned by the
// node's folder.
void RegisterExpressionValuePointer(AtExpr* pItem, CAutoObjAssoc& record);
