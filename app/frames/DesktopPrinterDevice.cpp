/*
 * Answers questions about the default printer from print data built anew on each call, and
 * translates between the program's paper codes and wxPaperSize ids. Both directions search the one
 * table, kPapers, so a new paper needs a row there and nothing else in this code. Sizes are handed
 * out in tenths of a millimetre, whichever toolkit source they come from.
 */
#include "DesktopPrinterDevice.h"

#include <wx/cmndata.h>
#include <wx/intl.h>
#include <wx/paper.h>

namespace {

struct PaperCode {
    int nCode;
    wxPaperSize id;
};

constexpr PaperCode kPapers[] = {
    {1, wxPAPER_LETTER}, {5, wxPAPER_LEGAL}, {7, wxPAPER_EXECUTIVE}, {8, wxPAPER_A3},
    {9, wxPAPER_A4},     {11, wxPAPER_A5},   {13, wxPAPER_B5},
};

wxPrintData DefaultPrintData() { return wxPrintData(); }

}  // namespace

bool DesktopPrinterDevice::HasDefaultPrinter() { return DefaultPrintData().IsOk(); }

int DesktopPrinterDevice::GetPaperCode() {
    const wxPaperSize id = DefaultPrintData().GetPaperId();
    for (const PaperCode& paper : kPapers)
        if (paper.id == id) return paper.nCode;
    return APP_PAPER_CUSTOM;
}

// Whole millimetres are scaled by ten, so 210 by 297 gives 2100 by 2970. Without a positive width
// and height both outputs keep the caller's values.
void DesktopPrinterDevice::GetCustomSize(int& nWidth, int& nLength) {
    // The toolkit keeps millimetres.
    const wxSize size = DefaultPrintData().GetPaperSize();
    if (size.GetWidth() > 0 && size.GetHeight() > 0) {
        nWidth = size.GetWidth() * 10;
        nLength = size.GetHeight() * 10;
    }
}

bool DesktopPrinterDevice::GetPaperSize(int nPaper, int& nWidth, int& nLength) {
    if (wxThePrintPaperDatabase == nullptr) return false;
    for (const PaperCode& paper : kPapers) {
        if (paper.nCode != nPaper) continue;
        const wxPrintPaperType* pType = wxThePrintPaperDatabase->FindPaperType(paper.id);
        if (pType == nullptr) return false;
        // Tenths of a millimetre.
        nWidth = pType->GetWidth();
        nLength = pType->GetHeight();
        return true;
    }
    return false;
}

int WxPaperOfCode(int nCode) {
    for (const PaperCode& paper : kPapers)
        if (paper.nCode == nCode) return paper.id;
    return wxPAPER_NONE;
}

// A paper that the toolkit's database does not know is left out, so the list can be shorter than
// kPapers.
std::vector<DesktopPaper> DesktopPaperList() {
    std::vector<DesktopPaper> papers;
    if (wxThePrintPaperDatabase == nullptr) return papers;
    for (const PaperCode& paper : kPapers)
        if (const wxPrintPaperType* pType = wxThePrintPaperDatabase->FindPaperType(paper.id))
            papers.push_back({paper.nCode, wxGetTranslation(pType->GetName()).utf8_string()});
    return papers;
}
