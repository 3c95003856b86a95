// The formatting of list frames: the page loop that fills one page's list
// instance band by band, the band builders (the band at a row, the first
// band, the band after a band), the row builder (cells for shown values,
// placeholders for suppressed group values, key columns repeated at the
// left edge of the next panel) and the column-title band laid out at the
// columns shown. InstallInstanceServices installs it as the layout model's
// IListInstanceLayout.
//
// Not built yet: panels across (a page whose columns do not fit), bands
// before a band (scrolling upwards), the last band, and bands of objects
// with queries of their own; each raises the not-built error.
#pragma once

#include "layout/model/ListInstanceLayout.h"

class ListInstanceLayout : public IListInstanceLayout {
public:
    InRepObj* FormatList(AtListFr& list, CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                         int nPagingMode, InRepObj* pPrevious) override;
    InRepObj* LayOutTitles(AtColumnTitles& band, CDC* pDC, const POINT& position, DWORD dwRow,
                           InRepObj* pParent) override;
};
