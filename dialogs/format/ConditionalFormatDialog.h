// The conditional-format dialog ("conditional-format") on the toolkit, over
// fmtdlg::CondFormatModel: the lines of condition and style, the style
// list, the buttons that run the conditions dialog (dialogs/query) and the
// Styles dialog, and Move up / Move down to reorder the lines.
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/format/model/CondFormatModel.h"

#include <functional>

class AtCatList;
class AtFont;
class AtRepObj;
class CObList;
class IReportViewUndo;
class IWxModalRunner;
class ReportQueryMediator;
class wxChoice;
class wxListBox;

class StyleList;

enum CondFormatControlId {
    IDC_COND_FORMAT_CONDITIONS = 11100,
    IDC_COND_FORMAT_LINES = 11101,
    IDC_COND_FORMAT_STYLES = 11102,
    IDC_COND_FORMAT_NO_STYLE = 11103,
    IDC_COND_FORMAT_STYLE_LIST = 11104,
    IDC_COND_FORMAT_UP = 11105,
    IDC_COND_FORMAT_DOWN = 11106,
};

class D_CondFormat : public CZelDialog {
public:
    D_CondFormat(wxWindow* pParent, fmtdlg::CondFormatModel& model, fmtdlg::ICondFormatDialogs& dialogs);
    wxListBox& Lines() const { return *m_pLines; }
    wxChoice& Styles() const { return *m_pStyles; }
    // What the buttons and lists run.
    void SelectLines();
    void ChooseStyle();
    void Move(int nStep);
    void EditConditions();
    void EditStyles();
    void NoStyleForAll();

private:
    void ShowLines();
    void ShowStyles();
    void UpdateControls();

    fmtdlg::CondFormatModel& m_model;
    fmtdlg::ICondFormatDialogs& m_dialogs;
    wxListBox* m_pLines = nullptr;
    wxChoice* m_pStyles = nullptr;
};

// The two dialogs on the toolkit: the report query's conditions list and
// the Styles dialog without applying.
class WxCondFormatDialogs : public fmtdlg::ICondFormatDialogs {
public:
    WxCondFormatDialogs(wxWindow* pParent, IWxModalRunner& runner, ReportQueryMediator& mediator, AtRepObj* pReport,
                        AtCatList* pFolders, StyleList& styles, const AtFont& defaultFont)
        : m_pParent(pParent),
          m_runner(runner),
          m_mediator(mediator),
          m_pReport(pReport),
          m_pFolders(pFolders),
          m_styles(styles),
          m_defaultFont(defaultFont) {}
    bool EditConditions(std::map<CString, CString>& renames) override;
    void EditStyles() override;

private:
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
    ReportQueryMediator& m_mediator;
    AtRepObj* m_pReport;
    AtCatList* m_pFolders;
    StyleList& m_styles;
    const AtFont& m_defaultFont;
};

// The dialog over the report query's conditions. formats: the conditional
// formats the selected objects share (IReportConditionalFormat objects),
// rewritten on OK after one undo step (pUndo may be null). pReport: the
// report frame whose objects' formats follow renamed and deleted
// conditions; pFolders: the catalog's folders the conditions dialog offers
// conditions from (null: none). True for OK; *pConditionsChanged (may be
// null) says whether the conditions dialog changed the query's conditions.
bool RunConditionalFormatDialog(wxWindow* pParent, IWxModalRunner& runner, ReportQueryMediator& mediator,
                                StyleList& styles, CObList& formats, IReportViewUndo* pUndo,
                                AtRepObj* pReport, AtCatList* pFolders, const AtFont& defaultFont,
                                bool* pConditionsChanged);
