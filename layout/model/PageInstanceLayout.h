// The seam through which the report frame builds its pages: a page is an
// instance of the instance layer above the layout model, so the report
// frame never names the page class. The instance layer installs its
// IPageInstanceLayout at start-up (InstallInstanceServices); until then
// formatting a page raises the not-built error naming this service.
//
// Process-wide: there is one instance layer in the program.
// User-interface thread only.
#pragma once

#include "Geometry.h"
#include "wintypes.h"

class AtFormFr;
class AtRepObj;
class CDC;
class InRepObj;

class IPageInstanceLayout {
public:
    virtual ~IPageInstanceLayout() = default;
    // A new, empty page of the report frame of the size at the position for
    // the key, numbered with the page-down and panel-across numbers.
    virtual InRepObj* NewPage(AtFormFr& reportFrame, CDC* pDC, const POINT& position, const SIZE& size, DWORD dwKey,
                              WORD wPageDown, WORD wPanelAcross) = 0;
    // Deletes a page with its instance tree.
    virtual void DeletePage(InRepObj* pPage) = 0;
    // The page formatter's tests and marks on a form instance.
    virtual BOOL HasMoreDown(InRepObj* pForm) = 0;
    virtual BOOL HasMoreAcross(InRepObj* pForm) = 0;
    virtual void SetMoreDown(InRepObj* pForm) = 0;
    // The numbers of a page; FALSE when the instance is no page.
    virtual BOOL GetPageNumbers(InRepObj* pPage, WORD& rwPageDown, WORD& rwPanelAcross) = 0;
    // The numbers of the page that encloses the instance; FALSE when none.
    virtual BOOL FindPage(InRepObj* pInstance, WORD& rwPageDown, WORD& rwPanelAcross) = 0;
    // The highest row key among the page's instances; whether one is above
    // 0.
    virtual BOOL GetHighestKey(InRepObj* pPage, DWORD& rdwKey) = 0;
    // The object's text instances on the page show their report-level
    // values for the highest key (ready when a key above 0 was seen), built
    // again and measured again as the object's size modes ask.
    virtual void RefreshReportValues(InRepObj* pPage, AtRepObj& object, CDC* pDC, DWORD dwHighestKey,
                                     BOOL bAboveZero) = 0;
};
