// The data definition dialog of a report query column (CDataDefinitionDlg):
// the column's expression in the editor, the aggregate option and, for a
// column neither grouped nor on the detail rows, the level its summary is
// computed at (the level list of model/DataDefinitionLevels.h). OK writes
// the edited copy into the column; Cancel leaves the column as it was.
#pragma once

#include "controls/ZelDialog.h"
#include "dialogs/query/model/DataDefinitionLevels.h"
#include "expreditor/ExprEditCtrl.h"

class AtQCol;
class AtQuery;
class IWxModalRunner;
class wxCheckBox;
class wxChoice;
class wxStaticText;

enum DataDefinitionControlId {
    ID_DATADEF_NAME = 10340,
    ID_DATADEF_LEVELS = 10355,
    ID_DATADEF_LEVELS_LABEL = 10356,
    ID_DATADEF_AGGREGATE_OPTION = 10357,
};

class CDataDefinitionDlg : public CZelDialog {
public:
    // The column, the query it belongs to and the queries whose items the
    // editor offers (the column's own first); caption empty: the dialog's own.
    CDataDefinitionDlg(wxWindow* pParent, IWxModalRunner& runner, AtQCol& column, AtQuery* pQuery,
                       const ExprEditContext& context, const CString& caption = CString());

    ExprEditorPanel& Editor() const { return *m_pPanel; }
    wxChoice& GetLevelList() const { return *m_pLevels; }
    wxCheckBox& GetAggregateOption() const { return *m_pAggregate; }
    const DataDefinitionLevels& Levels() const { return m_levels; }
    // OK as its button does: true when the column took the expression.
    bool TryOk();

private:
    void OnExpressionChanged();
    void ShowLevels();

    AtQCol& m_column;
    DataDefinitionLevels m_levels;
    ExprEditorPanel* m_pPanel = nullptr;
    wxStaticText* m_pLevelsLabel = nullptr;
    wxChoice* m_pLevels = nullptr;
    wxCheckBox* m_pAggregate = nullptr;
};

// Runs the dialog over the column of the query; true on OK.
bool RunDataDefinitionDialog(wxWindow* pParent, IWxModalRunner& runner, AtQCol& column, AtQuery* pQuery,
                             BOOL bHasReportDocument);
