// What the prompt manager needs of the objects it works for: a query, a
// meta-query (the query dialog's editing form of a query) and a report
// document. The query model, the meta-query layer and the application
// implement these interfaces; the prompt layer sits below all three and
// knows them only through these.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "AtPromptHolder.h"
#include "CString.h"
#include "CTime.h"
#include "CollLists.h"
#include "CollTemplates.h"
#include "CollTypedPtr.h"
#include "ObjectID.h"
#include "wintypes.h"

class AtExpr;
class FileLocation;
class ZelLinkDocument;

// A prompt to the prompt object that replaced it while prompts were edited.
class PromptExchange : public CTypedPtrMap<CMapPtrToPtr, AtPrompt*, AtPrompt*> {
public:
    // The replacement of prompt, or null.
    AtPrompt* FindReplacement(AtPrompt* prompt) const {
        AtPrompt* replacement = nullptr;
        return Lookup(prompt, replacement) ? replacement : nullptr;
    }
};

// One fetched row of a query, as a query column reads its value from it.
class IPromptRow {
public:
    virtual ~IPromptRow() = default;
};

// A column of a query, as the parameter prompts of linked queries see it.
class IPromptQueryColumn {
public:
    virtual ~IPromptQueryColumn() = default;
    virtual int GetDataType() const = 0;
    virtual BOOL IsNull(const IPromptRow& row) const = 0;
    // The value in the row written as an SQL literal's text.
    virtual CString FormatSqlValue(const IPromptRow& row) const = 0;
};

// A query as the prompt manager sees it (AtQuery of the query model).
class IPromptQuery {
public:
    enum Kind {
        ListQuery,      // a list or grouped query
        CrosstabQuery,  // its filters partly live in its underlying list query
        TypeInQuery,    // typed-in SQL or a stored procedure call
        OtherQuery,
    };
    virtual ~IPromptQuery() = default;

    virtual Kind GetPromptQueryKind() const = 0;
    // The query's own prompt list, and its replacement by copies of the
    // holders of list.
    virtual const AtPromptHolder::List& GetPromptHolders() const = 0;
    virtual void SetPromptHolders(const AtPromptHolder::List& list) = 0;
    // A crosstab's underlying list query; null for the others.
    virtual IPromptQuery* GetInnerQuery() const = 0;
    // The detail and summary filter, null when none.
    virtual AtExpr* GetDetailFilter() const = 0;
    virtual AtExpr* GetSummaryFilter() const = 0;
    // The expressions of the main column list and of the extra columns, in
    // order (a column without an expression is left out).
    virtual void GetColumnExpressions(std::vector<AtExpr*>& columns, std::vector<AtExpr*>& extraColumns) const = 0;
    // Whether any expression of the query (columns, filters; the SQL of a
    // typed-in query) holds a prompt token; with a list, each such
    // expression is appended to it once.
    virtual BOOL CollectPromptExpressions(std::vector<AtExpr*>* expressions) = 0;
    // The prompts that the query and its expressions use, as holders;
    // FALSE when the collection fails.
    virtual BOOL CollectPrompts(AtPromptHolder::List& prompts) = 0;
    // Re-points every prompt token whose prompt the exchange replaced.
    virtual void ReplacePrompts(const PromptExchange& exchange) = 0;
    // The query's asking step; TRUE when the query may run.
    virtual BOOL AskPrompts(BOOL onlyWhenNeeded, BOOL update, const char* reportPath) = 0;
    // Clears the prepared and result state (rebuilding when asked).
    virtual void Invalidate(BOOL rebuild) = 0;
    // The column with that object identifier (main list, then extra
    // columns), or null.
    virtual IPromptQueryColumn* FindColumnByObjectId(const ObjectID& id) = 0;
    // How many parameter variables the prepared statement binds, and
    // marking the query prepared again (only the values are bound anew).
    virtual int GetParameterVariableCount() = 0;
    virtual void SetPrepared(BOOL prepared) = 0;
    // The name and data type of each column of the main list, in order.
    virtual void GetColumnNamesAndTypes(std::vector<std::pair<CString, int>>& columns) const = 0;
    // The query's answers are applied inside its report-reference scope.
    virtual void EnterReportReferenceScope() = 0;
    virtual void LeaveReportReferenceScope() = 0;
    // The document of the report the query belongs to (not owned); null for
    // a query of no report.
    virtual ZelLinkDocument* GetReportDocument() const { return nullptr; }
};

// A meta-query as the prompt manager sees it.
class IPromptMetaQuery {
public:
    enum Kind {
        ListMetaQuery,      // a structured meta-query of a list query
        CrosstabMetaQuery,  // a structured meta-query with the two crosstab filters
        SqlMetaQuery,       // typed-in SQL
    };
    virtual ~IPromptMetaQuery() = default;

    virtual Kind GetPromptMetaQueryKind() const = 0;
    virtual const AtPromptHolder::List& GetPromptHolders() const = 0;
    virtual void SetPromptHolders(const AtPromptHolder::List& list) = 0;
    // Filter 0 to 3 of the filter set (null when none), and the filter
    // set's page state (2: no filter usage is reported).
    virtual AtExpr* GetFilter(int index) const = 0;
    virtual int GetFilterPageState() const = 0;
    // The expressions of the meta-query's columns in column-id order.
    virtual void GetColumnExpressions(std::vector<AtExpr*>& columns) const = 0;
    // Re-points prompt tokens whose prompt the exchange replaced.
    virtual void RemapPrompts(const PromptExchange& exchange) = 0;
};

// A batched answer (automation's batch descriptions): list form, the value
// text, the values, the display texts of pick-list use values, and the type.
struct BatchedPromptValue {
    BOOL listForm = FALSE;
    CString valueText;
    std::vector<CString> values;
    std::vector<CString> secondValues;
    BOOL hasSecondValues = FALSE;
    int dataType = 0;
};
using BatchedPromptValues = std::map<CString, BatchedPromptValue>;

// A report document as the prompt manager sees it.
class IPromptReport {
public:
    virtual ~IPromptReport() = default;
    virtual CString GetPathName() const = 0;
    // Where the report is (the base for files it names); null when unknown.
    virtual FileLocation* GetFileLocation() = 0;
    // The query of the report's query frame; null when the report has none.
    virtual IPromptQuery* GetQuery() = 0;
    // Every query of the report, in report order.
    virtual void GetQueries(std::vector<IPromptQuery*>& queries) = 0;
    // The name under which the report's layout knows a query.
    virtual CString GetQueryName(const IPromptQuery* query) = 0;
    virtual void SetModifiedFlag() = 0;
    // The document that keeps the links of the report's objects (the base
    // of the files they name).
    virtual ZelLinkDocument* GetLinkDocument() = 0;
    // The report's query cannot be used for report or catalog pick lists
    // (read-only or snapshot-like), or its catalog is closed.
    virtual BOOL IsQueryFlagSet() = 0;
    virtual BOOL IsDetachedFromCatalog() = 0;

    // Answers that automation left for the report's queries: the text of
    // answers separated by "|", whether answers are pending, and whether the
    // next query answers even prompts that have values.
    virtual CString GetPendingAnswerText() = 0;
    virtual void SetPendingAnswerText(const CString& text) = 0;
    virtual BOOL AreAnswersPending() = 0;
    virtual void SetAnswersPending(BOOL pending) = 0;
    virtual BOOL AnswersEveryPrompt() = 0;
    virtual void SetAnswerEveryPrompt(BOOL every) = 0;

    // A snapshot report (its query reads the tables of its snapshot).
    virtual BOOL IsSnapshot() { return FALSE; }
    // The report's map of batched prompt values (automation's batch of
    // reports); null when it keeps none.
    virtual BatchedPromptValues* GetBatchedPromptValues() { return nullptr; }
    // The report's query frame takes its answers from that map.
    virtual BOOL UsesBatchedValues() { return FALSE; }
};

// What a report file's header says, for the source checks.
enum class PromptReportFileKind {
    Report = 0,
    Template = 1,
    Snapshot = 2,
    Unsupported = 3,   // unsupported build or signature
    Unreadable = 4,    // the header cannot be read
    CannotOpen = 6,    // the file cannot be opened
};
