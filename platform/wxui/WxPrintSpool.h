// A print job on the toolkit's printing (wxWidgets on GTK). The pages are
// drawn through the drawing layer on sheets that record what was drawn, as a
// spooler does; when the document ends, the recorded sheets go to the printer
// in one print operation of the toolkit (wxPrinter, without its dialog), each
// sheet once, with the printer's own copies. A job given up (AbortDoc) drops
// its sheets: nothing reaches the printer.
//
// The toolkit's print operation must know its pages before it draws any,
// while the report's pages are found as they are formatted: spooling first
// lets the program's loop decide the pages, ranges and copies.
//
// A target with an output file is written as a PDF document by GTK's print
// operation itself (its export: the operation finds its file printer only
// through its own dialog); the printer's copies repeat each sheet there.
//
// User-interface thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

class CDC;
class wxWindow;
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

struct WxPrintTarget {
    // The printer's name (empty: the default printer).
    std::string printer;
    // A PDF file: the job goes to the toolkit's file printer, which writes
    // it there.
    std::string outputFile;
    // The paper (0.1 mm) upright, and how it lies.
    int nPaperWidth = 2159;
    int nPaperHeight = 2794;
    // The toolkit's paper of that size (a wxPaperSize), so that the printer
    // takes its own sheet of it; 0 prints on a sheet of the size alone.
    int nPaperId = 0;
    bool bPortrait = true;
    int nCopies = 1;  // made by the printer
    int nDpi = 600;
};

// The name of GTK's file printer.
constexpr const char* kWxFilePrinterName = "Print to File";

class WxPrintSpool {
public:
    WxPrintSpool(const WxPrintTarget& target, wxWindow* pParent);
    ~WxPrintSpool();
    WxPrintSpool(const WxPrintSpool&) = delete;
    WxPrintSpool& operator=(const WxPrintSpool&) = delete;

    // The sheet in device pixels, as it lies.
    int GetSheetWidth() const { return m_nWidth; }
    int GetSheetHeight() const { return m_nHeight; }
    int GetDpi() const { return m_target.nDpi; }
    const WxPrintTarget& GetTarget() const { return m_target; }

    bool StartDoc(const std::string& name);
    // A sheet's context (device pixels, a printer's technology); valid
    // until EndPage.
    CDC* StartPage();
    bool EndPage();
    // Prints the recorded sheets; false when the toolkit could not print
    // them or its job was cancelled.
    bool EndDoc();
    void AbortDoc();
    int GetSheetCount() const { return static_cast<int>(m_sheets.size()); }
    // Why EndDoc failed (the toolkit's words), empty otherwise.
    const std::string& GetError() const { return m_error; }

private:
    void DropSheets();
    // The sheets to the printer through the toolkit's printing, or as the
    // output file through GTK's print operation.
    bool PrintSheets();
    bool ExportSheets();

    WxPrintTarget m_target;
    wxWindow* m_pParent;
    std::string m_name;
    int m_nWidth;
    int m_nHeight;
    std::vector<cairo_surface_t*> m_sheets;
    cairo_t* m_pPageContext = nullptr;
    std::unique_ptr<CDC> m_pPageDC;
    std::string m_error;
};

// The printers the toolkit knows (the file printer among them), the default
// first.
std::vector<std::string> ZelListPrinters();
