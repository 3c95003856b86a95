/*
 * Puts together the web address of a drill-through from the stored server and path, the target and
 * the filter text.
 */
#include "DrillThroughUrl.h"

#include "PathUtils.h"
#include "StringUtils.h"
#include "ZelPreferences.h"
#include "ZelTextIds.h"

CString GetDrillThroughBaseURL() {
    const CString server = PrefReadNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_SERVER, "");
    const CString path = PrefReadNumbered(IDS_SECTION_DRILL_THROUGH, IDS_KEY_DRILL_PATH, "");
    const bool bHasScheme = IsPrefixNoCase("http://", server) || IsPrefixNoCase("https://", server);
    return (bHasScheme ? CString() : CString("http://")) + server + path;
}

CString GetDrillQueryParam(const CString& targetPath) {
    const ZelPathParts parts = SplitPath(targetPath);
    CString folder = parts.folder;
    ReplaceAll(folder, "\\", "/");
    return folder + parts.name;
}

CString BuildDrillThroughAddress(const CString& baseUrl, const CString& query, const CString& filter) {
    CString address = baseUrl;
    // The first parameter present takes "?" and the next "&": query a and filter b give
    // "?query=a&filter=b", filter b alone "?filter=b".
    const char* lpszSeparator = "?";
    if (!query.IsEmpty()) {
        address += CString(lpszSeparator) + "query=" + PercentEncodeText(query);
        lpszSeparator = "&";
    }
    if (!filter.IsEmpty()) address += CString(lpszSeparator) + "filter=" + PercentEncodeText(filter);
    return address;
}
