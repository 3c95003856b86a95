// AtExpr: the system's expression - a calculated item, a query column's
// expression, a filter, a join condition, a named condition. It is a value
// whose content is the ordered list of tokens exactly as entered (infix,
// with explicit parenthesis and comma tokens). The parser walks the list,
// annotates the tokens and yields the result type and the push-down flag.
//
// The expression owns its tokens. Every change through AddToken or
// ClearTokens clears the parsed flag; the owner parses after editing.
#pragma once

#include "AtValue.h"
#include "CString.h"

#include <map>
#include <vector>

class AtExprToken;
class IExprColumnHandle;
class IExprMetaObject;
class IExprPromptHolder;
class IExprPromptHolderMap;

class AtExpr : public AtValue {
    DECLARE_SERIAL(AtExpr)
public:
    // What an expression is used for.
    enum Kind {
        KindNone = 0,          // not set: parsing fails
        KindJoin = 1,
        KindFilter = 2,
        KindCondition = 3,
        KindOtherCondition = 4,
        KindCalculation = 5,
        KindSingleValue = 6,
    };
    // Stored expressions hold at most this many tokens (a signed word).
    static constexpr int kMaxStoredTokens = 32767;

    AtExpr();
    explicit AtExpr(int kind);
    // One column-metadata token; kind 6.
    AtExpr(IExprMetaObject* column, AtNode* parent, const char* name, DWORD flags);
    // One value-reference token taking over value; kind 6.
    AtExpr(AtValue* value, AtNode* parent, const char* name, DWORD flags);
    // One prompt token holding the holder's prompt, with the prompt's data
    // type; kind 5. Without a prompt-token class (or a prompt) the
    // expression stays empty, of kind 0 and unparsed.
    AtExpr(IExprPromptHolder* holder, AtNode* parent, const char* name, DWORD flags);
    // function ( value ); kind 5. Takes over both.
    AtExpr(AtExprToken* function, AtValue* value);
    // aggregate ( column ) [ for c1 , c2 ... ]; kind 5. The query layer's
    // references are made through the expression environment.
    AtExpr(AtExprToken* aggregate, AtQCol* column, const std::vector<AtQCol*>* forColumns);
    // Copies the value part, the flags and kind, and a copy of every token.
    AtExpr(const AtExpr& other);
    ~AtExpr() override;

    static AtExpr* CreateNullExpression(int type, const char* name);
    // The running total of a report column over the whole report:
    // running-total ( reference ) for report, kind 5, parsed, named after
    // the column. Takes over reference (the column's query reference); null
    // without one. The layout wraps it into its report-level value source.
    static AtExpr* CreateRunningSumExpression(AtValue* reference, const CString& columnName);

    // ---- token list
    void AddToken(AtExprToken* token);
    const std::vector<AtExprToken*>& GetTokens() const { return m_tokens; }
    const std::vector<AtExprToken*>& GetTokenList() const { return m_tokens; }
    int GetTokenCount() const { return static_cast<int>(m_tokens.size()); }
    AtExprToken* GetFirstToken() const { return m_tokens.empty() ? nullptr : m_tokens.front(); }
    BOOL IsEmpty() const { return m_tokens.empty(); }
    void ClearTokens(BOOL deleteTokens);
    void AppendTokenCopies(const std::vector<AtExprToken*>& tokens);
    void AppendTokensOf(const AtExpr& other);
    // and, then all of other's tokens (moved); other is left empty.
    void AppendAnd(AtExpr* other);
    // token ( old tokens ); parses.
    BOOL WrapWith(AtExprToken* token);
    // if ( condition ) then ( 1 ) else ( 0 ); kind 5; parses.
    void ToConditionFlag();
    // Undoes ToConditionFlag; FALSE (nothing changed) for any other shape.
    BOOL FromConditionFlag();

    // ---- parse state
    BOOL Parse();
    BOOL IsValid() { return Parse(); }
    BOOL IsParsed() const { return m_parsed; }
    void SetParsed(BOOL parsed) { m_parsed = parsed; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    void UpdateKind();
    BOOL GetPrefilter() const { return m_prefilter; }
    void SetPrefilter(BOOL prefilter) { m_prefilter = prefilter; }
    void SetPushDown(BOOL pushDown) { m_pushDown = pushDown; }
    // The treat-as-aggregate option of a query column's expression (0 or 1):
    // the SQL built from the expression marks its aggregate nodes with it,
    // and it takes part in expression equality. It lives in memory only;
    // catalog items never keep it (cleared after a catalog is read).
    BOOL GetAggregateOption() const { return m_aggregateOption != 0; }
    void SetAggregateOption(BOOL treatAsAggregate) { m_aggregateOption = treatAsAggregate ? 1 : 0; }

    // ---- shape queries
    BOOL IsSingleValueReference() const;
    AtValue* GetSingleReferencedValue() const;
    // The metadata column a single reference leads to through expressions,
    // query columns and catalog references; null otherwise.
    IExprMetaObject* GetSingleDatabaseColumn() const;
    BOOL IsSingleTypedNull() const;
    BOOL IsSingleBackslashPrompt() const;
    BOOL HasPromptToken() const;
    BOOL HasColumnReference() const;

    // ---- texts
    void BuildText(CString& text, const void* context) const;
    void GetDisplayText(CString& text) const override;
    void GetDefinitionText(CString& text) const override;

    // ---- node protocol
    // A single backslash-named prompt takes the expression's path as its
    // name (left alone while it is the unnamed marker).
    void UpdatePromptPath() override;
    // A single backslash-named prompt's name ends in the expression's name.
    void UpdatePromptName() override;
    // Appends this expression to results (once) when it reads one of
    // objects: a metadata column of a column-metadata token, or a column
    // that a reference's value collects.
    void CollectReferencing(CObList* objects, CObList* results) override;
    void Accept(NodeVisitor* visitor) override;
    // Renews the expression's entry of the map: the catalog prompts that
    // its catalog prompt references use.
    void UpdateValueDependencies(ValueDependencyMap* map) override;

    // ---- value protocol
    void Serialize(MFCArchive& ar) override;
    AtValueKind GetValueKind() const override { return AtValueKind::Expression; }
    void CollectTables(CObList& list) override;
    void CollectColumns(CObList& list) override;
    void CollectCatalogReferences(CObList& list) override;
    BOOL ContainsAggregate() const override;
    BOOL ContainsPercentage() const override;
    BOOL IsSingleOperand() const override;
    BOOL RebindToColumns(CObList* columns, AtQuery* query) override;
    BOOL CanRebindTo(CObList* columns, CStringList* missingNames) override;
    BOOL UsesDatabaseColumn() const override;
    BOOL ContainsExtendedAggregate() const override;
    BOOL CanBePushedDown() const override { return m_pushDown; }
    BOOL MatchesNullFlag(int flag) const override;
    BOOL RefersToColumn(const AtQCol* column) const override;
    void RefreshResolution() override;
    void ForgetResolvedValue() override;
    void PinResolvedValue(BOOL keep) override;
    BOOL RefersToDescribedColumn() const override;
    BOOL IsOrUses(const AtValue* value) const override;
    BOOL Validate(CObList* errors, BOOL quiet) override;
    // The tree of SQL nodes of the expression, owned by the caller; never
    // null. An expression that does not validate, or that meets anything
    // the conversion does not expect, answers a failed-conversion node
    // (IsFailedConversion): callers report it, and writing it into a
    // statement is an error, so a condition can never silently vanish.
    CExpr* BuildRequestExpr() override;

    // The catalog items (data items and catalog references) the expression
    // reads, following references; each once.
    void CollectBaseColumns(std::vector<AtValue*>& list) const;
    BOOL HasRankOrPercentile() const;
    BOOL HasQuantileAggregate() const;
    // Replaces references to the catalog values that the map holds by
    // references to their new values; FALSE when a token was replaced here.
    // Each new token takes a reference of its new value (AddRef), so the
    // map's new values are shared; whoever made them keeps a reference too.
    BOOL ReplaceValues(const std::map<AtValue*, AtValue*>& map);

    // ---- queries and rewrites over the tokens
    BOOL HasSingleAggregate() const;
    BOOL HasAggregateWithoutFor() const;
    BOOL AnyAggregateWithoutFor() const;
    BOOL HasPassThroughFunction() const;
    void MarkUserFunctions();
    void ForgetUserFunctionDefinitions();
    BOOL DependsOn(const AtQCol* column) const;
    void CollectReferencedValues(std::vector<AtQCol*>& list) const;
    BOOL RefersToCatalogData() const;
    BOOL FindPromptTokens(std::vector<AtExprToken*>* list, BOOL collect) const;
    // TRUE when a prompt of this expression has the name (compared without
    // case) of a prompt of one of the others.
    BOOL SharesPromptNameWith(const std::vector<const AtExpr*>& others) const;
    // The stored flag word of the first query column referred to that is
    // not excluded; 0 when there is none.
    DWORD GetOtherReferencedColumnFlag(const AtQCol* excluded) const;
    BOOL UsesPromptOnlyAsList(const void* prompt) const;
    // Each prompt token (41) whose prompt the map gives a holder with a
    // prompt for takes that holder; TRUE when a token changed.
    BOOL RebindPrompts(const IExprPromptHolderMap& map);
    // Each prompt token's prompt takes the answer (and, between type-in
    // prompts, the typed text) of every other prompt of holders with the
    // same name, compared without case.
    void ApplyPromptAnswers(const std::vector<IExprPromptHolder*>& holders);
    // TRUE when a meta-query column reference refers to a non-calculation
    // column with column's id, or to a calculation column whose expression
    // does, recursively.
    BOOL RefersToColumnHandle(const IExprColumnHandle* column) const;
    // Replaces every reference to a meta-query column with column's id by a
    // copy of that column's expression (in parentheses when it has several
    // tokens); references to other columns whose expressions refer to
    // column get the same treatment in those expressions.
    void InlineColumnHandle(const IExprColumnHandle* column);
    // A new expression without the conjunct other, or null.
    AtExpr* RemoveConjunct(const AtExpr* other) const;
    BOOL IsEquivalentTo(const AtExpr* other) const;
    BOOL HasSameTokens(const AtExpr* other) const;
    // Replaces references to query columns (and, when asked, catalog
    // references to expressions) by the tokens they refer to.
    void ExpandReferences(const std::vector<AtQCol*>* excluded, BOOL includeCatalogReferences);
    // Replaces every reference to column by a copy of the column's
    // expression (in parentheses when it has several tokens); references to
    // columns whose expressions depend on column get the same treatment in
    // those expressions.
    void InlineColumn(AtQCol* column);
    // Replaces every reference to oldColumn by one to newColumn; answers the
    // last query column met whose expression depends on oldColumn.
    AtQCol* ReplaceColumnReference(AtQCol* oldColumn, AtQCol* newColumn);
    // operator: 0 between, 1 not between, 2 in, 3 not in, 4 =, 5 <>, 6 <,
    // 7 <=, 8 >, 9 >=; a null entry in values stands for the missing value.
    // FALSE when the column's type cannot take constants (the expression is
    // then left as it was).
    BOOL AppendColumnCondition(AtQCol* column, const std::vector<const CString*>& values, int op);

private:
    friend class AtExprTestAccess;
    void DeleteTokens();
    BOOL UsesPromptOnlyAsList(const void* prompt, int depth) const;
    BOOL HasAggregateWithoutFor(int depth) const;
    void CollectBaseColumns(std::vector<AtValue*>& list, int depth) const;
    BOOL AnyAggregateWithoutFor(int depth) const;
    BOOL DependsOn(const AtQCol* column, int depth) const;
    void ExpandReferences(const std::vector<AtQCol*>* excluded, BOOL includeCatalogReferences, int depth);
    void InlineColumn(AtQCol* column, int depth);
    BOOL RefersToColumnHandle(const IExprColumnHandle* column, int depth) const;
    void InlineColumnHandle(const IExprColumnHandle* column, int depth);

    BOOL m_parsed = FALSE;
    BOOL m_pushDown = FALSE;
    std::vector<AtExprToken*> m_tokens;
    int m_kind = KindNone;
    BOOL m_prefilter = FALSE;
    BYTE m_aggregateOption = 0;
};

// A copy of a token through an in-memory archive (copy mode, tokens keep
// their raw pointers); null when the copy fails.
AtExprToken* CloneExprToken(const AtExprToken& token);

// How deep rewrites and queries follow references into other expressions.
constexpr int kMaxExprReferenceDepth = 64;
