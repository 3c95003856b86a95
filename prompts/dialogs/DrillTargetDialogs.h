// The drill-through target dialogs of the desktop program on the toolkit:
// the customizing dialog (a tree of the report's drillable columns, each
// with its targets, and Add, Change and Remove), the dialog that adds or
// changes one target (its file, a browse button, and the check list of the
// columns whose values go to it, those the target cannot take marked),
// and the browse dialog, the program's file dialog over the browse model's
// filter and folder. What each decides is the model's (DrillCustomizeModel,
// DrillTargetEditModel, DrillBrowseModel). The dialogs run through the
// program's modal runner as "drill-customize", "drill-target" and
// "drill-browse".
//
// The browse dialog here is the toolkit's file dialog over the model's
// filter, which lists every file of the type; the program puts its own
// open-report dialog with the model's two switches (reports of the open
// catalog only, reports that take the columns only) in its place
// (app/frames/DrillBrowseDialog.h).
#pragma once

#include <functional>

#include "prompts/drill/DrillCustomizeModel.h"

class IWxModalRunner;
class wxWindow;

// The ids of the dialogs' controls.
enum DrillTargetControlId {
    ID_DRILL_CUSTOMIZE_ADD = 11401,
    ID_DRILL_CUSTOMIZE_EDIT = 11402,
    ID_DRILL_CUSTOMIZE_REMOVE = 11403,
    ID_DRILL_CUSTOMIZE_TREE = 11404,
    ID_DRILL_CUSTOMIZE_TITLE_TEXT = 11405,
    ID_DRILL_TARGET_BROWSE = 11406,
    ID_DRILL_TARGET_COLUMN = 11407,
    ID_DRILL_TARGET_FIRST_TEXT = 11408,
    ID_DRILL_TARGET_COLUMNS = 11409,
    ID_DRILL_TARGET_SECOND_TEXT = 11410,
    ID_DRILL_TARGET_PATH = 11411,
};

class DesktopDrillTargetDialogs : public IDrillCustomizeDialogs {
public:
    // parent() may answer null (no main window yet).
    DesktopDrillTargetDialogs(IWxModalRunner& runner, std::function<wxWindow*()> parent)
        : m_runner(runner), m_parent(std::move(parent)) {}

    void RunBrowse(DrillBrowseModel& browse) override;
    void RunTargetEditor(DrillTargetEditModel& editor) override;
    // The customizing dialog over the model; IDOK when its OK replaced the
    // frame's targets (the caller marks the report modified).
    int RunCustomize(DrillCustomizeModel& model, const CString& title);

private:
    IWxModalRunner& m_runner;
    std::function<wxWindow*()> m_parent;
};
