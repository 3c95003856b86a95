// What a spreadsheet publish asks of the report's document: whether the
// report is a template, whether its data can be reached (a snapshot, the
// connected database, or a hot file when the catalog names no database),
// the default report folder for a bare file name, the view, and the
// document's screen-layout flag, which the run switches to page layout and
// restores. The report document answers these; headless runs and tests
// answer them with a plain object.
#pragma once

#include "CString.h"
#include "wintypes.h"

class IReportViewState;

class IPublishDocument {
public:
    virtual ~IPublishDocument() = default;

    virtual BOOL IsReportTemplate() const = 0;
    virtual BOOL IsDatabaseConnected() const = 0;
    virtual BOOL CatalogHasDatabase() const = 0;
    virtual BOOL HasHotFileAttached() const = 0;
    // The preferences' default report folder (empty when none is set).
    virtual CString GetDefaultReportFolder() const = 0;
    // The document's first view; null without one.
    virtual IReportViewState* GetFirstView() const { return nullptr; }
    virtual BOOL IsScreenLayout() const { return FALSE; }
    virtual void SetScreenLayout(BOOL) {}
};

// A document of fixed answers: a report that is no template, connected to
// its database, without a view, in page layout.
class PlainPublishDocument : public IPublishDocument {
public:
    BOOL IsReportTemplate() const override { return bTemplate; }
    BOOL IsDatabaseConnected() const override { return bConnected; }
    BOOL CatalogHasDatabase() const override { return bCatalogHasDatabase; }
    BOOL HasHotFileAttached() const override { return bHotFile; }
    CString GetDefaultReportFolder() const override { return defaultFolder; }
    BOOL IsScreenLayout() const override { return bScreenLayout; }
    void SetScreenLayout(BOOL b) override { bScreenLayout = b; }

    BOOL bTemplate = FALSE;
    BOOL bConnected = TRUE;
    BOOL bCatalogHasDatabase = TRUE;
    BOOL bHotFile = FALSE;
    CString defaultFolder;
    BOOL bScreenLayout = FALSE;
};
