// The query dialog's Edit Definition: a column's expression with its name
// in the expression editor and, for a column of a list query that is no
// grouping level, the level list (model/EditDefinitionLevels.h), which
// follows the expression while it is typed. The caller puts the edited
// copy in the column and then applies the level chosen.
#pragma once

#include "dialogs/query/ExpressionEditorDialogs.h"
#include "dialogs/query/model/EditDefinitionLevels.h"

class MetaQuery;
class wxChoice;
class wxStaticText;

enum EditDefinitionControlId {
    ID_EDITDEF_LEVELS = 10355,
    ID_EDITDEF_LEVELS_LABEL = 10356,
};

class CEditDefinitionDlg : public CNamedExpressionEditorDlg {
public:
    CEditDefinitionDlg(wxWindow* pParent, IWxModalRunner& runner, const ExpressionEditorSetup& setup,
                       MetaQuery& metaQuery, LONG nColumnId);

    querydlg::EditDefinitionLevels& Levels() { return m_levels; }
    // Null when the column shows no level list.
    wxChoice* GetLevelChoice() const { return m_pLevels; }

protected:
    void OnTokensChanged() override;

private:
    // The list filled again from the edited tokens.
    void FillLevels();

    querydlg::EditDefinitionLevels m_levels;
    wxStaticText* m_pLabel = nullptr;
    wxChoice* m_pLevels = nullptr;
};
