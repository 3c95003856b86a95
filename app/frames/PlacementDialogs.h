// The dialogs a report window shows for an object being placed (the view's
// IPlacementDialogs): a frame's own query in the query dialog, a picture's
// source in the picture sheet, a chart's data in its sheet, a calculation
// in the expression editor over the query's items, Insert Data's items in
// the query dialog or from the query's columns, the prompt of a prompt
// frame, an OLE object's file in Insert Object (and opening it). Only the query dialog records an undo step (before it changes the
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
    // Insert Object: the chosen file embedded or linked as the object's
    // item (app/OleFileItem.h), its picture the object's size; a report of
    // this program's own types is refused.
    BOOL InsertOleObject(AtOleObject& object, const RECT& rect) override;
    // Opens the file of an item this program made in the desktop's program
    // for it (an embedded file written out first); another program's item
    // cannot be opened.
    void ActivateOleObject(AtOleObject& object) override;

private:
    ChildFrame& m_window;
};
