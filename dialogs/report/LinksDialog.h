// Edit > Links: the report's objects linked to files, one row each (the
// file, its type, how it is updated), and the buttons that act on the row
// chosen: Update Now, Open Source, Change Source... (the file chosen in the
// file dialog, "links-change-source"), Break Link. A failure is told in a
// message and changes nothing else; the rows follow every change.
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/report/model/LinkedItems.h"

class IWxModalRunner;
class wxListCtrl;

// The controls' ids, for the tests that answer the dialog.
enum : int {
    IDC_LINKS_LIST = 12411,
    IDC_LINKS_UPDATE_NOW = 12412,
    IDC_LINKS_OPEN_SOURCE = 12413,
    IDC_LINKS_CHANGE_SOURCE = 12414,
    IDC_LINKS_BREAK_LINK = 12415,
};

class D_EditLinks : public CZelDialog {
public:
    D_EditLinks(wxWindow* pParent, IWxModalRunner& runner, ILinkedItems& items);
    const LinkedItemsModel& Model() const { return m_model; }

private:
    void ShowRows();
    void UpdateButtons();
    void Act(LinkedItemsModel::Action action);

    IWxModalRunner& m_runner;
    LinkedItemsModel m_model;
    wxListCtrl* m_pList;
};

// Runs the dialog ("edit-links") over the items.
void RunEditLinksDialog(wxWindow* pParent, IWxModalRunner& runner, ILinkedItems& items);
