// The object sheets of one object kind on the toolkit: the form-frame sheet
// (D_ObjForm) with its repeat page and the text-frame sheet (D_ObjText)
// with its alignment and line-layout page, each the object sheet's tabs
// plus tab 10123. RunObjectSheetFor picks the sheet by the selection.
// Run by the name "object-sheet".
#pragma once

#include "controls/BitmapButtons.h"
#include "dialogs/format/ObjectSheet.h"
#include "dialogs/format/model/ObjectPagesModel.h"

#include <array>
#include <memory>
#include <vector>

class PartitionBox;
class wxChoice;
class wxRadioButton;
class wxTextCtrl;
class wxToggleButton;

enum ObjectKindControlId {
    IDC_FORM_ACROSS = 10139,
    IDC_FORM_DOWN = 10140,
    IDC_FORM_ACROSS_FIRST = 10141,
    IDC_FORM_DOWN_FIRST = 10142,
    IDC_FORM_ONCE = 10159,
    IDC_FORM_EACH_ROW = 10160,
    IDC_FORM_BY_COLUMN = 10161,
    IDC_FORM_COLUMN = 10162,
    IDC_TEXT_FIRST_ALIGN = 10166,  // 10166 to 10168
    IDC_TEXT_SINGLE_LINE = 10169,
    IDC_TEXT_PLAIN = 10170,
    IDC_TEXT_WORD_WRAP = 10171,
    IDC_PICTURE_FILE_SOURCE = 10197,
    IDC_PICTURE_COLUMN_SOURCE = 10198,
    IDC_PICTURE_PATH = 10199,
    IDC_PICTURE_COLUMN = 10200,
    IDC_PICTURE_BROWSE = 10201,
    IDC_PICTURE_LIBRARY = 10202,
    IDC_PICTURE_FOLDER_SWITCH = 10203,
    IDC_PICTURE_FOLDER = 10204,
    IDC_PICTURE_FOLDER_BROWSE = 10205,
};

class D_ObjForm : public D_Object {
public:
    D_ObjForm(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage);
    fmtdlg::FormSheetFields& Fields() { return m_fields; }
    bool IsGridLocked() const { return m_bGridLocked; }
    void EnablePageEventTab(bool bEnabled);

protected:
    D_Sub* CreatePage(int nPageId) override;
    void ApplyObjectSpecific() override;

private:
    fmtdlg::FormSheetFields m_fields;
    bool m_bGridLocked = false;
    bool m_bFormPageAllowed = true;
};

class D_Form : public D_Sub {
public:
    D_Form(D_ObjForm& host);
    bool CanAccept() override;
    const fmtdlg::FormPageState& State() const { return m_state; }
    void ClickBox(int nBoxId);
    void ChooseBinding(fmtdlg::FormBinding binding);
    void CountsTyped();

private:
    void ShowState();

    D_ObjForm& m_form;
    fmtdlg::FormPageState m_state;
    std::vector<ReportQColMediator> m_columns;
    wxTextCtrl* m_pAcross = nullptr;
    wxTextCtrl* m_pDown = nullptr;
    wxRadioButton* m_pAcrossFirst = nullptr;
    wxRadioButton* m_pDownFirst = nullptr;
    std::array<PartitionBox*, 16> m_boxes{};
    std::array<wxRadioButton*, 3> m_bindings{};
    wxChoice* m_pColumn = nullptr;
};

class D_ObjText : public D_Object {
public:
    D_ObjText(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage);
    fmtdlg::TextSheetFields& Fields() { return m_fields; }

protected:
    D_Sub* CreatePage(int nPageId) override;
    void ApplyObjectSpecific() override;

private:
    fmtdlg::TextSheetFields m_fields;
};

class D_Text : public D_Sub {
public:
    D_Text(D_ObjText& host);
    bool CanAccept() override;
    void ChooseAlign(int nAlign);

private:
    D_ObjText& m_text;
    fmtdlg::TextPageState m_state;
    RadioButtons m_aligns;
    std::array<wxRadioButton*, 3> m_layouts{};
};

class D_ObjBitmap : public D_Object {
public:
    D_ObjBitmap(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, IWxModalRunner& runner);
    fmtdlg::PictureSourceState& Source() { return *m_pState; }
    bool HasColumns() const { return !m_columns.empty(); }
    const std::vector<ReportQColMediator>& Columns() const { return m_columns; }
    IWxModalRunner& Runner() { return m_runner; }
    // The OK button by the source's state.
    void UpdateOkButton();
    fmtdlg::PictureFileProblem CheckFile(const CString& path);

protected:
    D_Sub* CreatePage(int nPageId) override;
    void OnOK() override;
    void ApplyObjectSpecific() override;

private:
    fmtdlg::PictureSourceFields m_fields;
    std::vector<ReportQColMediator> m_columns;
    std::unique_ptr<fmtdlg::PictureSourceState> m_pState;
    IWxModalRunner& m_runner;
    // One picture selected: the source page is offered and applied.
    bool m_bSingle = true;
};

class D_BitmapSource : public D_Sub {
public:
    D_BitmapSource(D_ObjBitmap& host);
    void ChooseFile();
    void ChooseFolder();

private:
    void ShowState();
    void Changed();

    D_ObjBitmap& m_picture;
    bool m_bInitialising = true;
};

// Every selected object a text frame: the text sheet; every one a form
// frame: the form sheet; every one a picture: the picture sheet; every one
// a graph: the graph sheet (GraphSheet.h); one list frame: the list sheet
// (ListSheet.h); otherwise the plain object sheet. True when OK wrote the
// objects; the sheet's nUpdateHint then says how the views follow.
bool RunObjectSheetFor(wxWindow* pParent, fmtdlg::ObjectSheetModel& sheet, int nFirstPage, IWxModalRunner& runner);
