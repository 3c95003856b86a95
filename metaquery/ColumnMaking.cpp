/*
 * Builds meta-query columns from expressions, query columns and catalog values, and goes the other
 * way to make query columns from them. Expressions are cloned on the way in, so a new column does
 * not share its expression tree with its source. Where a reference has to be wrapped first, a
 * temporary expression is built, cloned into the column and released. Copying a column other than
 * a plain placeholder also moves its pairing in the session's ColumnMap.
 */
#include "ColumnMaking.h"

#include "ArchiveMode.h"
#include "AtExpr.h"
#include "AtExprTokenFactory.h"
#include "AtPowerQuery.h"
#include "AtExprStructuralTokens.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "Cloning.h"
#include "ColumnMap.h"
#include "ColumnVisitors.h"
#include "ExprTokenEdits.h"
#include "ExprTokenIds.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "catalog/model/AtDbCol.h"
#include "catalog/model/AtFolder.h"
#include "catalog/model/AtTable.h"

Column MakeEmptyColumn() { return Column(new AtExpr(AtExpr::KindSingleValue), CString(), FALSE); }

Column MakeColumnForExpression(const AtExpr* pExpr) { return Column(CloneExpression(pExpr), CString(), FALSE); }

Column MakeColumnForQueryColumn(const AtQCol* pColumn) {
    // The query column stores the opposite of what the handle's constructor takes: indirect
    // becomes not direct, and multi-valued becomes not single-valued.
    if (pColumn->IsDescribedColumn())
        return Column(pColumn->GetDatabaseName(), pColumn->GetAlias(), pColumn->GetDataType(), !pColumn->IsIndirect(),
                      !pColumn->IsMultiValued(), pColumn->GetPlaceholderOption());
    return Column(CloneExpression(pColumn->GetExpression()), pColumn->GetName(), FALSE);
}

Column DuplicateColumn(const Column& column) {
    const ColumnInfoVisitor info(column);
    // A calculation over placeholders counts as both, and is copied through its expression. A
    // plain placeholder has no expression to clone, so it is rebuilt from its properties and the
    // new one starts with nothing bound.
    if (!info.IsPlaceHolder() || info.IsCalculation()) {
        Column copy(CloneColumnExpression(column), CString(), FALSE);
        ColumnMap& map = ColumnMap::Instance();
        if (AtQCol* pColumn = map.GetItem(column.GetId())) {
            // Unregister has to come first. It also erases the entry keyed by the query column, so
            // running it after Register would wipe the new id and GetId would answer -1.
            // Afterwards the original column is no longer paired.
            map.Unregister(column.GetId(), pColumn);
            map.Register(copy.GetId(), pColumn);
        }
        return copy;
    }
    return Column(info.GetName(), info.GetPromptText(), info.GetDataType(), info.IsDirectColumn(),
                  info.IsSingleValued(), info.IsPlaceHolderOption());
}

AtExpr* CloneColumnExpression(const Column& column) { return CloneExpression(column.GetExpression()); }

AtQCol* MakeQueryColumn(const Column& column, const AtQCol* pPattern) {
    AtExpr* pExpr = CloneColumnExpression(column);
    if (pPattern != nullptr) {
        auto* pCopy = CloneAs<AtQCol>(pPattern, ZEL_ARCHIVE_PROMPT_COPY, 0);
        // When the pattern cannot be cloned, control falls through and the same cloned expression
        // goes to a new query column instead. The option flag is applied only on that second path;
        // a copied pattern is left as it came.
        if (pCopy != nullptr) {
            pCopy->SetExpression(pExpr, FALSE);
            return pCopy;
        }
    }
    auto* pNew = new AtQCol(pExpr);
    if (ColumnInfoVisitor(column).IsPlaceHolderOption()) pNew->SetPlaceholderOption(TRUE);
    return pNew;
}

namespace {

// One value-reference token on the value (taken over), named like it.
AtExpr* SingleReference(AtValue* pValue) {
    return new AtExpr(pValue, nullptr, pValue->GetName(), 0);
}

BOOL RefersToCatalogRef(const AtExpr& expr) {
    for (const AtExprToken* pToken : expr.GetTokens()) {
        const AtValue* pValue = ValueOfToken(pToken);
        // Only the exact class counts: an object of a class derived from AtQCatRef passes IsKindOf
        // but fails the comparison after it.
        if (pValue != nullptr && pValue->IsKindOf(RUNTIME_CLASS(AtQCatRef)) &&
            pValue->GetRuntimeClass() == RUNTIME_CLASS(AtQCatRef))
            return TRUE;
    }
    return FALSE;
}

BOOL RefersToColumnRef(const AtExpr& expr) {
    for (const AtExprToken* pToken : expr.GetTokens())
        if (ColumnRefOfToken(pToken) != nullptr) return TRUE;
    return FALSE;
}

}  // namespace

Column MakeCatalogRefColumn(AtExpr* pCalculation) {
    AtExpr* pExpr = SingleReference(new AtQCatRef(pCalculation));
    Column column = MakeColumnForExpression(pExpr);
    // The column holds its own clone by now, so the reference to the temporary is given up here.
    pExpr->Release();
    return column;
}

Column MakeColumnForValue(AtValue* pValue, AtMeta* pLocalRoot) {
    if (pValue == nullptr) return GetNullColumn();
    if (auto* pExpr = dynamic_cast<AtExpr*>(pValue)) {
        // An expression that already holds references is cloned as it stands; one without them is
        // reached through a new catalog reference, so its tokens are not copied into the column.
        if (RefersToColumnRef(*pExpr) || RefersToCatalogRef(*pExpr)) return MakeColumnForExpression(pExpr);
        return MakeCatalogRefColumn(pExpr);
    }
    if (auto* pItem = dynamic_cast<AtDbCol*>(pValue)) {
        // A database column whose parent is not a local data folder gives the null column.
        const auto* pFolder = dynamic_cast<const AtHotFileFolder*>(pItem->GetParent());
        if (pFolder == nullptr) return GetNullColumn();
        AtColumn* pColumn =
            FindOrCreateSnapshotColumn(pFolder->GetName(), pItem->GetName(), pItem->GetTypeCode(), pLocalRoot);
        auto* pExpr = new AtExpr(new AtDbCol(pColumn, nullptr, pItem->GetName(), 0, FALSE, FALSE, TRUE), nullptr,
                                 pItem->GetName(), 0);
        // The type is set before the clone is taken, because the temporary is released right
        // afterwards.
        pExpr->SetDataType(ColumnTypeToExprType(pItem->GetTypeCode()));
        Column column = MakeColumnForExpression(pExpr);
        pExpr->Release();
        return column;
    }
    if (pValue->GetRuntimeClass() == RUNTIME_CLASS(AtQCatRef)) {
        pValue->AddRef();  // the temporary expression takes a reference of its own
        AtExpr* pExpr = SingleReference(pValue);
        Column column = MakeColumnForExpression(pExpr);
        pExpr->Release();
        return column;
    }
    return GetNullColumn();
}

AtExpr* MakeItemExpression(AtValue* pValue) {
    auto* pExpr = new AtExpr(AtExpr::KindCalculation);
    AtExprToken* pReference = new AtExprAtValue(new AtQCatRef(pValue));
    // For data type 1 six tokens are added, If ( reference ) Then (, and the last parenthesis
    // stays open. Other types get the reference alone.
    if (pValue->GetDataType() == 1) {
        pExpr->AddToken(CreateExprToken(TokId::If));
        pExpr->AddToken(CreateExprToken(TokId::LeftParen));
        pExpr->AddToken(pReference);
        pExpr->AddToken(CreateExprToken(TokId::RightParen));
        pExpr->AddToken(CreateExprToken(TokId::Then));
        pExpr->AddToken(CreateExprToken(TokId::LeftParen));
    } else {
        pExpr->AddToken(pReference);
    }
    pExpr->SetName(pValue->GetName());
    return pExpr;
}

AtColumn* FindOrCreateSnapshotColumn(const CString& tableName, const CString& columnName, WORD wType,
                                     AtMeta* pLocalRoot) {
    // A null root, or one that is not an AtParent, fails the cast, and the answer is null with
    // nothing created.
    auto* pRoot = dynamic_cast<AtParent*>(pLocalRoot);
    return pRoot != nullptr ? FindOrCreateLocalTableColumn(*pRoot, tableName, columnName, wType) : nullptr;
}

AtQCol* MakeDescribedQueryColumn(int nDataType, const CString& name, const CString& promptText) {
    return new AtQCol(nDataType, name, promptText);
}

Column DuplicateCalculation(const Column& column, const std::vector<LONG>& ids, const MetaQueryColumnTable& columns) {
    const ColumnInfoVisitor info(column);
    if (info.IsCalculation() || info.IsPlaceHolder()) return column;
    Column copy = MakeColumnForExpression(column.GetExpression());
    CString base = column.GetExpression() != nullptr ? CString(column.GetExpression()->GetName()) : CString();
    const CString copyWord = ZelGetString(IDS_METAQUERY_COPY_WORD);
    const CString ofWord = ZelGetString(IDS_METAQUERY_OF_WORD);
    // A name made this way goes back to the name it was made from.
    if (base.Find(copyWord + " ") == 0) {
        // With the words "Copy" and "of", "Copy [2] of Sales" has its first " of " at 8, and
        // Mid(12) leaves "Sales". A copy of a copy is therefore numbered from the original name
        // instead of growing a longer prefix. Without the separator the name stays whole.
        const CString separator = " " + ofWord + " ";
        const int nAt = base.Find(separator);
        if (nAt >= 0) base = base.Mid(nAt + separator.GetLength());
    }
    // Ids missing from the table, placeholders and calculated placeholders do not block a name.
    // The comparison is exact and uses the expression's name.
    auto taken = [&](const CString& name) {
        for (LONG nId : ids) {
            const auto it = columns.find(nId);
            if (it == columns.end()) continue;
            const ColumnInfoVisitor other(it->second);
            if (other.IsCalculation() || other.IsPlaceHolder()) continue;
            const AtExpr* pExpr = it->second.GetExpression();
            if (pExpr != nullptr && pExpr->GetName() == name) return true;
        }
        return false;
    };
    CString candidate = copyWord + " " + ofWord + " " + base;
    // If "Copy of Sales" is taken, the next tries are "Copy [2] of Sales" and "Copy [3] of Sales".
    // Each number gives a different name and the ids are finite, so the loop ends.
    for (int n = 2; taken(candidate); ++n) candidate.Format("%s [%d] %s %s", copyWord.GetString(), n, ofWord.GetString(), base.GetString());
    // This is the clone's expression, so the original keeps its name. A column without an
    // expression is returned unnamed.
    if (AtExpr* pExpr = copy.GetExpression()) {
        pExpr->SetName(candidate);
        pExpr->UpdatePromptName();
    }
    return copy;
}
