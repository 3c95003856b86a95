// The Data format, Object format and Drill-through pages of the Options
// dialog without their windows: which preference holds the default format
// of each data type, which border, pattern and font preferences belong to
// each object kind, and the drill-through settings.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "CString.h"
#include "wintypes.h"

class APref;

namespace prefsdlg {

// The default-format preference of data type n (list position n); 0 for a
// position outside 0..5.
UINT DataFormatPrefOf(int nDataType);

class DeferredWrites;
// The default format of a data type as the page shows it: a change that
// waits for OK, else the file's (the formats have no row in the store).
CString DataFormatText(const APref& prefs, const DeferredWrites& writes, int nDataType);
// A built format waits for OK; a type outside 0..5 does nothing.
void StoreDataFormat(DeferredWrites& writes, int nDataType, const CString& pattern);

struct ObjectKindFormats {
    UINT nBorderPref;
    UINT nPatternPref;  // 0: the kind has no pattern (button disabled)
    bool bFont;         // the font button edits the default font
};
// The nine object kinds of the kind list, in list order.
std::span<const ObjectKindFormats> ObjectKinds();
// The kind list's entries: the kinds' names text split at its tabs.
std::vector<CString> ObjectKindNames();

struct DrillThroughPage {
    CString path;    // the combo's text
    CString server;
    bool bOption = false;
};
DrillThroughPage ReadDrillThroughPage(const APref& prefs);
// Pending, with the application object's copy of the option.
void StoreDrillThroughPage(APref& prefs, const DrillThroughPage& page, const std::function<void(int)>& setAppCopy);

}  // namespace prefsdlg
