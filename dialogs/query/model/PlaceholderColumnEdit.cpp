/*
 * Reads a placeholder into editable values, builds a column from the edited values and swaps it
 * into the meta-query. FromColumn takes the column's flags and then searches filters and
 * calculations for uses that lock them. MakeColumn builds a column under the old id, and
 * ReplacePlaceholder puts its body wherever the old one was held. Two columns can compare equal
 * and still have different bodies; the swap rests on that difference.
 */
#include "dialogs/query/model/PlaceholderColumnEdit.h"

#include <algorithm>
#include <vector>

#include "AtExpr.h"
#include "AtExprTokenFactory.h"
#include "CrosstabMetaQuery.h"
#include "ExprTokenEdits.h"
#include "ExprTokenIds.h"
#include "ColumnKinds.h"
#include "ColumnVisitors.h"
#include "MetaQuery.h"
#include "MetaQueryParts.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace querydlg {

namespace {

// The query data types in the order of the type names.
constexpr int kOfferedTypes[] = {0, 2, 3, 4, 5, 6, 7};

CString Trimmed(const CString& text) {
    CString t = text;
    t.Trim();
    return t;
}

// Collects the columns the expression refers to and looks for the id among them; a filter that is
// not set refers to nothing.
bool RefersTo(const AtExpr* pExpression, LONG nId) {
    if (pExpression == nullptr) return false;
    ColumnList references;
    CollectColumnReferences(pExpression, references);
    return std::any_of(references.begin(), references.end(), [nId](const Column& c) { return c.GetId() == nId; });
}

// Points every reference to the column's id at the column's body; true
// when a reference changed.
bool Repoint(AtExpr* pExpr, const Column& column) {
    // The expression GetEmptyExpression hands out is skipped like null, so it is never edited
    // here.
    if (pExpr == nullptr || pExpr == GetEmptyExpression()) return false;
    bool bChanged = false;
    const auto& tokens = pExpr->GetTokens();
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Column used = ColumnOfReference(ValueOfToken(tokens[i]));
        // A reference that already holds the new body is passed over, so a second call with the
        // same column changes nothing and answers false.
        if (used != column || used.GetBody() == column.GetBody()) continue;
        ReplaceExprToken(*pExpr, i,
                         CreateExprTokenFromValue(TokId::AtValue, ExprTokenValue(ExprTokenValue::ColumnHandle, column.GetBody())));
        bChanged = true;
    }
    // Parsed once, after the last replacement, and not at all when no token changed.
    if (bChanged) pExpr->Parse();
    return bChanged;
}

}  // namespace

std::vector<Column> ReplacePlaceholder(MetaQuery& metaQuery, const Column& edited) {
    metaQuery.AddColumn(edited);
    // A cell whose column compares equal may still hold the old body; the assignment gives it the
    // new one.
    if (auto* pCrosstab = dynamic_cast<CrosstabMetaQuery*>(&metaQuery))
        for (const auto& pCell : pCrosstab->GetCells())
            if (pCell->column == edited) pCell->column = edited;
    std::vector<Column> changed;
    for (const auto& entry : metaQuery.GetColumnTable())
        if (Repoint(entry.second.GetExpression(), edited)) changed.push_back(entry.second);
    // A changed filter is not reported: the result names columns only.
    if (auto* pStructured = dynamic_cast<StructuredMetaQuery*>(&metaQuery))
        for (int nKind = 0; nKind < FilterKind::Count; ++nKind) Repoint(pStructured->GetFilterSet().GetFilter(nKind), edited);
    return changed;
}

std::vector<std::pair<int, CString>> PlaceholderTypeChoices() {
    std::vector<std::pair<int, CString>> choices;
    const CString names = ZelGetString(IDS_PLACEHOLDER_TYPE_NAMES);
    int nIndex = 0;
    // Types and names are paired by position in the tab-separated text: type 0 takes part 0, type
    // 2 takes part 1 and type 7 takes part 6. A missing part gives an empty name, and the type is
    // still offered.
    for (int type : kOfferedTypes) {
        CString name;
        if (!AfxExtractSubString(name, names.GetString(), nIndex++, '\t')) name.Empty();
        choices.emplace_back(type, name);
    }
    return choices;
}

PlaceholderColumnEdit PlaceholderColumnEdit::FromColumn(const Column& column, const MetaQuery* pMetaQuery) {
    PlaceholderColumnEdit edit;
    if (column.IsNull()) return edit;
    const ColumnInfoVisitor info(column);
    edit.name = info.GetName();
    edit.prompt = info.GetPromptText();
    edit.type = info.GetDataType();
    edit.optional = info.IsDirectColumn() == FALSE;
    edit.multiple = info.IsSingleValued() == FALSE;
    edit.option = info.IsPlaceHolderOption() != FALSE;
    if (pMetaQuery == nullptr || !pMetaQuery->HasColumn(column.GetId())) return edit;

    if (const auto* pStructured = dynamic_cast<const StructuredMetaQuery*>(pMetaQuery)) {
        const QueryFilterSet& filters = pStructured->GetFilterSet();
        for (int nKind = 0; nKind < FilterKind::Count; ++nKind)
            if (RefersTo(filters.GetFilter(nKind), column.GetId())) {
                // A filter already sets every lock the calculations below could set, so the search
                // ends here.
                edit.typeLocked = edit.optionalLocked = edit.multipleLocked = true;
                return edit;
            }
    }
    // Every column of the table: a crosstab's cells are not among its
    // placed columns.
    for (const auto& [nOther, other] : pMetaQuery->GetColumnTable()) {
        if (nOther == column.GetId()) continue;
        if (!ColumnInfoVisitor(other).IsCalculation() || !CalcPlaceHolder::UsesColumn(other, column)) continue;
        edit.typeLocked = true;
        // A calculation over this single placeholder and a multiple one
        // repeats for each column the multiple one binds: this one must
        // stay single.
        ColumnList references;
        CollectColumnReferences(other.GetExpression(), references);
        const bool bUsesMultiple = std::any_of(references.begin(), references.end(), [&](const Column& used) {
            if (used.GetId() == column.GetId()) return false;
            const ColumnInfoVisitor usedInfo(used);
            return !usedInfo.IsSingleValued() && !usedInfo.IsCalculation();
        });
        // With a calculation over single A and multiple B, editing A locks its multiple switch.
        // Editing B does not, since B is already multiple and the other column it finds is single.
        if (bUsesMultiple && !edit.multiple) edit.multipleLocked = true;
    }
    return edit;
}

bool PlaceholderColumnEdit::CanAccept() const { return !Trimmed(name).IsEmpty(); }

Column PlaceholderColumnEdit::MakeColumn(const Column& original) const {
    const CString trimmedName = Trimmed(name), trimmedPrompt = Trimmed(prompt);
    // Two switches are the reverse of the column's flags, as in FromColumn: optional set gives a
    // column that is not direct, multiple set gives one that is not single-valued.
    const BOOL bDirect = optional ? FALSE : TRUE, bSingle = multiple ? FALSE : TRUE, bOption = option ? TRUE : FALSE;
    if (original.IsNull()) return Column(trimmedName, trimmedPrompt, type, bDirect, bSingle, bOption);
    return Column(original.GetId(), trimmedName, trimmedPrompt, type, bDirect, bSingle, bOption);
}

}  // namespace querydlg
