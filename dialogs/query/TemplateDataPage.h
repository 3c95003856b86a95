// The template data page of the query dialog: in the Data page's place for
// the query of a list template, whose columns are placeholders (bound to
// real columns when a report is made from the template) and calculations
// over them. One tree of the columns (marked ones in bold) with buttons
// for a new placeholder (the placeholder dialog), a new calculation, the
// edit of the selected column, its mark, its removal (refused while a
// filter or a calculation uses it; the Delete key does the same) and the
// conversion into a crosstab; a drag reorders the columns, a drag with
// Ctrl held copies them. The rules are model/TemplateDataPageModel.h's.
#pragma once

#include <functional>
#include <vector>

#include "dialogs/query/QuerySheetPage.h"
#include "dialogs/query/model/TemplateDataPageModel.h"

class ColumnImpl;
class IWxModalRunner;
class ListMetaQuery;
class wxButton;
template <class T>
class CZelTreeCtrl;

namespace querydlg {

enum TemplateDataPageControlId {
    kTemplateNewPlaceholderId = 11279,
    kTemplateNewCalculationId = 11280,
    kTemplateEditId = 11281,
    kTemplateRemoveId = 11282,
    kTemplateMarkId = 11283,
    kTemplateColumnsId = 11500,
    kTemplateConvertId = 11509,
};

struct TemplateDataPageSetup {
    bool bListReport = false;            // the template's report shows a list: it may become a crosstab
    std::function<void()> convertToCrosstab;  // the sheet converts the query
};

class TemplateDataPage : public QuerySheetPage {
public:
    TemplateDataPage(wxWindow* pParent, IWxModalRunner& runner, ListMetaQuery& metaQuery, TemplateDataPageSetup setup);

    void OnSetActive() override;
    // The selected columns' ids, in display order.
    std::vector<LONG> SelectedIds() const;

private:
    void Refill();
    void UpdateButtons();
    void NewPlaceholder();
    void NewCalculation();
    void EditSelected();
    void RemoveSelected();

    IWxModalRunner& m_runner;
    ListMetaQuery& m_metaQuery;
    TemplateDataPageModel m_model;
    TemplateDataPageSetup m_setup;
    CZelTreeCtrl<ColumnImpl>* m_pTree = nullptr;
    wxButton* m_pNewPlaceholder = nullptr;
    wxButton* m_pNewCalculation = nullptr;
    wxButton* m_pEdit = nullptr;
    wxButton* m_pMark = nullptr;
    wxButton* m_pRemove = nullptr;
    wxButton* m_pConvert = nullptr;
};

}  // namespace querydlg
