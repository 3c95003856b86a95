/*
 * Keeps a list of condition names in step with the query mediator's conditions and with a report's
 * conditional formats, which refer to a condition by its name. A command changes the mediator
 * first, then rebuilds the cached names with Refill and sets the selection anew, because Refill
 * leaves the selection index alone. Edit and Delete address a condition by its name, not by a
 * pointer, so both also carry their change into the formats of the report's objects. A second,
 * smaller model makes a new condition from a catalog item and a name that follows the selection
 * until one is typed.
 */
#include "ConditionsModel.h"

#include <strings.h>

#include "AtExpr.h"
#include "AtExprStructuralTokens.h"
#include "AtNode.h"
#include "AtQCol.h"
#include "AtQRef.h"
#include "AtQuery.h"
#include "layout/model/AtCond.h"
#include "layout/model/AtRepObj.h"
#include "layout/model/ReportConditionalFormat.h"
#include "query/mediators/QueryMediatorHost.h"
#include "query/mediators/ReportQColMediator.h"
#include "query/mediators/ReportQueryMediator.h"

namespace querydlg {

namespace {

// Null for a null object as well as for one that is no IQueryCondition, since the cast answers
// null for both.
AtQCol* ColumnOf(CObject* pObject) {
    const auto* pCondition = dynamic_cast<IQueryCondition*>(pObject);
    return pCondition == nullptr ? nullptr : pCondition->GetConditionColumn();
}

// A condition without a column or expression answers an empty name, so it still takes part in the
// lists built from these names.
std::string NameOf(CObject* pObject) {
    const AtQCol* pColumn = ColumnOf(pObject);
    if (pColumn == nullptr || pColumn->GetExpression() == nullptr) return std::string();
    return std::string(pColumn->GetExpression()->GetNameText());
}

// Empty text counts as blank too. The test knows spaces alone: a name holding just a tab is not
// blank.
bool IsBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

// Every object of the report, the report frame included.
void CollectReportObjects(AtRepObj* pReport, CObList& objects) {
    if (pReport != nullptr) pReport->CollectObjects(objects);
}

}  // namespace

ConditionNameCheck CheckConditionName(const std::string& name, const CObList& conditions, bool bAllowUnchanged,
                                      const char* lpszCurrentName) {
    if (name.empty()) return ConditionNameCheck::Empty;
    // This must come before the duplicate scan: a condition being edited is itself in the list, so
    // its own name would be found there and refused.
    if (bAllowUnchanged && lpszCurrentName != nullptr && name == lpszCurrentName) return ConditionNameCheck::Accepted;
    for (POSITION pos = conditions.GetHeadPosition(); pos != nullptr;)
        if (NameOf(conditions.GetNext(pos)) == name) return ConditionNameCheck::Duplicate;
    return ConditionNameCheck::Accepted;
}

std::vector<std::string> ConditionNames(const CObList& conditions) {
    std::vector<std::string> names;
    for (POSITION pos = conditions.GetHeadPosition(); pos != nullptr;) {
        std::string name = NameOf(conditions.GetNext(pos));
        bool bListed = false;
        // The linear search keeps the order of the list, which a sorted set would lose: B, A, B
        // gives B, A.
        for (const std::string& listed : names) bListed = bListed || listed == name;
        if (!bListed) names.push_back(std::move(name));
    }
    return names;
}

// ---------------------------------------------------------------- add from the catalog

AddConditionModel::AddConditionModel(std::vector<AtNode*> items) : m_items(std::move(items)) {
    // Going through Select also fills the name from the first item; an empty catalog leaves the
    // selection at -1 and the name empty.
    if (!m_items.empty()) Select(0);
}

AtExpr* AddConditionModel::SelectedCondition() const {
    // Select stores its index unchecked, so the range is tested here. A node that is no AtExpr
    // also answers null and counts as nothing selected.
    if (m_nSelection < 0 || m_nSelection >= static_cast<int>(m_items.size())) return nullptr;
    return dynamic_cast<AtExpr*>(m_items[static_cast<size_t>(m_nSelection)]);
}

void AddConditionModel::Select(int nIndex) {
    m_nSelection = nIndex;
    if (m_bFollow)
        if (const AtExpr* pItem = SelectedCondition()) m_name = pItem->GetNameText();
}

void AddConditionModel::TypeName(const std::string& name) {
    // Set even when the typed text equals the item's name: later selections leave the name alone.
    m_bFollow = false;
    m_name = name;
}

bool AddConditionModel::CanOk() const { return SelectedCondition() != nullptr && (m_bFollow || !IsBlank(m_name)); }

std::unique_ptr<AtExpr> AddConditionModel::MakeCondition(const CObList& conditions, ConditionNameCheck& rCheck) const {
    AtExpr* pItem = SelectedCondition();
    // The check runs even with nothing selected, so a null result together with Accepted means
    // that no condition was selected, not that the name was refused.
    rCheck = CheckConditionName(m_name, conditions, false, nullptr);
    if (pItem == nullptr || rCheck != ConditionNameCheck::Accepted) return nullptr;
    auto pCondition = std::make_unique<AtExpr>(AtExpr::KindCondition);
    pCondition->SetName(m_name.c_str());
    pCondition->AddToken(new AtExprAtValue(new AtQCatRef(pItem)));
    return pCondition;
}

// ---------------------------------------------------------------- the list

ConditionsModel::ConditionsModel(ReportQueryMediator& mediator, AtRepObj* pReport)
    : m_mediator(mediator), m_pReport(pReport) {
    Refill();
    m_nSelection = m_names.empty() ? -1 : 0;
}

// Does not touch m_nSelection, which may lie past the end of the new names until the caller sets
// it.
void ConditionsModel::Refill() { m_names = ConditionNames(m_mediator.GetConditions()); }

void ConditionsModel::Select(int nIndex) {
    // An index out of range keeps the former selection. This holds the invariant that m_nSelection
    // is -1 or a valid index of m_names, on which Edit and Delete rely when they index without a
    // range check.
    if (nIndex >= 0 && nIndex < static_cast<int>(m_names.size())) m_nSelection = nIndex;
}

bool ConditionsModel::CanAdd() const {
    return !m_mediator.IsColumnListFixed() && m_mediator.GetDataSourceKind() != 1;
}

void ConditionsModel::SelectName(const std::string& name) {
    // The list box's exact search, which ignores case.
    m_nSelection = m_names.empty() ? -1 : 0;
    // Without a match the selection stays on the first entry set above, or at -1 for an empty
    // list.
    for (size_t i = 0; i < m_names.size(); ++i)
        if (strcasecmp(m_names[i].c_str(), name.c_str()) == 0) {
            m_nSelection = static_cast<int>(i);
            break;
        }
}

void ConditionsModel::AddCondition(std::unique_ptr<AtExpr> pCondition) {
    // Copied now because pCondition is released into the column below, while SelectName needs the
    // name after the refill.
    const std::string name = pCondition->GetNameText();
    pCondition->ToConditionFlag();
    auto* pColumn = new AtQCol(pCondition.release());
    m_mediator.AddColumn(ReportQColMediator(pColumn), -1, TRUE, TRUE);
    // The condition refers to the same column that was just added to the query. Refill must
    // follow, or SelectName would search a list without the new name.
    m_mediator.AddCondition(new AtCond(pColumn));
    Refill();
    SelectName(name);
    m_bChanged = true;
}

bool ConditionsModel::Add(IConditionDialogs& dialogs) {
    if (!CanAdd()) return false;
    std::unique_ptr<AtExpr> pCondition = dialogs.AddFromCatalog(m_mediator);
    if (!pCondition) return false;
    AddCondition(std::move(pCondition));
    return true;
}

bool ConditionsModel::New(IConditionDialogs& dialogs) {
    std::unique_ptr<AtExpr> pCondition = dialogs.EditCondition(nullptr, m_mediator.GetConditions(), nullptr, true);
    if (!pCondition) return false;
    AddCondition(std::move(pCondition));
    return true;
}

bool ConditionsModel::Edit(IConditionDialogs& dialogs) {
    if (m_nSelection < 0) return false;
    // A copy, not a reference: Refill replaces m_names while the old name is still needed for the
    // formats and the rename map.
    const std::string oldName = m_names[static_cast<size_t>(m_nSelection)];
    AtQCol* pColumn = ColumnOf(m_mediator.FindConditionByName(oldName.c_str()));
    if (pColumn == nullptr || pColumn->GetExpression() == nullptr) return false;
    // The editor works on an unwrapped copy: the column keeps computing its
    // condition until OK, and Cancel leaves it as it was. A column that
    // lost its wrapper is edited as it stands.
    AtExpr copy(*pColumn->GetExpression());
    copy.FromConditionFlag();
    std::unique_ptr<AtExpr> pEdited = dialogs.EditCondition(&copy, m_mediator.GetConditions(), oldName.c_str(), false);
    if (!pEdited) return false;
    const std::string newName = pEdited->GetNameText();
    // The editor worked on the unwrapped form, so the wrapper is put back before the column takes
    // the expression over.
    pEdited->ToConditionFlag();
    pColumn->SetExpression(pEdited.release(), TRUE);
    m_mediator.Invalidate(TRUE);
    const int nSelection = m_nSelection;
    Refill();
    // Keeps the position, not the name, and clamps it: with index 2 and two names left the
    // selection becomes 1, and with none left it becomes -1.
    m_nSelection = nSelection < static_cast<int>(m_names.size()) ? nSelection : static_cast<int>(m_names.size()) - 1;
    m_bChanged = true;
    if (newName != oldName) {
        RenameInFormats(oldName, newName);
        // Renames are not chained: A to B and then B to C leaves two entries, A to B and B to C.
        m_renames[oldName] = newName;
    }
    return true;
}

bool ConditionsModel::Delete() {
    if (m_nSelection < 0) return false;
    const std::string name = m_names[static_cast<size_t>(m_nSelection)];
    m_mediator.RemoveConditionsNamed(name.c_str());
    // The formats go with their condition, so that none in the report keeps naming it.
    RemoveFormatsNamed(name);
    const int nSelection = m_nSelection;
    Refill();
    // Moves to the entry before the deleted one: deleting index 2 selects 1, deleting index 0
    // selects the new first entry, and an emptied list gives -1.
    m_nSelection = m_names.empty() ? -1 : (nSelection > 0 ? nSelection - 1 : 0);
    m_bChanged = true;
    return true;
}

// Changes the formats in place, so the lists being walked keep their entries. Names are compared
// exactly, case included, and without a report the object list stays empty and nothing happens.
void ConditionsModel::RenameInFormats(const std::string& oldName, const std::string& newName) {
    CObList objects;
    CollectReportObjects(m_pReport, objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;) {
        auto* pObject = dynamic_cast<AtRepObj*>(objects.GetNext(pos));
        if (pObject == nullptr) continue;
        const CObList& formats = pObject->GetConditionalFormats();
        for (POSITION at = formats.GetHeadPosition(); at != nullptr;) {
            auto* pFormat = dynamic_cast<IReportConditionalFormat*>(formats.GetNext(at));
            if (pFormat != nullptr && std::string(static_cast<const char*>(pFormat->GetConditionName())) == oldName)
                pFormat->SetConditionName(CString(newName.c_str()));
        }
    }
}

void ConditionsModel::RemoveFormatsNamed(const std::string& name) {
    CObList objects;
    CollectReportObjects(m_pReport, objects);
    for (POSITION pos = objects.GetHeadPosition(); pos != nullptr;)
        if (auto* pObject = dynamic_cast<AtRepObj*>(objects.GetNext(pos)))
            pObject->RemoveConditionalFormatsNamed(CString(name.c_str()));
}

}  // namespace querydlg
