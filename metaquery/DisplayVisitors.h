// The visitors that fill the trees of the query pages: the column tree
// (DisplayVisitor, one entry per column with its text and picture, bound
// columns and expansions as children) and the grouping page's tree
// (GroupingDisplayVisitor, one entry per grouping item in the model's
// visiting order). The trees are controls of the query dialogs; these
// visitors reach them through the two small interfaces below, so the texts
// and pictures are decided here, headless.
#pragma once

#include "Column.h"
#include "ColumnVisitors.h"
#include "CString.h"
#include "GroupingItem.h"
#include "wintypes.h"

class ColumnImpl;
class MetaQuery;

// The column tree of the query pages.
class IColumnTree {
public:
    virtual ~IColumnTree() = default;
    // The expand state (1 collapsed, 2 expanded) the object had before the
    // tree was refilled; FALSE when it had none.
    virtual BOOL FindSavedState(const ColumnImpl* pObject, int& rnState) const = 0;
    // Inserts an entry last under the parent object's entry (the root for
    // null); answers the entry, null when nothing was inserted.
    virtual void* InsertItem(ColumnImpl* pObject, const CString& text, ColumnImpl* pParent, int nImage,
                             int nSelectedImage, BOOL bOverlay, int nExpandState, BOOL bHasChildren, DWORD dwWord,
                             BOOL bBold, BOOL bMakeCurrent) = 0;
    virtual void EnsureVisible(void* hItem) = 0;
};

// The tree of the grouping page.
class IGroupingTree {
public:
    virtual ~IGroupingTree() = default;
    // Appends an entry at the top level; answers it, null when refused.
    virtual void* AddObject(ZelGroupingItem* pItem, const CString& text, ZelGroupingItem* pParent, int nImage,
                            int nSelectedImage, BOOL bOverlay, int nExpandCode, BOOL bHasChildren, DWORD dwValue,
                            BOOL bBold, BOOL bDefault) = 0;
};

class DisplayVisitor : public ColumnVisitor {
public:
    DisplayVisitor(IColumnTree& tree, MetaQuery& metaQuery) : m_tree(tree), m_metaQuery(metaQuery) {}

    void SetParent(ColumnImpl* pParent) { m_pParent = pParent; }
    void SetLevelColumn(const Column& column) { m_levelColumn = column; }

    void VisitData(DataColumn& column) override;
    void VisitRef(RefColumn&) override {}
    void VisitSingle(SinglePlaceHolder& column) override;
    void VisitMultiple(MultiplePlaceHolder& column) override;
    void VisitCalc(CalcPlaceHolder& column) override;
    void VisitSQL(SQLColumn&) override {}

private:
    void VisitPlaceHolder(ColumnImpl& body, const CString& name, const CString& promptText, BOOL bDirect);
    void ShowExpansions(CalcPlaceHolder& column);
    BOOL IsList() const;
    BOOL IsMarked(LONG nId) const;
    // Text followed by a blank and "at level" with the name, when not empty.
    static void AppendLevel(CString& text, const CString& levelName);
    int SavedState(const ColumnImpl* pObject, BOOL& rbSaved) const;

    IColumnTree& m_tree;
    ColumnImpl* m_pParent = nullptr;
    MetaQuery& m_metaQuery;
    Column m_levelColumn;
};

class GroupingDisplayVisitor : public Visitor,
                               public DetailSummaryItemVisitor,
                               public ColumnItemVisitor,
                               public StandardSummaryItemVisitor,
                               public UnGroupableItemVisitor {
public:
    GroupingDisplayVisitor(IGroupingTree& tree, const MetaQuery& metaQuery) : m_tree(tree), m_metaQuery(metaQuery) {}

    void Visit(DetailSummaryItem& item) override;
    void Visit(ColumnItem& item) override;
    void Visit(StandardSummaryItem& item) override;
    void Visit(UnGroupableItem& item) override;

private:
    BOOL IsShown(const ZelGroupingItem& item) const;
    CString Decorated(const ZelGroupingItem& item) const;
    void Add(ZelGroupingItem& item, const CString& text, int nImage);

    IGroupingTree& m_tree;
    const MetaQuery& m_metaQuery;
};
