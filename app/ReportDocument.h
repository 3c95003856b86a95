// The report document without its windows: the data a report, template or
// snapshot report keeps while it is open, its root storage (the compound
// file it lives in while open), its summary information and preview
// picture, and the serialization of its contents stream. Opening and saving
// are in ReportOpen.h and ReportSave.h, the commands in ReportCommands.h.
#pragma once

#include "CString.h"
#include "CollLists.h"
#include "FileLocation.h"
#include "InternalLink.h"
#include "PreviewPicture.h"
#include "ReportFileHeader.h"
#include "StorageInterfaces.h"
#include "wintypes.h"

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class AtQuery;
class CatalogSession;
class CatFileHeader;
class IReportDocumentUi;
class AtRepObj;
class CZelCntrItem;
class CFile;
class HTMLOptions;
class OleFileCopies;
class InRepObj;
class IPromptReport;
class ReportQueryMediator;
class ReportView;
struct ReportSaveAsRequest;
class ReportSummary;
class ZVStyle;

// This system has no OLE: the answer of every OLE embedding hook of a report.
constexpr HRESULT REPORT_OLE_REFUSED = E_NOTIMPL;

class CZelDoc : public ZelLinkDocument {
public:
    // A new document: the header of a new screen report (version 15972),
    // no report object, links-update pending.
    CZelDoc();
    ~CZelDoc() override;

    // The live document that holds the report object (a report frame);
    // null when none does.
    static CZelDoc* FindByReport(const AtRepObj* pReport);

    // ---- the report object ----
    AtRepObj* GetReport() const { return m_pReport; }
    // Deletes the previous report object.
    void SetReport(AtRepObj* pReport);
    // Hands the report object over and leaves none.
    AtRepObj* TakeReport();

    // The query-bearing mediator of the report; null without a report or
    // one.
    ReportQueryMediator* GetQueryFrame() const;
    // The query of that mediator, null when none.
    AtQuery* GetQuery() const;
    // Makes the report's data ready before its pages are formatted: the
    // query-bearing mediator runs its query (prompts asked first). 1 when
    // the data are there, 0 otherwise or without a query.
    int RunReportQueries();
    // Every query of the report (and a crosstab's inner query) names this
    // document as the report it belongs to, so that its runs act for this
    // report whichever report is active. Taking the report, letting it go
    // and running its queries do it; a query replaced in the layout since
    // is bound at the next run.
    void BindReportQueries();
    // The document as the prompt layer sees it (made at the first call,
    // lives with the document).
    IPromptReport& GetPromptReport();

    // ---- the header ----
    ReportFileHeader& GetHeader() { return m_header; }
    const ReportFileHeader& GetHeader() const { return m_header; }
    BOOL IsTemplate() const { return m_header.wTemplate != 0; }
    BOOL IsSnapshot() const { return m_header.wSnapshot != 0; }
    BOOL GetScreenMode() const { return m_header.wScreenReport != 0; }
    void SetScreenReport(BOOL bScreen) { m_header.wScreenReport = bScreen ? 1 : 0; }
    // The header's flag and the report frame's layout together.
    void SetReportLayout(BOOL bScreen);
    WORD GetFileBuild() const { return m_header.wVersion; }
    const CString& GetCatalogName() const { return m_header.strCatalogName; }
    void SetCatalogName(const CString& name) { m_header.strCatalogName = name; }
    DWORD GetCatalogListId() const { return m_header.dwCatalogStamp; }
    CString GetSignature() const { return m_header.GetVersionText(); }
    // The summary's catalog link target when the summary is valid, else the
    // header's.
    CString GetCatalogPath() const;
    // The header link's target; the stamp is cleared.
    BOOL SetCatalogPath(const CString& path);
    // TRUE when the stamp changed.
    BOOL SetCatalogTimeStamp(DWORD dwStamp);
    // The summary's start macro when the summary is valid, else the
    // header's.
    CString GetStartMacro() const;
    // Stores the flag in the header and in the query's data-source kind;
    // marks the snapshot as changed.
    void SetSnapshot(BOOL bSnapshot);
    // The header's wizard-incompatible word: 1 for a template without a
    // data frame or with a typed-in SQL query.
    void UpdateWizardFlag();

    // While it lives the document and its report frame are in page layout;
    // the document's own mode comes back however the scope ends.
    class PageLayoutScope {
    public:
        explicit PageLayoutScope(CZelDoc& doc);
        ~PageLayoutScope();
        PageLayoutScope(const PageLayoutScope&) = delete;
        PageLayoutScope& operator=(const PageLayoutScope&) = delete;

    private:
        CZelDoc& m_doc;
        BOOL m_bScreen;
    };

    // A report that has no paper yet (a new report's page size, 0 x 0,
    // until it meets a printer or the user chooses one) takes the program's
    // default paper, as its view gives it the printer's: publishing without
    // a view lays its pages out on that paper.
    void AdoptDefaultPaper();

    // ---- the title ----
    // "Copy of <file title>" while the copy-of path is set, "<text> (read
    // only)" while layout editing is not allowed, else the text.
    void SetTitle(const CString& text);
    const CString& GetTitle() const { return m_strTitle; }
    // The title of what is published from the report (a PDF's title, the
    // HTML pages' title): the report's title frame, else the title in the
    // document's properties, else the file's name without its extension.
    CString GetPublishTitle() const;
    // The name, without folder and extension, of the report's catalog: the
    // catalog file it links to, else the name stored with the report.
    CString GetCatalogFileTitle() const;
    // FALSE while the catalog's settings forbid editing layouts.
    static BOOL IsLayoutEditAllowed();
    // FALSE when the class's setting on saving reports holds a value and
    // that value is 0.
    static BOOL MaySaveReports();

    // ---- the root storage (owned, one reference) ----
    IStorage* GetRootStorage() const { return m_pRootStorage; }
    // Takes over the reference; the previous storage is released.
    void SetRootStorage(IStorage* pStorage);
    void ReleaseRootStorage() { SetRootStorage(nullptr); }
    // Hands the storage over and leaves none.
    IStorage* DetachRootStorage();

    // ---- the summary information ----
    ReportSummary& GetSummary() { return *m_pSummary; }
    // The summary counts only when its last read (or fill) succeeded.
    BOOL IsSummaryValid() const;

    // ---- the HTML publishing options ----
    // Kept while they name only columns of the query; else made afresh for
    // it (null without a query).
    HTMLOptions* GetHTMLOptions();
    HTMLOptions* PeekHTMLOptions() const { return m_pHtmlOptions; }
    void SetHTMLOptions(HTMLOptions* pOptions);

    // ---- the copies of embedded files opened ----
    // The files the report's embedded items were written to for the
    // desktop's handler (one an item), removed when the report closes.
    OleFileCopies& OpenedFileCopies();

    // ---- the preview picture ----
    PreviewPicture& GetPreview() { return m_preview; }
    // The picture chosen in the report's properties: kept by the document
    // and written with its next save; the chosen one (null before a
    // choice) is what the properties show next, since the file's is older.
    void ChoosePreview(const PreviewPicture& picture) {
        m_preview.Copy(picture);
        m_bPreviewChosen = TRUE;
    }
    const PreviewPicture* GetChosenPreview() const { return m_bPreviewChosen ? &m_preview : nullptr; }
    // The page the first view shows (not owned; null: no view shows one).
    void SetPreviewPage(InRepObj* pPage) { m_pPreviewPage = pPage; }

    // ---- the first view ----
    // The view of the report's window while the window shows the report
    // (not owned), and how the window updates it (its bars follow); the
    // window clears it before the view goes. Publishing reaches the view
    // through these.
    void SetFirstView(ReportView* pView, std::function<void(int nHint)> update = {});
    ReportView* GetFirstView() const { return m_pFirstView; }
    // The layout objects selected in the first view, in the order they were
    // selected (none without a view): the window that binds the view says
    // how its selection is read; clearing the first view forgets it.
    using SelectionSource = std::function<void(std::vector<AtRepObj*>& list)>;
    void SetSelectionSource(SelectionSource source) { m_selectionSource = std::move(source); }
    void GetSelectedObjects(std::vector<AtRepObj*>& list) const {
        if (m_selectionSource) m_selectionSource(list);
    }
    // Sends the hint to the first view; nothing without one.
    void UpdateAllViews(int nHint);
    // Renders the shown page into the picture (a custom one is kept); with
    // no page shown, keeps the picture it holds, else reads the picture of
    // the report's own file. TRUE when the picture holds a bitmap.
    BOOL MakePreview();
    // Renders the page into the picture at the preview's size, with the
    // report's margins in page layout (a custom picture is kept).
    BOOL RenderPreviewOf(InRepObj& page, PreviewPicture& picture) const;

    // ---- streams of the root storage (never throw, never show) ----
    // The summary (when it reads) and the header of the root storage;
    // answers the header reader's kind, or -1 when the header cannot be
    // read.
    int ReadHeaderStream();
    // Writes the header into pStorage and commits it.
    BOOL WriteHeaderStream(IStorage* pStorage);
    // Makes the picture, writes the preview stream into pStorage, commits.
    BOOL WritePreviewStream(IStorage* pStorage);
    // Copies the source (when given), renders when there is no picture yet,
    // rewrites the preview stream of the root storage and commits.
    BOOL SavePreview(const PreviewPicture* pSource);
    // The picture from the summary's thumbnail, else from the preview
    // stream; FALSE when there is none.
    BOOL LoadPreview();
    // The save-time header and summary write (lpszPath: the path the file
    // is saved as, null for the document's own).
    BOOL WriteHeaderAndSummary(const char* lpszPath);

    // ---- links ----
    // FALSE when the link is null or already held; its base becomes the
    // document's path.
    BOOL AddLink(ZelDocInternalLink* pLink);
    // FALSE when the link is not held; its base is emptied.
    BOOL RemoveLink(ZelDocInternalLink* pLink);
    const CObList& GetLinks() const { return m_links; }

    // ---- OLE items (kept as read, drawn from their cached pictures) ----
    const std::vector<std::shared_ptr<CZelCntrItem>>& GetOleItems() const { return m_items; }

    // ---- the modified state (the flag only: OLE items change only with
    // their objects) ----
    BOOL IsModified() const { return m_bModified; }
    void SetModifiedFlag(BOOL bModified = TRUE) override { m_bModified = bModified; }

    // ---- ZelLinkDocument ----
    CString GetPathName() const override { return m_strPathName; }
    void SetPathName(const CString& path);
    FileLocation& GetFileLocation() override { return m_fileLocation; }
    BOOL IsMadeThroughAutomation() const override { return m_bOpenedByAutomation; }

    // ---- the contents stream ----
    // The application's styles, written with the report.
    using StyleListSource = std::function<const CObList&()>;
    // Offered every style read with a report; the application copies those
    // it lacks (the document keeps none).
    using StyleSink = std::function<void(const ZVStyle&)>;
    // Without them (null) the program's styles serve (ApplicationStyles.h):
    // the styles its conditional formats chose are written, and the styles
    // read are offered to its list.
    void SetStyleServices(StyleListSource source, StyleSink sink);

    // Stores (bStoring) or loads the contents at the file's position. Loading
    // replaces the report object and the links only when the whole contents
    // read; a failure passes its exception on and leaves the document as it
    // was. Loading uses the header's version as the file's build.
    void Serialize(CFile& file, BOOL bStoring);

    // ---- opening (ReportOpen.cpp) ----
    // What an open may use and must know.
    struct OpenContext {
        CatalogSession* pSession = nullptr;  // null: no catalog can be opened
        IReportDocumentUi* pUi = nullptr;    // null: nothing shown, questions cancelled
        BOOL bAutomationReportOpen = FALSE;
        BOOL bDrillThroughOpen = FALSE;
        BOOL bPendingFile = FALSE;           // the application opens a file at idle
        BOOL bEmbedded = FALSE;
    };
    // The interactive open, with the decisions on older builds, copies and
    // the catalog.
    BOOL OnOpenDocument(const CString& path, const OpenContext& context);
    // The quiet load; *pnOpenCatalog non-zero asks for the catalog too and
    // receives whether it opened.
    BOOL OpenDocument(const CString& path, const OpenContext& context, int* pnOpenCatalog = nullptr);
    // The quiet load for batch runs, with the catalog and its database.
    BOOL OpenForBatch(const CString& path, const OpenContext& context, BOOL& bCatalogOpened, BOOL& bDatabaseReady);
    // The catalog path and whether it is not the catalog the stamp names.
    BOOL LocateCatalog(CatalogSession& session, CString& catalogPath, BOOL& bMoved);
    // Whether another catalog file may serve this report (codes 1 to 26).
    int CheckCatalogFile(CatalogSession& session, const CString& catalogPath, const CatFileHeader* pHeader);
    // Loads header-read contents from the root storage (exceptions pass on).
    void LoadFromStorage();
    // The same; a damaged contents stream releases the storage and answers
    // FALSE with the message that tells the user why in *pnMessage (the
    // not-built error passes on).
    BOOL TryLoadFromStorage(UINT* pnMessage = nullptr);
    // Deletes the report, its links and its publishing options.
    void DeleteContents();
    // The root storage holds the rows of a report saved with its data (a
    // snapshot header of a readable version that is not layout only).
    BOOL HasLegacySnapshot() const;
    // Copies those rows into a temporary snapshot file that the report's
    // query reads from (ReportSnapshotData.cpp).
    void ConvertLegacySnapshot();
    // A crosstab opened with its rows reads the pivot (and the detail rows
    // of its column subtotals) the file holds; without them it builds its
    // pivot when it runs.
    void OpenCrosstabRows(AtQuery& query);

    // ---- new, save, save as, close (ReportSave.cpp) ----
    // A new report in a temporary file deleted on release.
    BOOL OnNewDocument(const OpenContext& context);
    // A new, never-saved screen report over the source's report object
    // (taken from it; the source may be this document) and its window
    // rectangle, in a temporary file, for the open catalog.
    BOOL InitFromDocument(CZelDoc& source, const OpenContext& context);
    // The contents, header, summary and preview into the root storage,
    // committed (reverted on failure).
    BOOL SaveToStorage(const char* lpszPath);
    // Saves under path: the open file, or a new one that then replaces the
    // root storage (the old file is left as it was).
    BOOL SaveDocument(const CString& path, const OpenContext& context);
    // Asks first when the report comes from a newer build.
    BOOL OnSaveDocument(const CString& path, const OpenContext& context);
    // File Save: in place, or Save As for a copy, a new or read-only file.
    BOOL OnFileSave(const OpenContext& context);
    // pPath null asks through the Save As dialog.
    BOOL DoSaveAs(const CString* pPath, const OpenContext& context);
    // FALSE when the user cancelled or the save failed.
    BOOL SaveModified(const OpenContext& context);
    // The query's rows (saved with data) or its column layout (saved
    // without) into the root storage, and the header's snapshot flag from
    // the query and the Save As choice; FALSE when the rows cannot be
    // written (ReportSnapshotData.cpp).
    BOOL SaveSnapshotData(const CString& path);
    // The rows of the crosstab's pivot into the report's storage.
    BOOL SaveCrosstabRows(AtQuery& query);
    // The Save As dialog's file types for this report (export filters are
    // looked for beside the program).
    void FillSaveAsTypes(ReportSaveAsRequest& request) const;
    // Save As PDF: every page of the report into the file.
    BOOL PublishPdf(const CString& path, const OpenContext& context);
    // Save As a spreadsheet: the rows of the report's lists into a workbook.
    BOOL PublishSpreadsheet(const CString& path, const OpenContext& context);
    // Save As local data: the query's rows as a hot file (a snapshot file
    // of its own) at the path.
    BOOL SaveAsHotFile(const CString& path, const OpenContext& context);
    // Save As through an export filter library (a file name the filter scan
    // found beside the program).
    BOOL SaveThroughExportFilter(const CString& path, const CString& library, const OpenContext& context);
    void OnCloseDocument();

    // ---- templates, clones and OLE items ----
    // Reads the template's header into this document and takes a copy of
    // its report object; a file that is no readable template gives a new
    // empty report. nScreenReport: the template's screen-report flag (1 for
    // the empty report). Answers the header reader's kind.
    int LoadReportFromTemplate(const CString& templatePath, int& nScreenReport);
    // Apply Template: the layout of the template (an empty one for an empty
    // path) replaces the report's and shows the report's query. Answers the
    // views' hint (TemplateLayout.h; a page layout then takes its page size
    // from the printer), or TEMPLATE_NOT_APPLIED with the report as it was
    // when the template does not open or the report has no query.
    int ApplyTemplateFile(const CString& templatePath);
    // The cached copy of an object (made on the first request, owned by the
    // document).
    CObject* GetCachedClone(const CObject* pSource);
    // The OLE items of a template go with the report made from it (the
    // items are shared: they never change once read).
    BOOL CopyOleItemsFrom(const CZelDoc& source);
    // The linked files of the report's OLE objects that changed show their
    // new pictures (the views are told); TRUE when any did.
    BOOL RefreshLinkedOleItems();
    // The OLE server side: reports are not embedded in or linked from other
    // programs on this system. Each hook refuses with REPORT_OLE_REFUSED.
    static HRESULT OnNewEmbedding(IStorage* pStorage);
    static HRESULT OnOpenEmbedding(IStorage* pStorage);
    static HRESULT OnSaveEmbedding(IStorage* pStorage);

    // ---- what the open reports are told (ReportTemplate.h walks them) ----
    void SetDetachedFromCatalog(BOOL bDetached) { m_bDetachedFromCatalog = bDetached; }
    BOOL IsDetachedFromCatalog() const { return m_bDetachedFromCatalog; }
    // The report's query drops its run-time results.
    void ReleaseQueryResources();
    // The active user class changed: a query that holds a live result (not
    // a snapshot's, not a template's) runs again under the class's limits,
    // the views show it again and every row is fetched. TRUE when it ran.
    BOOL ReapplyUserClass();
    // The catalog references of the report's query (and its inner query)
    // forget what they resolved to: the catalog closed or changed.
    void RefreshCatalogReferences();
    // The catalog was found at another place: the references of a query
    // that reads the database resolve again.
    void NotifyCatalogMoved();

    // ---- flags of the open document ----
    BOOL m_bOpenedForReading = FALSE;
    BOOL m_bNeverSaved = FALSE;
    BOOL m_bFirstActivation = FALSE;
    BOOL m_bLinksUpdatePending = TRUE;
    BOOL m_bCatalogMoved = FALSE;
    BOOL m_bSnapshotChanged = FALSE;
    BOOL m_bQuietOpen = FALSE;
    BOOL m_bPromptAnswersPending = FALSE;
    BYTE m_bPromptAnswersGiven = FALSE;
    CString m_strPromptAnswers;
    BOOL m_bDetachedFromCatalog = FALSE;
    BOOL m_bClosing = FALSE;
    BOOL m_bOpenedByAutomation = FALSE;
    // The file a copy was opened from; empty otherwise.
    CString m_strCopyOfPath;
    BOOL m_bEmbeddedNew = FALSE;
    // The template a new report was made from.
    CString m_strTemplatePath;
    // Read by PDF publishing for the document's information fields.
    CString m_strInfoTexts[4];

    // A window placement the saves store (no window: all zero, the summary
    // gets 0, 0, 200, 200).
    struct WindowPlacement {
        BOOL bHasWindow = FALSE;
        RECT rcNormal{0, 0, 0, 0};
        BOOL bMaximized = FALSE;
        BOOL bMinimized = FALSE;
        BOOL bRestoreToMaximized = FALSE;
    };
    WindowPlacement m_placement;

private:
    std::unique_ptr<OleFileCopies> m_pOpenedFileCopies;
    BOOL LoadPreviewFromStream();
    // A new compound file under a claimed temporary name, deleted when it
    // is released; null after the message that it cannot be made (naming a
    // template or a report).
    IStorage* CreateTemporaryStorage(const OpenContext& context, BOOL bTemplateText);
    // The summary's application version text (empty without a summary).
    CString SummaryAppVersion() const;
    // A save written beside an existing file takes its place; the root
    // storage is the file at path afterwards (FALSE: the rename or the
    // reopening failed).
    BOOL ReplaceWithSavedFile(const CString& savedPath, const CString& path);
    BOOL MoveIntoTemporaryCopy(const OpenContext& context);
    // Takes the report, links, options and styles read.
    void AdoptContents(class ReportFileContents& contents);
    // The styles a save writes with the report: the given source's, else the
    // program's condition styles; null when there are none to write.
    const CObList* StylesToWrite() const;

    ReportFileHeader m_header;
    CString m_strTitle;
    IStorage* m_pRootStorage = nullptr;
    std::unique_ptr<ReportSummary> m_pSummary;
    HTMLOptions* m_pHtmlOptions = nullptr;
    PreviewPicture m_preview;
    InRepObj* m_pPreviewPage = nullptr;
    BOOL m_bPreviewChosen = FALSE;
    ReportView* m_pFirstView = nullptr;
    std::function<void(int)> m_updateFirstView;
    SelectionSource m_selectionSource;
    // The last Save As chose to keep the report's data in the file.
    BOOL m_bSaveWithData = FALSE;
    std::vector<std::pair<const CObject*, std::unique_ptr<CObject>>> m_clones;
    AtRepObj* m_pReport = nullptr;
    std::unique_ptr<IPromptReport> m_pPromptReport;
    CObList m_links;
    std::vector<std::shared_ptr<CZelCntrItem>> m_items;
    BOOL m_bModified = FALSE;
    CString m_strPathName;
    FileLocation m_fileLocation;
    StyleListSource m_styleSource;
    StyleSink m_styleSink;
};
