// Drill-through to a web server: a target that is a query-definition file
// is not opened here; the server receives the target query and the drill
// filter as the form fields "query" and "filter".
#pragma once

#include "CString.h"

// "http://" followed by the drill-through server and path preferences,
// joined with nothing between them. A server preference that names its
// scheme ("https://host") is used as it stands, so the drill can go over
// https.
CString GetDrillThroughBaseURL();

// The "query" value of a target path: its folder with every "\" as "/",
// followed by the file name without its extension; the drive and the
// extension are left out.
CString GetDrillQueryParam(const CString& targetPath);

// The address a drill-through dialog shows: the base URL, then "?query="
// and the query value when there is one, then "filter=" and the filter
// value when there is one (after "&", or "?" when no query came first).
// Both values are percent-encoded (see PercentEncodeText).
CString BuildDrillThroughAddress(const CString& baseUrl, const CString& query, const CString& filter);
