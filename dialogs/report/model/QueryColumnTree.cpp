/*
 * Turns query columns and chosen catalog items into plain descriptions, then fills a tree's book
 * from those. Pictures, tips, texts and placement are worked out from the descriptions, without
 * going back to the query. Object pointers tie the steps together: an item carries its column's
 * pointer, and a bound column finds its parent through its placeholder's pointer. Placeholders
 * must therefore be in the book before the columns bound to them, and bold marking must wait until
 * both are in.
 */
#include "QueryColumnTree.h"

#include <algorithm>

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"
#include "CollLists.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace {

// A calculation without tokens does not count, and a null expression is allowed. Callers may use
// the expression without a null check once this answers true.
bool IsCalculation(const AtExpr* pExpr) {
    return pExpr != nullptr && pExpr->GetKind() == AtExpr::KindCalculation && pExpr->GetTokenCount() > 0;
}

// The name of a data type in a placeholder's tip ("" for any type).
std::string DataTypeName(int nType) {
    UINT nText = 0;
    switch (nType) {
        case 2: nText = IDS_QTREE_TYPE_NUMBER; break;
        case 3: nText = IDS_QTREE_TYPE_TEXT; break;
        case 4: nText = IDS_QTREE_TYPE_DATE; break;
        case 5: nText = IDS_QTREE_TYPE_TIME; break;
        case 6: nText = IDS_QTREE_TYPE_DATE_TIME; break;
        case 7: nText = IDS_QTREE_TYPE_INTERVAL; break;
        case 8: nText = IDS_QTREE_TYPE_BLOB; break;
        default: return std::string();
    }
    return ZelGetString(nText);
}

bool ShowsFirst(const QueryTreeColumn& c) {
    return c.bExpression &&
           (c.bPlaceholder || (c.bDatabaseName && c.bMultiple) || (c.bCalculation && c.bRefersToPlaceholder));
}

// No description passes both this test and ShowsFirst, so the two passes never insert the same one
// twice. One without an expression passes neither and stays out of the tree.
bool ShowsSecond(const QueryTreeColumn& c) {
    return !c.bPlaceholder && !c.bRefersToPlaceholder && c.bExpression &&
           (!c.bDatabaseName || (!c.bMultiple && !c.bOptional));
}

TreeItem Insert(TreeItemBook& book, const QueryTreeColumn& column, const std::string& text, CObject* pParent,
                int nState) {
    const QueryColumnLook look = GetColumnLook(column);
    TreeInsertSpec insert;
    insert.object = column.pObject;
    insert.parentObject = pParent;
    insert.text = text;
    // The same picture whether the item is open or not.
    insert.image = look.nImage;
    insert.expandedImage = look.nImage;
    insert.expandState = nState;
    // A column may be dragged where its tree takes drags; a placeholder
    // stays where it is.
    insert.draggable = !column.bPlaceholder;
    const TreeItem item = book.InsertItem(insert);
    if (TreeItemRecord* pRecord = book.GetRecord(item)) {
        pRecord->imageTip = look.imageTip;
        pRecord->labelTip = look.labelTip;
    }
    return item;
}

}  // namespace

QueryTreeColumn DescribeQueryColumn(AtQCol& column, AtQuery& query) {
    QueryTreeColumn c;
    c.pObject = &column;
    c.name = column.GetName().GetString();
    c.bPlaceholder = column.IsDescribedColumn() != FALSE;
    c.bOptional = column.IsIndirect() != FALSE;
    c.bMultiple = column.IsMultiValued() != FALSE;
    // A column the meta-query layer made for an item bound into a
    // placeholder stands under the placeholder it was patterned on.
    c.pPlaceholder = column.GetTemplateColumn();
    // A bound column counts as a database item even when its own database name is empty. The fill
    // looks for a parent only for such items, so without this the column would land at the top.
    c.bDatabaseName = !column.GetDatabaseName().IsEmpty() || c.pPlaceholder != nullptr;
    AtExpr* pExpr = column.GetExpression();
    c.bExpression = pExpr != nullptr;
    c.bRefersToPlaceholder = column.ExpressionRefersToDescribedColumn() != FALSE;
    c.bCalculation = IsCalculation(pExpr);
    c.bOwnAssociate = column.GetAssociatedColumn() == &column;
    // A placeholder reports the type it asks for, which its tip names; other columns report the
    // type of their data.
    c.nDataType = c.bPlaceholder ? column.GetDescribedType() : column.GetDataType();
    c.nAssociationMode = column.GetAssociationMode();
    c.nLevel = column.GetLevel();
    const CObList& all = query.GetColumnList();
    if (c.bCalculation)
        for (POSITION pos = all.GetHeadPosition(); pos != nullptr;) {
            auto* pOther = static_cast<AtQCol*>(all.GetNext(pos));
            if (pOther != &column && pExpr->DependsOn(pOther)) c.usedColumns.emplace_back(pOther->GetName().GetString());
        }
    // In other modes, or at level 0, groupName stays empty and QueryTreeText shows the bare name.
    if ((c.nAssociationMode == 1 || c.nAssociationMode == 2) && c.nLevel != 0) {
        CObList grouped;
        query.GetGroupedColumns(grouped);
        for (POSITION pos = grouped.GetHeadPosition(); pos != nullptr;) {
            auto* pGroup = static_cast<AtQCol*>(grouped.GetNext(pos));
            // The column may itself be among the grouped ones, and must not be named as its own
            // group.
            if (pGroup == &column || pGroup->GetLevel() != c.nLevel) continue;
            c.groupName = pGroup->GetName().GetString();
            break;
        }
    }
    return c;
}

// The flags left at their defaults (no placeholder, not multiple, not optional) make a chosen item
// pass ShowsSecond, so it is inserted in the second pass. usedColumns stays empty too, so a chosen
// calculation's tip names no columns.
QueryTreeColumn DescribeChosenItem(AtExpr& item, AtQCol* pBoundTo) {
    QueryTreeColumn c;
    c.pObject = &item;
    c.pPlaceholder = pBoundTo;
    c.name = item.GetName().GetString();
    c.bDatabaseName = pBoundTo != nullptr;
    c.bExpression = true;
    c.bCalculation = IsCalculation(&item);
    c.nDataType = item.GetDataType();
    return c;
}

std::vector<QueryTreeColumn> DescribeQueryColumns(AtQuery& query, const std::vector<AtQCol*>& columns) {
    std::vector<QueryTreeColumn> described;
    // An empty list stands for the query's own columns, so it cannot be used to ask for none.
    if (!columns.empty()) {
        for (AtQCol* pColumn : columns) described.push_back(DescribeQueryColumn(*pColumn, query));
        return described;
    }
    const CObList& all = query.GetColumnList();
    for (POSITION pos = all.GetHeadPosition(); pos != nullptr;)
        described.push_back(DescribeQueryColumn(*static_cast<AtQCol*>(all.GetNext(pos)), query));
    return described;
}

QueryColumnLook GetColumnLook(const QueryTreeColumn& column) {
    QueryColumnLook look;
    if (column.bPlaceholder) {
        look.nImage = kQueryTreePlaceholderImage;
        look.imageTip = ZelGetString(IDS_QTREE_TIP_PLACEHOLDER);
        CString kind;
        AfxFormatString1(kind, column.bMultiple ? IDS_QTREE_TIP_SEVERAL : IDS_QTREE_TIP_ONE,
                         DataTypeName(column.nDataType).c_str());
        look.labelTip = std::string(ZelGetString(column.bOptional ? IDS_QTREE_TIP_OPTIONAL : IDS_QTREE_TIP_REQUIRED)) +
                        " " + kind.GetString();
        return look;
    }
    // A database item that takes several values looks like a placeholder in picture and picture
    // tip, but its label tip is still chosen below as for a plain column.
    if (column.bDatabaseName && column.bMultiple) {
        look.nImage = kQueryTreePlaceholderImage;
        look.imageTip = ZelGetString(IDS_QTREE_TIP_PLACEHOLDER);
    } else {
        look.nImage = kQueryTreeColumnImage;
        look.imageTip = ZelGetString(IDS_CATTREE_TIP_VALUE);
    }
    if (!column.bCalculation) {
        look.labelTip = ZelGetString(IDS_CATTREE_TIP_VALUE);
        return look;
    }
    look.labelTip = ZelGetString(IDS_CATTREE_TIP_CALCULATION);
    // The introducing word comes once, before the first name, and commas part the rest: Price and
    // Quantity end the tip as "Price, Quantity".
    for (size_t n = 0; n < column.usedColumns.size(); ++n)
        look.labelTip += (n == 0 ? std::string(" ") + ZelGetString(IDS_QTREE_TIP_USING) + " " : std::string(", ")) +
                         column.usedColumns[n];
    // Replaces the picture chosen above. Plain columns have already returned, so being its own
    // associate changes the picture of a calculation only.
    if (column.bOwnAssociate) look.nImage = kQueryTreeOwnCalculationImage;
    return look;
}

std::string QueryTreeText(const QueryTreeColumn& column) {
    // With group Region, "Total" becomes "Total [for Region]", while "Region Total" stays as it is
    // because it already holds the group's name.
    if (column.groupName.empty() || column.name.find(column.groupName) != std::string::npos) return column.name;
    return column.name + " [for " + column.groupName + "]";
}

TreeItem FindItemByObject(const TreeItemBook& book, const void* pObject) {
    // A column bound to nothing has a null placeholder and so gets no parent.
    if (pObject == nullptr) return kNoTreeItem;
    std::vector<TreeItem> stack;
    for (TreeItem item = book.GetRoot(); item != kNoTreeItem; item = book.GetNextSibling(item)) stack.push_back(item);
    // The stack gives back its last entry first, so roots and children both go on in reverse.
    // Roots A and D, with B and C under A, are visited as A, B, C, D.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        const TreeItem item = stack.back();
        stack.pop_back();
        if (book.GetObject(item) == pObject) return item;
        const std::vector<TreeItem>& children = book.GetChildren(item);
        for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
    }
    return kNoTreeItem;
}

int FillQueryColumnTree(TreeItemBook& book, const std::vector<QueryTreeColumn>& columns) {
    book.DeleteAllItems();
    book.SaveItemStates();
    for (const QueryTreeColumn& c : columns) {
        if (!ShowsFirst(c)) continue;
        int nState = kTreeCollapsed;
        // nState is set beforehand so that it serves as the default for a column the tree has no
        // saved state for.
        book.GetSavedExpandState(c.pObject, &nState);
        Insert(book, c, c.name, nullptr, nState);
    }
    for (const QueryTreeColumn& c : columns) {
        if (!ShowsSecond(c)) continue;
        int nState = c.bCalculation ? kTreeCollapsed : kTreeExpanded;
        const bool bNew = !book.GetSavedExpandState(c.pObject, &nState);
        // A placeholder that did not pass the first pass is not in the book; its column then goes
        // to the top with a null parent.
        const TreeItem parent = c.bDatabaseName ? FindItemByObject(book, c.pPlaceholder) : kNoTreeItem;
        // An expanded child opens its placeholder: a column bound in since
        // the last fill does; one the tree showed before (a leaf, whose own
        // state shows nothing) leaves it as the user left it.
        if (parent != kNoTreeItem && !bNew) nState = kTreeCollapsed;
        Insert(book, c, QueryTreeText(c), parent != kNoTreeItem ? c.pPlaceholder : nullptr, nState);
    }
    const int nUnbound = MarkUnboundPlaceholders(book, columns);
    book.RestoreExpandStates();
    return nUnbound;
}

int MarkUnboundPlaceholders(TreeItemBook& book, const std::vector<QueryTreeColumn>& columns) {
    int nMarked = 0;
    for (const QueryTreeColumn& c : columns) {
        if (!c.bPlaceholder) continue;
        const TreeItem item = FindItemByObject(book, c.pObject);
        if (item == kNoTreeItem) continue;
        // Having children is what tells that something is bound, so this depends on the second
        // pass having run. Bold is also cleared here, which lets the function be called again
        // after a change.
        const bool bBold = !c.bOptional && !book.ItemHasChildren(item);
        book.SetBold(item, bBold);
        // A flag rather than a count: three unbound placeholders still give 1.
        if (bBold) nMarked = 1;
    }
    return nMarked;
}

std::vector<CObject*> GetSelectedColumns(const TreeItemBook& book) {
    std::vector<CObject*> selected;
    for (TreeItem item : book.VisibleItems()) {
        if (!book.IsSelected(item)) continue;
        if (!book.ItemHasChildren(item)) {
            selected.push_back(static_cast<CObject*>(book.GetObject(item)));
            continue;
        }
        // The parent's own object is left out, and only direct children are taken.
        for (TreeItem child : book.GetChildren(item)) selected.push_back(static_cast<CObject*>(book.GetObject(child)));
    }
    return selected;
}
