// What text frames and their segments need of the application, of the
// report document and of the drawing layer: the preferences' default font,
// borders and patterns of texts and titles; the font a device context draws
// a frame's text with and the height of one line; and the sources of the
// system values (the open catalog, the sign-on, the page an instance lies
// on, the report's page total and document).
//
// The application installs its own services object at start-up; tests
// install fakes for their scope. The headless form answers that no catalog
// is open and no sign-on is known (both show "??"); everything else belongs
// to the application or the instance layer and raises the not-built error.
//
// User-interface thread only.
#pragma once

#include "CString.h"
#include "LogFont.h"
#include "wintypes.h"

class AtBorder;
class AtFont;
class AtPattrn;
class AtTextFr;
class CDC;
class IFontDeviceCaps;
class InRepObj;

// The font a device context draws with, as a frame caches it.
struct TextFontMetrics {
    void* hFont = nullptr;  // the application's font cache keeps it
    int nAscent = 0;
    int nHeight = 0;
};

class TextFrameServices {
public:
    TextFrameServices() = default;
    virtual ~TextFrameServices() = default;
    TextFrameServices(const TextFrameServices&) = delete;
    TextFrameServices& operator=(const TextFrameServices&) = delete;

    // ---- the preferences ----
    virtual const AtFont& GetDefaultReportFont();
    virtual const AtBorder& GetDefaultTextBorder();
    virtual const AtPattrn& GetDefaultTextPattern();
    virtual const AtBorder& GetDefaultTitleBorder();
    virtual const AtPattrn& GetDefaultTitlePattern();

    // ---- drawing ----
    // What a font asks of the device context to size itself (the drawing
    // layer's device contexts answer it).
    virtual const IFontDeviceCaps* GetFontDeviceCaps(CDC* pDC);
    // The font of the application's font cache for the LOGFONT, with its
    // ascent and height as the DC measures them.
    virtual TextFontMetrics FindOrAddFont(CDC* pDC, const LOGFONT& logFont);
    // The height of the frame's text instance showing text, grown to its
    // height (a passing instance of the installed text-instance factory).
    virtual int MeasureTextHeight(CDC* pDC, AtTextFr& frame, const CString& text);

    // ---- system values ----
    // The text of a value of the open catalog (33509 its path, 33511 its
    // database's name, 33515 its description, 33516 the active user
    // class); FALSE when no catalog is open.
    virtual BOOL GetCatalogValue(UINT nKind, CString& out);
    // The database sign-on of the open catalog; FALSE when none. The
    // password is handed out only because the sign-on holds it; callers
    // drop it at once.
    virtual BOOL GetLogonState(CString& user, CString& password);
    // The page the instance lies on: its down-page number (0 the first) and
    // its across-panel number; FALSE when no page encloses it.
    virtual BOOL FindPage(InRepObj* pInstance, int& nDown, int& nAcross);
    // The report frame's page total (0 while not counted), the path of the
    // report document, the catalog name stored in the report and the data
    // time stamp of the report's query (date yyyymmdd, time hhmmssmmm).
    virtual DWORD GetPageTotal(AtTextFr& frame);
    virtual CString GetReportPath(AtTextFr& frame);
    virtual CString GetReportCatalogName(AtTextFr& frame);
    virtual void GetDataTime(AtTextFr& frame, LONG& date, LONG& time);
    // The filter texts of the report's query: detail 33519, summary 35520,
    // drill 33520 (empty when the query has none).
    virtual CString GetFilterText(AtTextFr& frame, UINT nKind);
};

// The installed services; the headless form when none is installed.
TextFrameServices* GetTextFrameServices();
// Installs pServices (not owned; null restores the headless form) and
// answers the one installed before.
TextFrameServices* SetTextFrameServices(TextFrameServices* pServices);

class TextFrameServicesScope {
public:
    explicit TextFrameServicesScope(TextFrameServices* pServices) : m_pPrevious(SetTextFrameServices(pServices)) {}
    ~TextFrameServicesScope() { SetTextFrameServices(m_pPrevious); }
    TextFrameServicesScope(const TextFrameServicesScope&) = delete;
    TextFrameServicesScope& operator=(const TextFrameServicesScope&) = delete;

private:
    TextFrameServices* m_pPrevious;
};
