/*
 * Keeps the last printer context and hands it out until the resolved paper or the orientation
 * differs. The cache owns it, so a returned pointer is dead after the next rebuild or Release.
 */
#include "ViewPrinterCache.h"

CDC* ViewPrinterCache::Get(const ReportPaper& paper, const ViewPrinterDefaults& defaults) {
    const CSize key = RequestedPaperSize(paper, defaults);
    // A null context never matches, so after Release or a failed factory call the next request
    // tries again.
    if (m_dc != nullptr && key.cx == m_paper.cx && key.cy == m_paper.cy && paper.portrait == m_portrait) {
        return m_dc.get();
    }
    Release();
    m_paper = key;
    m_portrait = paper.portrait;
    m_dc = m_factory ? m_factory(key, paper.portrait) : nullptr;
    return m_dc.get();
}

void ViewPrinterCache::Release() {
    m_dc.reset();
}

ViewPrinterCache::Factory ReferencePrinterFactory(int nDpi) {
    return [nDpi](CSize paper, bool portrait) {
        const CSize sheet = portrait ? paper : CSize(paper.cy, paper.cx);
        return CDC::CreateReferencePrinter(sheet.cx, sheet.cy, nDpi);
    };
}
