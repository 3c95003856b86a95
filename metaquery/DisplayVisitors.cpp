/*
 * Turns columns and grouping items into tree entries, choosing text, picture number and expand
 * state for each. DisplayVisitor inserts an entry for a column and then sends a second visitor,
 * with that column as parent, over its bound columns or expansions. GroupingDisplayVisitor adds a
 * flat list, one entry at most per visited item, and skips items whose column the meta-query does
 * not have. Both read the grouping state from the model and change nothing in the meta-query.
 */
#include "DisplayVisitors.h"

#include "AtExpr.h"
#include "ColumnKinds.h"
#include "GroupingModel.h"
#include "ListMetaQuery.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

// ---------------------------------------------------------------- the column tree

BOOL DisplayVisitor::IsList() const { return dynamic_cast<const ListMetaQuery*>(&m_metaQuery) != nullptr; }

// Marks exist in list queries alone; for other kinds the answer is FALSE.
BOOL DisplayVisitor::IsMarked(LONG nId) const {
    const auto* pList = dynamic_cast<const ListMetaQuery*>(&m_metaQuery);
    return pList != nullptr && pList->IsMarked(nId);
}

void DisplayVisitor::AppendLevel(CString& text, const CString& levelName) {
    if (levelName.IsEmpty()) return;
    CString level;
    AfxFormatString1(level, IDS_METAQUERY_AT_LEVEL, levelName);
    text += " " + level;
}

// Without a saved state the answer is 1, collapsed, and rbSaved tells the caller that this is a
// default it may replace.
int DisplayVisitor::SavedState(const ColumnImpl* pObject, BOOL& rbSaved) const {
    int nState = 1;
    rbSaved = m_tree.FindSavedState(pObject, nState);
    return rbSaved ? nState : 1;
}

// The entry goes under m_pParent, or at the root when that is null.
void DisplayVisitor::VisitData(DataColumn& column) {
    CString text = column.GetName();
    const AtExpr* pExpr = column.GetExpression();
    const BOOL bCalc = pExpr != nullptr && pExpr->GetKind() == AtExpr::KindCalculation;
    const BOOL bList = IsList();
    const GroupingItem item = m_metaQuery.GetGroupingModel().GetItem(column.GetId());
    const BOOL bLevel = item.IsGrouped();
    const BOOL bAtLevel = item.IsAtLevel();
    // A calculation at the root of a list names the level it is placed at, unless it is itself
    // grouped. A child entry has a parent and so takes the level column its parent's visitor set,
    // if there is one.
    if (bCalc && m_pParent == nullptr && bList && !bLevel)
        AppendLevel(text, item.GetParent().GetName());
    else if (!m_levelColumn.IsNull())
        AppendLevel(text, m_levelColumn.GetName());

    BOOL bSaved = FALSE;
    int nState = SavedState(&column, bSaved);
    BOOL bCurrent = FALSE;
    // A data column with no saved state is new to the tree: it is expanded, made current and
    // scrolled into view below. A refill finds the saved states and so leaves the selection alone.
    if (!bCalc && !bSaved) {
        nState = 2;
        bCurrent = TRUE;
    }
    // In a list the mark decides the picture and grouping is ignored. In other queries grouped
    // comes before at-level, so a grouped calculation gets 13 even if it is also at a level.
    int nImage = bCalc ? 26 : 6;
    if (bList)
        nImage = IsMarked(column.GetId()) ? (bCalc ? 29 : 19) : (bCalc ? 26 : 6);
    else if (bLevel)
        nImage = bCalc ? 13 : 12;
    else if (bAtLevel)
        nImage = bCalc ? 15 : 14;
    void* hItem = m_tree.InsertItem(&column, text, m_pParent, nImage, nImage, FALSE, nState, FALSE, 1, FALSE, bCurrent);
    if (hItem != nullptr && nState == 2 && !bCalc && !bSaved) m_tree.EnsureVisible(hItem);
}

void DisplayVisitor::VisitPlaceHolder(ColumnImpl& body, const CString& name, const CString& promptText,
                                      BOOL bDirect) {
    const auto* pStructured = dynamic_cast<const StructuredMetaQuery*>(&m_metaQuery);
    const BOOL bTemplate = pStructured != nullptr && pStructured->IsTemplate();
    // A template prefers the name and other queries the prompt text; each falls back on the other
    // when its choice is empty. With name "Region" and prompt "Pick a region", a template shows
    // "Region".
    const CString text = bTemplate ? (name.IsEmpty() ? promptText : name) : (promptText.IsEmpty() ? name : promptText);
    BOOL bSaved = FALSE;
    const int nState = SavedState(&body, bSaved);
    const BOOL bBound = body.IsBound();
    const int nImage = IsMarked(body.GetId()) ? 22 : 10;
    // The entry has to exist before the bound columns are visited, since they are inserted under
    // it. Bold marks a direct placeholder that nothing is bound to yet.
    m_tree.InsertItem(&body, text, nullptr, nImage, nImage, FALSE, nState, FALSE, 1, bDirect && !bBound, FALSE);
    if (!bBound) return;
    DisplayVisitor children(m_tree, m_metaQuery);
    children.SetParent(&body);
    ColumnList bound;
    body.GetBoundColumns(bound);
    for (const Column& column : bound) column.Accept(children);
}

void DisplayVisitor::VisitSingle(SinglePlaceHolder& column) {
    VisitPlaceHolder(column, column.GetOwnName(), column.GetPromptText(), column.IsDirect());
}

void DisplayVisitor::VisitMultiple(MultiplePlaceHolder& column) {
    VisitPlaceHolder(column, column.GetOwnName(), column.GetPromptText(), column.IsDirect());
}

// The level is added under the same condition on parent and list as in VisitData, but without
// testing whether the column is grouped.
void DisplayVisitor::VisitCalc(CalcPlaceHolder& column) {
    CString text = column.GetName();
    if (m_pParent == nullptr && IsList())
        AppendLevel(text, m_metaQuery.GetGroupingModel().GetItem(column.GetId()).GetParent().GetName());
    BOOL bSaved = FALSE;
    const int nState = SavedState(&column, bSaved);
    const int nImage = IsMarked(column.GetId()) ? 34 : 33;
    m_tree.InsertItem(&column, text, nullptr, nImage, nImage, FALSE, nState, FALSE, 1, FALSE, FALSE);
    ShowExpansions(column);
}

// The same calculation can be expanded at several levels, so in a list each child is labelled with
// its own level; in other queries the children get no level text.
void DisplayVisitor::ShowExpansions(CalcPlaceHolder& column) {
    if (column.GetExpansions().empty()) return;
    DisplayVisitor children(m_tree, m_metaQuery);
    children.SetParent(&column);
    const auto* pList = dynamic_cast<const ListMetaQuery*>(&m_metaQuery);
    const GroupingModel& model = m_metaQuery.GetGroupingModel();
    for (const Column& expansion : column.GetExpansions()) {
        if (pList != nullptr) {
            // The named level has no column in the query to take a name from, so a stand-alone
            // column with the text from the resources serves as its label.
            const GroupingItem level = model.GetItem(expansion.GetId()).GetParent();
            if (level == model.GetNamedLevelItem())
                children.SetLevelColumn(Column(ColumnIds::NamedLevel, ZelGetString(IDS_METAQUERY_NAMED_LEVEL)));
            else
                children.SetLevelColumn(pList->FindColumnById(level.GetColumnId()));
        }
        expansion.Accept(children);
    }
}

// ---------------------------------------------------------------- the grouping tree

BOOL GroupingDisplayVisitor::IsShown(const ZelGroupingItem& item) const { return m_metaQuery.HasColumn(item.GetColumnId()); }

CString GroupingDisplayVisitor::Decorated(const ZelGroupingItem& item) const {
    CString level;
    AfxFormatString1(level, IDS_METAQUERY_AT_LEVEL, item.GetParent().GetName());
    return item.GetName() + " " + level;
}

void GroupingDisplayVisitor::Add(ZelGroupingItem& item, const CString& text, int nImage) {
    m_tree.AddObject(&item, text, nullptr, nImage, nImage, FALSE, 1, FALSE, 1, FALSE, FALSE);
}

// At-level is tested before grouped, so an item that is both gets picture 2.
void GroupingDisplayVisitor::Visit(ColumnItem& item) {
    if (!IsShown(item)) return;
    const LONG nId = item.GetColumnId();
    if (item.IsAtLevel())
        Add(item, item.GetName(), 2);
    else if (item.IsGrouped()) {
        // The reserved levels are grouped items without a column of the user's behind them, so
        // they get no entry.
        if (nId != ColumnIds::NamedLevel && nId != ColumnIds::DetailSummaryLevel && nId != ColumnIds::Null)
            Add(item, item.GetName(), 1);
    } else
        Add(item, item.GetName(), 0);
}

void GroupingDisplayVisitor::Visit(UnGroupableItem& item) {
    if (!IsShown(item)) return;
    Add(item, item.GetName(), item.IsAtLevel() ? 2 : 0);
}

// An automatic summary shows its level in the text only when its placement is automatic or at a
// level; grouped or unplaced it shows the plain name. An automatic item placed at a level, for
// example, gets the decorated text with picture 2.
void GroupingDisplayVisitor::Visit(StandardSummaryItem& item) {
    if (!IsShown(item)) return;
    const BOOL bAutomatic = item.IsAutomatic();
    const int nGroupedImage = bAutomatic ? 5 : 1;
    const CString text = bAutomatic ? Decorated(item) : item.GetName();
    const int nPlacement = item.GetPlacement();
    if (nPlacement == Placement::Automatic)
        Add(item, text, 3);
    else if (item.IsGrouped())
        Add(item, item.GetName(), nGroupedImage);
    else if (nPlacement == Placement::AtLevel)
        Add(item, text, 2);
    else
        Add(item, item.GetName(), 0);
}

// Unlike the standard summary, the text chosen first is used for every placement, whereas nImage
// counts only for the automatic one.
void GroupingDisplayVisitor::Visit(DetailSummaryItem& item) {
    if (!IsShown(item)) return;
    int nImage = 4;
    CString text = item.GetName();
    const GroupingItem level = item.GetParent();
    // Picture 4 stays for a summary at the detail summary level itself. At another level an
    // automatic one gets picture 3, and the level is added to the text unless its name is empty,
    // which would leave "at level" with nothing after it.
    if (level.GetColumnId() != ColumnIds::DetailSummaryLevel && item.IsAutomatic()) {
        if (!level.GetName().IsEmpty()) text = Decorated(item);
        nImage = 3;
    }
    const int nPlacement = item.GetPlacement();
    if (nPlacement == Placement::Automatic)
        Add(item, text, nImage);
    else if (item.IsGrouped())
        Add(item, text, 1);
    else if (nPlacement == Placement::AtLevel)
        Add(item, text, 2);
    else
        Add(item, text, 0);
}
