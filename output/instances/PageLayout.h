// The instance layer's side of page formatting (the seam
// layout/model/PageInstanceLayout.h): making pages, their continuation
// tests, finding the page an instance lies on, and the report-level values
// of a page's texts. Installed by InstallInstanceServices.
//
// FormatReportPage is the typed entry of the instance layer's users (page
// iteration, the page cache, printing and the publishers).
//
// User-interface thread only.
#pragma once

#include "layout/model/PageInstanceLayout.h"

class AtRepFr;
class InRepFr;

class PageLayout : public IPageInstanceLayout {
public:
    InRepObj* NewPage(AtFormFr& reportFrame, CDC* pDC, const POINT& position, const SIZE& size, DWORD dwKey,
                      WORD wPageDown, WORD wPanelAcross) override;
    void DeletePage(InRepObj* pPage) override;
    BOOL HasMoreDown(InRepObj* pForm) override;
    BOOL HasMoreAcross(InRepObj* pForm) override;
    void SetMoreDown(InRepObj* pForm) override;
    BOOL GetPageNumbers(InRepObj* pPage, WORD& rwPageDown, WORD& rwPanelAcross) override;
    BOOL FindPage(InRepObj* pInstance, WORD& rwPageDown, WORD& rwPanelAcross) override;
    BOOL GetHighestKey(InRepObj* pPage, DWORD& rdwKey) override;
    void RefreshReportValues(InRepObj* pPage, AtRepObj& object, CDC* pDC, DWORD dwHighestKey,
                             BOOL bAboveZero) override;
};

// AtRepFr::FormatPage with the page typed: a new page the caller owns.
InRepFr* FormatReportPage(AtRepFr& report, CDC* pDC, DWORD dwKey, int nMode, InRepFr* pPrevious);
