// The record navigators of the desktop: a data-bound form frame that a
// report window shows in screen layout gets its navigation panel (FormCtrl)
// in that window's view; the frames of a report no window shows (a report
// opened only to be published, a source report) get the windowless
// navigator of every run (app/FormRecordNavigator.h).
//
// The frame owns what the factory answers, but the panel is a child window
// of the view and may go with the view before the frame goes: the frame
// holds a handle that forgets a panel that is gone, so neither deletes the
// other twice.
#pragma once

#include "layout/model/FormController.h"

class ReportWindows;

class DesktopFormNavigators : public IFormControllerFactory {
public:
    explicit DesktopFormNavigators(ReportWindows& windows) : m_windows(windows) {}
    IFormController* CreateFormController(AtFormFr& frame) override;

private:
    ReportWindows& m_windows;
};
