// The object property sheet on the toolkit: the tabbed dialog over the
// sheet's model (dialogs/format/model/ObjectSheetModel.h) with its
// alignment, size and page-event pages and the object's name. The opener
// gathers the model from the selection; OK (the name accepted, the page
// accepting) records the undo step and writes the model into the objects.
// Run by the name "object-sheet".
#pragma once

#include "dialogs/format/TabDialog.h"
#include "dialogs/format/model/ObjectSheetModel.h"

class IWxModalRunner;
class wxTextCtrl;

// The control id of the name edit.
constexpr int IDC_OBJECT_NAME = 10013;

class D_Object : public D_Tab {
public:
    // nFirstPage: 0, 10014 or 10015.
    D_Object(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage);
    fmtdlg::ObjectSheetModel& Sheet() { return m_sheet; }

protected:
    // A sheet of one object kind: its own tabs and template; the most
    // derived constructor calls Begin, whose pages are then the ones made.
    D_Object(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, std::vector<PageTab> pages,
             UINT nTemplateId, const wxSize& pageSize = wxSize(460, 180));
    // The name row and the common tabs' states; then the subclass's tabs
    // and StartPages.
    void Begin();
    D_Sub* CreatePage(int nPageId) override;
    void OnOK() override;
    // After the common model was written by OK (inside its undo step).
    virtual void ApplyObjectSpecific() {}

private:
    fmtdlg::ObjectSheetModel& m_sheet;
    wxTextCtrl* m_pName = nullptr;
};

// The tabs of the plain object sheet, in order.
std::vector<D_Tab::PageTab> ObjectPages();

// Opens the sheet over the model; true when OK wrote it into the objects.
bool RunObjectSheet(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, IWxModalRunner& runner);
