// AtXColumnTitles: the column-title band of a crosstab list frame. It owns
// the forest of crosstab titles (AtXTitle.h) over the list frame's columns,
// rebuilds it when the columns change, splits the columns into panels that
// fit the page in page layout (the row-heading columns repeated on every
// panel), and keeps per-level formats for its titles.
//
// The base's title list holds the top-level titles of all panels in column
// order, its second list the level formats (XtabDefaultFormat entries keyed
// by level alone); the band's own default-format table holds the role and
// level entries of its titles. Nothing else is stored.
//
// The band's instance (InXColumnTitles) is made by the instance layer
// through IXtabTitleLayout, which the instance layer installs at start-up.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <vector>

#include "layout/model/AtColTitles.h"

#include <functional>

class AtXTitleFr;
class XtabDefaultFormat;

// What the panel split needs of the list instance.
struct XtabPanelMetrics {
    int nListWidth = 0;      // the list instance's width
    int nColumnGap = 0;      // the list instance's column gap
    BOOL bFrameLines = FALSE;
    BOOL bFullWidth = FALSE; // the report frame's full-width flag
    AtDetail* pFirstColumn = nullptr;
    // A column's width as the list instance measures it.
    std::function<int(AtDetail&)> columnWidth;
};

class AtXColumnTitles : public AtColumnTitles {
    DECLARE_SERIAL(AtXColumnTitles)
public:
    AtXColumnTitles() = default;
    explicit AtXColumnTitles(BOOL bDefaults) : AtColumnTitles(bDefaults) {}
    ~AtXColumnTitles() override = default;

    void Serialize(MFCArchive& ar) override;

    // ---- what the crosstab band changes ----
    InRepObj* CreateInstance(CDC* pDC, const SIZE& room, DWORD* pRow, InRepObj* pParent, int nPagingMode,
                             int nExtra) override;
    // The titles of the same nesting level, depth and role as a crosstab
    // title with a role.
    void CollectRelated(CObList& list, AtRepObj* pObject) override;
    void SyncWithColumns(AtListFr& list, int nPagingMode, DWORD dwRow) override;
    void MoveTitlesBefore(const CObList&, AtDetail*) override {}
    AtTitleFr* FindTitleEntry(const AtDetail* pColumn) const override;
    POSITION FindTitlePosition(const AtDetail* pColumn) const override;
    AtTitleFr* GetTitleAt(int nIndex) const override;
    BOOL IsCrosstabBand() const override { return TRUE; }

    // ---- the forest ----
    // The deepest nesting level among the leaf titles; 0 without titles.
    int GetMaxLevel() const;
    // Every title of level 1, then of level 2, and so on.
    void CollectTitlesByLevel(CObList& list) const;
    void CollectTitlesAtLevel(int nLevel, CObList& list) const;
    // The largest height among the titles of the level; the sum over the
    // levels.
    int GetLevelHeight(CDC* pDC, int nLevel);
    int GetTitlesHeight(CDC* pDC);
    BOOL NeedsRebuild() const { return m_bRebuild; }

    // The titles of the entries, each adopted by the band; formats and
    // default formats carried over (empty without an owning list).
    void BuildTitlesForColumns(const CObList& entries, CObList& out);
    // Page layout, first row of pages only: the columns from the list
    // instance's first column divided into panels that fit its width, the
    // row-heading columns repeated at the left of every panel; the titles
    // of all panels replace the band's.
    void SplitIntoPanels(const XtabPanelMetrics& metrics, int nPagingMode, DWORD dwRow);
    // The columns of each panel (what SplitIntoPanels builds titles of).
    static std::vector<std::vector<AtDetail*>> DividePanels(const CObList& columns, const XtabPanelMetrics& metrics);

    // ---- level formats ----
    void RecordLevelFormat(AtRepObj& source, int nLevel);
    // Pending title formats handed over by a pivot of the crosstab list
    // instance: the i-th source formats level insertion level + 1 + i. The
    // sources are deleted and the list emptied.
    void ApplyPendingTitleFormats(CObList& sources);
    void ApplyLevelFormat(AtXTitleFr& title);
    XtabDefaultFormat* FindLevelFormat(int nLevel);
    void ShiftLevelFormats(int nLevel, int nDelta);
    void DeleteLevelFormats();

private:
    // Retires the band's titles and takes the new ones.
    void ReplaceTitles(CObList& titles);

    BOOL m_bRebuild = TRUE;  // not stored
    // Titles a new split replaced: instances of pages formatted before it
    // (a view's page cache) still draw them, so they live as long as the
    // band (not stored).
    std::vector<std::unique_ptr<CObject>> m_retired;
};

// The seam to the instance layer: the crosstab band's instance (the titles
// of the list instance's panel, level by level). Installed by the instance
// layer; until then formatting the band raises the not-built error.
class IXtabTitleLayout {
public:
    virtual ~IXtabTitleLayout() = default;
    virtual InRepObj* LayOutCrosstabTitles(AtXColumnTitles& band, CDC* pDC, const POINT& position, DWORD dwRow,
                                           InRepObj* pParent, int nPagingMode) = 0;
};
