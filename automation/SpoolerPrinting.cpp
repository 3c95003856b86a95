/*
 * Draws a print job into a temporary PDF and hands that file to the lp command when the document
 * ends. OpenPrinter turns the paper for the chosen orientation and makes the printer, whose
 * reference DC answers measurements before StartDoc has opened anything. StartDoc creates the file
 * and the PDF on it, the pages go into that one CDC, and EndDoc closes it, runs lp and removes the
 * file.
 */
#include "SpoolerPrinting.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "GdiDC.h"
#include "ProgramLauncher.h"
#include "view/ViewMapping.h"

namespace {

constexpr int kSpoolerDpi = 600;

class SpoolerPrinter : public IPrinter {
public:
    SpoolerPrinter(std::string printer, int nWidth, int nHeight)
        : m_printer(std::move(printer)), m_nWidth(nWidth), m_nHeight(nHeight),
          m_pInformation(CDC::CreateReferencePrinter(nWidth, nHeight, kSpoolerDpi)) {}
    ~SpoolerPrinter() override { Discard(); }

    DeviceMetrics GetMetrics() const override { return DeviceMetrics::Of(*m_pInformation); }
    CDC& GetInformationDC() override { return *m_pInformation; }

    bool StartDoc(const std::string& name) override {
        const char* lpszFolder = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp. The 4 given to mkstemps is the length of
        // ".pdf", which must stay behind the six X characters it replaces.
        std::string pattern = std::string(lpszFolder != nullptr && *lpszFolder != 0 ? lpszFolder : "/tmp") +
                              "/zel-print-XXXXXX.pdf";
        std::vector<char> path(pattern.begin(), pattern.end());
        path.push_back(0);
        const int fd = mkstemps(path.data(), 4);
        if (fd < 0) return false;
        close(fd);
        // Set before CreatePdf, so that Discard can remove the file that mkstemps already made if
        // the PDF cannot be opened.
        m_path = path.data();
        m_name = name;
        m_pDocument = CDC::CreatePdf(m_path, m_nWidth, m_nHeight, kSpoolerDpi);
        if (m_pDocument == nullptr) Discard();
        return m_pDocument != nullptr;
    }
    CDC* StartPage() override { return m_pDocument.get(); }
    bool EndPage() override {
        if (m_pDocument == nullptr) return false;
        m_pDocument->EndPage();
        return true;
    }
    bool EndDoc() override {
        if (m_pDocument == nullptr) return false;
        const bool bWritten = m_pDocument->EndDoc();
        // Lets go of the PDF before lp reads the file by its path.
        m_pDocument.reset();
        bool bSpooled = false;
        if (bWritten) {
            std::vector<std::string> argv{"lp", "-s", "-t", m_name};
            if (!m_printer.empty()) {
                argv.push_back("-d");
                argv.push_back(m_printer);
            }
            // Ends lp's options, so the path is taken as a file even if it began with a dash.
            argv.push_back("--");
            argv.push_back(m_path);
            int nError = 0;
            bSpooled = ZelRunProgramToEnd(argv, std::string(), nullptr, nError) == 0;
        }
        Discard();
        return bSpooled;
    }
    void AbortDoc() override { Discard(); }

private:
    // May run repeatedly: the cleared path keeps a second call, such as the destructor's after
    // EndDoc, from unlinking again.
    void Discard() {
        m_pDocument.reset();
        if (!m_path.empty()) unlink(m_path.c_str());
        m_path.clear();
    }

    std::string m_printer;
    int m_nWidth;
    int m_nHeight;
    std::unique_ptr<CDC> m_pInformation;
    std::unique_ptr<CDC> m_pDocument;
    std::string m_path;
    std::string m_name;
};

}  // namespace

bool SpoolerHasPrinter(const std::string& name) {
    // lpstat would read a name with a leading dash as an option.
    if (name.empty() || name[0] == '-') return false;
    int nError = 0;
    return ZelRunProgramToEnd({"lpstat", "-p", name}, std::string(), nullptr, nError) == 0;
}

SpoolerPrintJobUi::SpoolerPrintJobUi(std::string printer, int nPaperWidth, int nPaperHeight, bool bPortrait)
    : m_printer(std::move(printer)), m_nPaperWidth(nPaperWidth), m_nPaperHeight(nPaperHeight), m_bPortrait(bPortrait) {}

bool SpoolerPrintJobUi::AskPrintDialog(bool, PrintDialogData& dialog) {
    dialog.printer = m_printer;
    dialog.port = "lp";
    return true;
}

std::unique_ptr<IPrinter> SpoolerPrintJobUi::OpenPrinter(const PrintDialogData& dialog) {
    // Landscape swaps the sides: paper of 2100 by 2970 gives a page 2970 wide and 2100 high.
    const int nWide = m_bPortrait ? m_nPaperWidth : m_nPaperHeight;
    const int nHigh = m_bPortrait ? m_nPaperHeight : m_nPaperWidth;
    return std::make_unique<SpoolerPrinter>(dialog.printer, nWide, nHigh);
}
