// AtCondFormat: a conditional format of a report object: the name of the
// condition (a numeric query column) and the name of the report style to
// apply for the rows in which the condition holds. An object keeps its
// formats in list order; for each property the first matching format whose
// style sets that property wins.
//
// The holder a format remembers for its condition is its own: a copy of the
// query mediator's holder that it found (bound to the same column). When the
// format's condition is missing from a query mediator, a further copy goes to
// the mediator, which owns that one. So no holder ever has two owners, and a
// mediator that deletes its holders leaves no format pointing at them.
#pragma once

#include "layout/model/AtCond.h"
#include "layout/model/ReportConditionalFormat.h"

#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class CObList;
class MFCArchive;

class AtCondFormat : public ZelObject, public IReportConditionalFormat {
    DECLARE_SERIAL(AtCondFormat)
public:
    AtCondFormat() = default;
    AtCondFormat(const CString& conditionName, const CString& styleName);
    // Both names; not the holder.
    AtCondFormat(const AtCondFormat& other);
    AtCondFormat& operator=(const AtCondFormat& other) = delete;
    ~AtCondFormat() override;

    CString GetConditionName() const override { return m_conditionName; }
    void SetConditionName(const CString& name) override { m_conditionName = name; }
    CString GetStyleName() const override { return m_styleName; }
    // The remembered holder (the format's own), or null.
    const AtCond* GetHolder() const { return m_pHolder; }
    AtQCol* GetConditionColumn() const override;

    // The condition for the row (null row: FALSE): through the mediator's
    // holder of the condition name (remembered), else, for a typed-in SQL
    // query, through its first number column of that name; otherwise FALSE,
    // and a remembered holder is handed to the mediator (as a copy) so that
    // the next run of its query computes the condition.
    BOOL IsTrueFor(ReportQueryMediator& mediator, DWORD* pRow) override;
    // When the condition holds: the application's style of the style name,
    // null when none has it; null when it does not hold.
    ZVStyle* Match(ReportQueryMediator& mediator, DWORD* pRow) override;
    // The condition resolves (a typed-in query's column, a remembered holder,
    // or the first of the holders whose column has the condition's name,
    // then remembered) and the style is a hidden style's name or an existing
    // style.
    BOOL IsValidFor(const CObList& holders, ReportQueryMediator& mediator);
    // Follows the holder's column through the map: TRUE without a holder or
    // when the map holds the column (the holder is rebound, and a mediator of
    // the new column joins the map as its own key and value); FALSE, and the
    // holder is forgotten, otherwise.
    BOOL RemapColumns(ReportColumnRemap& map) override;
    CObject* CopyFormat() const override;

    // Condition name and style name; in archive mode 6 also the holder (an
    // object reference of class AtCond, or null).
    void Serialize(MFCArchive& ar) override;

private:
    // Remembers a copy of the holder (bound to the same column).
    void Remember(const IQueryCondition& holder);
    void Forget();

    CString m_conditionName;
    CString m_styleName;
    AtCond* m_pHolder = nullptr;  // owned
};
