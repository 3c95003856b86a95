// The dialogs a report window shows for an object being placed (the view's
// IPlacementDialogs): a frame's own query in the query dialog, a picture's
// source in the picture sheet, a chart's data in its sheet, a calculation
// in the expression editor over the query's items, Insert Data's items in
// the query dialog or from the query's columns, the prompt of a prompt
// frame. Only the query dialog records an undo step (before it changes the
// query, when it adds data items); otherwise the placement records the one
// step that takes it all back.
//
// User-interface thread only.
#pragma once

#include "view/ReportView.h"

class ChildFrame;
class IWxModalRunner;

// The program's runner of the window's modal dialogs (a test's answers),
// else one that shows them.
IWxModalRunner& WindowDialogRunner(ChildFrame& window);

class DesktopPlacementDialogs : public IPlacementDialogs {
public:
    explicit DesktopPlacementDialogs(ChildFrame& window) : m_window(window) {}

    BOOL DefineFrameQuery(AtFrame& frame) override;
    BOOL EditNewObject(AtRepObj& object, int nPage) override;
    AtExpr* EditNewCalculation(ReportQueryMediator& query) override;
    BOOL AddDataItems(ReportQueryMediator& query, AtFrame* pTarget, std::vector<AtQCol*>& rAdded) override;
    BOOL ChooseQueryColumns(ReportQueryMediator& query, bool bNumbersOnly, std::vector<AtQCol*>& rChosen) override;
    PromptChoice ChooseQueryPrompt(ReportQueryMediator& query, AtPromptHolder& rChosen) override;

private:
    ChildFrame& m_window;
};
