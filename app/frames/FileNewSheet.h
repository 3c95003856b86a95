// The File-New sheet: the templates of the templates folder (and the
// default template) to make the new report from, or none for a blank
// report; a button that finds a template file elsewhere; the two options
// (a report on the catalog's data, or a layout only); OK, and the second
// end button that hands the new report to the report wizard. Run through
// the modal runner by the name "file-new" (the file dialog of its button:
// "open-template").
//
// DesktopNewReportUi is the program's form of what choosing a new report
// asks of a user.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/NewReportChoice.h"

class IWxModalRunner;
class wxWindow;

// The control ids tests set.
constexpr int ID_FILE_NEW_TEMPLATES = 11400;
constexpr int ID_FILE_NEW_BROWSE = 11401;
constexpr int ID_FILE_NEW_WITH_DATA = 11402;
constexpr int ID_FILE_NEW_LAYOUT_ONLY = 11403;
constexpr int ID_FILE_NEW_WIZARD = FILE_NEW_WIZARD_END;

// The templates the sheet lists after its blank entry: the templates
// folder's files of the template type by name, then the preselected one
// when it is a file of its own elsewhere.
std::vector<std::string> FileNewTemplates(const std::string& folder, const std::string& preselected);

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
