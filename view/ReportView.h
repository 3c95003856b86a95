// The report view without its window: one formatted page of a report at a
// time in screen or page layout, the table of the pages formatted so far
// and the steps between them (first, next, previous, last, go to, and the
// panels across), the zoom, the updates the document sends (hints 0 to 5),
// the switch between the two layouts, and the drawing of the displayed page
// through the drawing layer (in page layout on the sheet that
// ViewDeviceContext draws).
//
// The window owns a ReportView, feeds it its client rectangle, its scroll
// notifications and its paint DC, and does what IReportViewHost asks:
// repaint, show or take away the page layout's bars and buttons.
//
// Pages are formatted on demand through AtRepFr::FormatPage on the view's
// own measuring context (a 96-dpi screen context, prepared as the window's
// would be), which lives as long as the view: instances may keep it.
//
// User-interface thread only.
#pragma once

#include "GdiDC.h"
#include "ViewDeviceContext.h"
#include "ViewMapping.h"
#include "ViewPageTable.h"
#include "ViewPrinterCache.h"
#include "ViewScrollModel.h"
#include "layout/model/ReportRoot.h"

#include <functional>
#include <memory>
#include <vector>

class AtExpr;
class AtPromptHolder;
class AtQCol;
class AtFrame;
class AtOleObject;
class ReportQueryMediator;
class AtRepFr;
class AtRepObj;
class InRepFr;
class Undo;

// The update hints of OnUpdate.
constexpr int kHintRepaint = 0;
constexpr int kHintObjectsChanged = 1;
constexpr int kHintRebuild = 2;
constexpr int kHintRebuildNoServerItems = 3;
constexpr int kHintRebuildFromStart = 4;
constexpr int kHintResized = 5;


// What the view asks of its document.
class IReportViewDocument {
public:
    virtual ~IReportViewDocument() = default;
    // TRUE in screen layout.
    virtual BOOL GetScreenMode() const = 0;
    virtual void SetScreenReport(BOOL bScreen) = 0;
    // Makes the report's data ready; FALSE when a query could not be made
    // ready (a report without a query is ready).
    virtual BOOL RunReportQueries() = 0;
    // A query of the report still needs data.
    virtual BOOL HasPendingQuery() const = 0;
    virtual BOOL IsLayoutEditAllowed() const = 0;
    virtual void SetModifiedFlag(BOOL bModified) = 0;
    // Sends the hint to every view of the document, this one included.
    virtual void UpdateAllViews(int nHint) = 0;
};

// What the view asks of its window.
class IReportViewHost {
public:
    virtual ~IReportViewHost() = default;
    // Repaint the whole view (erasing), or a rectangle of it (device pixels).
    virtual void InvalidateView() = 0;
    virtual void InvalidateRect(const CRect& rect) { (void)rect; InvalidateView(); }
    // Page layout on: the own scroll bars and the four page buttons exist;
    // off: they go.
    virtual void EnablePageButtons(bool bOn) = 0;
};

// The undo stack's side of the view's commands; none until it stands.
class IReportViewUndo {
public:
    virtual ~IReportViewUndo() = default;
    virtual void PushUndo(UINT nTextId, BOOL bClearRedo) = 0;
};

// The dialogs a new object asks for while it is placed, which only the
// windows have: a frame's own query in the query dialog, a picture's or a
// chart's property sheet. Each answers FALSE when the user cancelled.
class IPlacementDialogs {
public:
    virtual ~IPlacementDialogs() = default;
    virtual BOOL DefineFrameQuery(AtFrame& frame) = 0;
    virtual BOOL EditNewObject(AtRepObj& object, int nPage) = 0;
    // An OLE object's item chosen in the Insert Object dialog, and opening
    // an OLE object's item (not built where no window offers them).
    virtual BOOL InsertOleObject(AtOleObject&, const RECT&) { ZEL_NOT_BUILT(); }
    virtual void ActivateOleObject(AtOleObject&) { ZEL_NOT_BUILT(); }
    // A new calculation over the query's items in the expression editor:
    // the expression (the caller's), null when cancelled.
    virtual AtExpr* EditNewCalculation(ReportQueryMediator& query) = 0;
    // Insert Data over a list or grouped query: the user adds the items in
    // the query dialog, whose new columns get no frames (the data tool
    // places them); rAdded holds them. The dialog's edit records the one
    // undo step before the query changes. FALSE when cancelled.
    virtual BOOL AddDataItems(ReportQueryMediator& query, AtFrame* pTarget, std::vector<AtQCol*>& rAdded) = 0;
    // Columns the query already has, picked from a list (only its number
    // columns when bNumbersOnly), in the list's order; FALSE when
    // cancelled.
    virtual BOOL ChooseQueryColumns(ReportQueryMediator& query, bool bNumbersOnly, std::vector<AtQCol*>& rChosen) = 0;
    // One of the query's prompts, chosen in the prompt manager.
    enum class PromptChoice { NoPrompts, Cancelled, Chosen };
    virtual PromptChoice ChooseQueryPrompt(ReportQueryMediator& query, AtPromptHolder& rChosen) = 0;
};

class ReportView : public IReportViewState {
public:
    ReportView(AtRepFr& report, IReportViewDocument& document, IReportViewHost& host, ViewPrinterCache& printers,
               const ViewPrinterDefaults& defaults, CSize scrollBarSize);
    ~ReportView() override;
    ReportView(const ReportView&) = delete;
    ReportView& operator=(const ReportView&) = delete;

    // ---- binding and layout ----
    // Binds the report to this view and chooses the layout; formats nothing
    // (the first update does).
    void OnInitialUpdate();
    // The layout the document asks for, with the bars and buttons and, in
    // page layout, the scroll sizes.
    void ApplyPageLayoutMode();
    bool IsPageLayout() const { return m_bPageLayout; }
    // Commands 40021 (page layout, only with a default printer) and 40020
    // (screen layout): nothing when the layout is already on.
    bool CanChoosePageLayout() const { return m_defaults.hasDefaultPrinter; }
    void OnPageLayout() { SwitchLayout(FALSE); }
    void OnScreenLayout() { SwitchLayout(TRUE); }
    void SetUndo(IReportViewUndo* pUndo) { m_pUndo = pUndo; }
    // The window's undo stack, whose newest step learns that the rows were
    // fetched again after it (its restore must fetch them once more).
    void SetUndoSteps(Undo* pSteps) { m_pUndoSteps = pSteps; }
    // The window's dialogs for objects being placed (none without windows).
    void SetPlacementDialogs(IPlacementDialogs* pDialogs) { m_pPlacement = pDialogs; }
    IPlacementDialogs* PlacementDialogs() const { return m_pPlacement; }
    AtRepFr& Report() { return m_report; }

    // ---- the window ----
    // The whole client rectangle and the width of a vertical bar; in page
    // layout the page area is the inner rectangle and the bars are updated.
    void SetClientRect(const CRect& client, int nVScrollWidth);
    const CRect& GetViewClientRect() const { return m_viewClient; }
    ViewScrollModel& Scroll() { return m_scroll; }
    const ViewScrollModel& Scroll() const { return m_scroll; }
    ViewDeviceContext& DeviceContext() { return m_dc; }
    PageLayoutPlacement& Placement() { return m_placement; }
    // Scroll notifications of the own bars: only in page layout, and only
    // where a bar is needed. Answers whether the page area moved.
    bool OnHScroll(int nCode, int nPos);
    bool OnVScroll(int nCode, int nPos);

    // ---- updates ----
    // pChanged: the changed layout objects of hint 1.
    void OnUpdate(int nHint, const std::vector<AtRepObj*>* pChanged = nullptr);
    bool IsUpdating() const { return m_bUpdating; }
    // Set when the view drew or repainted after an update; code that waits
    // for a report to show clears it.
    bool IsDrawn() const { return m_bDrawn; }
    void ClearDrawn() { m_bDrawn = false; }
    // A print job formats or prints: no paints and no DC preparation.
    void SetSuppressDraw(bool bSuppress) { m_bSuppressDraw = bSuppress; }
    void SetPrinting(bool bPrinting) { m_bPrinting = bPrinting; }

    // ---- pages ----
    // Each answers whether the displayed page changed. pDC: the DC to
    // format on (the view's measuring context when none).
    bool PreviousPage();
    bool NextPage(CDC* pDC = nullptr);
    bool NextPanel(CDC* pDC = nullptr);
    bool PreviousPanel();
    bool FirstPage();
    bool LastPage();
    // Row n (0-based); the last page when the report is shorter.
    bool GoToPage(int nRow);
    // The displayed page; null before the first update, for a panel
    // beyond its row's, or when the formatter made none.
    InRepFr* GetCurrentPageInstance() const;
    InRepFr* GetPageInstanceAt(int nRow, int nPanel) const;
    int GetPageRow() const { return m_pTable ? m_pTable->Row() : 0; }
    int GetPanel() const { return m_pTable ? m_pTable->Panel() : 0; }
    int GetPageRowCount() const { return m_pTable ? m_pTable->RowCount() : 0; }
    void DeletePages();

    // ---- zoom ----
    // Stores the zoom in the report (the percent kept within 20..200); page
    // layout scrolls to the top and repaints (it formats at 100 percent),
    // screen layout formats its page again for the new size.
    void SetZoom(ReportZoom zoom);
    ReportZoom GetZoom() const;

    // ---- drawing ----
    // OnDraw on the window's DC (device pixels, the whole client area).
    void Draw(CDC& dc);
    // The DC prepared as the next paint will prepare it, outside any paint:
    // a fitted zoom takes its percentage for the window's size and, in page
    // layout, the scroll sizes follow the zoomed sheet; the prepared-DC hook
    // is called with it. The window calls it after whatever may change them
    // (an update, its size, the layout, the zoom, a scroll) and then sets
    // its bars and rulers from what it answers, so that a paint only draws.
    void MeasureForPaint();
    // Called by MeasureForPaint with the prepared DC and the origin of the
    // printable area in its logical units ((0, 0) in screen layout): the
    // rulers follow the DC's scale and offset.
    void SetPreparedDCHook(std::function<void(const CDC&, POINT)> hook) { m_preparedDCHook = std::move(hook); }
    void DrawPage(CDC& dc);
    // Called by Draw after the page with the DC the page was drawn on (its
    // logical units the page's): the selection, the tracker and the band
    // are painted over the page there.
    void SetFeedbackHook(std::function<void(CDC&)> hook) { m_feedbackHook = std::move(hook); }
    // Called before page instances go (the pages deleted, the page shown
    // formatted again in place): what holds on to them lets go.
    void SetPagesChangingHook(std::function<void()> hook) { m_pagesChangingHook = std::move(hook); }

    // ---- the view DC ----
    // The context that code measuring, formatting or hit-testing outside
    // drawing uses, prepared as the window's would be (in page layout
    // logical (0, 0) at the printable corner of the sheet); always handed
    // back with ReleaseViewDC.
    CDC& GetViewDC();
    void ReleaseViewDC();

    // ---- auto-scrolling ----
    // The scroll codes of a drag at ptScreen (screen coordinates) against
    // the view rectangle in screen coordinates: in each direction
    // SB_LINEUP before the rectangle or at the screen's first pixel,
    // SB_LINEDOWN after it or at the screen's last, else none (0xFF); the
    // horizontal code in the low byte of the word. Screen layout never
    // scrolls (the word is left alone and the answer is FALSE); a fitted
    // width does not scroll across, a fitted page not at all. TRUE when
    // either direction scrolls.
    struct ScreenExtent {
        int cxFullScreen = 0;  // the full-screen client area
        int cyFullScreen = 0;
        int cyCaption = 0;     // a caption's height
    };
    BOOL GetAutoScrollCode(CPoint ptScreen, const CRect& viewScreen, const ScreenExtent& screen, WORD* pCode) const;

    // ---- IReportViewState ----
    BOOL IsShowingGuides() override { return FALSE; }
    BOOL IsPrinting() override { return m_bPrinting ? TRUE : FALSE; }
    // The page of the screen layout: the view rectangle on the DC.
    SIZE GetClientExtent(CDC* pDC) override;
    void ScrollToTopAndInvalidate() override;
    void UpdateAllViewsRelayout() override { m_document.UpdateAllViews(kHintRebuild); }
    // Through the window's placement dialogs; a view without them places
    // no object that needs one.
    BOOL DefineFrameQuery(AtFrame* pFrame) override;
    BOOL EditNewObject(AtRepObj* pObject, int nPage) override;
    BOOL InsertOleObject(AtOleObject* pObject, const RECT& rect) override;
    void ActivateOleObject(AtOleObject* pObject) override;

private:
    class Formatter;
    // Runs the step with a DC to format on: the one given, else the view's.
    template <class Step>
    bool WithFormatDC(CDC* pDC, Step step);
    void SwitchLayout(BOOL bScreen);
    // bMeasureAgain: the sizes that follow the content are measured anew
    // (the data or the layout changed), not only those still unmeasured.
    void RebuildPages(bool bFromStart, bool bRetrievePending, bool bMeasureAgain = false);
    void PrepareObjectsForFormat();
    // The report's query may run on an update: its retrieval is switched
    // on, or it holds the rows it needs.
    bool MayRunReportQueries() const;
    // Tells in the status bar of a frame whose query was held back without
    // rows; takes the text away once no frame is.
    void ShowHeldBackFrames();
    void MeasureContentSizes(CDC& dc, bool bMeasureAgain);
    void ReformatPages(bool bFromStart);
    void RefreshCurrentPage(bool bFromStart);

    AtRepFr& m_report;
    IReportViewDocument& m_document;
    IReportViewHost& m_host;
    IReportViewUndo* m_pUndo = nullptr;
    Undo* m_pUndoSteps = nullptr;
    IPlacementDialogs* m_pPlacement = nullptr;
    ViewPrinterDefaults m_defaults;
    std::unique_ptr<CDC> m_pScreen;   // the display's information context (scroll sizes)
    std::unique_ptr<CDC> m_pMeasure;  // the context pages are formatted on
    std::unique_ptr<IViewReportPage> m_pPage;
    ViewScrollModel m_scroll;
    ViewDeviceContext m_dc;
    PageLayoutPlacement m_placement;
    std::unique_ptr<Formatter> m_pFormatter;
    std::unique_ptr<ViewPageTable> m_pTable;
    CRect m_client;
    CRect m_viewClient;
    int m_nVScrollWidth = 0;
    bool m_bPageLayout = false;
    bool m_bUpdating = false;
    bool m_bDrawn = false;
    bool m_bSuppressDraw = false;
    bool m_bPrinting = false;
    bool m_bHeldBackShown = false;
    std::function<void(const CDC&, POINT)> m_preparedDCHook;
    std::function<void(CDC&)> m_feedbackHook;
    std::function<void()> m_pagesChangingHook;
};
