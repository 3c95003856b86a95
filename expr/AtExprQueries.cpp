// Queries and rewrites over an expression's tokens, and its validation.
#include "AtExpr.h"
#include "AtExprConstantTokens.h"
#include "AtExprOperatorTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprStructuralTokens.h"
#include "AtExprTokenFactory.h"
#include "CollLists.h"
#include "ExprColumnHandle.h"
#include "ExprEnvironment.h"
#include "ExprPrompt.h"
#include "ExprStrings.h"
#include "ExprTokenIds.h"
#include "ExprUserFunctionCall.h"
#include "ZelTextIds.h"

#include <algorithm>

namespace {

// An expression is its own answer; any other value is asked for the expression behind it. The cast
// rests on GetValueKind alone, so a value that reports the kind Expression must be an AtExpr. Null
// in gives null out, which lets callers pass GetCatalogValue() untested.
AtExpr* ReferencedExpressionOf(AtValue* value) {
    if (!value) return nullptr;
    if (value->GetValueKind() == AtValueKind::Expression) return static_cast<AtExpr*>(value);
    return value->GetReferencedExpression();
}

// The meta-query column a column reference holds; null for other tokens.
const IExprColumnHandle* ColumnHandleOf(const AtExprToken* token) {
    AtValue* v = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
    return v && v->GetValueKind() == AtValueKind::ColumnRef ? v->GetColumnHandle() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- aggregates

BOOL AtExpr::HasSingleAggregate() const {
    // A reference counts once however many aggregates its value contains: a lone reference to a
    // value with two totals gives TRUE, and FALSE once a total among this expression's own tokens
    // stands next to it.
    int count = 0;
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() == TokId::AtValue) {
            if (AtValue* v = token->GetReferencedValue(); v && v->ContainsAggregate()) ++count;
        } else if (token->IsAggregate()) {
            ++count;
        }
    }
    return count == 1;
}

BOOL AtExpr::HasAggregateWithoutFor() const { return HasAggregateWithoutFor(0); }

// Looks first into the catalog expressions referred to, then at the tokens here. Passing
// kMaxExprReferenceDepth answers FALSE, which ends a ring of expressions that refer to each other;
// the test against this only stops a direct self-reference.
BOOL AtExpr::HasAggregateWithoutFor(int depth) const {
    if (depth > kMaxExprReferenceDepth) return FALSE;
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() != TokId::AtValue) continue;
        AtValue* v = token->GetReferencedValue();
        if (!v || v->GetValueKind() != AtValueKind::CatalogRef || !v->ContainsAggregate()) continue;
        if (AtExpr* catalogExpr = ReferencedExpressionOf(v->GetCatalogValue()))
            if (catalogExpr != this && catalogExpr->HasAggregateWithoutFor(depth + 1)) return TRUE;
    }
    // Only the numbers are compared, not which aggregate a for belongs to: total(a for b) /
    // total(c) has two aggregates and one for, so 2 > 1 gives TRUE. References are not counted;
    // the loop above has dealt with the catalog ones.
    int aggregates = 0;
    int fors = 0;
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() == TokId::BreakFor)
            ++fors;
        else if (token->GetId() != TokId::AtValue && token->IsAggregate())
            ++aggregates;
    }
    return aggregates > fors;
}

BOOL AtExpr::AnyAggregateWithoutFor() const { return AnyAggregateWithoutFor(0); }

BOOL AtExpr::AnyAggregateWithoutFor(int depth) const {
    if (depth > kMaxExprReferenceDepth) return FALSE;
    // This calls the version without a depth, so the walk through catalog references starts at 0
    // again for each query column; depth here counts only the steps from query column to query
    // column.
    if (HasAggregateWithoutFor()) return TRUE;
    for (AtExprToken* token : m_tokens) {
        AtValue* v = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
        if (!v || v->GetValueKind() != AtValueKind::QueryColumnRef) continue;
        if (AtExpr* e = v->GetReferencedExpression(); e && e != this && e->AnyAggregateWithoutFor(depth + 1))
            return TRUE;
    }
    return FALSE;
}

BOOL AtExpr::HasPassThroughFunction() const {
    return std::any_of(m_tokens.begin(), m_tokens.end(),
                       [](AtExprToken* t) { return t->GetId() == TokId::DatabasePassThroughFunction; });
}

void AtExpr::MarkUserFunctions() {
    for (AtExprToken* token : m_tokens)
        if (IExprUserFunctionCall* call = token->GetUserFunctionCall()) call->SetFormFlag(1);
}

void AtExpr::ForgetUserFunctionDefinitions() {
    for (AtExprToken* token : m_tokens)
        if (token->GetId() == TokId::UserFunction) token->ReleaseDefinition();
}

// ---------------------------------------------------------------- dependencies

BOOL AtExpr::DependsOn(const AtQCol* column) const { return DependsOn(column, 0); }

// Follows query column references only, so a column reached through a catalog reference is not
// found. If this expression uses B and B's expression uses C, asking for C gives TRUE at depth 1.
// InlineColumn relies on the answer to refuse an expression that leads back to the column.
BOOL AtExpr::DependsOn(const AtQCol* column, int depth) const {
    if (depth > kMaxExprReferenceDepth) return FALSE;
    for (AtExprToken* token : m_tokens) {
        AtValue* v = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
        if (!v || v->GetValueKind() != AtValueKind::QueryColumnRef) continue;
        if (v->GetQueryColumn() == column) return TRUE;
        if (AtExpr* e = v->GetReferencedExpression(); e && e != this && e->DependsOn(column, depth + 1))
            return TRUE;
    }
    return FALSE;
}

// Adds the directly referenced columns in order of first use, without looking into their
// expressions. The list is not cleared first, and a column already in it is not added again, so
// one list can gather the columns of several expressions.
void AtExpr::CollectReferencedValues(std::vector<AtQCol*>& list) const {
    for (AtExprToken* token : m_tokens) {
        AtValue* v = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
        if (!v || v->GetValueKind() != AtValueKind::QueryColumnRef) continue;
        AtQCol* column = v->GetQueryColumn();
        if (column && std::find(list.begin(), list.end(), column) == list.end()) list.push_back(column);
    }
}

BOOL AtExpr::RefersToCatalogData() const {
    for (AtExprToken* token : m_tokens) {
        AtValue* v = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
        if (!v) continue;
        const AtValueKind kind = v->GetValueKind();
        if (kind == AtValueKind::CatalogDataItem || kind == AtValueKind::CatalogRef) return TRUE;
        if (kind == AtValueKind::Expression && v != this && static_cast<AtExpr*>(v)->RefersToCatalogData())
            return TRUE;
    }
    return FALSE;
}

// ---------------------------------------------------------------- prompts

BOOL AtExpr::FindPromptTokens(std::vector<AtExprToken*>* list, BOOL collect) const {
    BOOL found = FALSE;
    for (AtExprToken* token : m_tokens) {
        if (token->IsPromptToken()) {
            if (!collect) return TRUE;
            if (list) list->push_back(token);
            found = TRUE;
        } else if (token->GetId() == TokId::AtValue) {
            AtValue* v = token->GetReferencedValue();
            if (v && v->GetValueKind() == AtValueKind::CatalogRef) {
                AtExpr* e = ReferencedExpressionOf(v->GetCatalogValue());
                // Prompts inside a catalog expression are listed as pointers to that expression's
                // own tokens. The list only borrows them, so they must not be used after that
                // expression changes its tokens.
                if (e && e != this && e->FindPromptTokens(list, collect)) {
                    if (!collect) return TRUE;
                    found = TRUE;
                }
            }
        }
    }
    return found;
}

BOOL AtExpr::SharesPromptNameWith(const std::vector<const AtExpr*>& others) const {
    std::vector<AtExprToken*> mine;
    FindPromptTokens(&mine, TRUE);
    for (const AtExpr* other : others) {
        if (!other) continue;
        std::vector<AtExprToken*> theirs;
        other->FindPromptTokens(&theirs, TRUE);
        for (AtExprToken* a : mine) {
            const CString name = a->GetPromptName();
            // Prompts without a name are skipped; otherwise two unnamed ones would count as
            // sharing a name.
            if (name.IsEmpty()) continue;
            for (AtExprToken* b : theirs)
                if (name.CompareNoCase(b->GetPromptName()) == 0) return TRUE;
        }
    }
    return FALSE;
}

DWORD AtExpr::GetOtherReferencedColumnFlag(const AtQCol* excluded) const {
    for (AtExprToken* token : m_tokens) {
        AtValue* v = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
        if (v && v->GetValueKind() == AtValueKind::QueryColumnRef && v->GetQueryColumn() != excluded)
            return v->GetQueryColumnFlagWord();
    }
    return 0;
}

BOOL AtExpr::UsesPromptOnlyAsList(const void* prompt) const { return UsesPromptOnlyAsList(prompt, 0); }

// Starts from TRUE and looks for a use that breaks the rule, so an expression without the prompt
// answers TRUE. Prompts are matched by object, not by name.
BOOL AtExpr::UsesPromptOnlyAsList(const void* prompt, int depth) const {
    BOOL answer = TRUE;
    if (depth > kMaxExprReferenceDepth) return answer;
    auto isSpace = [](char c) { return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == ' '; };
    for (size_t i = 0; i < m_tokens.size(); ++i) {
        AtExprToken* token = m_tokens[i];
        if (token->GetId() == TokId::AtValue) {
            AtValue* v = token->GetReferencedValue();
            if (v && v->GetValueKind() == AtValueKind::CatalogRef) {
                AtExpr* e = ReferencedExpressionOf(v->GetCatalogValue());
                if (e && e != this && !e->IsEmpty()) answer = e->UsesPromptOnlyAsList(prompt, depth + 1);
            }
            continue;
        }
        if (!token->IsPromptToken() || token->GetPromptObject() != prompt) continue;
        bool mark = false;
        bool ended = false;
        // Looks at the prompt itself and at most two tokens before it. For In ( prompt, the
        // parenthesis at step 1 leaves mark false, then In at step 2 sets mark and ends the search
        // with answer unchanged. For = prompt, step 1 sets answer to FALSE.
        for (int examined = 0; examined < 3 && !ended; ++examined) {
            // Stops at the start of the list; with the prompt at index 1, step 2 would make the
            // unsigned index wrap round.
            if (i < static_cast<size_t>(examined)) break;
            AtExprToken* t = m_tokens[i - static_cast<size_t>(examined)];
            if (t->GetId() == TokId::TypeInSql) {
                CString text;
                t->GetText(text, nullptr);
                text.MakeUpper();
                const std::string& s = text.Str();
                const size_t exists = s.rfind("EXISTS");
                const size_t in = s.rfind("IN");
                size_t keyword = std::string::npos;
                size_t keywordLength = 0;
                // The keyword that ends last in the text wins, as it is the one nearest the
                // prompt. In EXISTS (Y) AND X IN ( the choice falls on IN, whose end lies behind
                // that of EXISTS.
                if (exists != std::string::npos && (in == std::string::npos || exists + 6 >= in + 2)) {
                    keyword = exists;
                    keywordLength = 6;
                }
                if (in != std::string::npos && (keyword == std::string::npos || in + 2 > keyword + keywordLength)) {
                    keyword = in;
                    keywordLength = 2;
                }
                if (keyword == std::string::npos) {
                    answer = FALSE;
                } else {
                    const std::string behind = s.substr(keyword + keywordLength);
                    const size_t paren = s.rfind('(');
                    if (behind.find('(') == std::string::npos || paren == std::string::npos) {
                        answer = FALSE;
                    } else {
                        const std::string after = s.substr(paren + 1);
                        // For the text X IN ( the keyword is at 2 and the parenthesis at 5, so
                        // between is substr(4, 1), one blank, and after is empty: both pass. For X
                        // IN (1, the part after the parenthesis ends in a comma, and answer
                        // becomes FALSE.
                        const std::string between = s.substr(keyword + keywordLength, paren - keyword - keywordLength);
                        const bool afterOk = after.empty() || isSpace(after.back());
                        const bool betweenOk = between.empty() || isSpace(between.back());
                        answer = afterOk && betweenOk;
                    }
                    mark = true;
                }
            } else if (t->GetPrecedence() != 0) {
                const int id = t->GetId();
                if (id == TokId::LeftParen || id == TokId::RightParen) {
                    mark = false;
                } else if (id == TokId::In || id == TokId::Any || id == TokId::All || id == TokId::Exists) {
                    mark = true;
                    ended = true;
                } else {
                    answer = FALSE;
                    mark = true;
                    ended = true;
                }
            }
            if (!ended && examined == 2) {
                answer = FALSE;
                ended = true;
            }
        }
        // Here mark is still false when, for example, the prompt is the first token or has only an
        // opening parenthesis before it: no list word was found.
        if (!mark) answer = FALSE;
    }
    return answer;
}

BOOL AtExpr::RebindPrompts(const IExprPromptHolderMap& map) {
    BOOL changed = FALSE;
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() != TokId::Prompt) continue;
        const IExprPrompt* prompt = token->GetPrompt();
        if (!prompt) continue;
        // A prompt unknown to the map, or one whose holder is empty, keeps its present holder; an
        // empty holder would leave the token without a prompt.
        IExprPromptHolder* holder = map.FindHolder(prompt);
        if (!holder || !holder->GetPrompt()) continue;
        token->SetPromptHolder(holder);
        changed = TRUE;
    }
    return changed;
}

// Copies answers into the prompts this expression already has, where RebindPrompts swaps the
// holders. The inner loop does not stop at the first match, so of two holders with the same name
// the later one decides the value. Names are compared without regard to case.
void AtExpr::ApplyPromptAnswers(const std::vector<IExprPromptHolder*>& holders) {
    for (AtExprToken* token : m_tokens) {
        if (!token->IsPromptToken()) continue;
        IExprPrompt* prompt = token->GetPrompt();
        if (!prompt) continue;
        const CString name = prompt->GetPromptName();
        for (IExprPromptHolder* holder : holders) {
            const IExprPrompt* other = holder ? holder->GetPrompt() : nullptr;
            if (!other || other == prompt || name.CompareNoCase(other->GetPromptName()) != 0) continue;
            prompt->SetValueText(other->GetValueText());
            if (prompt->IsTypeInPrompt() && other->IsTypeInPrompt()) prompt->SetTypedText(other->GetTypedText());
        }
    }
}

// ---------------------------------------------------------------- meta-query columns

BOOL AtExpr::RefersToColumnHandle(const IExprColumnHandle* column) const { return RefersToColumnHandle(column, 0); }

// A plain column is compared by id; a calculation is not compared itself but followed into its
// expression. For a calculation over the plain columns 3 and 7, asking for column 7 gives TRUE.
BOOL AtExpr::RefersToColumnHandle(const IExprColumnHandle* column, int depth) const {
    if (!column || depth > kMaxExprReferenceDepth) return FALSE;
    for (AtExprToken* token : m_tokens) {
        const IExprColumnHandle* held = ColumnHandleOf(token);
        if (!held) continue;
        if (!held->IsCalculation()) {
            if (held->GetColumnId() == column->GetColumnId()) return TRUE;
        } else if (const AtExpr* e = held->GetColumnExpression();
                   e && e != this && e->RefersToColumnHandle(column, depth + 1)) {
            return TRUE;
        }
    }
    return FALSE;
}

void AtExpr::InlineColumnHandle(const IExprColumnHandle* column) { InlineColumnHandle(column, 0); }

// Replaces references in this expression and also in the expressions of other columns that lead to
// the column. Those are changed in place, so whoever else uses them sees the change too.
void AtExpr::InlineColumnHandle(const IExprColumnHandle* column, int depth) {
    if (!column || depth > kMaxExprReferenceDepth) return;
    const LONG id = column->GetColumnId();
    // Each pass replaces one reference; references that cannot be replaced
    // soundly are kept, so the passes end.
    for (int pass = 0; pass < 100000; ++pass) {
        bool changed = false;
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            const IExprColumnHandle* held = ColumnHandleOf(m_tokens[i]);
            if (!held) continue;
            AtExpr* source = held->GetColumnExpression();
            if (held->GetColumnId() != id) {
                if (source && source != this && source->RefersToColumnHandle(column))
                    source->InlineColumnHandle(column, depth + 1);
                continue;
            }
            // No expression, or one that refers to the column again: nothing
            // sound to put in its place.
            if (!source || source == this || source->RefersToColumnHandle(column)) continue;
            // A whole copy of the column's expression gives up its tokens.
            AtExpr copy(*source);
            std::vector<AtExprToken*> tokens;
            // More than one token needs parentheses: with a + b in place of X, X * 2 has to become
            // (a + b) * 2, as a + b * 2 would multiply only b.
            const bool wrap = copy.GetTokenCount() > 1;
            if (wrap) tokens.push_back(new AtExprLeftParenthesis);
            tokens.insert(tokens.end(), copy.m_tokens.begin(), copy.m_tokens.end());
            // The new list has taken over the token pointers; clearing the copy's list keeps its
            // destructor from releasing the same tokens a second time.
            copy.m_tokens.clear();
            if (wrap) tokens.push_back(new AtExprRightParenthesis);
            m_tokens[i]->Release();
            m_tokens.erase(m_tokens.begin() + static_cast<std::ptrdiff_t>(i));
            m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(i), tokens.begin(), tokens.end());
            m_parsed = FALSE;
            changed = true;
            break;
        }
        if (!changed) break;
    }
}

// ---------------------------------------------------------------- comparison and rewrites

BOOL AtExpr::HasSameTokens(const AtExpr* other) const {
    // No expression and an empty one count as the same. Otherwise the options must agree and the
    // tokens are paired by position, so a + b and b + a differ.
    if (!other) return IsEmpty();
    if (m_prefilter != other->m_prefilter) return FALSE;
    if (m_aggregateOption != other->m_aggregateOption) return FALSE;
    if (m_tokens.size() != other->m_tokens.size()) return FALSE;
    for (size_t i = 0; i < m_tokens.size(); ++i)
        if (!m_tokens[i]->IsEqual(*other->m_tokens[i])) return FALSE;
    return TRUE;
}

BOOL AtExpr::IsEquivalentTo(const AtExpr* other) const {
    if (!other) return IsEmpty();
    if (GetName() != other->GetName()) return FALSE;
    return HasSameTokens(other);
}

// Gives a new expression that the caller owns, or null when this expression is empty or the part
// to remove is not bounded by And. This expression is not changed. With a null or empty other
// nothing is removed and a full copy comes back.
AtExpr* AtExpr::RemoveConjunct(const AtExpr* other) const {
    if (!other || other->IsEmpty()) return new AtExpr(*this);
    if (IsEmpty()) return nullptr;
    const std::vector<AtExprToken*>& mine = m_tokens;
    const std::vector<AtExprToken*>& theirs = other->m_tokens;
    size_t matchStart = mine.size();
    // A candidate counts only when a token follows the matched ones.
    for (size_t start = 0; start + theirs.size() < mine.size(); ++start) {
        bool match = true;
        for (size_t k = 0; k < theirs.size() && match; ++k) match = theirs[k]->IsEqual(*mine[start + k]) != 0;
        if (match) {
            matchStart = start;
            break;
        }
    }
    AtExprToken* before = nullptr;
    AtExprToken* after = nullptr;
    size_t beforeIndex = 0;
    size_t afterIndex = mine.size();
    if (matchStart < mine.size()) {
        if (matchStart > 0) {
            beforeIndex = matchStart - 1;
            before = mine[beforeIndex];
        }
        afterIndex = matchStart + theirs.size();
        after = afterIndex < mine.size() ? mine[afterIndex] : nullptr;
    } else {
        beforeIndex = mine.size() - 1;
        before = mine[beforeIndex];
    }
    // A neighbour other than And, such as Or, means that the matched tokens may be part of a
    // larger term; taking them out could change its meaning, so the answer is null.
    if (after && after->GetId() != TokId::And) return nullptr;
    if (before && before->GetId() != TokId::And) return nullptr;
    auto* result = new AtExpr(m_kind);
    result->SetName(GetName());
    result->SetPrefilter(m_prefilter);
    // For a And b And c without b, before is index 1 and after is index 3: a is copied, a new And
    // is added, and copying goes on from index 4 with c. Without a instead, before is null and
    // nothing is copied first, so no And is put in front of b.
    const size_t copyEnd = before ? beforeIndex : 0;
    for (size_t i = 0; i < copyEnd; ++i) result->AddToken(CloneExprToken(*mine[i]));
    if (after) {
        if (result->GetTokenCount() > 0) result->AddToken(new AtExprOperatorAnd);
        for (size_t i = afterIndex + 1; i < mine.size(); ++i) result->AddToken(CloneExprToken(*mine[i]));
    }
    result->Parse();
    return result;
}

void AtExpr::ExpandReferences(const std::vector<AtQCol*>* excluded, BOOL includeCatalogReferences) {
    ExpandReferences(excluded, includeCatalogReferences, 0);
}

void AtExpr::ExpandReferences(const std::vector<AtQCol*>* excluded, BOOL includeCatalogReferences, int depth) {
    if (depth > kMaxExprReferenceDepth) return;
    std::vector<AtExprToken*> result;
    for (AtExprToken* token : m_tokens) {
        AtExpr* source = nullptr;
        if (token->GetId() == TokId::AtValue) {
            AtValue* v = token->GetReferencedValue();
            if (v && v->GetValueKind() == AtValueKind::QueryColumnRef) {
                AtQCol* column = v->GetQueryColumn();
                const bool isExcluded =
                    excluded && std::find(excluded->begin(), excluded->end(), column) != excluded->end();
                if (!isExcluded) source = v->GetReferencedExpression();
            } else if (v && includeCatalogReferences && v->GetValueKind() == AtValueKind::CatalogRef) {
                AtValue* catalogValue = v->GetCatalogValue();
                if (catalogValue && catalogValue->GetValueKind() == AtValueKind::Expression)
                    source = static_cast<AtExpr*>(catalogValue);
            }
        }
        if (!source || source == this) {
            // Kept tokens are cloned as well, because DeleteTokens below drops the old ones.
            if (AtExprToken* copy = CloneExprToken(*token)) result.push_back(copy);
            continue;
        }
        // Expands the source first, so that its tokens are copied with their own references
        // already replaced. This changes the source too, not just this expression. Past the depth
        // limit a source stays as it is and may still hold references.
        source->ExpandReferences(excluded, includeCatalogReferences, depth + 1);
        const bool wrap = source->GetTokenCount() > 1;
        if (wrap) result.push_back(new AtExprLeftParenthesis);
        for (AtExprToken* inner : source->m_tokens)
            if (AtExprToken* copy = CloneExprToken(*inner)) result.push_back(copy);
        if (wrap) result.push_back(new AtExprRightParenthesis);
    }
    // The old tokens go only after the new list is complete, since the sources are reached through
    // the values these tokens refer to.
    DeleteTokens();
    m_tokens.swap(result);
    m_parsed = FALSE;
    Parse();
}

void AtExpr::InlineColumn(AtQCol* column) { InlineColumn(column, 0); }

// Works like InlineColumnHandle, but a column is known by its pointer and the tokens are cloned
// one by one. If Net is Price - Tax, then Net * 2 becomes (Price - Tax) * 2.
void AtExpr::InlineColumn(AtQCol* column, int depth) {
    if (depth > kMaxExprReferenceDepth) return;
    // Each pass replaces one reference; a column whose expression refers to
    // itself can not make the loop endless.
    for (int pass = 0; pass < 100000; ++pass) {
        bool changed = false;
        for (size_t i = 0; i < m_tokens.size(); ++i) {
            AtValue* v = m_tokens[i]->GetId() == TokId::AtValue ? m_tokens[i]->GetReferencedValue() : nullptr;
            if (!v || v->GetValueKind() != AtValueKind::QueryColumnRef) continue;
            AtExpr* source = v->GetReferencedExpression();
            if (v->GetQueryColumn() != column) {
                if (source && source != this && source->DependsOn(column)) source->InlineColumn(column, depth + 1);
                continue;
            }
            std::vector<AtExprToken*> copies;
            if (source && source != this && !source->DependsOn(column)) {
                const bool wrap = source->GetTokenCount() > 1;
                if (wrap) copies.push_back(new AtExprLeftParenthesis);
                for (AtExprToken* inner : source->m_tokens)
                    if (AtExprToken* copy = CloneExprToken(*inner)) copies.push_back(copy);
                if (wrap) copies.push_back(new AtExprRightParenthesis);
            } else {
                // Nothing sound to put in its place (no expression, or one
                // that refers to the column again): keep the reference.
                continue;
            }
            m_tokens[i]->Release();
            m_tokens.erase(m_tokens.begin() + static_cast<std::ptrdiff_t>(i));
            m_tokens.insert(m_tokens.begin() + static_cast<std::ptrdiff_t>(i), copies.begin(), copies.end());
            m_parsed = FALSE;
            changed = true;
            break;
        }
        if (!changed) break;
    }
}

// Replaces direct references only. A reference to another column that depends on oldColumn is left
// alone, and that column is returned so that the caller can deal with it; of several such columns
// it is the last in token order. Null comes back when there is none or when both columns are the
// same.
AtQCol* AtExpr::ReplaceColumnReference(AtQCol* oldColumn, AtQCol* newColumn) {
    AtQCol* dependent = nullptr;
    if (oldColumn == newColumn) return nullptr;
    for (AtExprToken*& token : m_tokens) {
        AtValue* v = token->GetId() == TokId::AtValue ? token->GetReferencedValue() : nullptr;
        if (!v || v->GetValueKind() != AtValueKind::QueryColumnRef) continue;
        if (v->GetQueryColumn() == oldColumn) {
            AtValue* reference = GetExprEnvironment().CreateQueryColumnReference(newColumn);
            if (!reference) continue;
            AtExprToken* replacement = new AtExprAtValue(reference);
            token->Release();
            token = replacement;
            m_parsed = FALSE;
        } else if (AtExpr* e = v->GetReferencedExpression(); e && e != this && e->DependsOn(oldColumn)) {
            dependent = v->GetQueryColumn();
        }
    }
    return dependent;
}

// op picks the form: 0 between, 1 not between, 2 in, 3 not in, and 4 to 9 the comparisons =, <>,
// <, <=, > and >=. A null pointer among the values asks for missing values. If the expression has
// tokens, the values 10 and null with op 4 add And ( col is missing Or col = 10 ).
BOOL AtExpr::AppendColumnCondition(AtQCol* column, const std::vector<const CString*>& values, int op) {
    IExprEnvironment& env = GetExprEnvironment();
    std::vector<const CString*> texts;
    bool wantsMissing = false;
    for (const CString* value : values) {
        if (value)
            texts.push_back(value);
        else
            wantsMissing = true;
    }
    // This also guards the index into kComparison. An op outside 0 to 9 drops the values but not
    // the test for missing ones.
    const bool opValid = op >= 0 && op <= 9;
    const bool hasValues = !texts.empty() && opValid;
    const int type = env.GetQueryColumnDataType(column);
    static constexpr int kConstantIds[8] = {0, 0, TokId::NumberConst, TokId::StringConst, TokId::DateConst,
                                            TokId::TimeConst, TokId::DateTimeConst, TokId::IntervalConst};
    // A column whose type takes no constants gets no condition at all
    // (nothing half-built is left behind).
    if (hasValues && (type < 2 || type > 7)) return FALSE;
    const int constantId = hasValues ? kConstantIds[type] : 0;

    std::vector<AtExprToken*> added;
    auto add = [&added](AtExprToken* token) { added.push_back(token); };
    auto reference = [&]() -> AtExprToken* { return new AtExprAtValue(env.CreateQueryColumnReference(column)); };
    auto constant = [&](const CString& text) -> AtExprToken* {
        AtExprToken* token = CreateExprTokenFromValue(constantId, ExprTokenValue());
        if (auto* c = dynamic_cast<AtExprConstantToken*>(token)) c->SetValueText(text);
        return token;
    };

    if (!m_tokens.empty()) add(new AtExprOperatorAnd);
    // The parentheses keep the Or together; without them an And in front would take in only the
    // missing test, since And binds tighter than Or.
    const bool wrapped = wantsMissing && hasValues;
    if (wrapped) add(new AtExprLeftParenthesis);
    if (wantsMissing) {
        add(reference());
        if (op == 5)
            add(new AtExprOperatorIsNotMissing);
        else
            add(new AtExprOperatorIsMissing);
    }
    if (wrapped) add(new AtExprOperatorOr);
    if (hasValues) {
        add(reference());
        const bool several = texts.size() > 1;
        static constexpr int kComparison[10] = {0, 0, 0, 0, TokId::Equal, TokId::NotEqual, TokId::LessThan,
                                                TokId::LessEqual, TokId::GreaterThan, TokId::GreaterEqual};
        // A comparison takes one value. With several, op 4 goes on to the last branch: = with 10
        // and 20 becomes col In (10, 20).
        if (op >= 4 && !several) {
            add(CreateExprToken(kComparison[op]));
            add(constant(*texts[0]));
        } else if (op == 0 || op == 1) {
            if (op == 1) add(new AtExprOperatorNot);
            add(new AtExprOperatorBetween);
            for (size_t i = 0; i < texts.size(); ++i) {
                if (i > 0) add(new AtExprOperatorAnd);
                add(constant(*texts[i]));
            }
        } else {
            if (op == 3) add(new AtExprOperatorNot);
            add(new AtExprOperatorIn);
            add(new AtExprLeftParenthesis);
            for (size_t i = 0; i < texts.size(); ++i) {
                if (i > 0) add(new AtExprComma);
                add(constant(*texts[i]));
            }
            add(new AtExprRightParenthesis);
        }
    }
    if (wrapped) add(new AtExprRightParenthesis);
    // The expression is touched only here, after the last early return, so a refused call leaves
    // it unchanged.
    for (AtExprToken* token : added) AddToken(token);
    return TRUE;
}

// ---------------------------------------------------------------- validation

BOOL AtExpr::Validate(CObList* errors, BOOL quiet) {
    if (!ShouldValidate(errors, quiet)) return FALSE;
    IExprEnvironment& env = GetExprEnvironment();
    auto addError = [&](int kind, UINT message, const CString& text) {
        if (quiet || !errors) return;
        if (CObject* error = env.CreateInvalidExprError(kind, message, text)) errors->AddTail(error);
    };
    BOOL result = IsValid();
    if (!result) {
        CString text;
        GetDisplayText(text);
        addError(0, IDS_EXPR_INVALID, text);
    }
    // The checks go on after a failure, so one call can gather the errors of several tokens.
    for (AtExprToken* token : m_tokens) {
        if (token->GetId() == TokId::AtValue) {
            AtValue* v = token->GetReferencedValue();
            if (!v) {
                result = FALSE;
            } else if (!v->Validate(nullptr, TRUE) && !v->IsSingleOperand()) {
                addError(1, IDS_EXPR_UNUSABLE_REFERENCE, v->GetName());
                result = FALSE;
            }
        } else if (token->IsPromptToken()) {
            if (!token->ValidateToken(quiet ? nullptr : errors, quiet)) result = FALSE;
        } else if (token->GetId() == TokId::UserFunction) {
            IExprUserFunctionCall* call = token->GetUserFunctionCall();
            if (!call || !call->HasDefinition()) {
                CString name;
                token->GetText(name, nullptr);
                addError(2, IDS_EXPR_UNDEFINED_FUNCTION, name);
                result = FALSE;
            }
        }
    }
    return result;
}
