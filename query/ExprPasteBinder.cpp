/*
 * Walks a list of pasted expression tokens and rewrites references so that they fit the query,
 * meta query or expression kind at the destination. RebindAll steps through the list, RebindToken
 * picks a handler by token id and value kind, and the handler keeps the token, swaps it with
 * Replace, or brings in a definition with Splice or Nest. Definitions are copied and walked by a
 * fresh binder that shares the removed list, so the same rules hold inside them. A refusal in such
 * an inner walk ends the enclosing walks too.
 */
#include "ExprPasteBinder.h"

#include <algorithm>

#include "AtColumnRef.h"
#include "AtExpr.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprToken.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQuery.h"
#include "ExprColumnHandle.h"
#include "ExprTokenIds.h"
#include "QColList.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtTable.h"

namespace {

constexpr int kCatalogPromptReferenceId = 148;
// The kinds that steer the walk: a condition takes catalog columns as column-metadata tokens and
// no prompts, a detail filter refuses aggregates, and a single value without a target takes at
// most one reference. Other kinds get the general treatment.
constexpr int kConditionKind = 1;
constexpr int kDetailFilterKind = 2;
constexpr int kSingleValueKind = 6;

AtValue* ValueOf(const AtExprToken* pToken) {
    return pToken != nullptr && pToken->GetId() == TokId::AtValue ? pToken->GetReferencedValue() : nullptr;
}

// Null counts as Other, so callers can switch on the result without testing the value first.
AtValueKind KindOf(const AtValue* pValue) { return pValue != nullptr ? pValue->GetValueKind() : AtValueKind::Other; }

// What a pasted meta-query column reference carries: read from the
// meta-query layer's reference (AtColumnRef: its column while it has one,
// else what the transfer form brought) or from another value that
// implements IPastedColumnRef.
struct PastedColumnRef {
    BOOL bIsColumnRef = FALSE;
    CString name;
    AtExpr* pExpr = nullptr;  // not owned
    int nDataType = 0;
};

PastedColumnRef PastedColumnRefOf(const AtValue* pValue) {
    PastedColumnRef carried;
    // The interface is asked before the value kind, so a value that implements it is read through
    // it whatever kind it reports.
    if (const auto* pRef = dynamic_cast<const IPastedColumnRef*>(pValue)) {
        carried = {TRUE, pRef->GetColumnName(), pRef->GetCarriedExpression(), pRef->GetCarriedDataType()};
    } else if (KindOf(pValue) == AtValueKind::ColumnRef) {
        const auto* pRef = static_cast<const AtColumnRef*>(pValue);
        const IExprColumnHandle* pColumn = pRef->GetColumn();
        carried.bIsColumnRef = TRUE;
        carried.name = pColumn != nullptr ? pColumn->GetColumnName() : pRef->GetColumnNameText();
        // The preference is the reverse of that for name and type: the stored expression comes
        // first, the referenced one only stands in for it.
        carried.pExpr = pRef->GetStoredExpression() != nullptr ? pRef->GetStoredExpression() : pRef->GetReferencedExpression();
        carried.nDataType = pColumn != nullptr ? pColumn->GetColumnDataType() : pRef->GetStoredDataType();
    }
    return carried;
}

void DeleteTokens(std::vector<AtExprToken*>& tokens) {
    for (AtExprToken* pToken : tokens) delete pToken;
    tokens.clear();
}

// Copies of the definition's tokens (empty and FALSE when one cannot be
// copied).
BOOL CopyTokens(const AtExpr& definition, std::vector<AtExprToken*>& copies) {
    for (const AtExprToken* pToken : definition.GetTokens()) {
        AtExprToken* pCopy = CloneExprToken(*pToken);
        if (pCopy == nullptr) {
            DeleteTokens(copies);
            return FALSE;
        }
        copies.push_back(pCopy);
    }
    return TRUE;
}

// Follows query-column references, nested expressions and carried column definitions recursively.
// A column is listed before the columns its own definition leads to, and nDepth bounds the
// descent.
void CollectCarriedColumnsFrom(const std::vector<AtExprToken*>& tokens, std::vector<AtQCol*>& columns, int nDepth) {
    if (nDepth > kMaxExprReferenceDepth) return;
    for (const AtExprToken* pToken : tokens) {
        AtValue* pValue = ValueOf(pToken);
        AtExpr* pInner = nullptr;
        if (KindOf(pValue) == AtValueKind::QueryColumnRef) {
            AtQCol* pColumn = pValue->GetQueryColumn();
            // A column that belongs to a query is left out, and its definition is not searched
            // either.
            if (pColumn == nullptr || pColumn->GetQuery() != nullptr) continue;
            // The caller deletes what is listed, so a column must appear once. Skipping a known
            // column also stops definitions that refer back to each other from being walked again.
            if (std::find(columns.begin(), columns.end(), pColumn) != columns.end()) continue;
            columns.push_back(pColumn);
            pInner = pColumn->GetExpression();
        } else if (KindOf(pValue) == AtValueKind::Expression) {
            pInner = static_cast<AtExpr*>(pValue);
        } else if (const PastedColumnRef carried = PastedColumnRefOf(pValue); carried.bIsColumnRef) {
            pInner = carried.pExpr;
        }
        if (pInner != nullptr) CollectCarriedColumnsFrom(pInner->GetTokens(), columns, nDepth + 1);
    }
}

}  // namespace

BOOL RebindPastedTokens(std::vector<AtExprToken*>& tokens, int nKind, const CString& editedName,
                        const std::vector<AtExprToken*>& editorTokens, AtQuery* pTargetQuery,
                        IPasteMetaQuery* pTargetMetaQuery, std::vector<AtExprToken*>& rRemoved) {
    ExprPasteBinder binder(tokens, nKind, editedName, editorTokens, pTargetQuery, pTargetMetaQuery, rRemoved);
    return binder.RebindAll();
}

void CollectCarriedColumns(const std::vector<AtExprToken*>& tokens, std::vector<AtQCol*>& rColumns) {
    CollectCarriedColumnsFrom(tokens, rColumns, 0);
}

// The token, editor and removed lists are held by reference and must outlive the binder; the
// edited name is copied.
ExprPasteBinder::ExprPasteBinder(std::vector<AtExprToken*>& tokens, int nKind, const CString& editedName,
                                 const std::vector<AtExprToken*>& editorTokens, AtQuery* pTargetQuery,
                                 IPasteMetaQuery* pTargetMetaQuery, std::vector<AtExprToken*>& rRemoved)
    : m_tokens(tokens),
      m_nKind(nKind),
      m_editedName(editedName),
      m_editorTokens(editorTokens),
      m_pTargetQuery(pTargetQuery),
      m_pTargetMetaQuery(pTargetMetaQuery),
      m_removed(rRemoved) {}

// ---- the walk -------------------------------------------------------------------------------

BOOL ExprPasteBinder::RebindAll() {
    m_nReferences = 0;
    // The size is read again on each pass because Splice can lengthen or shorten the list.
    for (m_nCurrent = 0; m_nCurrent < m_tokens.size(); m_nCurrent += m_nAdvance) {
        m_nAdvance = 1;
        if (!RebindToken()) return FALSE;
    }
    return TRUE;
}

BOOL ExprPasteBinder::RebindToken() {
    AtExprToken* pToken = m_tokens[m_nCurrent];
    if (pToken == nullptr) return TRUE;
    // Tested before the dispatch, so it applies to every token id. Copied definitions pass through
    // here as well, and an aggregate inside one refuses the paste.
    if (m_nKind == kDetailFilterKind && pToken->IsAggregate()) return FALSE;
    switch (pToken->GetId()) {
        case TokId::AtValue: {
            // Counted before the value is looked at, so any AtValue token uses up the allowance,
            // not just a column.
            if (!CheckReferenceLimit()) return FALSE;
            AtValue* pValue = pToken->GetReferencedValue();
            // Must come before the switch on the kind, since a value of another kind may carry a
            // column reference through IPastedColumnRef.
            if (PastedColumnRefOf(pValue).bIsColumnRef) return RebindColumnRef(pValue);
            switch (KindOf(pValue)) {
                case AtValueKind::QueryColumnRef: return RebindQueryRef(pValue);
                case AtValueKind::CatalogDataItem: return RebindCatalogColumn(pValue);
                case AtValueKind::CatalogRef: return RebindCatalogRef(pValue);
                case AtValueKind::Expression: return Splice(static_cast<AtExpr*>(pValue));
                default: return TRUE;
            }
        }
        case TokId::ColumnMeta:
            // Without a target there is nothing that could refuse catalog columns, so only the
            // reference limit matters here.
            if (m_nKind == kSingleValueKind && !HasTarget()) {
                if (!CheckReferenceLimit()) return FALSE;
            } else if (TargetRefusesCatalogColumns()) {
                return FALSE;
            }
            return RebindColumnMeta();
        case TokId::Prompt: return AcceptsPrompt();
        case kCatalogPromptReferenceId: return AcceptsCatalogPrompt();
        default: return TRUE;
    }
}

BOOL ExprPasteBinder::CheckReferenceLimit() {
    if (m_nKind != kSingleValueKind || HasTarget()) return TRUE;
    // With one catalog column already in the editor the sum is 1 and the first pasted reference is
    // refused. With none, the first passes and raises m_nReferences to 1, and the second is
    // refused.
    if (CountEditorCatalogColumns() + m_nReferences > 0) return FALSE;
    ++m_nReferences;
    return TRUE;
}

// ---- the kinds of token ---------------------------------------------------------------------

BOOL ExprPasteBinder::RebindColumnRef(AtValue* pValue) {
    // A meta query is tried first, then a query. A reference that stays in its own layer but finds
    // no column is spliced in as plain tokens; one that crosses from the meta query to a query
    // becomes a single nested expression. RebindQueryRef mirrors this.
    const PastedColumnRef carried = PastedColumnRefOf(pValue);
    if (m_pTargetMetaQuery != nullptr) {
        const IPasteMetaColumn* pMatch = BindToMetaQuery(carried.name, pValue->GetDataType());
        // Binding to a column with the edited name would make the expression refer to itself, so
        // its definition is used instead.
        if (pMatch != nullptr && carried.name != m_editedName) {
            AtValue* pNew = pMatch->CreateColumnRef();
            if (pNew == nullptr) return FALSE;
            Replace(new AtExprAtValue(pNew));
            return TRUE;
        }
        return Splice(carried.pExpr);
    }
    if (m_pTargetQuery != nullptr) {
        const AtQCol* pMatch = BindToQuery(pValue->GetName(), pValue->GetDataType(), carried.nDataType, TRUE);
        AtExprToken* pNew = nullptr;
        if (pMatch != nullptr && pValue->GetName() != m_editedName) {
            pNew = new AtExprAtValue(new AtQRef(const_cast<AtQCol*>(pMatch)));
        } else if (AtExpr* pNested = Nest(carried.pExpr)) {
            pNew = new AtExprAtValue(pNested);
        }
        // Reached when the reference found no usable column and has no definition, or its
        // definition was refused.
        if (pNew == nullptr) return FALSE;
        Replace(pNew);
        return TRUE;
    }
    return Splice(carried.pExpr);
}

BOOL ExprPasteBinder::RebindQueryRef(AtValue* pValue) {
    const AtQCol* pColumn = pValue->GetQueryColumn();
    const AtExpr* pDefinition = pColumn != nullptr ? pColumn->GetExpression() : nullptr;
    if (m_pTargetQuery != nullptr) {
        // The carried type is passed as 0 because BindToQuery ignores it when bColumnRef is FALSE.
        const AtQCol* pMatch = BindToQuery(pValue->GetName(), pValue->GetDataType(), 0, FALSE);
        if (pMatch != nullptr && pValue->GetName() != m_editedName) {
            Replace(new AtExprAtValue(new AtQRef(const_cast<AtQCol*>(pMatch))));
            return TRUE;
        }
        return Splice(pDefinition);
    }
    if (m_pTargetMetaQuery != nullptr) {
        const IPasteMetaColumn* pMatch = BindToMetaQuery(pValue->GetName(), pValue->GetDataType());
        AtExprToken* pNew = nullptr;
        if (pMatch != nullptr && pValue->GetName() != m_editedName) {
            // If the column yields no reference, pNew stays null and the paste is refused; the
            // definition is not tried as a substitute.
            if (AtValue* pRef = pMatch->CreateColumnRef()) pNew = new AtExprAtValue(pRef);
        } else if (AtExpr* pNested = Nest(pDefinition)) {
            pNew = new AtExprAtValue(pNested);
        }
        if (pNew == nullptr) return FALSE;
        Replace(pNew);
        return TRUE;
    }
    return Splice(pDefinition);
}

BOOL ExprPasteBinder::RebindCatalogColumn(AtValue* pItem) {
    // Only a condition converts the item; RebindColumnMeta does the opposite conversion for the
    // other kinds.
    if (m_nKind != kConditionKind) return TRUE;
    IExprMetaObject* pColumn = pItem->GetMetaColumn();
    if (pColumn == nullptr) return FALSE;  // never a token over a missing column
    Replace(new AtExprAtColumnMeta(pColumn));
    return TRUE;
}

BOOL ExprPasteBinder::RebindColumnMeta() {
    if (m_nKind == kConditionKind) return TRUE;
    const auto* pToken = dynamic_cast<const AtExprMetaToken*>(m_tokens[m_nCurrent]);
    // Null both when the token is not a metadata token and when its object is something other than
    // a column.
    auto* pColumn = pToken != nullptr ? dynamic_cast<AtColumn*>(pToken->GetMetaObject()) : nullptr;
    if (pColumn == nullptr) return FALSE;  // never a token over a missing column
    Replace(new AtExprAtValue(new AtDbCol(pColumn, nullptr, pColumn->GetName(), 0, FALSE, FALSE, FALSE)));
    return TRUE;
}

BOOL ExprPasteBinder::RebindCatalogRef(AtValue* pValue) {
    auto* pRef = static_cast<AtQCatRef*>(pValue);
    if (HasTarget()) {
        // A fresh lookup wins over the carried value, which is used only when the lookup finds
        // nothing.
        if (AtValue* pFound = pRef->Resolve()) {
            Replace(new AtExprAtValue(new AtQCatRef(pFound)));
            return TRUE;
        }
        AtValue* pCarried = pRef->GetValue();
        if (pCarried == nullptr) return FALSE;  // neither found again nor carried
        if (KindOf(pCarried) == AtValueKind::Expression) return Splice(static_cast<AtExpr*>(pCarried));
        // The carried value stays with the reference that is being taken out, so the new token
        // needs a copy.
        AtValue* pCopy = pCarried->Clone();
        if (pCopy == nullptr) return FALSE;
        Replace(new AtExprAtValue(pCopy));
        return TRUE;
    }
    AtValue* pTarget = pRef->GetValue();
    if (pTarget == nullptr) return FALSE;
    // The current token holds the reference, not the item. A condition replaces that token by
    // column metadata; for other kinds nothing changes and the reference stays in the list.
    if (KindOf(pTarget) == AtValueKind::CatalogDataItem) return RebindCatalogColumn(pTarget);
    if (KindOf(pTarget) == AtValueKind::Expression) return Splice(static_cast<AtExpr*>(pTarget));
    return TRUE;
}

// An accepted prompt token stays as it is. Unlike a catalog prompt, it also needs a target.
BOOL ExprPasteBinder::AcceptsPrompt() const { return m_nKind != kConditionKind && HasTarget(); }

BOOL ExprPasteBinder::AcceptsCatalogPrompt() const { return m_nKind != kConditionKind; }

// ---- matching -------------------------------------------------------------------------------

const AtQCol* ExprPasteBinder::BindToQuery(const CString& name, int nDataType, int nCarriedType, BOOL bColumnRef) const {
    // Two passes, so a later column with the right type beats an earlier one that matches by name
    // alone. For a query reference of type 3 named Total, columns Total/5 and Total/3 give the
    // second; with only Total/5 present, the reduced test accepts that one.
    const CObList& columns = m_pTargetQuery->GetColumnList();
    auto exprTypeIs = [&](const AtQCol* c) { return c->GetExpression() != nullptr && c->GetExpression()->GetDataType() == nDataType; };
    auto full = [&](AtQCol* c) {
        if (c->GetName() != name) return false;
        if (bColumnRef) return c->GetDataType() == nCarriedType && exprTypeIs(c);
        return c->GetDataType() == nDataType;
    };
    // For a meta-query reference this drops only the test of the column's own type; the type of
    // its expression must still agree.
    auto reduced = [&](AtQCol* c) { return c->GetName() == name && (!bColumnRef || exprTypeIs(c)); };
    if (const AtQCol* pMatch = FindQCol(columns, full)) return pMatch;
    return FindQCol(columns, reduced);
}

const IPasteMetaColumn* ExprPasteBinder::BindToMetaQuery(const CString& name, int nDataType) const {
    const std::vector<const IPasteMetaColumn*> columns = m_pTargetMetaQuery->GetColumns();
    // An exact match on name and type is sought over the whole list before the name alone is
    // enough.
    for (const IPasteMetaColumn* pColumn : columns)
        if (pColumn->GetName() == name && pColumn->GetDataType() == nDataType) return pColumn;
    for (const IPasteMetaColumn* pColumn : columns)
        if (pColumn->GetName() == name) return pColumn;
    return nullptr;
}

// Counts AtValue tokens over a catalog data item; other tokens in the editor do not use up the
// limit.
int ExprPasteBinder::CountEditorCatalogColumns() const {
    return static_cast<int>(std::count_if(m_editorTokens.begin(), m_editorTokens.end(), [](const AtExprToken* pToken) {
        return KindOf(ValueOf(pToken)) == AtValueKind::CatalogDataItem;
    }));
}

BOOL ExprPasteBinder::TargetRefusesCatalogColumns() const {
    // When both targets are set, the query decides.
    if (m_pTargetQuery != nullptr) return m_pTargetQuery->IsColumnListFixed();
    if (m_pTargetMetaQuery != nullptr) return m_pTargetMetaQuery->IsTemplate();
    return FALSE;
}

// ---- replacing tokens -----------------------------------------------------------------------

void ExprPasteBinder::Replace(AtExprToken* pNew) {
    // The old token is saved before its slot is overwritten. It is not deleted, because the caller
    // owns the removed list.
    m_removed.push_back(m_tokens[m_nCurrent]);
    m_tokens[m_nCurrent] = pNew;
    m_nAdvance = 1;
}

// The inner binder starts its own reference count at 0, so the token that stands for a definition
// does not use up the allowance of the tokens inside it.
BOOL ExprPasteBinder::RebindNested(std::vector<AtExprToken*>& tokens) {
    ExprPasteBinder nested(tokens, m_nKind, m_editedName, m_editorTokens, m_pTargetQuery, m_pTargetMetaQuery, m_removed);
    return nested.RebindAll();
}

BOOL ExprPasteBinder::Splice(const AtExpr* pDefinition) {
    if (pDefinition == nullptr) return FALSE;
    std::vector<AtExprToken*> copies;
    if (!CopyTokens(*pDefinition, copies)) return FALSE;
    // The copies are walked before m_tokens is touched, so a refusal leaves the current token in
    // place.
    if (!RebindNested(copies)) {
        // Copies that the inner walk replaced are already in m_removed and no longer in this list,
        // so nothing is deleted twice.
        DeleteTokens(copies);
        return FALSE;
    }
    m_removed.push_back(m_tokens[m_nCurrent]);
    m_tokens.erase(m_tokens.begin() + static_cast<std::ptrdiff_t>(m_nCurrent));
    m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(m_nCurrent), copies.begin(), copies.end());
    // Steps over the tokens just inserted, which are already re-bound. Three copies put in at
    // index 1 move the walk to index 4, the token after the old reference. An empty definition
    // gives 0, because the following token has moved into the current slot.
    m_nAdvance = copies.size();
    return TRUE;
}

AtExpr* ExprPasteBinder::Nest(const AtExpr* pDefinition) {
    if (pDefinition == nullptr) return nullptr;
    std::vector<AtExprToken*> copies;
    if (!CopyTokens(*pDefinition, copies)) return nullptr;
    if (!RebindNested(copies)) {
        DeleteTokens(copies);
        return nullptr;
    }
    // Copying the whole definition first keeps what it holds besides tokens; its tokens are then
    // exchanged for the re-bound ones. The list being walked is not changed here, so the caller
    // must pass the result to Replace.
    auto* pNested = new AtExpr(*pDefinition);
    pNested->ClearTokens(TRUE);
    for (AtExprToken* pToken : copies) pNested->AddToken(pToken);
    // Parsed last, once the complete token sequence is in place.
    pNested->Parse();
    return pNested;
}
