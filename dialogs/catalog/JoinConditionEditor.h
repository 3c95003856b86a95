// The expression view of the joins dialog's Edit page: an expression editor
// for one join condition, whose columns come from the database picker over
// the join's two tables. The editor lives in expreditor/, which sits above
// the catalog dialogs, so the dialog's caller hands in a factory
// (expreditor/JoinConditionPanel.h makes the program's).
#pragma once

#include <functional>
#include <memory>

class AtExpr;
class AtRoot;
class AtTable;
class wxWindow;

class IJoinConditionEditor {
public:
    virtual ~IJoinConditionEditor() = default;
    // The editor's window (a child of the parent it was made for).
    virtual wxWindow* Window() = 0;
    // The join's two tables, whose columns the editor offers.
    virtual void SetTables(AtTable* pLeft, AtTable* pRight) = 0;
    // Edits a copy of the condition (null: an empty one).
    virtual void SetExpression(const AtExpr* pExpression) = 0;
    // A copy of what the editor shows, the editor going on as it is; null
    // when it is empty.
    virtual std::unique_ptr<AtExpr> CopyExpression() = 0;
    // Whether the condition parses; with bShow the first token in error is
    // selected and the hint says why.
    virtual bool IsValid(bool bShow) = 0;
    // Called after every change of the condition.
    virtual void SetChangeHandler(std::function<void()> handler) = 0;
};

// Makes the editor inside pParent over the catalog's metadata root.
using JoinConditionEditorFactory = std::function<IJoinConditionEditor*(wxWindow* pParent, AtRoot* pRoot)>;
