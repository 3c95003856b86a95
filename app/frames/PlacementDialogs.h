// The dialogs a report window shows for an object being placed (the view's
// IPlacementDialogs): a frame's own query in the query dialog, a picture's
// source in the picture sheet, a chart's data in its sheet, a calculation
// in the expression editor over the query's items. None records an
// undo step: the placement records the one step that takes it all back.
//
// User-interface thread only.
#pragma once

#include "view/ReportView.h"

class ChildFrame;

class DesktopPlacementDialogs : public IPlacementDialogs {
public:
    explicit DesktopPlacementDialogs(ChildFrame& window) : m_window(window) {}

    BOOL DefineFrameQuery(AtFrame& frame) override;
    BOOL EditNewObject(AtRepObj& object, int nPage) override;
    AtExpr* EditNewCalculation(ReportQueryMediator& query) override;

private:
    ChildFrame& m_window;
};
