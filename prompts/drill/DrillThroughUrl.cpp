#include "DrillThroughUrl.h"

#include "DrillStrings.h"
#include "PathUtils.h"
#include "StringUtils.h"
#include "ZelPreferences.h"

CString GetDrillThroughBaseURL() {
    const CString server = PrefReadNumbered(DrillText::DrillSection, DrillText::DrillServerKey, "");
    const CString path = PrefReadNumbered(DrillText::DrillSection, DrillText::DrillPathKey, "");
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
    const char* lpszSeparator = "?";
    if (!query.IsEmpty()) {
        address += CString(lpszSeparator) + "query=" + PercentEncodeText(query);
        lpszSeparator = "&";
    }
    if (!filter.IsEmpty()) address += CString(lpszSeparator) + "filter=" + PercentEncodeText(filter);
    return address;
}
