// What a query's run needs of its prompts: collecting the prompts its
// expressions use, asking them (or applying answers given as text), the
// value and type of the prompt behind each parameter marker of a prepared
// statement, the values output parameters give back, the prompts of typed
// SQL, and the parameter prompts that tie the queries of one report
// together.
//
// InstallQueryServices installs the query model's own form
// (QueryRunWithoutPrompts: a query has no prompts, nothing is collected or
// asked, no marker has a value, typed SQL holds no prompt references); the
// prompt layer sits above the query model and installs its services over it
// at start-up (InstallPromptLayer), handing on to it what is not its own.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <vector>

class AtExprToken;
class AtQuery;
class CObList;
class ISqlMarkerPrompt;

// A parameter's value as text and its declared type.
struct QueryParameterValue {
    CString text;
    SHORT nSqlType = 0;
    DWORD nSize = 0;
    SHORT nPrecision = 0;
    SHORT nScale = 0;
    BOOL bNullable = FALSE;
};

class IQueryPromptRun {
public:
    virtual ~IQueryPromptRun() = default;

    // Collects the prompts the query's expressions use (catalog prompts as
    // the query's own copies) and decides which pick lists take several
    // values; sets the query's prompt state. TRUE when any was collected.
    virtual BOOL CollectPrompts(AtQuery& query) = 0;
    // The query's asking step (see AtQuery::AskPrompts); TRUE when the run
    // goes on.
    virtual BOOL AskPrompts(AtQuery& query, BOOL bOnlyMissing, BOOL bAsNested, const char* lpszReportName) = 0;

    // The value of the prompt behind a parameter marker: the query's prompt
    // of that name, else the prompt the marker was written for. FALSE when
    // there is none (the parameter is bound empty).
    virtual BOOL GetParameterValue(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt,
                                   QueryParameterValue& value) = 0;
    // An output parameter's value for the prompt behind its marker, and
    // every other prompt of the query with the same name.
    virtual void SetOutputValue(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt,
                                BOOL bNull, const CString& text) = 0;
    // The data type (expression-language numbering) of the prompt behind a
    // marker; 0 when unknown.
    virtual int GetPromptDataType(AtQuery& query, const CString& promptName, ISqlMarkerPrompt* pMarkerPrompt) = 0;

    // ---- typed SQL ----
    // The query's prompt manager collects prompts for it.
    virtual BOOL HasPrompts(AtQuery& query) = 0;
    // A new prompt token over the query's prompt of that name (exact); null
    // when there is none.
    virtual AtExprToken* MakePromptToken(AtQuery& query, const CString& name) = 0;

    // ---- the queries of one report ----
    virtual BOOL HasParameterPrompts(AtQuery& query) = 0;
    // A parameter prompt of other names a column of the query.
    virtual BOOL SharesParameterPrompts(AtQuery& query, AtQuery& other) = 0;
    // Applies automation's pending answers; 1 done or nothing to do, 0 a
    // failure.
    virtual int SyncWithQuery(AtQuery& query) = 0;
    // The values of the query's current row into the parameter prompts of
    // the other queries that refer to its columns.
    virtual void PropagateRowToParameters(AtQuery& query, DWORD dwRow, const std::vector<AtQuery*>& others) = 0;
    // Reports of old builds: the data-set prompts of the query's
    // expressions join its prompt list.
    virtual void AddDataSetPromptsOfExpressions(AtQuery& query) = 0;

    // Each prompt of the added expressions follows the prompt of the same
    // name (exactly) and data type among those of the list's expressions,
    // or none when there is no such prompt (parameter prompts are left as
    // they are).
    virtual void LinkPromptsOfAddedExpressions(const CObList& list, const CObList& added) = 0;

    // ---- a report saved without its data, read as a local table ----
    // Collects the query's prompts; a prompt without a value takes the
    // value of the prompt it is linked to. FALSE when a prompt has neither.
    virtual BOOL AnswerPromptsFromLinks(AtQuery& query) = 0;
    // Stamps the prompt of every prompt token of the expressions (AtExpr)
    // with the name of the local table whose source report asks it.
    virtual void MarkPromptsWithSource(const CObList& expressions, const CString& tableName) = 0;
};

// Answers the query's prompts with texts given in code, the way answers
// given on a command line are: one text per prompt the query asks, in the
// order the query collects them (filters, then columns), the values of a
// pick list that takes several separated by ","; a prompt without a text
// keeps what it had. The texts are not kept. TRUE when the run may go on.
// Without a user, a query whose pick lists lead back to their own report
// raises the prompt layer's answer error.
BOOL AnswerQueryPrompts(AtQuery& query, const std::vector<CString>& answers);

// The query model's own form, for a program without the prompt layer:
// queries hold no prompts. InstallQueryServices installs it.
IQueryPromptRun& QueryRunWithoutPrompts();

// The installed services (ZelService<IQueryPromptRun>); raises the
// not-built error when none is.
IQueryPromptRun& GetQueryPromptRun();
