// The template sheet: File New's choice of the template a new report is
// made from (or none, for a blank report), Generate Reports' template and
// Apply Template's. One tab per template folder that holds templates, and
// the base folder's tab of favourites with its blank entry; the list of the
// tab shown, the selected template's picture, the list's two views, Browse
// for a template file elsewhere, Add to Favourites, Make Default, the two
// options (hidden when a template is applied), OK, and the second end
// button that hands the new report to the report wizard. What it knows is
// dialogs/report/model/TemplateSheet.h. Run through the modal runner by the
// name "file-new" (the file dialog of Browse: "open-template").
//
// DesktopNewReportUi is the program's form of what choosing a new report
// asks of a user.
#pragma once

#include <functional>
#include <string>

#include "app/NewReportChoice.h"

class IWxModalRunner;
class wxWindow;

// The control ids tests set.
constexpr int ID_FILE_NEW_PAGES = 11170;
constexpr int ID_FILE_NEW_TEMPLATES = 11171;
constexpr int ID_FILE_NEW_PREVIEW = 11172;
// The view-mode bar's two commands (ListViewModeBar.h).
constexpr int ID_FILE_NEW_ICONS = 11177;
constexpr int ID_FILE_NEW_LIST = 11178;
constexpr int ID_FILE_NEW_SHOW_PREVIEW = 11180;
constexpr int ID_FILE_NEW_OPTIONS_LABEL = 11183;
constexpr int ID_FILE_NEW_BROWSE = 11186;
constexpr int ID_FILE_NEW_WITH_DATA = 11187;
constexpr int ID_FILE_NEW_LAYOUT_ONLY = 11188;
constexpr int ID_FILE_NEW_ADD_TO_BASE = 11189;
constexpr int ID_FILE_NEW_MAKE_DEFAULT = 11199;
constexpr int ID_FILE_NEW_WIZARD = FILE_NEW_WIZARD_END;

FileNewSheetAnswer RunFileNewSheet(wxWindow* pParent, IWxModalRunner& runner, const FileNewSheetRequest& request);

class DesktopNewReportUi : public INewReportUi {
public:
    DesktopNewReportUi(IWxModalRunner& runner, wxWindow* pParent, std::function<void()> catalogOpen)
        : m_runner(runner), m_pParent(pParent), m_catalogOpen(std::move(catalogOpen)) {}

    FileNewSheetAnswer RunFileNewSheet(const FileNewSheetRequest& request) override;
    void Message(UINT nTextId, UINT nStyle) override;
    void RunCatalogOpen() override { m_catalogOpen(); }

private:
    IWxModalRunner& m_runner;
    wxWindow* m_pParent;
    std::function<void()> m_catalogOpen;
};
