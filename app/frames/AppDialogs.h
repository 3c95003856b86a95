// The small dialogs of the application, each run through the modal runner
// by its name (the About box has a file of its own): the error details of a database
// error ("error-details"; its details go to the error log when it closes),
// the full text of a report cell ("cell-detail") and the start-up choice
// ("startup-choice").
#pragma once

#include <functional>
#include <string>

#include "app/StartupChoice.h"

class IWxModalRunner;
class wxWindow;

void ShowErrorDetails(wxWindow* pParent, IWxModalRunner& runner, const std::string& message, const std::string& details);
// A null caption keeps the dialog's own title.
void ShowCellDetail(wxWindow* pParent, IWxModalRunner& runner, const std::string& text, const char* pCaption);
// The start-up choice over the welcome pictures; its support button runs
// runSupport and leaves the dialog open.
StartupChoiceAnswer RunStartupChoiceDialog(wxWindow* pParent, IWxModalRunner& runner, const StartupChoiceRequest& request,
                                           std::function<void()> runSupport = {});

// The control ids tests press.
constexpr int ID_ERROR_DETAILS_BUTTON = 11020;
constexpr int ID_ERROR_DETAILS_TEXT = 11019;
constexpr int ID_CELL_DETAIL_TEXT = 11025;
constexpr int ID_STARTUP_NEW_REPORT = 11210;
constexpr int ID_STARTUP_NEW_FROM_TEMPLATE = 11212;
constexpr int ID_STARTUP_OPEN_REPORT = 11214;
constexpr int ID_STARTUP_SUPPORT = 11216;
constexpr int ID_STARTUP_DONT_SHOW = 11220;
// The label of a button is the id after the button's.
constexpr int ID_STARTUP_SUPPORT_LABEL = 11217;
