/*
 * Lets the layout model work with pages through plain InRepObj pointers. Most calls find the real
 * type by dynamic_cast, and an object of another type, or null, gets FALSE or is left alone.
 * RefreshReportValues is the exception in needing a real page, because it collects the page's
 * instances directly.
 */
#include "output/instances/PageLayout.h"

#include "output/instances/InFormFr.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"

#include "layout/model/AtRepFr.h"
#include "layout/model/AtTextFr.h"

#include <vector>

namespace {

InFormFr* AsForm(InRepObj* p) { return dynamic_cast<InFormFr*>(p); }

}  // namespace

// The caller owns the new page and gives it up through DeletePage or by deleting it.
InRepObj* PageLayout::NewPage(AtFormFr& reportFrame, CDC* pDC, const POINT& position, const SIZE& size, DWORD dwKey,
                              WORD wPageDown, WORD wPanelAcross) {
    auto* pPage = new InRepFr(pDC, &reportFrame, position, dwKey);
    pPage->SetSize(size);
    pPage->SetPageNumbers(wPageDown, wPanelAcross);
    return pPage;
}

void PageLayout::DeletePage(InRepObj* pPage) { delete pPage; }

BOOL PageLayout::HasMoreDown(InRepObj* pForm) { return AsForm(pForm) != nullptr && AsForm(pForm)->HasMoreDown(); }

BOOL PageLayout::HasMoreAcross(InRepObj* pForm) {
    return AsForm(pForm) != nullptr && AsForm(pForm)->HasMoreAcross();
}

void PageLayout::SetMoreDown(InRepObj* pForm) {
    if (InFormFr* p = AsForm(pForm)) p->SetMoreDown();
}

// The two numbers are left untouched when the object is not a page, which lets FindPage try each
// ancestor with the same variables.
BOOL PageLayout::GetPageNumbers(InRepObj* pPage, WORD& rwPageDown, WORD& rwPanelAcross) {
    auto* p = dynamic_cast<InRepFr*>(pPage);
    if (p == nullptr) return FALSE;
    p->GetPageNumbers(rwPageDown, rwPanelAcross);
    return TRUE;
}

// The search starts at the instance itself, so a page finds its own numbers.
BOOL PageLayout::FindPage(InRepObj* pInstance, WORD& rwPageDown, WORD& rwPanelAcross) {
    for (InRepObj* p = pInstance; p != nullptr; p = p->GetParent())
        if (GetPageNumbers(p, rwPageDown, rwPanelAcross)) return TRUE;
    return FALSE;
}

// The key is set to 0 before the type is tested, so a caller reads 0 rather than an old value when
// the object is not a page.
BOOL PageLayout::GetHighestKey(InRepObj* pPage, DWORD& rdwKey) {
    auto* p = dynamic_cast<InRepFr*>(pPage);
    rdwKey = 0;
    return p != nullptr && p->GetHighestKey(rdwKey);
}

void PageLayout::RefreshReportValues(InRepObj* pPage, AtRepObj& object, CDC* pDC, DWORD dwHighestKey,
                                     BOOL bAboveZero) {
    std::vector<InRepObj*> instances;
    pPage->CollectInstancesOf(&object, instances);
    const int nHorizontal = object.GetHorizontalMode();
    const BOOL bGrowHeight = object.GetVerticalMode() == SIZE_MODE_GROW;
    for (InRepObj* p : instances) {
        auto* pText = dynamic_cast<InTextFr*>(p);
        if (pText == nullptr) continue;
        // The ready state and the new text are set before any measuring, so that InitInstance
        // sizes the frame to the refreshed content.
        pText->SetReportValuesReady(bAboveZero);
        pText->ResetText(dwHighestKey);
        // Sized to the layout's content (mode 3), a text is measured again
        // only inside a list instance, and a page has none of those yet.
        if (nHorizontal == SIZE_MODE_GROW) pText->InitInstance(pDC, TRUE, bGrowHeight, nullptr);
    }
}

// The cast is unchecked and relies on FormatPage returning a page made by NewPage, which creates
// an InRepFr.
InRepFr* FormatReportPage(AtRepFr& report, CDC* pDC, DWORD dwKey, int nMode, InRepFr* pPrevious) {
    return static_cast<InRepFr*>(report.FormatPage(pDC, dwKey, nMode, pPrevious));
}
