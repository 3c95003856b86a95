// What an export asks of the report it exports: its query, where its data
// come from, its names, and a status line to show the outcome in. The
// report document answers these; tests answer them with a fake.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtQuery;

class IExportDocument {
public:
    virtual ~IExportDocument() = default;

    virtual AtQuery* GetExportQuery() = 0;
    virtual BOOL IsReportTemplate() const = 0;
    // The report's data come from a snapshot (data source kind 1).
    virtual BOOL IsSnapshotData() const = 0;
    virtual BOOL IsDatabaseConnected() const = 0;
    virtual BOOL CatalogHasDatabase() const = 0;
    virtual BOOL HasHotFileAttached() const = 0;
    // The catalog's current database, else its first one.
    virtual CString GetDatabaseName() const = 0;
    // The catalog name stored with the report (may be empty).
    virtual CString GetReportCatalogName() const = 0;
    virtual CString GetTitle() const = 0;
    virtual CString GetPathName() const = 0;
    // Makes every query of the report ready to generate its SQL.
    virtual BOOL RunReportQueries() = 0;
    // Messages are shown only to a user at the screen.
    virtual BOOL IsInteractive() const = 0;
    // The preferences' default report folder (empty when none is set).
    virtual CString GetDefaultReportFolder() const = 0;
    // The decimal separator of the preferences.
    virtual CString GetDecimalSeparator() const = 0;
    // Writes the report's rows as a local data file (a hot file) at the path;
    // FALSE when it could not be written.
    virtual BOOL WriteHotfile(const char* lpszPath) = 0;
    // A status-bar text, shown for the given time.
    virtual void ShowStatusText(const CString& text, UINT nMilliseconds) = 0;
};
