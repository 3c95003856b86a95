// PdfRenderingVisitor: writes a PDF document page by page. The publisher
// sets the public members, then per page calls BeginPage (paper size in
// 0.1 mm) and SetMargins and lets the page accept the visitor, which draws
// the page through the drawing layer on the PDF surface exactly as a view
// draws it; EndDocument finishes the file.
//
// RenderingVisitorFactory hands out visitors; the publisher takes one, so
// that a caller (or a test) can give visitors of its own.
#pragma once

#include "RenderingVisitor.h"

#include "CString.h"
#include "Geometry.h"
#include "wintypes.h"

#include <memory>
#include <string>

class CDC;
class IReportViewState;

class PdfVisitor : public RenderingVisitor {
public:
    // Starts a page of the size (0.1 mm); false when the document cannot be
    // made or the page not started.
    virtual bool BeginPage(int nWidth, int nHeight) = 0;
    // Finishes the document; false when it could not be written.
    virtual bool EndDocument() = 0;
    // The page's margins (0.1 mm).
    virtual void SetMargins(int nTop, int nLeft, int nBottom, int nRight) = 0;

    std::string outputFile;  // where the document is written
    IReportViewState* view = nullptr;  // the document's first view, if any
    CString documentText;    // the document's publishing text
    CString linkText;        // "http://" and the publishing link texts
    CString furtherText;
    // The document's metadata.
    CString title;
    CString author;
    CString creator;
};

// The colour overrides of setDocOverrides: three switches and three
// fractions from 0 to 1.
struct PdfVisitorOverrides {
    bool bFirst = false, bSecond = false, bThird = false;
    double dFirst = 0, dSecond = 0, dThird = 0;
};

class PdfRenderingVisitor : public PdfVisitor {
public:
    explicit PdfRenderingVisitor(int nResolution = 600, const PdfVisitorOverrides& overrides = {});
    ~PdfRenderingVisitor() override;

    bool BeginPage(int nWidth, int nHeight) override;
    bool EndDocument() override;
    void SetMargins(int nTop, int nLeft, int nBottom, int nRight) override;

    // A page draws its whole tree as a view draws it. Any other instance
    // or band handed to the visitor on its own draws itself (and what it
    // holds) at its place on the page; spacers draw nothing.
    void VisitPage(InRepFr& instance) override;
    void VisitCrosstabForm(InXFormFr& instance) override;
    void VisitBand(ListInst& band) override { DrawBand(band); }
    void VisitSpacer(InSpacer&) override {}
    void VisitRow(RowInst& row) override;
    void VisitGroupBand(HFInst& band) override;
    void VisitTitle(InTitleFr& instance) override;
    void VisitForm(InFormFr& instance) override;
    void VisitColumnTitles(InColumnTitles& instance) override;
    void VisitText(InTextFr& instance) override;
    void VisitFixed(InFixedFr& instance) override;
    void VisitList(InListFr& instance) override;
    void VisitGraph(InGraph& instance) override;
    void VisitFrame(InFrame& instance) override;
    void VisitOleObject(InOleObject& instance) override;
    void VisitPicture(InRepBMP& instance) override;
    void VisitInstance(InRepObj& instance) override { DrawOnPage(instance); }

    const PdfVisitorOverrides& GetOverrides() const { return m_overrides; }
    RECT GetMargins() const { return m_margins; }  // left, top, right, bottom
    int GetPageCount() const { return m_nPages; }

private:
    // The instance drawn at its page position, inside the margins.
    void DrawOnPage(InRepObj& instance);
    // The band drawn in the band space of the list that holds it.
    void DrawBand(ListInst& band);

    int m_nResolution;
    PdfVisitorOverrides m_overrides;
    std::unique_ptr<CDC> m_pDC;
    RECT m_margins{0, 0, 0, 0};
    SIZE m_pageSize{0, 0};  // of the page begun last (0.1 mm)
    int m_nPages = 0;
    bool m_bFailed = false;
};

class RenderingVisitorFactory {
public:
    virtual ~RenderingVisitorFactory() = default;
    virtual std::unique_ptr<PdfVisitor> GetPDFRenderingVisitorDefault() = 0;
    virtual std::unique_ptr<PdfVisitor> GetPDFRenderingVisitor(bool bFirst, bool bSecond, bool bThird,
                                                               double dFirst, double dSecond, double dThird) = 0;
};

// The built-in renderer: PdfRenderingVisitor at the resolution given.
class BuiltInRenderingVisitorFactory : public RenderingVisitorFactory {
public:
    explicit BuiltInRenderingVisitorFactory(int nResolution = 600) : m_nResolution(nResolution) {}
    std::unique_ptr<PdfVisitor> GetPDFRenderingVisitorDefault() override;
    std::unique_ptr<PdfVisitor> GetPDFRenderingVisitor(bool bFirst, bool bSecond, bool bThird, double dFirst,
                                                       double dSecond, double dThird) override;

private:
    int m_nResolution;
};
