/*
 * Maps data types and object kinds to their preference ids through two fixed tables, and moves the
 * drill-through settings to and from the store. Default formats bypass the store's pending
 * mechanism: a change waits in DeferredWrites, and reading looks there before the file. Position
 * in each table is the list position, so the order of rows carries meaning.
 */
#include "dialogs/prefs/model/FormatPrefs.h"

#include <array>
#include <string>

#include "PrefStore.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/prefs/model/PrefsCommit.h"

namespace prefsdlg {

namespace {

constexpr std::array<UINT, 6> kDataFormatPrefs = {IDS_KEY_DATA_FORMAT_KIND0, IDS_KEY_DATA_FORMAT_KIND1,
                                                  IDS_KEY_DATA_FORMAT_KIND2, IDS_KEY_DATA_FORMAT_KIND3,
                                                  IDS_KEY_DATA_FORMAT_KIND4, IDS_KEY_DATA_FORMAT_KIND5};

// Rows must keep the order of the names in IDS_PREFS_OBJECT_KINDS, since only the position ties a
// name to its preferences. The fourth row alone offers the font, and the last three have no
// pattern.
constexpr ObjectKindFormats kObjectKinds[] = {
    {IDS_PREF_FORM_FRAME_BORDER, IDS_PREF_FORM_FRAME_PATTERN, false},
    {IDS_PREF_OBJECT_BORDER, IDS_PREF_OBJECT_PATTERN, false},
    {IDS_PREF_LIST_FRAME_BORDER, IDS_PREF_LIST_FRAME_PATTERN, false},
    {IDS_STYLE_KEY_BORDER, IDS_STYLE_KEY_PATTERN, true},
    {IDS_PREF_TITLE_FRAME_BORDER, IDS_PREF_TITLE_FRAME_PATTERN, false},
    {IDS_PREF_RECTANGLE_BORDER, IDS_PREF_RECTANGLE_PATTERN, false},
    {IDS_PREF_GRAPH_BORDER, 0, false},
    {IDS_PREF_OLE_OBJECT_BORDER, 0, false},
    {IDS_PREF_PICTURE_BORDER, 0, false},
};

}  // namespace

UINT DataFormatPrefOf(int nDataType) {
    // The range test comes before the cast to size_t, so a negative position such as -1 for no
    // selection yields 0 and not a huge index.
    if (nDataType < 0 || nDataType >= static_cast<int>(kDataFormatPrefs.size())) return 0;
    return kDataFormatPrefs[static_cast<size_t>(nDataType)];
}

CString DataFormatText(const APref& prefs, const DeferredWrites& writes, int nDataType) {
    const UINT nKey = DataFormatPrefOf(nDataType);
    if (nKey == 0) return CString();
    if (const CString* pWaiting = writes.Find(nKey, IDS_SECTION_DATA_FORMATS)) return *pWaiting;
    return prefs.ReadStringById(nKey, "", IDS_SECTION_DATA_FORMATS);
}

void StoreDataFormat(DeferredWrites& writes, int nDataType, const CString& pattern) {
    const UINT nKey = DataFormatPrefOf(nDataType);
    // Key 0 means no such data type, and nothing is queued for it.
    if (nKey != 0) writes.Add(nKey, IDS_SECTION_DATA_FORMATS, pattern);
}

// The span points at a constant with static lifetime, so callers may keep it.
std::span<const ObjectKindFormats> ObjectKinds() { return kObjectKinds; }

std::vector<CString> ObjectKindNames() {
    std::vector<CString> names;
    const std::string text = ZelGetString(IDS_PREFS_OBJECT_KINDS);
    size_t start = 0;
    while (start <= text.size()) {
        const size_t tab = text.find('\t', start);
        // For "A\tB" the first pass takes "A" and moves start to 2; the second finds no tab, takes
        // the rest, "B", and stops. Empty text gives one empty name, and a trailing tab adds an
        // empty last one.
        names.emplace_back(text.substr(start, tab == std::string::npos ? std::string::npos : tab - start).c_str());
        if (tab == std::string::npos) break;
        start = tab + 1;
    }
    return names;
}

DrillThroughPage ReadDrillThroughPage(const APref& prefs) {
    DrillThroughPage page;
    page.path = prefs.GetText(IDS_KEY_DRILL_PATH);
    page.server = prefs.GetText(IDS_KEY_DRILL_SERVER);
    page.bOption = prefs.GetNumber(IDS_PREF_DRILL_THROUGH_OPTION) != 0;
    return page;
}

void StoreDrillThroughPage(APref& prefs, const DrillThroughPage& page, const std::function<void(int)>& setAppCopy) {
    prefs.SetNumber(IDS_PREF_DRILL_THROUGH_OPTION, page.bOption, FALSE);
    prefs.SetText(IDS_KEY_DRILL_SERVER, page.server, FALSE);
    prefs.SetText(IDS_KEY_DRILL_PATH, page.path, FALSE);
    // Calling an empty std::function throws, hence the test.
    if (setAppCopy) setAppCopy(page.bOption ? 1 : 0);
}

}  // namespace prefsdlg
