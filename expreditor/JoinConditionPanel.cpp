/*
 * Hosts an ExprEditorPanel for join conditions and presents it through IJoinConditionEditor. Calls
 * are passed on to the panel's model, and the windows are refreshed after the expression is
 * replaced. The two tables kept here limit the column picker.
 */
#include "JoinConditionPanel.h"

#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "ExprEditCtrl.h"
#include "catalog/model/AtMeta.h"
#include "catalog/model/AtTable.h"
#include "dialogs/catalog/DatabasePickerDialog.h"

namespace {

class JoinConditionPanel : public IJoinConditionEditor {
public:
    JoinConditionPanel(wxWindow* pParent, AtRoot* pRoot, IWxModalRunner& runner) : m_pRoot(pRoot) {
        ExprEditContext context;
        context.hasDatabase = TRUE;
        m_pPanel = new ExprEditorPanel(pParent, runner, context, nullptr, AtExpr::KindJoin, TRUE);
        // The lambda reads the tables when a column is asked for, so a later SetTables applies to
        // the next pick. It holds this object and the runner by reference, so both must live as
        // long as the panel can ask.
        m_pPanel->SetDatabaseColumnChooser([this, &runner]() -> AtExprToken* {
            std::vector<AtTable*> tables;
            for (AtTable* pTable : {m_pLeft, m_pRight})
                if (pTable != nullptr) tables.push_back(pTable);
            // Without the join's tables nothing may be picked: every table
            // would be offered otherwise.
            if (tables.empty()) return nullptr;
            AtColumn* pColumn = RunDatabasePicker(m_pPanel, runner, m_pRoot, tables);
            return pColumn != nullptr ? new AtExprAtColumnMeta(pColumn) : nullptr;
        });
    }

    wxWindow* Window() override { return m_pPanel; }

    // Either table may be null and is then left out of the picker. The present expression is not
    // checked against the new tables.
    void SetTables(AtTable* pLeft, AtTable* pRight) override {
        m_pLeft = pLeft;
        m_pRight = pRight;
    }

    void SetExpression(const AtExpr* pExpression) override {
        m_pPanel->Editor().SetExpression(pExpression);
        m_pPanel->ShowEditorState();
    }

    std::unique_ptr<AtExpr> CopyExpression() override {
        // The editor hands its expression over; it goes on with a copy.
        std::unique_ptr<AtExpr> pExpression(m_pPanel->Editor().DetachExpression());
        // Without this the editor would be left without the expression it has just handed over.
        m_pPanel->Editor().SetExpression(pExpression.get());
        m_pPanel->ShowEditorState();
        return pExpression;
    }

    bool IsValid(bool bShow) override { return m_pPanel->Editor().IsValid(bShow ? TRUE : FALSE) != 0; }

    void SetChangeHandler(std::function<void()> handler) override { m_pPanel->SetChangeHandler(std::move(handler)); }

private:
    AtRoot* m_pRoot;
    ExprEditorPanel* m_pPanel = nullptr;  // owned by its parent window
    AtTable* m_pLeft = nullptr;
    AtTable* m_pRight = nullptr;
};

}  // namespace

JoinConditionEditorFactory MakeJoinConditionEditorFactory(IWxModalRunner& runner) {
    // The runner is held by reference and must outlive the factory and the editors made with it.
    return [&runner](wxWindow* pParent, AtRoot* pRoot) -> IJoinConditionEditor* {
        return new JoinConditionPanel(pParent, pRoot, runner);
    };
}
