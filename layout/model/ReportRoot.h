// What the objects of a report layout need of the report frame at the root
// of their tree, and of the report view that the report frame keeps. The
// report frame kind implements IReportRoot; the view implements
// IReportViewState. Until they stand, tests give fakes.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "wintypes.h"

class AtRepObj;

// The state of the report view that report objects read.
class IReportViewState {
public:
    virtual ~IReportViewState() = default;
    // The frame-outline display (the guide toggle) is on.
    virtual BOOL IsShowingGuides() = 0;
    // The view is printing.
    virtual BOOL IsPrinting() = 0;
    // The view shows hidden objects (hatched) instead of leaving them out;
    // only a view that offers the choice turns it on.
    virtual BOOL IsShowingHiddenObjects() { return FALSE; }
};

// The view's selection as related selection fills it.
class IReportSelection {
public:
    virtual ~IReportSelection() = default;
    // Selects the object as a whole.
    virtual void AddObject(AtRepObj* pObject) = 0;
};

class IReportRoot {
public:
    virtual ~IReportRoot() = default;
    // The report's document shows screen layout (else page layout).
    virtual BOOL IsScreenLayout() = 0;
    // The view the report frame keeps; null when none.
    virtual IReportViewState* GetReportView() = 0;
    // The name index: the object entered under a name (null when none),
    // entering and removing an object's name.
    virtual AtRepObj* FindNamedObject(const CString& name) = 0;
    virtual void AddObjectName(const CString& name, AtRepObj* pObject) = 0;
    virtual void RemoveObjectName(const CString& name, AtRepObj* pObject) = 0;
    // Page-position suppression: TRUE when the current page (down bits) or
    // panel (across bits) is one the bits exclude (1 first, 2 middle, 4
    // last); page layout only.
    virtual BOOL IsExcludedByPagePosition(WORD wDownBits, WORD wAcrossBits) = 0;
    // The object is the report's page header or page footer frame.
    virtual BOOL IsPageBand(const AtRepObj* pObject) = 0;
    // Lists: the next page down starts the page numbers again (a break
    // event of the page-restart column asked for it).
    virtual void RequestPageNumberRestart();
    // Lists: pages are laid out at the full width of their columns (the
    // spreadsheet publisher's flag); asked only while printing.
    virtual BOOL IsFullWidth();
};
