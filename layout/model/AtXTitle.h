// Crosstab title frames. A crosstab list frame's columns are its cells, one
// per combination of column-edge values; each column carries a heading path
// (the edge values joined by separator characters of IDS_TITLE_SEPARATORS).
// The crosstab column-title band (AtXColumnTitles) turns the paths into a
// forest of titles: level 1 holds the outermost values, a value heading
// several consecutive columns becomes one nested title (AtXNestedTitleFr)
// over them, and the last piece of every path a leaf title (AtXTitleFr)
// heading exactly one column.
//
// Every title's parent is the band, whatever its depth; a nested title owns
// its inner titles, the band owns the top-level ones. A title lives for one
// build of the band: its width and offset caches are filled on first use
// and never reset.
//
// The shown heading is the text of the title's leading literal segment;
// GetText and SetText read and set the value format pattern, from which the
// heading is made again out of the edge value before the title is measured
// or formatted (RefreshValueText).
//
// Role bytes: a leaf takes the role of the column object it heads (a role
// above 10 stored plus 1); a nested title 11, or one more than the smallest
// role above 10 among its inner titles (ComputeNestedRole).
//
// Stored form: the title-frame form; the outer title as an object
// reference; the value format pattern (read from build 15894 on). A nested
// title adds its inner titles as an object list.
//
// User-interface thread only.
#pragma once

#include "layout/model/AtTextFr.h"

#include <vector>

class AtDetail;
class AtXColumnTitles;
class IReportSelection;
class NamedTreeNode;
class ReportQColMediator;

class AtXTitleFr : public AtTitleFr {
    DECLARE_SERIAL(AtXTitleFr)
public:
    // Archive reading.
    AtXTitleFr();
    // A title showing the heading, with the band as parent: an empty size,
    // the default border and pattern, grown downwards, centred, multi-line,
    // named after its heading.
    AtXTitleFr(const CString& heading, AtFrame* pBand);

    void Serialize(MFCArchive& ar) override;

    // ---- what a crosstab title changes ----
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    void GetExtent(CDC* pDC, DWORD dwRow, BOOL bMeasureWidth, BOOL bMeasureHeight, SIZE& rSize) override;
    int GetValueType() override;
    CString GetText() override { return m_valuePattern; }
    void SetText(const CString& pattern) override;
    void CopyFormat(AtRepObj& other) override;
    AtRepObj* GetTitleOwner() override { return this; }
    BOOL IsCrosstabTitle() override { return TRUE; }
    int GetNestingLevel() override;

    // ---- what crosstab titles add ----
    virtual AtXTitleFr* FindXTitleFor(const AtTitledEntry* pEntry) {
        return pEntry != nullptr && pEntry == GetTitledEntry() ? this : nullptr;
    }
    AtXTitleFr* GetOuterTitle() const { return m_pOuter; }
    void SetOuterTitle(AtXTitleFr* pOuter) { m_pOuter = pOuter; }
    // A leaf heads a column object whose role is 1 to 10.
    virtual BOOL HasRoleTitle();
    virtual void SetInnerGap(int nGap) { m_nGap = nGap; }
    int GetInnerGap() const { return m_nGap; }
    // Every inner title, depth first (nothing for a leaf).
    virtual void CollectInnerTitles(CObList&) {}
    // Takes the titles as its inner titles (nothing for a leaf).
    virtual void AddInnerTitles(const CObList&) {}
    // The leaf titles at or below this one.
    virtual void CollectTitles(CObList& list) { list.AddTail(this); }
    virtual void CollectTitlesAtLevel(int nLevel, CObList& list);
    virtual void ComputeNestedRole() {}
    // A click on the title: its group (the band's related titles, or the
    // title alone) is selected or, when it was selected and neither Ctrl
    // nor Shift is down, the flag goes and its columns are selected with
    // their default-format link set.
    virtual void SelectTitleGroup(IReportSelection& selection, BOOL bCtrlOrShift);
    virtual int GetTitleWidth(CDC* pDC);
    // From the band's top to this title's bottom (cached).
    virtual int GetTitleOffset(CDC* pDC);
    // How far the title's separator line runs inside its outer title.
    virtual int GetOffsetInOuter(CDC* pDC);
    virtual int GetDepth() { return 1; }
    virtual BOOL IsOwnerHidden();
    // The rows the title's cell spans: a leaf reaches to the deepest level.
    virtual int GetLevelSpan();
    virtual int GetLeafCount() { return 1; }
    virtual BOOL IsNested() const { return FALSE; }

    // The heading, made again from the edge value through the value format
    // pattern; nothing changes without an edge value or a result.
    void RefreshValueText();
    // The edge value as an SQL literal; empty without one.
    CString GetValueAsLiteral();
    // What a filter on the title compares: the edge column of the title's
    // level (a column of the crosstab's inner query), the raw edge value
    // and its SQL literal (empty for a missing value); FALSE for a title
    // without an edge value of its own (a total's).
    BOOL FindFilterValue(ReportQColMediator& edgeColumn, const BYTE*& rpValue, BOOL& rbNull, CString& literal);
    // The shown heading (the leading literal's text).
    CString GetHeading();
    BOOL IsGroupSelected() const { return m_bGroupSelected; }
    void SetGroupSelected(BOOL b) { m_bGroupSelected = b; }
    // The column object of the first leaf at or below this title.
    AtRepObj* GetFirstColumnObject();
    // The band (every title's parent), or null.
    AtXColumnTitles* GetBand() const;
    // The leaf's column is hidden and the view leaves hidden objects out.
    BOOL IsColumnLeftOut();

protected:
    // The edge column and raw edge value of the title's level; FALSE
    // without them.
    BOOL FindEdgeValue(ReportQColMediator& edgeColumn, const void*& rpValue, BOOL& rbNull);
    BOOL IsShowingHidden();
    int LevelHeight(CDC* pDC);

    int m_nGap = 0;
    int m_nOffsetInOuter = -1;
    int m_nTitleOffset = -1;
    int m_nWidth = -1;
    BOOL m_bGroupSelected = FALSE;
    AtXTitleFr* m_pOuter = nullptr;  // not owned
    CString m_valuePattern;
};

class AtXNestedTitleFr : public AtXTitleFr {
    DECLARE_SERIAL(AtXNestedTitleFr)
public:
    AtXNestedTitleFr() = default;
    AtXNestedTitleFr(const CString& heading, AtFrame* pBand) : AtXTitleFr(heading, pBand) {}
    ~AtXNestedTitleFr() override;
    AtXNestedTitleFr(const AtXNestedTitleFr&) = delete;
    AtXNestedTitleFr& operator=(const AtXNestedTitleFr&) = delete;

    void Serialize(MFCArchive& ar) override;

    void SetKindCode(int) override {}
    int GetKindCode() override { return 2; }
    // The title's own instance, as high as its extent; the inner titles'
    // instances are placed by the band's layout.
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    BOOL HasNoFormatRole() override { return FALSE; }
    AtRepObj* GetAnchorObject() override { return this; }
    BOOL IsHorizontalModeAllowed(int) override { return FALSE; }
    BOOL IsVerticalModeAllowed(int nMode) override { return nMode == SIZE_MODE_GROW; }

    AtXTitleFr* FindXTitleFor(const AtTitledEntry* pEntry) override;
    BOOL HasRoleTitle() override;
    void SetInnerGap(int nGap) override;
    void CollectInnerTitles(CObList& list) override;
    void AddInnerTitles(const CObList& titles) override;
    void CollectTitles(CObList& list) override;
    void CollectTitlesAtLevel(int nLevel, CObList& list) override;
    void ComputeNestedRole() override;
    int GetTitleWidth(CDC* pDC) override;
    int GetOffsetInOuter(CDC* pDC) override;
    int GetDepth() override;
    BOOL IsOwnerHidden() override;
    int GetLevelSpan() override { return 1; }
    int GetLeafCount() override;
    BOOL IsNested() const override { return TRUE; }

    const CObList& GetInnerTitles() const { return m_inner; }
    // The first inner title of positive width, or null.
    AtXTitleFr* FirstVisibleInner(CDC* pDC);

private:
    CObList m_inner{10};  // AtXTitleFr*, owned
};

// Builds the title forest of a list of column entries (AtDetail).
class XTitleListBuilder {
public:
    XTitleListBuilder() = default;
    XTitleListBuilder(const XTitleListBuilder&) = delete;
    XTitleListBuilder& operator=(const XTitleListBuilder&) = delete;

    // The top-level titles (the caller's) for the entries, each leaf
    // titling its entry, every title with the band as parent.
    void Build(const CObList& entries, AtFrame* pBand, CObList& titles);
    // The built title (at any depth) heading the entry, or null.
    AtXTitleFr* FindTitleFor(const AtTitledEntry* pEntry) const;
    // The levels the crosstab query asks for: its column items, plus 1 with
    // more than one summed cell (DetailSpec); 0 when the first leaf's column is
    // not bound to a crosstab query.
    int GetLevelCount() const;
    // The new title copies the old one's format, and so on outwards while
    // both have an outer title.
    static void TransferTitleState(AtXTitleFr* pNew, AtXTitleFr* pOld);

private:
    void CreateTitles(const NamedTreeNode& node, AtFrame* pBand, CObList& out);

    CObList m_titles;  // the top-level titles of the last build, not owned
};
