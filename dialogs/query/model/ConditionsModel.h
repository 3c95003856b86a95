// The named conditions of a report query without windows: the list that
// the conditional format dialog opens (each name once; add from the
// catalog, new, edit, delete), the add-from-catalog choice, and the check
// that a new name is unique.
//
// A named condition is a query column whose expression is the condition
// wrapped as IF ( condition ) THEN ( 1 ) ELSE ( 0 ), held by an AtCond in
// the query mediator's list; its name is the expression's. The list edits
// the query and the report's conditional formats at once, command by
// command (closing the list does not undo them).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

class AtExpr;
class AtNode;
class AtRepObj;
class CObList;
class ReportQueryMediator;

namespace querydlg {

// ---- the name check
enum class ConditionNameCheck {
    Empty,      // nothing typed: refused without a message
    Accepted,
    Duplicate,  // a condition of the list has exactly this name (case matters)
};
// bAllowUnchanged with a current name accepts that name as it stands.
ConditionNameCheck CheckConditionName(const std::string& name, const CObList& conditions, bool bAllowUnchanged,
                                      const char* lpszCurrentName);

// The names of the list's conditions in list order, each once (case
// matters).
std::vector<std::string> ConditionNames(const CObList& conditions);

// ---- the add-from-catalog choice: the catalog's conditions (boolean items)
class AddConditionModel {
public:
    // The entries of the catalog list (not owned); the first is selected.
    explicit AddConditionModel(std::vector<AtNode*> items);

    void Select(int nIndex);
    // What the user typed into the name field: from then on the name no
    // longer follows the selection.
    void TypeName(const std::string& name);
    const std::string& GetName() const { return m_name; }
    bool FollowsSelection() const { return m_bFollow; }
    // A catalog condition is selected, and the name follows it or holds
    // something other than blanks.
    bool CanOk() const;
    // OK: the condition (kind 3, one reference to the catalog item) under
    // the name, or null with the check's answer in rCheck when the name is
    // refused against the conditions.
    std::unique_ptr<AtExpr> MakeCondition(const CObList& conditions, ConditionNameCheck& rCheck) const;

private:
    AtExpr* SelectedCondition() const;

    std::vector<AtNode*> m_items;
    int m_nSelection = -1;
    bool m_bFollow = true;
    std::string m_name;
};

// What the list asks of its dialogs: the catalog choice and the
// named-condition editor, which answer a new expression (the caller's) or
// null for Cancel.
class IConditionDialogs {
public:
    virtual ~IConditionDialogs() = default;
    virtual std::unique_ptr<AtExpr> AddFromCatalog(ReportQueryMediator& mediator) = 0;
    // pCondition: the condition to edit (a copy, unwrapped), null for a new
    // one; lpszCurrentName: its name (null for a new one), which the name
    // check accepts as it stands. bCrosstabItemsOnly: the editor offers only
    // the crosstab columns a new condition may use.
    virtual std::unique_ptr<AtExpr> EditCondition(const AtExpr* pCondition, const CObList& conditions,
                                                  const char* lpszCurrentName, bool bCrosstabItemsOnly) = 0;
};

class ConditionsModel {
public:
    // pReport: the report frame whose objects' conditional formats name the
    // conditions (null: none).
    ConditionsModel(ReportQueryMediator& mediator, AtRepObj* pReport);

    const std::vector<std::string>& Names() const { return m_names; }
    int GetSelection() const { return m_nSelection; }
    void Select(int nIndex);
    // Adding is refused for a query whose column list is fixed or that
    // reads a snapshot (data-source kind 1); edit and delete need an entry.
    bool CanAdd() const;
    bool CanEdit() const { return !m_names.empty(); }
    bool CanDelete() const { return !m_names.empty(); }

    // The commands; false when nothing changed.
    bool Add(IConditionDialogs& dialogs);
    bool New(IConditionDialogs& dialogs);
    bool Edit(IConditionDialogs& dialogs);
    bool Delete();

    // What the conditional format dialog reads afterwards.
    bool IsChanged() const { return m_bChanged; }
    // Old name to new name, the last new name for each old one.
    const std::map<std::string, std::string>& GetRenames() const { return m_renames; }

private:
    // The condition becomes a column of the query and an entry of the list.
    void AddCondition(std::unique_ptr<AtExpr> pCondition);
    void Refill();
    void SelectName(const std::string& name);
    void RenameInFormats(const std::string& oldName, const std::string& newName);
    void RemoveFormatsNamed(const std::string& name);

    ReportQueryMediator& m_mediator;
    AtRepObj* m_pReport;
    std::vector<std::string> m_names;
    int m_nSelection = -1;
    bool m_bChanged = false;
    std::map<std::string, std::string> m_renames;
};

}  // namespace querydlg
