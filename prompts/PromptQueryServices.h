// The prompt layer as the query model reaches it: the prompt list every
// query holds (an AtPromptHolder::List), the services the query model calls
// on its prompts, and an AtQuery seen through the manager's IPromptQuery.
#pragma once

#include <memory>

#include "AtPromptHolder.h"
#include "PromptOwners.h"
#include "QueryPromptList.h"
#include "QueryPromptMap.h"

class AtQuery;

// A query's prompt holders, and its map of the catalog prompts they hold
// copies of.
class QueryPromptHolderList : public IQueryPromptList {
public:
    void Serialize(MFCArchive& ar) override { m_list.Serialize(ar); }
    int GetCount() const override { return static_cast<int>(m_list.GetCount()); }
    // The first of a name (ignoring case) stays.
    void RemoveDuplicateNames() override;
    void RemoveAll() override { m_list.RemoveAll(); }
    AtPromptHolder::List& GetList() { return m_list; }
    QueryPromptMap& GetPromptMap() { return m_map; }

private:
    // Declared first, so that it still watches while the holders go.
    QueryPromptMap m_map;
    AtPromptHolder::List m_list;
};

// The prompt holders of a query; null for a query made before the prompt
// layer was installed (whose list holds nothing).
AtPromptHolder::List* PromptHoldersOf(AtQuery& query);
// The query model's query behind the manager's view of a query (a
// report's query, as an opened report hands it out); null for a view of
// anything else.
AtQuery* QueryOfPromptOwner(IPromptQuery* query);
// The query of the report's query frame; null without a report or query.
AtQuery* QueryOfReport(IPromptReport* report);
// The query's prompt map; null as for PromptHoldersOf.
QueryPromptMap* PromptMapOf(AtQuery& query);

// The query model's services of the prompt layer. The drill-through filter
// services are the drill-through layer's: they go to the services that
// were installed before these.
class PromptQueryServices : public IQueryPromptServices {
public:
    explicit PromptQueryServices(IQueryPromptServices& next) : m_next(next) {}

    IQueryPromptList* CreatePromptList() override { return new QueryPromptHolderList; }
    // Drops the holders whose prompts no prompt expression of the query uses.
    void RemoveUnusedPrompts(AtQuery& query) override;
    // Every holder of source goes to target under a name unique there.
    void MovePrompts(AtQuery& source, AtQuery& target) override;
    // Forgets which catalog prompts the query's copies replaced.
    void ClearPromptMap(AtQuery& query) override;
    void GiveDrillValuesToPrompts(AtQuery& query, CObject* filter) override {
        m_next.GiveDrillValuesToPrompts(query, filter);
    }
    CObject* RebuildDrillFilter(AtQuery& query, CObject* filter, AtExpr* expr, BOOL summary) override {
        return m_next.RebuildDrillFilter(query, filter, expr, summary);
    }
    CObject* BuildDrillFilter(AtQuery& query, CObject* filter, AtExpr* detail, AtExpr* summary) override {
        return m_next.BuildDrillFilter(query, filter, detail, summary);
    }
    void CollectDrillFilterTables(CObject* filter, CObList& tables) override {
        m_next.CollectDrillFilterTables(filter, tables);
    }
    CExpr* BuildDrillCondition(AtQuery& query, CObject* filter, BOOL summary, CObList& tables) override {
        return m_next.BuildDrillCondition(query, filter, summary, tables);
    }
    // A prompt that the query's expressions use has no value.
    BOOL HasUnansweredPrompt(AtQuery& query) override;
    // The answers of the prompts the query uses (PromptAnswerCheck.h).
    BOOL CheckPromptAnswers(AtQuery& query, CObList& errors) override;
    // The query's prompt map; null while it is empty.
    const IExprPromptHolderMap* GetPromptMap(AtQuery& query) override;

private:
    IQueryPromptServices& m_next;
};

// A fetched row of a query's run, by its index.
class QueryFetchedRow : public IPromptRow {
public:
    explicit QueryFetchedRow(DWORD dwRow) : m_dwRow(dwRow) {}
    DWORD GetIndex() const { return m_dwRow; }

private:
    DWORD m_dwRow;
};

// An AtQuery as the prompt manager sees it.
class AtQueryPromptOwner : public IPromptQuery {
public:
    explicit AtQueryPromptOwner(AtQuery& query) : m_query(query) {}
    ~AtQueryPromptOwner() override;

    Kind GetPromptQueryKind() const override;
    const AtPromptHolder::List& GetPromptHolders() const override;
    void SetPromptHolders(const AtPromptHolder::List& list) override;
    IPromptQuery* GetInnerQuery() const override { return nullptr; }
    AtExpr* GetDetailFilter() const override;
    AtExpr* GetSummaryFilter() const override;
    void GetColumnExpressions(std::vector<AtExpr*>& columns, std::vector<AtExpr*>& extraColumns) const override;
    BOOL CollectPromptExpressions(std::vector<AtExpr*>* expressions) override;
    BOOL CollectPrompts(AtPromptHolder::List& prompts) override;
    void ReplacePrompts(const PromptExchange& exchange) override;
    BOOL AskPrompts(BOOL onlyWhenNeeded, BOOL update, const char* reportPath) override;
    void Invalidate(BOOL rebuild) override;
    IPromptQueryColumn* FindColumnByObjectId(const ObjectID& id) override;
    int GetParameterVariableCount() override;
    void SetPrepared(BOOL prepared) override;
    void GetColumnNamesAndTypes(std::vector<std::pair<CString, int>>& columns) const override;
    void EnterReportReferenceScope() override;
    void LeaveReportReferenceScope() override;
    ZelLinkDocument* GetReportDocument() const override;

    AtQuery& GetQuery() const { return m_query; }

private:
    AtQuery& m_query;
    std::vector<std::unique_ptr<IPromptQueryColumn>> m_columns;
    // The query that was current before the scope was entered.
    AtQuery* m_savedScopeQuery = nullptr;
};
