// The list frame's property sheet on the toolkit (D_ObjTable): the object
// sheet's alignment and size pages, the print page (which columns repeat
// their values), the layout page with the band outline of the list layout
// editor (ListLayoutWindow.h), the scroll bars of screen layout and the
// column that restarts the page numbers, and for a crosstab list the
// crosstab page. The column-title tab stays disabled. OK writes the pages'
// settings into the list frame inside the sheet's one undo step
// (dialogs/format/model/ListSheetModel.h). Run by the name "object-sheet".
#pragma once

#include "dialogs/format/ObjectSheet.h"
#include "dialogs/format/model/ListSheetModel.h"

#include <vector>

class AtListFr;
class ListLayoutWindow;
class wxCheckBox;
class wxCheckListBox;
class wxChoice;

enum ListSheetControlId {
    IDC_LIST_PRINT_COLUMNS = 11230,
    IDC_LIST_CROSSTAB_ORDER = 11498,
    IDC_LIST_LAYOUT_CHOICE = 11560,
    IDC_LIST_RESTART_CHOICE = 11561,
};

class D_ObjTable : public D_Object {
public:
    D_ObjTable(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage);
    AtListFr& List() const { return m_list; }
    fmtdlg::ListSheetFields& Fields() { return m_fields; }

protected:
    D_Sub* CreatePage(int nPageId) override;
    void ApplyObjectSpecific() override;

private:
    AtListFr& m_list;
    fmtdlg::ListSheetFields m_fields;
};

class D_ListLayoutTab : public D_Sub {
public:
    explicit D_ListLayoutTab(D_ObjTable& host);
    ~D_ListLayoutTab() override;
    bool CanAccept() override;
    ListLayoutWindow& LayoutWindow() const { return *m_pWindow; }
    // The restart column's entries again, from the rows as they are now.
    void RefillRepeatColumns();

private:
    void ShowRestartChoice();

    D_ObjTable& m_table;
    ListLayoutWindow* m_pWindow = nullptr;
    wxChoice* m_pLayout = nullptr;
    wxChoice* m_pRestart = nullptr;
    fmtdlg::RepeatColumnChoice m_restart;
};

class D_ListPrintTab : public D_Sub {
public:
    explicit D_ListPrintTab(D_ObjTable& host);
    bool CanAccept() override;

private:
    D_ObjTable& m_table;
    wxCheckListBox* m_pColumns = nullptr;
};

class D_Crosstab : public D_Sub {
public:
    explicit D_Crosstab(D_ObjTable& host);
    bool CanAccept() override;

private:
    D_ObjTable& m_table;
    wxCheckBox* m_pOrder = nullptr;
};
