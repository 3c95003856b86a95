// AtRepFr: the root of every report layout. A form frame that always holds
// three child form frames, the page header, the page footer and the body,
// in that order; besides the layout it keeps the report's page settings
// (paper size and code, margins, orientation), the view's zoom, the data
// frame that drives paging, the drill-through report columns and paths, an
// index of the report's objects by name, the page total and the paging
// state of the page run in progress.
//
// FormatPage is the one entry to formatting: mode 0 the first page, 1 the
// next page down, 2 the next panel across on the same page row, 3 the same
// page again. A page whose position rules (the objects' suppression bits)
// turned out to matter is formatted once more when it is a last page below
// the first or a last panel right of the first, so that its last-page
// objects show; never a third time. Pages are instances of the instance
// layer, made through IPageInstanceLayout (PageInstanceLayout.h).
//
// The picture library is the report's bitmap library (layout/bitmaps); the
// report frame owns it, and pictures read with the report join it.
//
// Stored form (after the form frame's): an old prompt-holder list (files
// before build 15891); the full-width flag (16 bits, from 15879); report
// options A and B, portrait, option C (16 bits each); zoom percent and mode
// (16-bit signed); the data frame; the two texts; the margins (four 16-bit
// values); an old query (files before 15872); page header, footer and body;
// the picture library (in undo snapshots it and the view as raw pointers);
// the drill paths (from 15888); the drill option (16 bits, from 15889; 1
// before); the page size (two 32-bit values; US Letter 2159 x 2794 with
// paper code 1 before 15108); the paper code (16-bit signed; -1 written as
// 0 outside undo snapshots); the screen page extent (from 15130); page
// follows printer (16 bits, from 15157); an old prompt list (15158 to
// 15165).
//
// User-interface thread only.
#pragma once

#include "layout/model/AtFormFr.h"
#include "layout/model/ReportRoot.h"

#include <functional>
#include <map>
#include <string>

class ReportColumn;


// The sides of GetMargin and SetMargin.
enum ReportMarginSide { MARGIN_TOP = 0, MARGIN_BOTTOM = 1, MARGIN_LEFT = 2, MARGIN_RIGHT = 3 };

// The zoom modes: fit the page width, fit the whole page, the percent.
enum ReportZoomMode { ZOOM_FIT_WIDTH = -1, ZOOM_FIT_PAGE = -2, ZOOM_PERCENT = -3 };

// The page-position suppression bits of report objects, per direction.
enum PagePositionBits : WORD { PAGE_NOT_FIRST = 1, PAGE_NOT_MIDDLE = 2, PAGE_NOT_LAST = 4 };

// Where the page run stands.
struct ReportPagingState {
    WORD wPageDown = 0;
    LONG nDownSteps = 0;  // pages down since the first page or the last same-page refresh
    WORD wPanelAcross = 0;
    BOOL bFirstPage = FALSE;
    BOOL bLastPage = FALSE;
    BOOL bLastPanel = FALSE;
    WORD wDownSeen = 0;    // middle and last bits of the objects tested on the page
    WORD wAcrossSeen = 0;
    BOOL bRestart = FALSE;  // the next page down is numbered from 0 again
};

// The six page-position rules over the paging state: TRUE when the bits
// exclude the page or panel the state stands on.
BOOL IsExcludedOnPage(const ReportPagingState& state, WORD wDownBits, WORD wAcrossBits);

// Whether FormatPage formats the page once more: a last page that is not
// the first, or a last panel that is not the first of its row.
BOOL NeedsLastPageReformat(const ReportPagingState& state);

class AtRepFr : public AtFormFr, public IReportRoot {
    DECLARE_SERIAL(AtRepFr)
public:
    // Archive reading: the parts, the library and the lists come from the
    // archive.
    AtRepFr();
    // A new report: its list query, a new picture library, the three parts
    // with unique names, the new report's margins.
    struct NewReport {};
    explicit AtRepFr(NewReport);
    ~AtRepFr() override;

    void Serialize(MFCArchive& ar) override;

    // ---- IReportRoot ----
    BOOL IsScreenLayout() override { return m_bScreenLayout; }
    IReportViewState* GetReportView() override { return m_pView; }
    // The document's file location once a document holds the report; null
    // for a report without one (its pictures' files are then looked for as
    // a new report's are).
    FileLocation* GetFileLocation() override { return m_pFileLocation; }
    AtRepObj* FindNamedObject(const CString& name) override { return FindByName(name); }
    void AddObjectName(const CString& name, AtRepObj* pObject) override { RegisterName(pObject, name); }
    void RemoveObjectName(const CString& name, AtRepObj* pObject) override;
    BOOL IsExcludedByPagePosition(WORD wDownBits, WORD wAcrossBits) override;
    BOOL IsPageBand(const AtRepObj* pObject) override;

    // ---- what changes for the report frame ----
    void SetDefaultDataFrame(AtFrame* pFrame) override;
    AtRepObj* SetDataFrame(AtFrame* pFrame) override;
    AtFrame* GetDataFrame() override { return m_pDataFrame; }
    void CollectFrames(CObList& list) override;
    BOOL IsFormFrame() override { return FALSE; }
    AtRepObj* GetReportFrame() override { return this; }
    IReportRoot* AsReportRoot() override { return this; }
    void SetHidden(BOOL bHidden) override;
    // The report's own column bindings follow the map (not the form
    // frame's remapping of children).
    void RemapColumnsForQuery(ReportColumnFanOut& map, int nReserved) override;
    // The report takes the columns made for the placeholders of its query
    // (query columns or column mediators; a column patterned on a column of
    // the query, AtQCol::GetTemplateColumn, is that placeholder's bound
    // column): in the page header, the page footer and the body the objects
    // of each placeholder give way to copies over its bound column, which
    // joins the query. Columns patterned on nothing are passed over; a
    // placeholder bound to several columns has its objects copied once for
    // each, in the list's order (those columns are the caller's to place in
    // the query).
    void RebindToColumns(const CObList& columns);
    // The same with the old columns and their new ones given: each object
    // of an old column gives way to one copy per new column.
    void FanOutColumns(ReportColumnFanOut& map);
    // The prompt holders and prompts an old report file kept in the report
    // frame's own lists, read and kept for the report's reader, which hands
    // them to the report's query; the caller owns what it takes.
    void TakeOldPromptObjects(CObList& objects);
    void KeepOldPromptObjects(CObList& objects);
    // Deletes what the list names: for the report frame the contents of its
    // three parts, for a part its contents (the parts themselves stay), for
    // a title frame without format role the object it titles, else the
    // object; a data frame among them (or inside one) is cleared. FALSE.
    BOOL RemoveDeleted(const CObList& deleted) override;
    InRepObj* CreateFormInstance(CDC* pDC, const POINT& position, DWORD dwRow, InRepObj* pParent, int nPagingMode,
                                 InRepObj* pPrevious) override;
    void MoveChildBy(AtRepObj* pObject, const SIZE& offset) override;

    // ---- the document's layout mode and the view ----
    // The report's document shows the screen layout (set by the document).
    void SetScreenLayout(BOOL bScreen) { m_bScreenLayout = bScreen; }
    void SetView(IReportViewState* pView) { m_pView = pView; }
    // Set by the document that holds the report (null when it lets go).
    void SetFileLocation(FileLocation* pLocation) { m_pFileLocation = pLocation; }
    BOOL ShowsHiddenObjects() { return m_pView != nullptr && m_pView->IsShowingHiddenObjects(); }

    // ---- formatting ----
    // One page (or panel) for the key: a new page the caller owns.
    InRepObj* FormatPage(CDC* pDC, DWORD dwKey, int nMode, InRepObj* pPrevious);
    BOOL IsSuppressedOnPage(AtRepObj& object);
    void RequestPageNumberRestart() override { m_paging.bRestart = TRUE; }
    void PostFormatPage(InRepObj* pPage, CDC* pDC);
    const ReportPagingState& GetPagingState() const { return m_paging; }
    int GetLastBodyHeight() const { return m_nLastBodyHeight; }
    void SetPageTotal(WORD wTotal) { m_wPageTotal = wTotal; }
    WORD GetPageTotal() const { return m_wPageTotal; }
    // Some text frame shows the page count.
    BOOL ShowsPageCount();

    // ---- the three parts ----
    AtFormFr* GetHeaderFrame() const { return m_pHeader; }
    AtFormFr* GetFooterFrame() const { return m_pFooter; }
    AtFormFr* GetBodyFrame() const { return m_pBody; }
    IReportViewState* GetView() const { return m_pView; }

    // ---- page settings ----
    // Limited to 20..200 for the percent.
    void SetZoom(int nMode, int nPercent);
    int GetZoomMode() const { return m_nZoomMode; }
    int GetZoomPercent() const { return m_nZoomPercent; }
    int GetMargin(int nSide) const;
    void SetMargin(int nSide, int nValue);
    // left, top, right, bottom.
    void SetMargins(const RECT& margins);
    // Stores a changed size (the paper code is then determined again) and
    // sizes the report frame to the page less the margins.
    void SetPageSize(const SIZE& size);
    void StorePageSize(const SIZE& size);
    SIZE GetPageSize() const { return m_pageSize; }
    int GetPaperCode() const { return m_nPaperCode; }
    // Once the page size is known and no paper code: the code of the
    // printer's paper of that size, which findPaper answers (0 for none);
    // none found stores -1, so the search is not made again until the page
    // size changes.
    void DeterminePaperCode(const std::function<int(int nWidth, int nLength)>& findPaper);
    // The report becomes a template: every query of its objects keeps the
    // columns it has and is run no more against a database (sample rows in
    // its place). The caller updates the views.
    void FixQueryColumns();
    void SetPaperCode(int nCode) { m_nPaperCode = nCode; }
    SIZE GetScreenPageExtent() const { return m_screenExtent; }
    BOOL IsPortrait() const { return m_bPortrait; }
    void SetPortrait(BOOL b) { m_bPortrait = b; }
    BOOL FollowsPrinter() const { return m_bFollowsPrinter; }
    void SetFollowsPrinter(BOOL b) { m_bFollowsPrinter = b; }
    BOOL IsFullWidth() const { return m_bFullWidth; }
    BOOL IsFullWidth() override { return m_bFullWidth; }
    void SetFullWidth(BOOL b) { m_bFullWidth = b; }
    BOOL ReadsCellValuesOnly() override { return m_bCellValuesOnly; }
    void SetCellValuesOnly(BOOL b) { m_bCellValuesOnly = b; }
    BOOL FormatsCellsForHtml() override { return m_bCellsForHtml; }
    void SetCellsForHtml(BOOL b) { m_bCellsForHtml = b; }
    const CString& GetFirstText() const { return m_firstText; }
    const CString& GetSecondText() const { return m_secondText; }
    void SetTexts(const CString& first, const CString& second) {
        m_firstText = first;
        m_secondText = second;
    }
    // Report options A, B, C (0, 1, 2): stored with the report.
    LONG GetReportOption(int nWhich) const { return m_options[nWhich]; }
    void SetReportOption(int nWhich, LONG nValue) { m_options[nWhich] = nValue; }

    // ---- picture library ----
    // The library (a new report's or the stored one); not built while no
    // library was made.
    BMPLib* GetPictureLibrary();
    // Gives up the picture library without deleting it: a report read from
    // an undo snapshot took this one's library over.
    BMPLib* DetachPictureLibrary() {
        BMPLib* pLibrary = m_pPictureLibrary;
        m_pPictureLibrary = nullptr;
        return pLibrary;
    }
    BMPLib* GetBitmapLibrary() override { return GetPictureLibrary(); }

    // ---- drill-through data ----
    CObList& GetReportColumns() { return m_reportColumns; }
    CObList& GetDrillPaths() { return m_drillPaths; }
    BOOL GetDrillOption() const { return m_bDrillOption; }
    void SetDrillOption(BOOL b) { m_bDrillOption = b; }
    // The columns' stored text: fixed-width fields, names cut to 70
    // characters.
    static void FormatReportColumns(CString& text, const CObList& columns);
    // The stored text read back into the list (each record put at its head);
    // a short or damaged text still yields the count's records.
    static void ParseReportColumns(const CString& text, CObList& columns);
    // The columns a drill-through source can link to this report by: those
    // the report keeps, else one for each report column of its query (a
    // crosstab's row and column items); the caller owns the list's columns.
    void BuildReportColumns(CObList& columns);
    // The stored text of BuildReportColumns, for the report's summary.
    CString ReportColumnsText();
    // One of the report's columns (those BuildReportColumns gives) has the
    // name, without regard to case: a value of that name can become a
    // drill column of the report.
    BOOL HasReportColumn(const CString& name);
    // Query columns deleted from the report: the drill paths that link or
    // drill from one of them go, and so do the report columns that stand
    // for them; a drill filter of the report's query that filters on one
    // of them goes too, and the user is told (message 33903).
    void RemoveColumnsAndDrillFilter(const CObList& columns);

    // ---- templates ----
    // This report, read from a template, takes the place of the current
    // report: it takes the current report's view and shows the current
    // report's query, with the query's named conditions. Its objects move
    // from the template's query to that query (columns paired by grouping
    // and type, the columns left over getting text frames of their own), and
    // the template's query is deleted. The current report gives its query
    // up afterwards (ReleaseContent). FALSE, with nothing changed, when the
    // current report has no query or is this one.
    BOOL ApplyTemplateFrom(AtRepFr& current);
    // After a template was applied to this report: its objects are deleted
    // while the query is still bound (they give back what they hold in it),
    // then the query is let go without being deleted (the template's report
    // owns it now). The three parts stay, empty.
    void ReleaseContent();
    // Every object of the report measures its content-sized sizes again at
    // the next formatting (styles were applied).
    void ResetContentSizes();

    // ---- name index ----
    // An empty name stands for the object's own; FALSE when the name is
    // taken.
    BOOL RegisterName(AtRepObj* pObject, const CString& name);
    AtRepObj* FindByName(const CString& name) const;
    AtRepObj* RemoveName(const CString& name);
    void RemoveObjectNameOf(AtRepObj* pObject);
    // Every object of the report named and entered again.
    void RebuildNameIndex();

private:
    void SetNewReportDefaults();
    // The three parts taken from the child entries after reading.
    void AdoptParts(AtFormFr* pHeader, AtFormFr* pFooter, AtFormFr* pBody);
    void PurgePrompts();
    void SizeToPage();

    BMPLib* m_pPictureLibrary = nullptr;  // owned
    LONG m_margins[4] = {0, 0, 0, 0};      // left, top, right, bottom
    IReportViewState* m_pView = nullptr;
    FileLocation* m_pFileLocation = nullptr;
    LONG m_options[3] = {0, 0, 0};
    BOOL m_bPortrait = TRUE;
    CString m_firstText;
    CString m_secondText;
    AtFrame* m_pDataFrame = nullptr;
    int m_nZoomPercent = 100;
    int m_nZoomMode = ZOOM_PERCENT;
    AtFormFr* m_pHeader = nullptr;  // children of this frame
    AtFormFr* m_pFooter = nullptr;
    AtFormFr* m_pBody = nullptr;
    int m_nLastBodyHeight = 0;
    SIZE m_screenExtent{0, 0};
    SIZE m_pageSize{0, 0};
    int m_nPaperCode = 0;
    // Owned: see TakeOldPromptObjects.
    CObList m_oldPromptObjects;
    BOOL m_bFollowsPrinter = FALSE;
    BOOL m_bFullWidth = FALSE;
    BOOL m_bCellValuesOnly = FALSE;  // while a spreadsheet is published
    BOOL m_bCellsForHtml = FALSE;    // while HTML is published
    ReportPagingState m_paging;
    WORD m_wPageTotal = 0;
    CObList m_reportColumns;  // ReportColumn*, owned
    CObList m_drillPaths;     // DrillDownPath*, owned
    BOOL m_bDrillOption = TRUE;
    std::map<std::string, AtRepObj*> m_names;
    BOOL m_bScreenLayout = FALSE;
};
