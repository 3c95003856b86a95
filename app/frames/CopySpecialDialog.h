// The Copy Special dialog on the toolkit, over the windowless choices of
// view/CopySpecialModel.h: the whole report or chosen columns of the
// report's query, all rows or a range typed as 1-based numbers, and a line
// of column headings. It runs through the program's modal runner as
// "copy-special".
#pragma once

#include "view/CopySpecialCommand.h"

class IWxModalRunner;
class wxWindow;

// The ids of the dialog's controls.
enum CopySpecialControlId {
    ID_COPY_SPECIAL_WHOLE = 10000,
    ID_COPY_SPECIAL_COLUMNS = 10002,
    ID_COPY_SPECIAL_LIST = 10003,
    ID_COPY_SPECIAL_ALL_ROWS = 10004,
    ID_COPY_SPECIAL_ROW_RANGE = 10005,
    ID_COPY_SPECIAL_FIRST_ROW = 10006,
    ID_COPY_SPECIAL_LAST_ROW = 10007,
    ID_COPY_SPECIAL_HEADINGS = 10008,
};

// The dialog's template number (its help id).
constexpr unsigned kCopySpecialTemplate = 150;

class WindowCopySpecialDialog : public ICopySpecialDialog {
public:
    WindowCopySpecialDialog(wxWindow* pParent, IWxModalRunner& runner) : m_pParent(pParent), m_runner(runner) {}
    bool Run(CopySpecialModel& model) override;

private:
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
};
