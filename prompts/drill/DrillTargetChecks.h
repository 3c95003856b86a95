// The checks that the drill-through target dialogs and the opening of a
// drill-through report make of a target file, and what they need of the
// application to make them.
#pragma once

#include "CString.h"
#include "DrillFilterElement.h"
#include "CTime.h"
#include "CollLists.h"
#include "ReportHeader.h"
#include "wintypes.h"

// What the drill-through dialogs ask of the application and the open
// documents. The windowed program answers it.
class IDrillTargetEnvironment {
public:
    virtual ~IDrillTargetEnvironment() = default;

    // The application's report folder, kept while the program runs (the
    // report folder preference at start); the file dialogs begin in it and
    // remember where the user picked a file.
    virtual CString GetReportFolder() const = 0;
    virtual void SetReportFolder(const CString& folder) = 0;
    // The folder of the active report's file, else the report folder
    // preference.
    virtual CString GetActiveReportDirectory() const = 0;
    // The path of the active report document; empty when there is none.
    virtual CString GetActiveReportPath() const = 0;
    // Finds a report file that moved, as the active report's file location
    // does (search mode "report", no dialog); TRUE with the found path.
    virtual BOOL LocateReportFile(const CString& basePath, const CString& path, CString& rFound) = 0;
    // Reads only the header of a report file: 0 report, 1 template, 2
    // snapshot, 3 unsupported build or signature, 4 unreadable header, 6 the
    // file cannot be opened.
    virtual int ReadReportHeader(const CString& path, ReportHeader& rHeader) = 0;
    // The open catalog accepts a catalog stamp kept by a report.
    virtual BOOL IsCompatibleCatalogStamp(const CTime& stamp) const = 0;
    // Appends the report-column links that a report file's summary
    // information lists; FALSE when it cannot be read.
    virtual BOOL ReadReportColumns(const CString& path, CObList& rLinks) = 0;
};

// The report and query-definition extensions (messages 38011 and 33835).
CString GetReportExtension();
CString GetQueryDefinitionExtension();
// The text after the last "." of the path equals the extension, any case.
BOOL HasExtension(const CString& path, const CString& extension);

// For a report file (report extension): its report-column links appended
// to the list (ReportColumn objects the caller owns). Other files add nothing.
void ReadTargetColumns(IDrillTargetEnvironment& env, const CString& path, CObList& rLinks);

// TRUE when the target takes the links: always for a query-definition file;
// for a report, its own column list must hold every link; a report without
// a column list (or whose list cannot be read) takes only an empty list.
BOOL TargetAcceptsColumns(IDrillTargetEnvironment& env, const CString& path, const CObList& drillColumns);

// TRUE when a target takes the values of a drill filter: always for a
// query-definition file. For a report, its column list is read into
// targetLinks when that is empty; without links it takes only no values;
// otherwise each value must be matched by a link (ReportColumn::MatchesValue)
// and each nested list the same way, one level down. An empty value list
// is not taken.
BOOL TargetAcceptsValues(IDrillTargetEnvironment& env, const CString& path,
                         const std::vector<DrillFilterElement>& values, CObList& targetLinks);

// Frees the ReportColumn elements of a list and empties it.
void ReleaseReportColumns(CObList& links);
