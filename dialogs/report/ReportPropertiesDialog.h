// The Report Properties dialog on the toolkit (D_Report): the Type, Page,
// Zoom and Macro pages over the working copy of
// dialogs/report/model/ReportProperties.h. A page hands its controls to the
// copy when it is left (and refuses to be left while a value is wrong); OK
// asks the shown page once more and then writes the copy into the report.
// The Preview page edits the copy's picture through the program's
// clipboard (ZelService<IZelClipboard>).
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/report/model/ReportProperties.h"

#include <vector>

class wxCheckBox;
class wxChoice;
class wxCheckListBox;
class wxRadioButton;
class wxTextCtrl;

enum ReportPropertiesControlId {
    ID_REPTYPE_SCREEN = 10556,
    ID_REPTYPE_PAGE = 10557,
    ID_REPTYPE_CATALOG_NAME = 10558,
    ID_REPTYPE_CATALOG_PATH = 10559,
    ID_REPTYPE_DATA_FRAME = 10561,
    ID_REPSIZE_LEFT = 10567,
    ID_REPSIZE_RIGHT = 10568,
    ID_REPSIZE_TOP = 10569,
    ID_REPSIZE_BOTTOM = 10570,
    ID_REPSIZE_LANDSCAPE = 10571,
    ID_REPSIZE_PORTRAIT = 10572,
    ID_REPSIZE_BANDS = 10573,
    ID_REPSIZE_WIDTH = 10575,
    ID_REPSIZE_HEIGHT = 10576,
    ID_REPSIZE_PRINTER_PAPER = 10579,
    ID_REPSIZE_WIDE_COLUMNS = 11227,
    ID_REPZOOM_FIT_WIDTH = 10549,
    ID_REPZOOM_FIT_PAGE = 10550,
    ID_REPZOOM_75 = 10551,
    ID_REPZOOM_100 = 10552,
    ID_REPZOOM_200 = 10553,
    ID_REPZOOM_EXPLICIT = 10554,
    ID_REPZOOM_PERCENT = 10555,
    ID_REPMACRO_FIRST = 10563,
    ID_REPMACRO_SECOND = 10565,
    ID_REPIMAGE_PICTURE = 10582,
    ID_REPIMAGE_COPY = 10583,
    ID_REPIMAGE_PASTE = 10584,
    ID_REPIMAGE_FROM_REPORT = 10585,
};

class D_Report : public CZelPropertySheet {
public:
    // page: the page to open (0: the one shown last).
    D_Report(wxWindow* pParent, ReportProperties& properties, UINT page = 0);

    // OK as its button does: true when every page accepted and the copy
    // was written into the report.
    bool TryOk();
    // Shows the page of the id, as a click on its tab does: false when the
    // shown page refused to be left.
    bool ShowPage(UINT pageId);
    UINT GetShownPage() const;
    // The page id the next opening without a page returns to.
    static UINT& LastPage();

    ReportProperties& Properties() const { return m_properties; }

private:
    class Page;
    class TypePage;
    class SizePage;
    class ZoomPage;
    class MacroPage;
    class ImagePage;

    Page* ShownPage() const;

    ReportProperties& m_properties;
    std::vector<Page*> m_pages;   // owned by the book
};
