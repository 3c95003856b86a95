// What the report objects need of the application and its preferences:
// the active report document's report frame, the named styles, the list of
// styles used by conditional formats, and the preferences' default borders
// and patterns of new objects and rectangles.
//
// A process-wide service (ZelService<ReportLayoutServices>): the product
// installs its form at start-up (InstallReportLayoutServices, called by
// InstallProductServices): no active report, the preferences' default
// borders and patterns (layout/props/DefaultObjectFormats.h); the
// application's styles are not built yet and raise the not-built error.
// Tests install fakes for their scope. With nothing installed the getter
// raises the not-installed error.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtBorder;
class AtPattrn;
class AtRepObj;
class ZVStyle;

class ReportLayoutServices {
public:
    ReportLayoutServices() = default;
    virtual ~ReportLayoutServices() = default;
    ReportLayoutServices(const ReportLayoutServices&) = delete;
    ReportLayoutServices& operator=(const ReportLayoutServices&) = delete;

    // The application's named style with exactly that name; null when none.
    virtual ZVStyle* FindStyle(const CString& name);
    // The application's list of styles used by conditional formats: emptied
    // (its entries deleted), and a copy of a style appended.
    virtual void ClearConditionStyles();
    virtual void AddConditionStyle(const ZVStyle& style);

    // The preferences' default border and pattern of report objects, and of
    // rectangles placed by the user.
    virtual const AtBorder& GetDefaultObjectBorder();
    virtual const AtPattrn& GetDefaultObjectPattern();
    virtual const AtBorder& GetDefaultRectangleBorder();
    virtual const AtPattrn& GetDefaultRectanglePattern();
    // The preferences' default border and pattern of form frames.
    virtual const AtBorder& GetDefaultFormBorder();
    virtual const AtPattrn& GetDefaultFormPattern();
    // The preferences' default border of new pictures and of new OLE objects.
    virtual const AtBorder& GetDefaultPictureBorder();
    virtual const AtBorder& GetDefaultOleObjectBorder();
    // The preferences' default border and pattern of list frames.
    virtual const AtBorder& GetDefaultListBorder();
    virtual const AtPattrn& GetDefaultListPattern();
};

// The installed services; raises the not-installed error naming the
// service when none is. Never null.
ReportLayoutServices* GetReportLayoutServices();
// Installs pServices (not owned; null uninstalls) and answers the one
// installed before (null when none was).
ReportLayoutServices* SetReportLayoutServices(ReportLayoutServices* pServices);
// Installs the product's form (the members of this class) unless services
// are installed already. Idempotent.
void InstallReportLayoutServices();

class ReportLayoutServicesScope {
public:
    explicit ReportLayoutServicesScope(ReportLayoutServices* pServices)
        : m_pPrevious(SetReportLayoutServices(pServices)) {}
    ~ReportLayoutServicesScope() { SetReportLayoutServices(m_pPrevious); }
    ReportLayoutServicesScope(const ReportLayoutServicesScope&) = delete;
    ReportLayoutServicesScope& operator=(const ReportLayoutServicesScope&) = delete;

private:
    ReportLayoutServices* m_pPrevious;
};
