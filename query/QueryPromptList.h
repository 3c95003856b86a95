// The prompt holders of a query, as the query model sees them. The prompt
// layer sits above the query model: it installs its services
// (ZelService<IQueryPromptServices>), whose lists are its own holder lists.
//
// Below it, InstallQueryServices installs the query model's own form
// (QueryPromptServicesWithoutPrompts): a query holds an empty list, stores
// the empty list form (a 16-bit count 0) and refuses to read a list that
// holds prompts (the not-built error), so a report with prompts is never
// read with its prompts silently dropped.
#pragma once

#include "wintypes.h"

class AtExpr;
class AtQuery;
class CExpr;
class IExprPromptHolderMap;
class CObList;
class CObject;
class MFCArchive;

class IQueryPromptList {
public:
    virtual ~IQueryPromptList() = default;
    // The holder list's own stored form.
    virtual void Serialize(MFCArchive& ar) = 0;
    virtual int GetCount() const = 0;
    // Removes every holder whose prompt name equals, ignoring case, that of
    // an earlier holder (the first of a name stays).
    virtual void RemoveDuplicateNames() = 0;
    // Empties the list (the prompts are released).
    virtual void RemoveAll() = 0;
};

class IQueryPromptServices {
public:
    virtual ~IQueryPromptServices() = default;
    // A new, empty list for a query (owned by the query).
    virtual IQueryPromptList* CreatePromptList() = 0;
    // Drops from the query the holders that no filter or column uses.
    virtual void RemoveUnusedPrompts(AtQuery& query) = 0;
    // Hands every holder of source to target through a prompt manager of
    // target (so names stay unique there) and empties source's list.
    virtual void MovePrompts(AtQuery& source, AtQuery& target) = 0;
    // Forgets the prompt replacements recorded for the query.
    virtual void ClearPromptMap(AtQuery& query) = 0;

    // Drill-through filters (owned by the query, made by the prompt layer).
    // Gives the drill filter's values to the prompts of the query's prompt
    // expressions.
    virtual void GiveDrillValuesToPrompts(AtQuery& query, CObject* pDrillFilter) = 0;
    // A new drill filter from the current one's values for a new detail (or
    // summary) filter of the query; null when nothing results.
    virtual CObject* RebuildDrillFilter(AtQuery& query, CObject* pDrillFilter, AtExpr* pFilter, BOOL bSummary) = 0;
    // A new drill filter of the query from the given one's values, on the
    // query's columns and the given detail and summary filters (either may
    // be null); null when nothing results. The given filter stays the
    // caller's.
    virtual CObject* BuildDrillFilter(AtQuery& query, CObject* pDrillFilter, AtExpr* pDetailFilter,
                                      AtExpr* pSummaryFilter) = 0;
    // Adds the tables the drill filter's conditions read.
    virtual void CollectDrillFilterTables(CObject* pDrillFilter, CObList& tables) = 0;
    // The SQL node of the drill filter's detail (or summary) condition, new
    // and owned by the caller; null when the filter has no conditions. The
    // tables it reads are added to tables.
    virtual CExpr* BuildDrillCondition(AtQuery& query, CObject* pDrillFilter, BOOL bSummary, CObList& tables) = 0;

    // ---- SQL generation ----
    // A prompt the query uses has no answer yet.
    virtual BOOL HasUnansweredPrompt(AtQuery& query) = 0;
    // Every answer of a prompt the query uses, however it was given, is a
    // value of the prompt's data type (as the run-time dialog checks it) and
    // fits where it is shown; answers are put into their stored form. FALSE
    // with the prompt's error added to errors for the first that is not.
    virtual BOOL CheckPromptAnswers(AtQuery& query, CObList& errors) = 0;
    // The query's map from catalog prompts to its own prompts (the prompts
    // that catalog conditions are rebound to), or null when it has none.
    virtual const IExprPromptHolderMap* GetPromptMap(AtQuery& query) = 0;
};

// The query model's own form, for a program without the prompt layer:
// queries hold empty prompt lists. InstallQueryServices installs it.
IQueryPromptServices& QueryPromptServicesWithoutPrompts();

// The installed services; raises the not-built error when none is.
IQueryPromptServices& GetQueryPromptServices();
