#include "AppPrinter.h"

#include <cstdlib>
#include <string>

#include "ZelProduct.h"
#include "ZelRegistry.h"

namespace {

void ReadSetting(const std::string& key, const char* name, int& rValue) {
    if (const std::optional<DWORD> value = ZelRegReadDword(HKEY_CURRENT_USER, key, name))
        rValue = static_cast<int>(*value);
}

}  // namespace

AppPrinterDefaults ReadPrinterDefaults(IPrinterDevice& device) {
    AppPrinterDefaults defaults;
    if (device.HasDefaultPrinter()) {
        defaults.bHasPrinter = true;
        defaults.nPaper = device.GetPaperCode();
        if (defaults.nPaper == APP_PAPER_CUSTOM) {
            device.GetCustomSize(defaults.nWidth, defaults.nLength);
        } else if (!device.GetPaperSize(defaults.nPaper, defaults.nWidth, defaults.nLength)) {
            // A paper the printer does not know: US Letter.
            defaults.nPaper = APP_PAPER_LETTER;
            defaults.nWidth = 2159;
            defaults.nLength = 2794;
        }
        return defaults;
    }
    const std::string key = ZelGetProductRegistryKey() + "\\Zelvorant Web Reports\\PrinterDevice";
    ReadSetting(key, "xStandardPageSize", defaults.nWidth);
    ReadSetting(key, "yStandardPageSize", defaults.nLength);
    ReadSetting(key, "xDevPixelsPerUnit", defaults.nPixelsPerUnitX);
    ReadSetting(key, "yDevPixelsPerUnit", defaults.nPixelsPerUnitY);
    return defaults;
}

int FindPaperCode(IPrinterDevice& device, int nWidth, int nLength) {
    // The papers a report names by code (the others print as a size of
    // their own): Letter, Legal, Executive, A3, A4, A5, B5.
    constexpr int kCodes[] = {1, 5, 7, 8, 9, 11, 13};
    constexpr int kTolerance = 10;
    for (int nCode : kCodes) {
        int nPaperWidth = 0;
        int nPaperLength = 0;
        if (!device.GetPaperSize(nCode, nPaperWidth, nPaperLength)) continue;
        if (std::abs(nPaperWidth - nWidth) <= kTolerance && std::abs(nPaperLength - nLength) <= kTolerance) return nCode;
    }
    return 0;
}

bool ChoosePrinterPaper(AppPrinterDefaults& rDefaults, IPrinterDevice& device, int nPaper) {
    int nWidth = 0;
    int nLength = 0;
    if (nPaper == APP_PAPER_CUSTOM || !device.GetPaperSize(nPaper, nWidth, nLength) || nWidth <= 0 || nLength <= 0)
        return false;
    rDefaults.nPaper = nPaper;
    rDefaults.nWidth = nWidth;
    rDefaults.nLength = nLength;
    return true;
}
