/*
 * Shows the properties dialog for the report in the active window and applies the outcome to that
 * window. The dialog does not touch the document or the view itself: it works on a properties
 * object, which reaches both through a host adapter that forwards each call. The adapter also
 * remembers whether the catalog path was changed while the dialog ran. After OK the command marks
 * the document modified, rebuilds and repaints the view, and closes the window if that flag is
 * set.
 */
#include "ReportPropertiesCommand.h"

#include "ChildFrame.h"
#include "DesktopPrinterDevice.h"
#include "ReportPageView.h"
#include "WxModal.h"
#include "app/AppPrinter.h"
#include "app/CatalogSession.h"
#include "app/ReportDocument.h"
#include "app/ReportOpen.h"
#include "app/ZelApp.h"
#include "dialogs/report/ReportPropertiesDialog.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InRepFr.h"
#include "view/ReportView.h"
#include "view/UndoStack.h"

#include "PrefAccessors.h"

namespace {

// The report's document and window as the properties see them.
class WindowPropertiesHost : public IReportPropertiesHost {
public:
    explicit WindowPropertiesHost(ChildFrame& window) : m_window(window), m_doc(window.Document()) {}

    BOOL IsScreenReport() const override { return m_doc.GetScreenMode(); }
    void SetScreenReport(BOOL bScreen) override {
        // The document takes the new layout before the view's command runs, so the view switches
        // over a document that already has it.
        m_doc.SetReportLayout(bScreen);
        m_window.View().RunCommand(bScreen ? ID_VIEW_SCREEN_LAYOUT : ID_VIEW_PAGE_LAYOUT);
    }
    CString GetCatalogName() const override { return m_doc.GetCatalogName(); }
    CString GetCatalogPath() const override { return m_doc.GetCatalogPath(); }
    void SetCatalog(const CString& name, const CString& path, BOOL bPathChanged) override {
        m_doc.SetCatalogName(name);
        if (bPathChanged) m_doc.SetCatalogPath(path);
        // Once set, the flag stays set: a call with a changed path followed by one that changes
        // only the name still leaves it TRUE, so the window closes after OK.
        m_bCatalogChanged = m_bCatalogChanged || bPathChanged;
    }
    int CheckCatalog(const CString& path, CString&) override {
        CZelApp* pApp = GetZelApplication();
        if (pApp == nullptr) return 0;
        // The catalog the report belongs to now, by its own file's header.
        CatFileHeader current;
        // An unreadable header is no error here: the check then gets null in place of the current
        // catalog's header.
        const BOOL bCurrent =
            CatalogSession::ReadCatalogFileHeader(m_doc.GetCatalogPath(), &current) == CATALOG_HEADER_OK;
        return m_doc.CheckCatalogFile(pApp->Session(), path, bCurrent ? &current : nullptr);
    }
    BOOL IsSnapshot() const override { return m_doc.IsSnapshot(); }
    BOOL GetPrinterPaper(SIZE& paper) const override {
        DesktopPrinterDevice device;
        const AppPrinterDefaults defaults = ReadPrinterDefaults(device);
        // The size is filled in even when the answer is FALSE, so callers must go by the answer.
        paper = SIZE{defaults.nWidth, defaults.nLength};
        return defaults.bHasPrinter ? TRUE : FALSE;
    }
    // The drawing layer's printers print to the sheet's edge: they have no
    // unprintable border that a margin could lie in.
    void ClampMarginsToPrinter(RECT&) override {}
    BOOL UsesMetricUnits() const override { return PrefGetMetricUnits() != 0; }
    BOOL IsLayoutEditAllowed() const override { return CZelDoc::IsLayoutEditAllowed(); }
    void PushUndo(UINT descriptionId) override { m_window.View().UndoStack().PushEvent(descriptionId, TRUE); }
    void SetupPageSize() override { m_window.View().UpdateView(kHintRebuild); }
    void RefreshLayout() override { m_window.View().UpdateView(kHintRebuild); }
    // This also changes the page: from page 5 the view goes to page 1.
    void ScrollToTopLeft() override { m_window.View().RunCommand(ID_VIEW_FIRST_PAGE); }
    void UpdateAllViews(int nHint) override { m_window.View().UpdateView(nHint); }
    BOOL ReadStoredPreview(ReportPreview& preview) override {
        PreviewPicture picture;
        // A preview chosen in this session wins over the one in the report's file. A report
        // without a path has no file to read, so without a chosen preview the answer is FALSE and
        // the caller's preview stays as it was.
        if (const PreviewPicture* pChosen = m_doc.GetChosenPreview()) {
            picture.Copy(*pChosen);
        } else if (m_doc.GetPathName().IsEmpty() || !ReadReportPreviewFromFile(m_doc.GetPathName(), picture)) {
            return FALSE;
        }
        preview.packedBitmap = picture.GetPackedBitmap();
        preview.custom = picture.IsCustom();
        return picture.HasBitmap();
    }
    BOOL DrawPreview(std::vector<BYTE>& packedBitmap) override {
        ReportView* pView = m_window.View().Core();
        // The view is null for a document without a report frame, and the page may be null too;
        // both answer FALSE and leave the caller's bitmap untouched.
        InRepFr* pPage = pView != nullptr ? pView->GetPageInstanceAt(0, 0) : nullptr;
        PreviewPicture picture;
        if (pPage == nullptr || !m_doc.RenderPreviewOf(*pPage, picture)) return FALSE;
        packedBitmap = picture.GetPackedBitmap();
        return TRUE;
    }
    void StorePreview(const ReportPreview& preview) override {
        PreviewPicture picture;
        // Empty data skips the conversion and stores a picture without a bitmap, still with its
        // custom flag. Data that cannot be converted returns early, so the earlier choice stays.
        if (!preview.packedBitmap.empty() && !picture.FromPackedBitmap(preview.packedBitmap.data(), preview.packedBitmap.size()))
            return;
        picture.SetCustom(preview.custom);
        m_doc.ChoosePreview(picture);
    }

    BOOL CatalogChanged() const { return m_bCatalogChanged; }

private:
    ChildFrame& m_window;
    CZelDoc& m_doc;
    BOOL m_bCatalogChanged = FALSE;
};

// Null for no active window, for a document without a report, and for a report of another type;
// enabling and running the command both rely on this one test.
AtRepFr* ReportFrameOf(ChildFrame* pActive) {
    return pActive != nullptr ? dynamic_cast<AtRepFr*>(pActive->Document().GetReport()) : nullptr;
}

}  // namespace

bool IsReportPropertiesCommand(int nCommand) { return nCommand == ID_REPORT_PROPERTIES; }

bool IsReportPropertiesCommandEnabled(ChildFrame* pActive) { return ReportFrameOf(pActive) != nullptr; }

void RunReportPropertiesCommand(ChildFrame* pActive, wxWindow* pParent, IWxModalRunner& runner, UINT page) {
    AtRepFr* pReport = ReportFrameOf(pActive);
    if (pReport == nullptr) return;
    // Declared before the properties and the dialog that use it, so it is destroyed after them.
    WindowPropertiesHost host(*pActive);
    ReportProperties properties(*pReport, host);
    D_Report dialog(pParent, properties, page);
    if (runner.Run(dialog, "report-properties") != wxID_OK) return;
    pActive->Document().SetModifiedFlag(TRUE);
    pActive->View().UpdateView(kHintRebuild);
    pActive->View().Refresh();
    // A report moved to another catalog closes, asking to save its changes.
    if (host.CatalogChanged()) pActive->Close();
}
