/*
 * Holds a placeholder column's settings while they are edited and works out which of them may not
 * change. FromColumn copies the column and sets the locks by looking for uses of it in the query's
 * detail filter and its other columns. CanAccept tests the name, and ApplyTo writes back whatever
 * is not locked; it does not call CanAccept itself.
 */
#include "dialogs/report/model/TemplatePlaceholder.h"

#include "AtExpr.h"
#include "AtQCol.h"
#include "AtQuery.h"

#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "dialogs/query/model/PlaceholderColumnEdit.h"

namespace {

CString Trimmed(const CString& text) {
    CString t = text;
    t.Trim();
    return t;
}

}  // namespace

std::vector<std::pair<int, CString>> PlaceholderTypeChoices() { return querydlg::PlaceholderTypeChoices(); }

TemplatePlaceholderEdit TemplatePlaceholderEdit::FromColumn(const AtQCol& column, AtQuery& query) {
    TemplatePlaceholderEdit edit;
    edit.name = column.GetDatabaseName();
    edit.prompt = column.GetAlias();
    edit.type = column.GetDescribedType();
    edit.optional = column.IsIndirect();
    edit.multiple = column.IsMultiValued();
    edit.option = column.GetPlaceholderOption();

    // Use in the detail filter locks all three settings, so the columns need no further look.
    AtExpr* pFilter = query.GetDetailFilter();
    if (pFilter != nullptr && pFilter->RefersToColumn(&column)) {
        edit.typeLocked = edit.optionalLocked = edit.multipleLocked = TRUE;
        return edit;
    }
    CObList& columns = query.GetColumnList();
    for (POSITION pos = columns.GetHeadPosition(); pos != nullptr;) {
        auto* pUser = dynamic_cast<AtQCol*>(columns.GetNext(pos));
        if (pUser == nullptr || pUser == &column || !pUser->RefersToColumn(&column)) continue;
        edit.typeLocked = TRUE;
        // The single setting needs protection only while this placeholder is single; the search
        // goes on for the remaining columns either way.
        if (edit.multiple) continue;
        // A calculation over this single placeholder and a placeholder of
        // several columns needs this one single.
        for (POSITION other = columns.GetHeadPosition(); other != nullptr;) {
            auto* pOther = dynamic_cast<AtQCol*>(columns.GetNext(other));
            // The inner search restarts at the head, because the other placeholder may stand
            // before or after the calculation.
            if (pOther == nullptr || pOther == &column || pOther == pUser) continue;
            if (pOther->IsDescribedColumn() && pOther->IsMultiValued() && pUser->RefersToColumn(pOther))
                edit.multipleLocked = TRUE;
        }
    }
    return edit;
}

// A name of nothing but blanks counts as empty.
BOOL TemplatePlaceholderEdit::CanAccept() const { return !Trimmed(name).IsEmpty(); }

void TemplatePlaceholderEdit::ApplyTo(AtQCol& column) const {
    column.SetDatabaseName(Trimmed(name).GetString());
    column.SetAlias(Trimmed(prompt).GetString());
    bool bOffered = false;
    // A type the choices do not offer is not written, so the column keeps the type it has.
    for (const auto& choice : PlaceholderTypeChoices()) bOffered = bOffered || choice.first == type;
    if (bOffered && !typeLocked) column.SetDescribedType(type);
    if (!optionalLocked) column.SetIndirect(optional);
    if (!multipleLocked) column.SetMultiValued(multiple);
    column.SetPlaceholderOption(option);
}
