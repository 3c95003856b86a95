// The summary dialog and the snapshot question without windows.
//
// The summary dialog offers one summary kind for one or more query values
// and builds, for each value whose data type the kind accepts, a new named
// summary expression: the kind's aggregate over a copy of the value. The
// kinds a value list can take: sum and average over numbers and
// intervals, percentage over numbers and intervals when some value is no
// interval, minimum and maximum over anything but large objects, count
// always. With one value the name field follows the chosen kind until the
// user types over it.
#pragma once

#include "CString.h"

#include <array>
#include <memory>
#include <vector>

class AtExpr;
class AtExprToken;
class AtValue;

namespace fmtdlg {

enum class SummaryKind { Sum, Min, Max, Avg, Count, Percentage };
constexpr int kSummaryKindCount = 6;
// The kind buttons' ids, in the order of SummaryKind.
constexpr std::array<int, kSummaryKindCount> kSummaryKindButtons = {11034, 11035, 11036, 11037, 11038, 11039};

// The name a kind gives a value ("Sum of Revenue").
CString SummaryName(SummaryKind kind, const CString& valueName);

class SummaryModel {
public:
    // values: the input list (not owned).
    explicit SummaryModel(std::vector<AtValue*> values);
    ~SummaryModel();
    SummaryModel(const SummaryModel&) = delete;
    SummaryModel& operator=(const SummaryModel&) = delete;

    bool IsSingle() const { return m_values.size() == 1; }
    // The caption: with one value "Summary of <name>", else the plain title.
    CString Caption() const;
    bool IsKindEnabled(SummaryKind kind) const;
    bool IsChosen() const { return m_bChosen; }
    SummaryKind Kind() const { return m_kind; }
    // With one value the name field shows the kind's name of the value.
    void Choose(SummaryKind kind);
    // The name field (one value only): the value's name at first.
    CString name;

    // OK: false (the dialog stays open) before a kind is chosen. Otherwise
    // the results are built and true.
    bool Build();
    // The expressions built, in input order; the caller takes them over.
    std::vector<std::unique_ptr<AtExpr>> TakeResults() { return std::move(m_results); }
    // The aggregate token of the last expression built (owned by it); null
    // before Build and when no value took the kind.
    const AtExprToken* LastSummaryToken() const { return m_pLastToken; }

private:
    std::vector<AtValue*> m_values;
    bool m_bChosen = false;
    SummaryKind m_kind = SummaryKind::Sum;
    std::vector<std::unique_ptr<AtExpr>> m_results;
    const AtExprToken* m_pLastToken = nullptr;
};

}  // namespace fmtdlg
