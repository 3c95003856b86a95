/*
 * Copies the general settings between the store and a plain struct, and converts the grid size
 * between its stored number and the digits shown. Reading and storing list the same preferences
 * separately, so a new setting needs a line in both. The two digit conversions mirror each other:
 * metric passes the number through, inches scale it by 254/100 with rounding.
 */
#include "dialogs/prefs/model/GeneralPrefs.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "PrefStore.h"
#include "StringUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

namespace prefsdlg {

namespace {

// These bounds are in the stored unit and so apply after the conversion from inches; 999 shows as
// 393 in inches.
constexpr DWORD kMinGridSize = 3;
constexpr DWORD kMaxGridSize = 999;

bool Flag(const APref& prefs, UINT nId) { return prefs.GetNumber(nId) != 0; }

}  // namespace

long long MulDivRounded(long long nValue, long long nMultiplier, long long nDivisor) {
    if (nDivisor == 0) return -1;
    // Adding half the divisor makes the truncating division round to the nearest: 300 * 100 / 254
    // becomes (30000 + 127) / 254 = 118.
    return (nValue * nMultiplier + nDivisor / 2) / nDivisor;
}

GeneralPage ReadGeneralPage(const APref& prefs) {
    GeneralPage page;
    page.bLogonOption = Flag(prefs, IDS_PREF_LOGON_OPTION);
    page.bEditOption = Flag(prefs, IDS_PREF_EDIT_OPTION);
    page.bSnapToGrid = Flag(prefs, IDS_PREF_SNAP_TO_GRID);
    page.bMetric = Flag(prefs, IDS_PREF_METRIC_UNITS);
    page.nGridSize = static_cast<DWORD>(prefs.GetNumber(IDS_PREF_GRID_SIZE));
    page.bNewReportUsesTemplate = Flag(prefs, IDS_PREF_NEW_REPORT_USES_TEMPLATE);
    page.bShowQueryAccessPage = Flag(prefs, IDS_PREF_SHOW_QUERY_ACCESS_PAGE);
    page.bCatalogUpgrade = Flag(prefs, IDS_PREF_CATALOG_UPGRADE_OPTION);
    page.bReportUpgrade = Flag(prefs, IDS_PREF_REPORT_UPGRADE_OPTION);
    page.bShowLogonDialog = Flag(prefs, IDS_PREF_SHOW_LOGON_DIALOG);
    return page;
}

void StoreGeneralPage(APref& prefs, const GeneralPage& page, const AppCopies& copies) {
    prefs.SetNumber(IDS_PREF_LOGON_OPTION, page.bLogonOption, FALSE);
    prefs.SetNumber(IDS_PREF_EDIT_OPTION, page.bEditOption, FALSE);
    prefs.SetNumber(IDS_PREF_SNAP_TO_GRID, page.bSnapToGrid, FALSE);
    prefs.SetNumber(IDS_PREF_METRIC_UNITS, page.bMetric ? 1 : 0, FALSE);
    prefs.SetNumber(IDS_PREF_GRID_SIZE, page.nGridSize, FALSE);
    prefs.SetNumber(IDS_PREF_CATALOG_UPGRADE_OPTION, page.bCatalogUpgrade, FALSE);
    prefs.SetNumber(IDS_PREF_REPORT_UPGRADE_OPTION, page.bReportUpgrade, FALSE);
    prefs.SetNumber(IDS_PREF_NEW_REPORT_USES_TEMPLATE, page.bNewReportUsesTemplate, FALSE);
    prefs.SetNumber(IDS_PREF_SHOW_QUERY_ACCESS_PAGE, page.bShowQueryAccessPage, FALSE);
    if (copies.setUsesDefaultTemplate) copies.setUsesDefaultTemplate(page.bNewReportUsesTemplate);
    prefs.SetNumber(IDS_PREF_SHOW_LOGON_DIALOG, page.bShowLogonDialog, FALSE);
}

CString GridSizeMask() {
    CString mask(ZelGetString(IDS_PREFS_GRID_SIZE_MASK));
    LocalizeDecimalPoints(mask);
    return mask;
}

CString GridSizeDigits(DWORD nStored, bool bMetric) {
    // Inches are coarser than the stored unit: 299 and 300 both show as 118, which converts back
    // to 300.
    const long long nShown = bMetric ? nStored : MulDivRounded(nStored, 100, 254);
    char buffer[24];
    // The zero padding matters for reading back: 5 must show as "005", because a lone "5" would be
    // taken as 500.
    std::snprintf(buffer, sizeof buffer, "%03lld", nShown);
    return CString(buffer);
}

DWORD GridSizeFromDigits(const CString& digits, bool bMetric) {
    std::string data;
    for (const char c : std::string(digits.GetString()))
        if (std::isdigit(static_cast<unsigned char>(c))) data.push_back(c);
    // Nine digits at most keep stoll and the later multiplication in range; no digits count as 0,
    // which ends as the minimum.
    long long nValue = data.empty() ? 0 : std::stoll(data.substr(0, 9));
    // Short input fills from the left: "12" becomes 120, which in inches is stored as (120 * 254 +
    // 50) / 100 = 305.
    if (data.size() == 1) nValue *= 100;
    else if (data.size() == 2) nValue *= 10;
    if (!bMetric) nValue = MulDivRounded(nValue, 254, 100);
    if (nValue >= kMinGridSize && nValue <= kMaxGridSize) return static_cast<DWORD>(nValue);
    return nValue > 2 ? kMaxGridSize : kMinGridSize;
}

}  // namespace prefsdlg
