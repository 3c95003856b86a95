/*
 * Hooks the prompt layer into the expression library and the query services. Token creators make
 * empty prompt, catalog reference and data-set tokens, and the environment then swaps tokens read
 * from storage for the forms this layer works with. The environment, the query services and the
 * query run are each built over the one installed before them, so installation forms a chain in
 * which the newest is asked first. The installed objects are function statics, because the
 * registries receive their addresses and use them after the installing call has returned.
 */
#include "PromptLayer.h"

#include "AtDataSetPrompt.h"
#include "AtExprDataSetToken.h"
#include "AtExprPromptToken.h"
#include "AtExprTokenFactory.h"
#include "BuildGates.h"
#include "DataSetSubqueries.h"
#include "ExprEnvironment.h"
#include "ExprTokenIds.h"
#include "BuildNumbers.h"
#include "PromptQueryRun.h"
#include "PromptRunServices.h"
#include "PromptQueryServices.h"
#include "ZelAppContext.h"
#include "ZelService.h"

namespace {

// Turns tokens read from stored expressions into the prompt layer's forms;
// everything else goes to the environment below.
class PromptExprEnvironment : public IExprEnvironment {
public:
    // Holds a reference only, so the environment below must outlive this one.
    explicit PromptExprEnvironment(IExprEnvironment& next) : m_next(next) {}

    // Returns the token the expression should hold from now on. When a replacement is made, the
    // old token is deleted here and the caller must not touch it again; a replaced token is not
    // offered to the environment below.
    AtExprToken* ReplaceReadToken(AtExprToken* token, const CArchive& ar) override {
        if (token == nullptr) return nullptr;
        if (token->GetId() == TokId::DataSet) {
            if (auto* stored = dynamic_cast<AtExprDataSetToken*>(token)) {
                // The data-set prompt is built from the stored token, so this must come before the
                // delete.
                auto* prompt = new AtDataSetPrompt(*stored);
                AtExprToken* replacement = new AtExprPromptToken(prompt);
                delete token;
                return replacement;
            }
        }
        // Old reports (not catalogs) held catalog prompts as plain prompts.
        if (token->GetId() == TokId::Prompt && GetArchiveLoadingReport(ar) != nullptr &&
            IsFileBuildOlderThan(ar, ZEL_BUILD_PROMPT_CATALOG_ID)) {
            // Should the cast fail, or the prompt be absent or no catalog reference, the token
            // stays as it is and goes on to the environment below.
            auto* promptToken = dynamic_cast<AtExprPromptToken*>(token);
            const AtPrompt* prompt = promptToken != nullptr ? promptToken->GetHeldPrompt() : nullptr;
            if (prompt != nullptr && prompt->IsCatalogReference()) {
                auto* reference = new AtExprTokenCatalogPromptRef(*promptToken);
                // Called while the old token, from which the reference was built, still exists;
                // the delete has to stay last.
                reference->GetPromptHolder();
                delete token;
                return reference;
            }
        }
        return m_next.ReplaceReadToken(token, ar);
    }

    // From here on each call is handed down unchanged; only the reading of tokens differs in this
    // layer.
    IExprMetaObject* FindMetaObject(const ExprMetaId& id) override { return m_next.FindMetaObject(id); }
    IExprMetaObject* ReadMetaObjectReference(MFCArchive& ar) override { return m_next.ReadMetaObjectReference(ar); }
    AtValue* CreateQueryColumnReference(AtQCol* column) override { return m_next.CreateQueryColumnReference(column); }
    void OnExpressionDestroyed(AtExpr* expr) override { m_next.OnExpressionDestroyed(expr); }
    CExpr* CreateColumnNode(IExprMetaObject* column) override { return m_next.CreateColumnNode(column); }
    int GetQueryColumnDataType(AtQCol* column) override { return m_next.GetQueryColumnDataType(column); }
    char GetDecimalSeparator() override { return m_next.GetDecimalSeparator(); }
    CString GetListSeparator() override { return m_next.GetListSeparator(); }
    CString GetCurrentUserName() override { return m_next.GetCurrentUserName(); }
    void RemoveValueDependencies(ValueDependencyMap* map, const CatListID& id) override {
        m_next.RemoveValueDependencies(map, id);
    }
    BOOL AddValueDependency(ValueDependencyMap* map, const CatListID& id, const CatListID& used) override {
        return m_next.AddValueDependency(map, id, used);
    }
    void VisitExpression(NodeVisitor* visitor, AtExpr* expr) override { m_next.VisitExpression(visitor, expr); }
    CObject* CreateInvalidExprError(int kind, UINT messageId, const CString& text) override {
        return m_next.CreateInvalidExprError(kind, messageId, text);
    }

private:
    IExprEnvironment& m_next;
};

AtExprToken* NewPromptToken() { return new AtExprPromptToken; }
AtExprToken* NewCatalogPromptRef() { return new AtExprTokenCatalogPromptRef; }
// Creates the plain token even though the layer works with prompts: the stored data set is read
// into it first, and ReplaceReadToken then wraps the result in a prompt token.
AtExprToken* NewDataSetToken() { return new AtExprDataSetToken(0); }

}  // namespace

void InstallPromptLayer() {
    // The flag guards the whole sequence. A second pass would hand this layer's own environment to
    // SetExprEnvironment again and repeat the registrations.
    static bool installed = false;
    if (installed) return;
    installed = true;
    RegisterExprTokenCreator(TokId::Prompt, NewPromptToken);
    RegisterExprTokenCreator(TokId::CatalogPromptRef, NewCatalogPromptRef);
    RegisterExprTokenCreator(TokId::DataSet, NewDataSetToken);
    // The environment installed so far is fetched before SetExprEnvironment replaces it. In the
    // reverse order this one would get itself as the next and forward its calls without end.
    static PromptExprEnvironment environment(GetInstalledExprEnvironment());
    SetExprEnvironment(&environment);
    // Queries made from now on hold prompt lists of this layer.
    static PromptQueryServices queryServices(GetQueryPromptServices());
    // Same order as above: the earlier services went into the constructor before this line takes
    // their place.
    ZelService<IQueryPromptServices>::Install(&queryServices);
    // A run binds its markers with the values of this layer's prompts.
    static PromptQueryRun queryRun(GetQueryPromptRun());
    ZelService<IQueryPromptRun>::Install(&queryRun);
    // Pick lists run their queries on the query's own road.
    static PromptRunServices services;
    SetPromptServices(&services);
    static ReportDataSetBuilder dataSets;
    SetDataSetSubqueryBuilder(&dataSets);
}
