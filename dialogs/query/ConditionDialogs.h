// The named conditions of a report query on the toolkit: the list
// ("query-conditions", over querydlg::ConditionsModel), the choice of a
// catalog condition ("add-condition", over querydlg::AddConditionModel) and
// the named-condition editor ("condition-editor", the named expression
// editor with the unique-name check).
#pragma once

#include <memory>
#include <vector>

#include "dialogs/query/model/ConditionsModel.h"

class AtCatList;
class AtNode;
class AtRepObj;
class IWxModalRunner;
class ReportQueryMediator;
class wxWindow;

namespace querydlg {

enum ConditionDialogControlId {
    kConditionListId = 11101,
    kConditionAddId = 11105,
    kConditionNewId = 11106,
    kConditionEditId = 11107,
    kConditionDeleteId = 11108,
    kCatalogConditionListId = 11109,
    kConditionNameId = 10417,
};

// The catalog's conditions below the folder list: its items of boolean
// value, in folder order.
std::vector<AtNode*> CatalogConditions(AtCatList* pFolders);

// The dialogs the list opens, on the toolkit.
class WxConditionDialogs : public IConditionDialogs {
public:
    WxConditionDialogs(wxWindow* pParent, IWxModalRunner& runner, AtCatList* pFolders)
        : m_pParent(pParent), m_runner(runner), m_pFolders(pFolders) {}
    std::unique_ptr<AtExpr> AddFromCatalog(ReportQueryMediator& mediator) override;
    std::unique_ptr<AtExpr> EditCondition(const AtExpr* pCondition, const CObList& conditions,
                                          const char* lpszCurrentName, bool bCrosstabItemsOnly) override;

private:
    wxWindow* m_pParent;
    IWxModalRunner& m_runner;
    AtCatList* m_pFolders;
};

// Runs the list over the mediator's conditions; the caller reads whether
// they changed and the renames from the model afterwards.
void RunConditionsDialog(wxWindow* pParent, IWxModalRunner& runner, ConditionsModel& model, IConditionDialogs& dialogs);

}  // namespace querydlg
