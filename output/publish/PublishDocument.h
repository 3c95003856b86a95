// What a publish asks of the report's document: whether the report is a
// template, whether its data can be reached (a snapshot, the connected
// database, or a hot file when the catalog names no database), the default
// report folder for a bare file name, the view, the document's
// screen-layout flag, which the run switches to page layout and restores,
// and the update of its views. The report document answers these; headless
// runs and tests answer them with a plain object.
//
// IPublishView is what a run asks of the document's first view: its
// drawing switched off while the pages are formatted, the signal that it
// drew after an update (what the wait after an automation run watches),
// and the page size of the screen layout set up once. ReportViewPublishing
// gives it for a report view.
#pragma once

#include "CString.h"
#include "wintypes.h"

class IReportViewState;

class IPublishView {
public:
    virtual ~IPublishView() = default;
    virtual void SetDrawingSuppressed(bool bSuppressed) = 0;
    virtual bool IsDrawingSuppressed() const = 0;
    // Set when the view drew or repainted after an update.
    virtual bool IsDrawn() const = 0;
    virtual void ClearDrawn() = 0;
    // The report's page size of the screen layout, set up before a PDF run
    // of a report shown in screen layout.
    virtual void SetupReportPageSize() {}
};

// The publishing side of a report view (the view's SetSuppressDraw,
// IsDrawn and ClearDrawn); the view is not owned.
template <class View>
class ReportViewPublishing : public IPublishView {
public:
    explicit ReportViewPublishing(View& view) : m_view(view) {}
    void SetDrawingSuppressed(bool bSuppressed) override {
        m_bSuppressed = bSuppressed;
        m_view.SetSuppressDraw(bSuppressed);
    }
    bool IsDrawingSuppressed() const override { return m_bSuppressed; }
    bool IsDrawn() const override { return m_view.IsDrawn(); }
    void ClearDrawn() override { m_view.ClearDrawn(); }

private:
    View& m_view;
    bool m_bSuppressed = false;
};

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
    // The publishing side of the first view; null without one.
    virtual IPublishView* GetPublishView() { return nullptr; }
    // Sends the update hint to every view of the document.
    virtual void UpdateAllViews(int) {}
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
