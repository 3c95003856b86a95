// What the objects of a report layout need of the report frame at the root
// of their tree, and of the report view that the report frame keeps. The
// report frame (AtRepFr) implements IReportRoot; the view implements
// IReportViewState (until it stands, tests give fakes). Tests of single
// objects may still give a fake root.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "Geometry.h"
#include "NotBuilt.h"
#include "wintypes.h"

class AtFrame;
class AtOleObject;
class AtRepObj;
class BMPLib;
class FileLocation;
class CDC;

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
    // The view's client area in layout units on the DC: the page of the
    // screen layout. Only a real view knows it.
    virtual SIZE GetClientExtent(CDC*) { ZEL_NOT_BUILT(); }
    // The view shows its pages again from the top (after a zoom in page
    // layout), or all views of the document are updated with hint 2 (in
    // screen layout).
    virtual void ScrollToTopAndInvalidate() { ZEL_NOT_BUILT(); }
    virtual void UpdateAllViewsRelayout() { ZEL_NOT_BUILT(); }
    // ---- placing a new object (only a view with windows places) ----
    // The query of a frame being placed is defined in the query dialog;
    // FALSE when the user cancelled.
    virtual BOOL DefineFrameQuery(AtFrame*) { ZEL_NOT_BUILT(); }
    // The property sheet of an object being placed (a picture's, a
    // chart's), on the page; TRUE when it ended with OK.
    virtual BOOL EditNewObject(AtRepObj*, int) { ZEL_NOT_BUILT(); }
    // The Insert Object dialog for an OLE object being placed in the
    // rectangle: the object gets the item's picture (and its storage) and
    // its size. FALSE when the user cancelled or the insertion failed (the
    // user was told).
    virtual BOOL InsertOleObject(AtOleObject*, const RECT&) { ZEL_NOT_BUILT(); }
    // Opens the OLE object's item in the desktop's program for it.
    virtual void ActivateOleObject(AtOleObject*) { ZEL_NOT_BUILT(); }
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
    // The report's bitmap library, which the report frame owns and which
    // outlives every picture of the report and every instance of a page.
    virtual BMPLib* GetBitmapLibrary() { ZEL_NOT_BUILT(); }
    // Where the report document was saved and is now, for finding the files
    // that its pictures name (the report document's own file location).
    virtual FileLocation* GetFileLocation() { ZEL_NOT_BUILT(); }
    // Lists: the next page down starts the page numbers again (a break
    // event of the page-restart column asked for it).
    virtual void RequestPageNumberRestart();
    // Lists: pages are laid out at the full width of their columns (the
    // spreadsheet publisher's flag); asked only while printing.
    virtual BOOL IsFullWidth();
    // Lists: the pages are read for their cells' values alone (the
    // spreadsheet publisher's flag, never stored): a cell that shows one
    // column's value then needs no text made or measured. A root that
    // publishes no spreadsheet never asks for it.
    virtual BOOL ReadsCellValuesOnly() { return FALSE; }
    // Lists: the pages are formatted to be written as HTML (the HTML
    // publisher's flag, never stored): a column cell whose text is never
    // measured is bound from what every row of the column shares. A root
    // that publishes no HTML never asks for it.
    virtual BOOL FormatsCellsForHtml() { return FALSE; }
};
