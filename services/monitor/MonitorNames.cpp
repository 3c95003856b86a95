// The names of the usage monitor's events and features; the ids are the
// numbers callers pass (position in the table + 1). The names are written
// into the log as they stand (misspellings included: readers of old logs
// match them).
#include "services/monitor/UsageMonitor.h"

namespace {

// An id is a position, so a new name goes at the end: one put in the middle would move the ids of
// all names after it. The names become fields of a comma-separated log line, so they must not
// contain a comma; only the texts of an event have theirs replaced.
const char* const kEventNames[] = {
    "Catalog Close",
    "Catalog Connect Database",
    "Catalog Disconnect Database",
    "Catalog Open",
    "Help",
    "Launch",
    "Report Close",
    "Report Export",
    "Report Open",
    "Report Save As",
    "Template Close",
    "Template Open",
    "Template Save As",
    "Error - Unhandled Exception Detected",
};

// Numbered apart from the events: "Help" is feature 18 but event 5, and "Launch" is feature 20 but
// event 6. An id must therefore go to the lookup of its own table. The numbers beside the names
// are only comments and have to be kept in step with the order by hand.
const char* const kFeatureNames[] = {
    "About",  // 1
    "Application Initialize",  // 2
    "Catalog",  // 3
    "Catalog Content Report",  // 4
    "Catalog Database",  // 5
    "Catalog Distributed",  // 6
    "Catalog Edit Databases",  // 7
    "Catalog Edit Folders",  // 8
    "Catalog Edit Governors",  // 9
    "Catalog Edit Joins",  // 10
    "Catalog Edit Tables",  // 11
    "Catalog Edit User Class",  // 12
    "Catalog Generate Reports",  // 13
    "Catalog New",  // 14
    "Catalog Properties",  // 15
    "Generate Sql",  // 16
    "Generate Report",  // 17
    "Help",  // 18
    "UIUpdate",  // 19
    "Launch",  // 20
    "Register",  // 21
    "Options",  // 22
    "Query Direct Edit",  // 23
    "Query Edit",  // 24
    "Query Functions",  // 25
    "Query Prompts",  // 26
    "Query Retrieve",  // 27
    "Query Summaries",  // 28
    "Report",  // 29
    "Report Apply Template",  // 30
    "Report Drag And Drop",  // 31
    "Report Data Definition",  // 32
    "Report Direct Insert Bitmap",  // 33
    "Report Direct Insert Calculation",  // 34
    "Report Direct Insert Column Spacer",  // 35
    "Report Direct Format",  // 36
    "Report Direct Insert Graph Frame",  // 37
    "Report Direct Insert List Frame",  // 38
    "Report Direct Insert OLE",  // 39
    "Report Direct Insert Rectangle",  // 40
    "Report Direct Insert Text Frame",  // 41
    "Report Direct Insert Sub Graph Frame",  // 42
    "Report Direct Properites",  // 43
    "Report Direct View",  // 44
    "Report Drill Down",  // 45
    "Report Find",  // 46
    "Report Format",  // 47
    "Report Format Styles",  // 48
    "Report Insert Bitmap",  // 49
    "Report Insert Calculation",  // 50
    "Report Insert Column Spacer",  // 51
    "Report Insert Data",  // 52
    "Report Insert Frame",  // 53
    "Report Insert Graph Frame",  // 54
    "Report Insert Last",  // 55
    "Report Insert List Frame",  // 56
    "Report Insert OLE",  // 57
    "Report Insert Other",  // 58
    "Report Insert Rectangle",  // 59
    "Report Insert Sub Form",  // 60
    "Report Insert Sub Graph Frame",  // 61
    "Report Insert Sub List",  // 62
    "Report Insert Sub Text",  // 63
    "Report Insert Subreport",  // 64
    "Report Insert Text Frame",  // 65
    "Report List HF",  // 66
    "Report List Page Breaks",  // 67
    "Report Mail",  // 68
    "Report New",  // 69
    "Report OLE",  // 70
    "Report Page Setup",  // 71
    "Report Print",  // 72
    "Report Print Preview",  // 73
    "Report Properties",  // 74
    "Report Publish HTML",  // 75
    "Report Schedule",  // 76
    "Report Scroll",  // 77
    "Report Selection & Clipboard",  // 78
    "Report Selection Pointer",  // 79
    "Report Snap",  // 80
    "Report Undo Redo",  // 81
    "Report View",  // 82
    "Report View Page",  // 83
    "Report View Screen",  // 84
    "Report Wizzard",  // 85
    "Report Zoom",  // 86
    "Report Z-Order",  // 87
    "Tools",  // 88
    "Windows Message",  // 89
};

// N is taken from the array itself, so the upper bound follows the table when names are added.
template <size_t N>
const char* Lookup(const char* const (&table)[N], int id, const char* unknown) {
    // The test for 1 comes first because id 0 would pass the upper bound and read table[-1].
    // Negative ids end here too.
    return id >= 1 && static_cast<size_t>(id) <= N ? table[id - 1] : unknown;
}

}  // namespace

// Id 14 gives the last name, 0 and 15 give "Unknown Event". The result is a string literal, never
// null, and the caller must not free it.
const char* GetEventName(int eventId) { return Lookup(kEventNames, eventId, "Unknown Event"); }

// Id 89 gives "Windows Message" and 90 gives "Unknown Feature", so an id outside the table still
// yields a readable log field.
const char* GetFeatureName(int featureId) { return Lookup(kFeatureNames, featureId, "Unknown Feature"); }
