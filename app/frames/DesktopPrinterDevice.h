// The default printer as the toolkit's print settings give it: the paper of
// the default print data, by the paper codes the program stores (1 US
// Letter, 5 Legal, 7 Executive, 8 A3, 9 A4, 11 A5, 13 B5; 256 a size of its
// own), sizes from the toolkit's paper list in tenths of a millimetre.
#pragma once

#include <string>
#include <vector>

#include "app/AppPrinter.h"

// A paper Print Setup offers: its code and the toolkit's name of it.
struct DesktopPaper {
    int nCode;
    std::string name;
};
// The papers of the printer by the codes above, in their order.
std::vector<DesktopPaper> DesktopPaperList();
// The toolkit's paper (a wxPaperSize) of a paper code; wxPAPER_NONE for a
// code it has none for.
int WxPaperOfCode(int nCode);

class DesktopPrinterDevice : public IPrinterDevice {
public:
    bool HasDefaultPrinter() override;
    int GetPaperCode() override;
    void GetCustomSize(int& nWidth, int& nLength) override;
    bool GetPaperSize(int nPaper, int& nWidth, int& nLength) override;
};
