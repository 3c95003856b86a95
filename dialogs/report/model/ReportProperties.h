// The report properties without windows: the working copy that the Report
// Properties dialog's pages edit (type and catalog, paper size, margins and
// bands, zoom, macros), the rules of each page, and the write-back of OK
// into the report frame and its document in one pass. Nothing is written
// before Apply; a dialog that is cancelled leaves the report as it was.
//
// Lengths of the report frame are tenths of a millimetre; the pages show
// hundredths of the display unit: the same number in centimetres, or
// hundredths of an inch. A value shown in inches and left alone is written
// back as it was stored (the display's own rounding is what "unchanged"
// compares against), so that confirming the dialog never drifts a size.
#pragma once

#include "dialogs/report/model/ReportPreview.h"
#include "platform/mfc/ZelMfc.h"
#include "wintypes.h"

#include <vector>

class AtFrame;
class AtRepFr;

// What the properties need of the report's document and its view.
class IReportPropertiesHost {
public:
    virtual ~IReportPropertiesHost() = default;

    virtual BOOL IsScreenReport() const = 0;
    virtual void SetScreenReport(BOOL bScreen) = 0;
    virtual CString GetCatalogName() const = 0;
    virtual CString GetCatalogPath() const = 0;
    // The catalog's name and path; bPathChanged: the report now belongs to
    // the catalog at the path (the document takes its stamp).
    virtual void SetCatalog(const CString& name, const CString& path, BOOL bPathChanged) = 0;
    // Whether the report may be changed to the catalog at the path: the
    // outcome code of the document's check (1 and 2 accepted after a
    // question, 12 to 16 after a warning, the rest refused), with the text
    // some outcomes carry.
    virtual int CheckCatalog(const CString& path, CString& outcomeText) = 0;
    // The report is a snapshot document (its catalog paths are full paths).
    virtual BOOL IsSnapshot() const = 0;

    // The default printer's paper in tenths of a millimetre, portrait;
    // FALSE when no default printer is set up.
    virtual BOOL GetPrinterPaper(SIZE& paper) const = 0;
    // Raises margins (tenths of a millimetre) that lie inside the default
    // printer's unprintable border.
    virtual void ClampMarginsToPrinter(RECT& margins) = 0;
    virtual BOOL UsesMetricUnits() const = 0;
    virtual BOOL IsLayoutEditAllowed() const = 0;

    // The preview picture: the one the report keeps (the document's own
    // pasted picture, else the one stored in its file; FALSE when there is
    // none), one drawn from the report's first page (FALSE when no page is
    // formatted), and the picture handed to the document, which writes it
    // with its next save.
    virtual BOOL ReadStoredPreview(ReportPreview& preview) = 0;
    virtual BOOL DrawPreview(std::vector<BYTE>& packedBitmap) = 0;
    virtual void StorePreview(const ReportPreview& preview) = 0;

    // The view: one undo step before the write-back, the page size set up
    // again, the layout refreshed, scrolled to the top left, every view of
    // the document updated with the hint.
    virtual void PushUndo(UINT descriptionId) = 0;
    virtual void SetupPageSize() = 0;
    virtual void RefreshLayout() = 0;
    virtual void ScrollToTopLeft() = 0;
    virtual void UpdateAllViews(int nHint) = 0;
};

// One row of the band list: a blank row, the page header, the body or the
// page footer. Only header and footer rows can be checked.
struct ReportBandRow {
    enum Kind { PAGE_HEADER = 0, PAGE_FOOTER = 1, BODY = 2, BLANK = 0xFFFF };
    int kind = BLANK;
    CString text;
    BOOL checked = FALSE;
};

// What a refused or questioned catalog change shows: a message box (its
// text id, icon and whether it asks Yes/No with No as its default).
struct CatalogCheckReaction {
    enum Kind { ACCEPT, CONFIRM, REFUSE };
    Kind kind = REFUSE;
    UINT messageId = 0;
    UINT icon = 0;          // MB_ICON...
    BOOL noIsDefault = FALSE;
    BOOL pathError = FALSE; // outcomes 3 and 6: the path's own error text
};

// The reaction to the outcome of IReportPropertiesHost::CheckCatalog.
CatalogCheckReaction ReactionToCatalogOutcome(int nOutcome);

// The page ids of the dialog, in tab order.
enum ReportPropertiesPage {
    REPORT_PAGE_TYPE = 10027,
    REPORT_PAGE_SIZE = 10028,
    REPORT_PAGE_ZOOM = 10029,
    REPORT_PAGE_MACRO = 10030,
    REPORT_PAGE_IMAGE = 10031,
};

// The zoom page's choices.
enum ReportZoomChoice { ZOOM_CHOICE_FIT_WIDTH, ZOOM_CHOICE_FIT_PAGE, ZOOM_CHOICE_75, ZOOM_CHOICE_100,
                        ZOOM_CHOICE_200, ZOOM_CHOICE_EXPLICIT };

class ReportProperties {
public:
    // Reads the report's settings into the working copy. The report and the
    // host outlive the object.
    ReportProperties(AtRepFr& report, IReportPropertiesHost& host);

    // ---- the working copy ----
    BOOL screenReport = FALSE;
    CString catalogName;
    CString catalogPath;
    BOOL catalogChanged = FALSE;
    BOOL metric = TRUE;
    BOOL printerPaper = FALSE;
    // Hundredths of the display unit, width and height as shown (swapped
    // for landscape).
    WORD width = 0;
    WORD height = 0;
    WORD marginLeft = 0;
    WORD marginRight = 0;
    WORD marginTop = 0;
    WORD marginBottom = 0;
    BOOL portrait = TRUE;
    BOOL wideColumns = FALSE;
    int zoomMode = 0;
    int zoomPercent = 100;
    CString macro;
    CString secondMacro;
    AtFrame* dataFrame = nullptr;
    std::vector<AtFrame*> frames;   // every frame of the report
    std::vector<ReportBandRow> bands;
    ReportPreview preview;

    AtRepFr& Report() const { return m_report; }
    IReportPropertiesHost& Host() const { return m_host; }

    // ---- the Type page ----
    // Accepts the page's catalog path (trimmed); FALSE when the check
    // refused it (or a question was answered No), with the box shown. An
    // unchanged path (compared without case) is accepted at once; once a
    // change was confirmed it is not asked again.
    BOOL AcceptCatalogPath(const CString& typedPath);
    // The frames the data-frame box lists: every frame, or only the list
    // frames when the report's query is a crosstab; whether a "no frame"
    // entry comes first.
    std::vector<AtFrame*> DataFrameChoices(BOOL& bOffersNone) const;

    // ---- the Size page ----
    // A typed measure: digits with at most one decimal separator (empty is
    // 0). FALSE for any other text (the caller shows the text in message
    // 35517 and keeps the previous value). The value is corrected to the
    // page's limits: 0 to 32767, at least 0.03 cm when above 0, at most
    // 129 inches.
    BOOL ParseMeasure(const CString& text, char decimalSeparator, WORD& value) const;
    // A measure as the edits show it: "%.2f" with the separator.
    static CString FormatMeasure(WORD value, char decimalSeparator);
    // Switches the orientation: width and height swap and the margins turn
    // with the paper. Nothing when the orientation is already that one.
    void SetPortrait(BOOL bPortrait);
    // The printer's paper in display units (swapped for landscape); 0 x 0
    // without a default printer.
    void ShownPrinterPaper(WORD& shownWidth, WORD& shownHeight) const;
    // A click on a band row toggles a header or footer row; blank and body
    // rows do not change.
    void ToggleBand(size_t index);

    // ---- the Zoom page ----
    ReportZoomChoice ZoomChoice() const;
    // The page's choice, and the explicit percentage typed; FALSE (message
    // 33029 is the caller's) when an explicit percentage lies outside 20 to
    // 200.
    BOOL AcceptZoom(ReportZoomChoice choice, int nExplicitPercent);

    // ---- the Preview page ----
    // The check box "drawn from the report": a picture drawn from the
    // report is drawn again from its first page (it keeps the one it had
    // when no page is formatted); the user's own keeps its bytes until a
    // paste replaces them.
    void SetPreviewDrawnFromReport(BOOL bDrawn);

    // ---- OK ----
    // One undo step, then the working copy written into the document, the
    // report frame and the view.
    void Apply();

private:
    WORD ToDisplay(LONG tenthsOfMillimetre) const;
    // The stored length for a shown one; unchanged when the shown value is
    // the stored one's display form.
    LONG FromDisplay(WORD shown, LONG stored, BOOL& bChanged) const;

    AtRepFr& m_report;
    IReportPropertiesHost& m_host;
    BOOL m_bCatalogConfirmed = FALSE;
};
