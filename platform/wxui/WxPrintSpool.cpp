/*
 * Records each page as a cairo recording surface and, when the document ends, replays the sheets
 * to a printer through wxPrinter or into a file through GTK's export. A job runs StartDoc, then
 * StartPage and EndPage for each sheet, then EndDoc, or AbortDoc to discard it. Both ways out
 * borrow the one list of sheets, which is emptied after they return. The constructor turns the
 * paper size into the sheet size in pixels that recording and replay share.
 */
#include "WxPrintSpool.h"

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <wx/cmndata.h>
#include <wx/gtk/print.h>
#include <wx/print.h>

#include <cairo.h>

#include "GdiDC.h"
#include "GdiDefs.h"

namespace {

// Plays the recorded sheets, one toolkit page each.
class SheetPrintout : public wxPrintout {
public:
    SheetPrintout(const std::string& title, const std::vector<cairo_surface_t*>& sheets, int nWidth, int nHeight)
        : wxPrintout(wxString::FromUTF8(title)), m_sheets(sheets), m_nWidth(nWidth), m_nHeight(nHeight) {}

    // Pages count from 1 while the list counts from 0; OnPrintPage relies on this check before it
    // indexes with n - 1.
    bool HasPage(int n) override { return n >= 1 && n <= static_cast<int>(m_sheets.size()); }
    void GetPageInfo(int* pMin, int* pMax, int* pFrom, int* pTo) override {
        *pMin = *pFrom = 1;
        *pMax = *pTo = static_cast<int>(m_sheets.size());
    }
    bool OnPrintPage(int n) override {
        wxDC* pDC = GetDC();
        auto* cr = pDC != nullptr ? static_cast<cairo_t*>(pDC->GetHandle()) : nullptr;
        if (cr == nullptr || !HasPage(n)) return false;
        // The toolkit's page context is the paper in its device pixels from
        // the paper's corner; a resolution other than the sheets' scales.
        int w = 0, h = 0;
        pDC->GetSize(&w, &h);
        // A sheet 2480 pixels wide on a page of 4960 is scaled by 2. Save and restore keep that
        // scale from reaching the next page.
        cairo_save(cr);
        if (w > 0 && h > 0 && (w != m_nWidth || h != m_nHeight))
            cairo_scale(cr, static_cast<double>(w) / m_nWidth, static_cast<double>(h) / m_nHeight);
        cairo_set_source_surface(cr, m_sheets[static_cast<size_t>(n - 1)], 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        return true;
    }

private:
    // Refers to the spool's own list, which must stay unchanged while the printout lives.
    const std::vector<cairo_surface_t*>& m_sheets;
    int m_nWidth;
    int m_nHeight;
};

// GTK's print operation writing the sheets as a PDF file: the toolkit's
// operation without a printer looks its file printer up only through the
// print dialog, so a file is written by the operation's own export.
struct ExportData {
    const std::vector<cairo_surface_t*>* pSheets;
    int nCopies;
    double scale;  // points per sheet pixel
};

void BeginExport(GtkPrintOperation* pOperation, GtkPrintContext*, gpointer pData) {
    const auto& data = *static_cast<ExportData*>(pData);
    // Three sheets in two copies make six pages.
    gtk_print_operation_set_n_pages(pOperation, static_cast<int>(data.pSheets->size()) * data.nCopies);
}

void DrawExportPage(GtkPrintOperation*, GtkPrintContext* pContext, gint nPage, gpointer pData) {
    // With two copies, pages 0 and 1 draw sheet 0, and pages 2 and 3 draw sheet 1. ExportSheets
    // raises the copies to at least 1, so the division is never by zero.
    const auto& data = *static_cast<ExportData*>(pData);
    // A file has no printer to make copies: each sheet is repeated, as a
    // printer repeats the pages it was sent once.
    cairo_surface_t* pSheet = (*data.pSheets)[static_cast<size_t>(nPage / data.nCopies)];
    cairo_t* cr = gtk_print_context_get_cairo_context(pContext);
    cairo_save(cr);
    cairo_scale(cr, data.scale, data.scale);
    cairo_set_source_surface(cr, pSheet, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

gboolean CollectPrinter(GtkPrinter* printer, gpointer data) {
    auto& names = *static_cast<std::vector<std::string>*>(data);
    const std::string name = gtk_printer_get_name(printer);
    if (gtk_printer_is_default(printer))
        names.insert(names.begin(), name);
    else
        names.push_back(name);
    // TRUE would end the enumeration at this printer.
    return FALSE;
}

}  // namespace

std::vector<std::string> ZelListPrinters() {
    std::vector<std::string> names;
    // The final TRUE makes GTK wait until the enumeration is complete; the callback fills a local
    // vector that must still exist.
    gtk_enumerate_printers(CollectPrinter, &names, nullptr, TRUE);
    return names;
}

WxPrintSpool::WxPrintSpool(const WxPrintTarget& target, wxWindow* pParent) : m_target(target), m_pParent(pParent) {
    // This floor also keeps the divisor in ExportSheets above zero.
    if (m_target.nDpi < 72) m_target.nDpi = 72;
    const int nWide = m_target.bPortrait ? m_target.nPaperWidth : m_target.nPaperHeight;
    const int nHigh = m_target.bPortrait ? m_target.nPaperHeight : m_target.nPaperWidth;
    // Paper is measured in tenths of a millimetre, 254 to the inch: 2100 by 2970 at 300 dpi gives
    // 2480 by 3508 pixels, and landscape swaps the two.
    m_nWidth = MulDiv(nWide, m_target.nDpi, 254);
    m_nHeight = MulDiv(nHigh, m_target.nDpi, 254);
}

WxPrintSpool::~WxPrintSpool() { DropSheets(); }

void WxPrintSpool::DropSheets() {
    // The device context goes before the cairo context it was attached to. With nothing recorded
    // this does nothing, so it can be called at any stage.
    m_pPageDC.reset();
    if (m_pPageContext != nullptr) cairo_destroy(m_pPageContext);
    m_pPageContext = nullptr;
    for (cairo_surface_t* pSheet : m_sheets) cairo_surface_destroy(pSheet);
    m_sheets.clear();
}

bool WxPrintSpool::StartDoc(const std::string& name) {
    // Sheets left by a job that was never ended must not print with this one.
    DropSheets();
    m_name = name;
    m_error.clear();
    return m_nWidth > 0 && m_nHeight > 0;
}

CDC* WxPrintSpool::StartPage() {
    // Pages do not nest: a second start before EndPage gets null and leaves the open page as it
    // is.
    if (m_pPageContext != nullptr) return nullptr;
    cairo_rectangle_t extents{0, 0, static_cast<double>(m_nWidth), static_cast<double>(m_nHeight)};
    cairo_surface_t* pSheet = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    m_pPageContext = cairo_create(pSheet);
    // The list keeps the reference from creation and the context holds its own, so the sheet
    // survives when EndPage destroys the context.
    m_sheets.push_back(pSheet);
    m_pPageDC = CDC::Attach(m_pPageContext, m_nWidth, m_nHeight, m_target.nDpi, DT_RASPRINTER);
    // The spool keeps ownership; the pointer is good only until the page ends or the sheets are
    // dropped.
    return m_pPageDC.get();
}

bool WxPrintSpool::EndPage() {
    if (m_pPageContext == nullptr) return false;
    m_pPageDC.reset();
    // The status has to be read before the context is destroyed. A page that failed still stays in
    // the list.
    const bool bOk = cairo_status(m_pPageContext) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(m_pPageContext);
    m_pPageContext = nullptr;
    return bOk;
}

void WxPrintSpool::AbortDoc() { DropSheets(); }

bool WxPrintSpool::EndDoc() {
    // A page still open is closed here and belongs to the job.
    if (m_pPageContext != nullptr) EndPage();
    // A job without pages prints nothing (the toolkit refuses one).
    if (m_sheets.empty()) return true;

    const bool bPrinted = m_target.outputFile.empty() ? PrintSheets() : ExportSheets();
    DropSheets();
    return bPrinted;
}

bool WxPrintSpool::ExportSheets() {
    // At 300 dpi the scale is 0.24, so 2480 pixels become 595.2 points.
    ExportData data{&m_sheets, m_target.nCopies < 1 ? 1 : m_target.nCopies, 72.0 / m_target.nDpi};
    GtkPrintOperation* pOperation = gtk_print_operation_new();
    // The sheet as it lies, in points, from the paper's corner.
    GtkPaperSize* pPaper = gtk_paper_size_new_custom("zelvorant-sheet", "Sheet", m_nWidth * data.scale,
                                                     m_nHeight * data.scale, GTK_UNIT_POINTS);
    GtkPageSetup* pSetup = gtk_page_setup_new();
    gtk_page_setup_set_paper_size(pSetup, pPaper);
    // Landscape is already in the swapped width and height; a landscape setup would turn the sheet
    // again.
    gtk_page_setup_set_orientation(pSetup, GTK_PAGE_ORIENTATION_PORTRAIT);
    for (GtkUnit unit : {GTK_UNIT_POINTS}) {
        gtk_page_setup_set_top_margin(pSetup, 0, unit);
        gtk_page_setup_set_bottom_margin(pSetup, 0, unit);
        gtk_page_setup_set_left_margin(pSetup, 0, unit);
        gtk_page_setup_set_right_margin(pSetup, 0, unit);
    }
    gtk_print_operation_set_default_page_setup(pOperation, pSetup);
    gtk_print_operation_set_use_full_page(pOperation, TRUE);
    gtk_print_operation_set_unit(pOperation, GTK_UNIT_POINTS);
    gtk_print_operation_set_job_name(pOperation, m_name.c_str());
    gtk_print_operation_set_export_filename(pOperation, m_target.outputFile.c_str());
    // The handlers get the address of a local, which works because the run below returns only
    // after the export has ended.
    g_signal_connect(pOperation, "begin-print", G_CALLBACK(BeginExport), &data);
    g_signal_connect(pOperation, "draw-page", G_CALLBACK(DrawExportPage), &data);
    GError* pError = nullptr;
    const GtkPrintOperationResult result =
        gtk_print_operation_run(pOperation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &pError);
    if (result == GTK_PRINT_OPERATION_RESULT_ERROR) m_error = pError != nullptr ? pError->message : "not written";
    if (pError != nullptr) g_error_free(pError);
    g_object_unref(pSetup);
    gtk_paper_size_free(pPaper);
    g_object_unref(pOperation);
    // A cancelled export also answers false, but leaves the error text empty.
    return result == GTK_PRINT_OPERATION_RESULT_APPLY;
}

bool WxPrintSpool::PrintSheets() {
    wxPrintData data;
    data.SetOrientation(m_target.bPortrait ? wxPORTRAIT : wxLANDSCAPE);
    data.SetPaperId(static_cast<wxPaperSize>(m_target.nPaperId));
    // Whole millimetres, rounded: 2794 becomes 279. The sides are not swapped here, unlike in the
    // export, since the orientation is passed separately.
    data.SetPaperSize(wxSize((m_target.nPaperWidth + 5) / 10, (m_target.nPaperHeight + 5) / 10));
    data.SetQuality(static_cast<wxPrintQuality>(m_target.nDpi));
    data.SetNoCopies(m_target.nCopies < 1 ? 1 : m_target.nCopies);
    data.SetCollate(false);
    data.SetPrinterName(wxString::FromUTF8(m_target.printer));
    // Carries the settings above into the native data, so it follows the setters and precedes the
    // use of GTK's configuration.
    data.ConvertToNative();
    auto* pNative = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    if (pNative == nullptr) {
        m_error = "the toolkit prints without GTK";
        return false;
    }
    gtk_print_settings_set_print_pages(pNative->GetPrintConfig(), GTK_PRINT_PAGES_ALL);

    wxPrintDialogData dialogData(data);
    dialogData.SetAllPages(true);
    wxPrinter printer(&dialogData);
    SheetPrintout printout(m_name, m_sheets, m_nWidth, m_nHeight);
    // The false prints without showing the print dialog.
    const bool bPrinted = printer.Print(m_pParent, &printout, false);
    if (!bPrinted) m_error = wxPrinter::GetLastError() == wxPRINTER_CANCELLED ? "cancelled" : "the printer failed";
    return bPrinted;
}
