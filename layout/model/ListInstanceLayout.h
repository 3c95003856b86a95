// The seam through which list frames and column-title bands build their
// instances: the list instance, its bands and rows live in the instance
// layer above the layout model. The instance layer installs its
// IListInstanceLayout at start-up (InstallInstanceServices); until then
// formatting a list raises the not-built error naming this service.
//
// Process-wide: there is one instance layer in the program.
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class AtColumnTitles;
class AtListFr;
class CDC;
class InRepObj;

class IListInstanceLayout {
public:
    virtual ~IListInstanceLayout() = default;
    // The page loop: the list instance of one page (or panel) at the
    // position, filled band by band; the previous page's list instance
    // continues it (paging modes 1 to 3). Null when no instance could be
    // made: callers skip it.
    virtual InRepObj* FormatList(AtListFr& list, CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent,
                                 int nPagingMode, InRepObj* pPrevious) = 0;
    // The column-title band's instance: the titles at the columns the list
    // instance shows, up to the edge of the page. Null for a band that
    // belongs to no list.
    virtual InRepObj* LayOutTitles(AtColumnTitles& band, CDC* pDC, const POINT& position, DWORD dwRow,
                                   InRepObj* pParent) = 0;
};
