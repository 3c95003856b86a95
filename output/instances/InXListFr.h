// The crosstab variants of the list instance and its column-title band.
//
// InXListFr: the list instance of a crosstab list frame (whose columns are
// the crosstab's cells). InXColumnTitles: its column-title band, whose title
// instances stand for titles of every nesting level in one child list (a
// title of level n spans the titles of level n + 1 under it); it answers the
// level under a point and whether a point lies in the upper half of a
// title.
//
// XtabTitleLayout lays the crosstab band out for a list instance: in page
// layout the band first splits its columns into panels; then the top-level
// titles of the list instance's panel are placed from left to right, each
// nested title over its inner titles one level lower. InstallInstanceServices
// installs it as the layout model's IXtabTitleLayout.
//
// User-interface thread only.
#pragma once

#include "output/instances/InListFr.h"

#include "layout/model/AtXColTitles.h"
#include "layout/props/CLine.h"

#include <memory>

class AtXTitleFr;

class InXColumnTitles : public InColumnTitles {
    DECLARE_SERIAL(InXColumnTitles)
public:
    InXColumnTitles() = default;
    InXColumnTitles(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent)
        : InColumnTitles(pDC, pObject, position, dwKey, pParent) {}

    // One table row per title level (1 to the band's largest), each title
    // of the level a cell with its row and column spans.
    void WriteHtmlCell(IHtmlOutput& writer) override;

    // The nesting level of the first title instance whose vertical extent
    // holds y (client coordinates); 0 when none.
    int GetLevelAt(int y) const;
    // Some title instance's upper half holds the point (client coordinates).
    BOOL IsInTitleUpperHalf(const POINT& point) const;
    // The level of the title instance under the point, one less in its
    // upper half; without one, GetLevelAt, one less in a title's upper half.
    int GetDropLevelAt(const POINT& point) const;
    // The title instance whose top-left corner is nearest the point; ties
    // keep the earlier one; null without titles.
    InRepObj* NearestTitle(const POINT& point) const;
    // The title instances of one nesting level, in band order.
    void CollectLevel(int nLevel, std::vector<InRepObj*>& list) const;
    // The separators of the title levels with the grid line: left of every
    // title but the first, over the rows the title covers; offset: where the
    // band's client origin lies in the coordinates drawn in; nGap: the
    // list's column gap (a line stands at the start of the gap).
    void DrawTitleLines(CDC* pDC, const CLine& line, const POINT& offset, int nGap) const;
};

class InXListFr : public InListFr {
    DECLARE_SERIAL(InXListFr)
public:
    InXListFr() = default;
    InXListFr(CDC* pDC, AtRepObj* pObject, const POINT& position, DWORD dwKey, InRepObj* pParent)
        : InListFr(pDC, pObject, position, dwKey, pParent) {}

    // Whether dropped report objects may land here. Mode 1 (new columns):
    // only text frames without a format role. Mode 2 (title levels): yes,
    // the mode becoming 0 unless every object is a crosstab title. Other
    // modes: yes.
    static BOOL CanDropObjects(int& rnMode, const CObList& objects);

protected:
    // Only the frame lines run up through the title band; the columns'
    // lines start below it, and the band draws the separators of its
    // levels.
    void DrawColumnLines(CDC* pDC, const RECT& clip) override;
    BOOL ColumnLinesCrossTitles() const override { return FALSE; }
    // A crosstab's column zone is the upper half of each of its headings;
    // a press there is the heading's own (it selects the heading, which
    // filters, regroups and moves), so the zone takes no press. The row
    // zone beside the titles takes the titles of the level under the
    // press, every title for the first level.
    BOOL SelectInZone(IInstanceSelection& selection, const POINT& client) override;
    BOOL IsInTitlesColumnZone(const InColumnTitles& titles, const POINT& client) const override;

private:
    // A client point of the list in the title band's client space (the
    // band scrolls across with the cells).
    POINT TitlesPoint(const InColumnTitles& titles, const POINT& client) const;
};

// The list instance a list frame's page loop fills: a crosstab one for a
// frame that shows a crosstab query and does not lie in another list frame.
std::unique_ptr<InListFr> NewListInstance(AtListFr& list, CDC* pDC, const POINT& position, DWORD dwKey,
                                          InRepObj* pParent);

class XtabTitleLayout : public IXtabTitleLayout {
public:
    InRepObj* LayOutCrosstabTitles(AtXColumnTitles& band, CDC* pDC, const POINT& position, DWORD dwRow,
                                   InRepObj* pParent, int nPagingMode) override;
};
