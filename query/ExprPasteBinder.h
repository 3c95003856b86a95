// Re-binding of pasted expression tokens. The expression editor can paste
// an expression copied in another editor, whose references still lead to
// the columns, catalog items and nested expressions of the place it came
// from. Before the editor inserts the tokens, RebindPastedTokens walks them
// once and binds every reference to what the editor's own context offers:
//   - a reference to a query column or a meta-query column goes to the
//     column of the same name (preferably of the same data type) of the
//     editor's target query or target meta query;
//   - one that finds no such column, or whose name is the name of the
//     expression being edited, is replaced by its own definition;
//   - catalog references are looked up again in the open catalog, catalog
//     column items and column-metadata tokens take the form the editor's
//     expression kind uses;
//   - tokens the expression kind does not allow refuse the whole paste.
//
// Ownership is explicit: every token put into the list is new and owns a
// value of its own (a definition is put in as copies of its tokens, or as a
// new expression), and every token taken out of the list is moved to the
// caller's list of removed tokens. So the caller owns exactly two lists -
// the re-bound tokens and the removed ones - and the objects read from the
// clipboard stay with the tokens that hold them. Nothing is made over a
// missing object: a catalog column item, column-metadata token or catalog
// reference whose object cannot be found where it must be converted refuses
// the paste.
//
// The meta query of the query dialog and its column references belong to
// the meta-query layer above this one; they are reached through the two
// interfaces below.
#pragma once

#include <vector>

#include "CString.h"
#include "wintypes.h"

class AtExpr;
class AtExprToken;
class AtQCol;
class AtQuery;
class AtValue;

// A column of the target meta query.
class IPasteMetaColumn {
public:
    virtual ~IPasteMetaColumn() = default;
    virtual CString GetName() const = 0;
    // The data type a column-information visit reports.
    virtual int GetDataType() const = 0;
    // A new column reference on the column: no parent, named with the
    // column's name, the visit's data type (owned by the caller).
    virtual AtValue* CreateColumnRef() const = 0;
};

// The meta query that the query dialog edits.
class IPasteMetaQuery {
public:
    virtual ~IPasteMetaQuery() = default;
    // Its columns in the order of its column table (ascending column id).
    virtual std::vector<const IPasteMetaColumn*> GetColumns() const = 0;
    // TRUE when it edits a template query.
    virtual BOOL IsTemplate() const = 0;
};

// What a pasted meta-query column reference carries: the column's name,
// its expression (owned by the reference; null when none) and data type.
// The meta-query layer's own references (AtColumnRef) are read directly;
// another value may carry the same through this interface.
class IPastedColumnRef {
public:
    virtual ~IPastedColumnRef() = default;
    virtual const CString& GetColumnName() const = 0;
    virtual AtExpr* GetCarriedExpression() const = 0;
    virtual int GetCarriedDataType() const = 0;
};

// Re-binds tokens in place (see the top of this file). On TRUE the list
// holds the re-bound tokens in order; on FALSE the paste is refused (the
// list may hold some replacements; the editor discards it). Either way the
// tokens taken out of the list are appended to rRemoved. nKind is the
// editor's expression kind, editedName the name of the expression it edits,
// editorTokens the tokens it holds; the targets may be null.
BOOL RebindPastedTokens(std::vector<AtExprToken*>& tokens, int nKind, const CString& editedName,
                        const std::vector<AtExprToken*>& editorTokens, AtQuery* pTargetQuery,
                        IPasteMetaQuery* pTargetMetaQuery, std::vector<AtExprToken*>& rRemoved);

// The query-column copies that pasted query references carry (columns read
// with a clipboard expression belong to no query); the paste deletes them
// after it has deleted the tokens that refer to them.
void CollectCarriedColumns(const std::vector<AtExprToken*>& tokens, std::vector<AtQCol*>& rColumns);

// The state of one walk.
class ExprPasteBinder {
public:
    ExprPasteBinder(std::vector<AtExprToken*>& tokens, int nKind, const CString& editedName,
                    const std::vector<AtExprToken*>& editorTokens, AtQuery* pTargetQuery,
                    IPasteMetaQuery* pTargetMetaQuery, std::vector<AtExprToken*>& rRemoved);

    BOOL RebindAll();
    BOOL HasTarget() const { return m_pTargetQuery != nullptr || m_pTargetMetaQuery != nullptr; }

private:
    // Each handles the token at m_nCurrent and sets m_nAdvance to the
    // number of tokens that stand in its place afterwards.
    BOOL RebindToken();
    BOOL CheckReferenceLimit();
    BOOL RebindColumnRef(AtValue* pValue);
    BOOL RebindQueryRef(AtValue* pValue);
    BOOL RebindCatalogColumn(AtValue* pItem);
    BOOL RebindCatalogRef(AtValue* pValue);
    BOOL RebindColumnMeta();
    const AtQCol* BindToQuery(const CString& name, int nDataType, int nCarriedType, BOOL bColumnRef) const;
    const IPasteMetaColumn* BindToMetaQuery(const CString& name, int nDataType) const;
    BOOL AcceptsPrompt() const;
    BOOL AcceptsCatalogPrompt() const;
    int CountEditorCatalogColumns() const;
    BOOL TargetRefusesCatalogColumns() const;

    // The current token is replaced by pNew (taken out to the removed list).
    void Replace(AtExprToken* pNew);
    // Copies of the definition's tokens, re-bound by a walk of their own,
    // take the place of the current token.
    BOOL Splice(const AtExpr* pDefinition);
    // A new expression: a copy of the definition over its re-bound tokens;
    // null when the walk refuses.
    AtExpr* Nest(const AtExpr* pDefinition);
    // A walk of the same context over the tokens.
    BOOL RebindNested(std::vector<AtExprToken*>& tokens);

    std::vector<AtExprToken*>& m_tokens;
    int m_nKind;
    CString m_editedName;
    const std::vector<AtExprToken*>& m_editorTokens;
    AtQuery* m_pTargetQuery;
    IPasteMetaQuery* m_pTargetMetaQuery;
    std::vector<AtExprToken*>& m_removed;
    int m_nReferences = 0;
    size_t m_nCurrent = 0;
    size_t m_nAdvance = 1;
};
