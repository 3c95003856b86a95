// The General page of the Options dialog without its windows: what it reads
// from the preferences store when it opens, what it hands back as pending
// changes when it is left or confirmed, and the grid size between its
// stored unit (hundredths of a centimetre) and the masked edit's digits.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <functional>

class APref;

namespace prefsdlg {

// The application object's copies of a few preferences, which the pages
// update beside the store (a function left empty copies nothing).
struct AppCopies {
    std::function<void(bool)> setUsesDefaultTemplate;
    std::function<void(int)> setDrillThroughMode;
};

struct GeneralPage {
    bool bLogonOption = false;
    bool bEditOption = false;
    bool bSnapToGrid = false;
    bool bMetric = false;  // entry 1 of the units list
    DWORD nGridSize = 0;   // hundredths of a centimetre
    bool bNewReportUsesTemplate = false;
    bool bShowQueryAccessPage = false;
    bool bCatalogUpgrade = false;
    bool bReportUpgrade = false;
    bool bShowLogonDialog = false;
};

GeneralPage ReadGeneralPage(const APref& prefs);
// Marks every value of the page pending (in the store's order) and copies
// the template setting into the application object.
void StoreGeneralPage(APref& prefs, const GeneralPage& page, const AppCopies& copies);

// The grid-size edit's mask: its text with each "." between digits as the
// locale's decimal separator.
CString GridSizeMask();
// The three digits shown for a stored size: the size itself in
// centimetres, else in hundredths of an inch.
CString GridSizeDigits(DWORD nStored, bool bMetric);
// The stored size of the typed digits (the mask's data characters; one or
// two digits fill the mask from the left), kept within 3..999: a value
// above 2 that is too large becomes 999, any other out-of-range value 3.
DWORD GridSizeFromDigits(const CString& digits, bool bMetric);

// Windows' MulDiv for the non-negative values the page uses: rounded to
// the nearest.
long long MulDivRounded(long long nValue, long long nMultiplier, long long nDivisor);

}  // namespace prefsdlg
