/*
 * Draws report pages onto a cairo PDF surface through a device context that the visitor owns. The
 * first BeginPage creates the context, so the output path and metadata must be set by then; each
 * later one closes the page before it, and EndDocument closes the last. Between them the visit
 * methods shift the window origin so that an instance or band lands at its place inside the
 * margins, then restore it. The factory at the end hands out such visitors with or without
 * overrides.
 */
#include "PdfRenderingVisitor.h"

#include "output/instances/InFixedFr.h"
#include "output/instances/InFormFr.h"
#include "output/instances/InGraph.h"
#include "output/instances/InListFr.h"
#include "output/instances/InRepBMP.h"
#include "output/instances/InRepFr.h"
#include "output/instances/InTextFr.h"

#include <vector>

#include "GdiDC.h"

#include <cairo-pdf.h>

#include <ctime>

namespace {

// An inch is 72 points or 254 tenths of a millimetre, so a width of 2100 gives about 595.3 points.
constexpr double kPointsPerTenthMm = 72.0 / 254.0;

// The moment of writing in the form PDF metadata takes (ISO 8601, UTC).
std::string CreationDate() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void SetMetadata(cairo_surface_t* pSurface, cairo_pdf_metadata_t kind, const CString& value) {
    // An empty value leaves the entry out.
    if (!value.IsEmpty()) cairo_pdf_surface_set_metadata(pSurface, kind, value.GetString());
}

}  // namespace

PdfRenderingVisitor::PdfRenderingVisitor(int nResolution, const PdfVisitorOverrides& overrides)
    : m_nResolution(nResolution), m_overrides(overrides) {}

// Defined here, where CDC is a complete type, as the unique_ptr member needs to delete it.
PdfRenderingVisitor::~PdfRenderingVisitor() = default;

bool PdfRenderingVisitor::BeginPage(int nWidth, int nHeight) {
    // A size below 1 is refused without marking the document as failed, so pages already begun are
    // kept.
    if (m_bFailed || nWidth < 1 || nHeight < 1) return false;
    if (!m_pDC) {
        m_pDC = CDC::CreatePdf(outputFile, nWidth, nHeight, m_nResolution);
        if (!m_pDC) {
            // The mark stays: later BeginPage and EndDocument calls then return false without
            // trying again.
            m_bFailed = true;
            return false;
        }
        cairo_surface_t* pSurface = m_pDC->GetSurface();
        SetMetadata(pSurface, CAIRO_PDF_METADATA_TITLE, title);
        SetMetadata(pSurface, CAIRO_PDF_METADATA_AUTHOR, author);
        SetMetadata(pSurface, CAIRO_PDF_METADATA_CREATOR, creator);
        SetMetadata(pSurface, CAIRO_PDF_METADATA_SUBJECT, documentText);
        SetMetadata(pSurface, CAIRO_PDF_METADATA_KEYWORDS, furtherText);
        cairo_pdf_surface_set_metadata(pSurface, CAIRO_PDF_METADATA_CREATE_DATE, CreationDate().c_str());
    } else {
        m_pDC->EndPage();
        // Applies from the next page on (the page just ended keeps its size);
        // cairo starts its page store anew on every change, so only a page
        // of another size changes it.
        if (nWidth != m_pageSize.cx || nHeight != m_pageSize.cy)
            m_pDC->SetPdfPageSize(nWidth * kPointsPerTenthMm, nHeight * kPointsPerTenthMm);
    }
    m_pageSize = SIZE{nWidth, nHeight};
    SetTenthMillimetreMapping(*m_pDC, 100);
    ++m_nPages;
    return true;
}

void PdfRenderingVisitor::SetMargins(int nTop, int nLeft, int nBottom, int nRight) {
    // RECT takes left before top, unlike the parameters.
    m_margins = RECT{nLeft, nTop, nRight, nBottom};
}

void PdfRenderingVisitor::VisitPage(InRepFr& instance) {
    if (!m_pDC) return;
    // The page's instances are placed on the printable area: the drawing
    // starts at the top and left margins, as a printed page does.
    const int nSaved = m_pDC->SaveDC();
    // With a left margin of 200 the origin moves by -200, so x = 0 is drawn 200 units in.
    m_pDC->OffsetWindowOrg(-m_margins.left, -m_margins.top);
    instance.Draw(m_pDC.get());
    m_pDC->RestoreDC(nSaved);
}

void PdfRenderingVisitor::DrawOnPage(InRepObj& instance) {
    if (!m_pDC) return;
    // Draw places the instance at its position in its parent's client
    // space; the origin moves by the rest of its page position.
    const POINT page = instance.GetPagePosition();
    const POINT own = instance.GetPosition();
    const int nSaved = m_pDC->SaveDC();
    // With a left margin of 200, page.x 500 and own.x 120 the shift is 580; Draw adds 120, giving
    // 700, which is the margin plus the page position.
    m_pDC->OffsetWindowOrg(-(m_margins.left + page.x - own.x), -(m_margins.top + page.y - own.y));
    instance.Draw(m_pDC.get());
    m_pDC->RestoreDC(nSaved);
}

void PdfRenderingVisitor::DrawBand(ListInst& band) {
    if (!m_pDC) return;
    std::vector<InRepObj*> held;
    // The list is found through the band's contents: it is the parent of the first held instance
    // that sits directly in an InListFr.
    band.CollectInstances(held);
    InListFr* pList = nullptr;
    for (InRepObj* p : held)
        if (p != nullptr && (pList = dynamic_cast<InListFr*>(p->GetParent())) != nullptr) break;
    if (pList == nullptr) return;  // a placeholder holds nothing to draw
    // Band space starts below the list's fixed bands, inside its insets.
    const POINT list = pList->GetPagePosition();
    const RECT& insets = pList->GetInsets();
    const int x = m_margins.left + list.x + insets.left;
    // A top margin of 150, a list at 400, an inset of 10 and a header of 80 put the band origin at
    // 640.
    const int y = m_margins.top + list.y + insets.top + pList->GetHeaderHeight();
    const int nSaved = m_pDC->SaveDC();
    m_pDC->OffsetWindowOrg(-x, -y);
    band.Draw(m_pDC.get());
    m_pDC->RestoreDC(nSaved);
}

// Instances know their page position and go to DrawOnPage; rows and group bands take theirs from
// the list that holds them and go to DrawBand.
void PdfRenderingVisitor::VisitCrosstabForm(InXFormFr& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitRow(RowInst& row) { DrawBand(row); }
void PdfRenderingVisitor::VisitGroupBand(HFInst& band) { DrawBand(band); }
void PdfRenderingVisitor::VisitTitle(InTitleFr& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitForm(InFormFr& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitColumnTitles(InColumnTitles& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitText(InTextFr& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitFixed(InFixedFr& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitList(InListFr& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitGraph(InGraph& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitFrame(InFrame& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitOleObject(InOleObject& instance) { DrawOnPage(instance); }
void PdfRenderingVisitor::VisitPicture(InRepBMP& instance) { DrawOnPage(instance); }

bool PdfRenderingVisitor::EndDocument() {
    // Without a begun page there is no context and so nothing to finish.
    if (!m_pDC || m_bFailed) return false;
    m_pDC->EndPage();
    const bool bWritten = m_pDC->EndDoc();
    // Releasing the context makes a second call return false.
    m_pDC.reset();
    return bWritten;
}

std::unique_ptr<PdfVisitor> BuiltInRenderingVisitorFactory::GetPDFRenderingVisitorDefault() {
    // The overrides default to all switches off and fractions of 0.
    return std::make_unique<PdfRenderingVisitor>(m_nResolution);
}

std::unique_ptr<PdfVisitor> BuiltInRenderingVisitorFactory::GetPDFRenderingVisitor(bool bFirst, bool bSecond,
                                                                                    bool bThird, double dFirst,
                                                                                    double dSecond, double dThird) {
    return std::make_unique<PdfRenderingVisitor>(m_nResolution,
                                                 PdfVisitorOverrides{bFirst, bSecond, bThird, dFirst, dSecond, dThird});
}
