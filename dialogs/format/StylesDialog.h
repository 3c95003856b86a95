// The Styles dialog ("styles") and the style editor ("edit-style") on the
// toolkit, over the models of dialogs/format/model/StylesModel.h. The
// editor is a tabbed dialog: the Content tab's include switches, then the
// data-format, font, border and pattern pages of the included parts, and
// the style's name below the tabs.
//
//     StyleList& styles = ...;   // the application's
//     bool bChanged = RunStylesDialog(pParent, runner, styles, selection, pUndo, defaultFont, refresh);
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/format/TabDialog.h"
#include "dialogs/format/model/DataFormatPage.h"
#include "dialogs/format/model/StylesModel.h"
#include "controls/PlainLists.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

class AtFont;
class AtRepObj;
class IReportViewUndo;
class IWxModalRunner;
class StylePreviewBox;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxTextCtrl;

enum StylesControlId {
    IDC_STYLES_LIST = 10396,
    IDC_STYLES_NEW = 10397,
    IDC_STYLE_NAME = 10398,
    IDC_STYLES_MODIFY = 10399,
    IDC_STYLES_DELETE = 10400,
    IDC_STYLES_APPLY = 10401,
    IDC_STYLES_CLOSE = 10402,
    IDC_STYLE_PREVIEW = 10403,
    IDC_STYLE_INCLUDES_FONT = 10404,  // 10404 to 10407: font, data formats, border, pattern
    IDC_STYLE_DATA_TYPES = 11080,
    IDC_STYLE_FIRST_BOX = 11081,      // 11081 to 11084
};

class D_Style : public CZelDialog {
public:
    // applied: run after Apply changed the selection (the views refresh).
    D_Style(wxWindow* pParent, IWxModalRunner& runner, fmtdlg::StylesDialogModel& model, const AtFont& defaultFont,
            std::vector<AtRepObj*> selection, IReportViewUndo* pUndo, std::function<void()> applied);
    CHBListBox& List() const { return *m_pList; }
    StylePreviewBox& Preview() const { return *m_pPreview; }
    void New();
    void Modify();
    void Delete();
    void Apply();

private:
    void Refill();
    void UpdateButtons();
    bool Edit(ZVStyle& style);
    void ShowProfileError(const CString& error) const;

    IWxModalRunner& m_runner;
    fmtdlg::StylesDialogModel& m_model;
    const AtFont& m_defaultFont;
    std::vector<AtRepObj*> m_selection;
    IReportViewUndo* m_pUndo;
    std::function<void()> m_applied;
    CHBListBox* m_pList = nullptr;
    StylePreviewBox* m_pPreview = nullptr;
};

class D_EditStyle : public D_Tab {
public:
    D_EditStyle(wxWindow* pParent, fmtdlg::EditStyleModel& model);
    fmtdlg::EditStyleModel& Model() { return m_model; }
    // Tabs by the include switches, OK by the name and the switches; the
    // preview shows the parts included.
    void UpdateOkState();
    wxTextCtrl& Name() const { return *m_pName; }
    StylePreviewBox& Preview() const { return *m_pPreview; }

protected:
    D_Sub* CreatePage(int nPageId) override;
    void OnOK() override;

private:
    fmtdlg::EditStyleModel& m_model;
    wxTextCtrl* m_pName = nullptr;
    StylePreviewBox* m_pPreview = nullptr;
};

// The Content tab: the four include switches.
class D_Content : public D_Sub {
public:
    D_Content(D_EditStyle& host);

private:
    std::array<wxCheckBox*, 4> m_boxes{};
};

// The style's data formats: a type list and the pattern of the chosen type.
class D_StyleDataFormat : public D_Sub {
public:
    D_StyleDataFormat(D_EditStyle& host);
    void ChooseType(int nType);

private:
    void BoxChanged(int nBox, const wxString& text);
    void ShowState();

    D_EditStyle& m_editor;
    std::unique_ptr<fmtdlg::DataFormatPageState> m_pState;
    wxListBox* m_pTypes = nullptr;
    std::array<wxComboBox*, 4> m_boxes{};
    bool m_bShowing = false;
};

// The Styles dialog; true when a style was modified or deleted. An empty
// selection (or none given) leaves Apply disabled.
bool RunStylesDialog(wxWindow* pParent, IWxModalRunner& runner, StyleList& styles,
                     const std::vector<AtRepObj*>& selection, IReportViewUndo* pUndo, const AtFont& defaultFont,
                     const std::function<void()>& applied);
