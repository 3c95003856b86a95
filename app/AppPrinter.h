// The default page of new reports: from the default printer when there is
// one, else from the settings under the product's key followed by
// "\Zelvorant Web Reports\PrinterDevice" (US Letter, 2159 by 2794 tenths of
// a millimetre, and 36 by 36 device pixels per unit when they are missing).
#pragma once

// Paper codes: 1 is US Letter; 256 a size of its own.
constexpr int APP_PAPER_LETTER = 1;
constexpr int APP_PAPER_CUSTOM = 256;

struct AppPrinterDefaults {
    bool bHasPrinter = false;
    int nPaper = APP_PAPER_LETTER;
    int nWidth = 2159;   // tenths of a millimetre
    int nLength = 2794;  // tenths of a millimetre
    int nPixelsPerUnitX = 36;
    int nPixelsPerUnitY = 36;
};

// The printing layer's view of the default printer.
class IPrinterDevice {
public:
    virtual ~IPrinterDevice() = default;
    virtual bool HasDefaultPrinter() = 0;
    // The default printer's paper code, and its size when the code is 256.
    virtual int GetPaperCode() = 0;
    virtual void GetCustomSize(int& nWidth, int& nLength) = 0;
    // The size of a paper the printer offers; false when it offers none of
    // that code.
    virtual bool GetPaperSize(int nPaper, int& nWidth, int& nLength) = 0;
};

// The program's form is DesktopPrinterDevice of app/frames, on the
// toolkit's print settings.
AppPrinterDefaults ReadPrinterDefaults(IPrinterDevice& device);

// Print Setup: the paper the user chose becomes the default page of the
// reports that follow the printer (their next print, preview and new
// window); a paper the printer does not offer changes nothing (false).
bool ChoosePrinterPaper(AppPrinterDefaults& rDefaults, IPrinterDevice& device, int nPaper);

// The code of the printer's paper that has the size (0.1 mm, upright),
// within a millimetre either way; 0 when the printer offers none.
int FindPaperCode(IPrinterDevice& device, int nWidth, int nLength);
