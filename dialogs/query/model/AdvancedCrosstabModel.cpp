/*
 * Keeps the dialog's pending work in two lists, new calculations and deleted columns, until Apply
 * carries it into the meta-query. Start comes first and may replace the query that GetQuery
 * returns. Find, Entries and ReferableColumns combine the lists with the meta-query's columns, so
 * the dialog sees pending changes before they are applied. Marks and edited definitions do not
 * wait for Apply. The host runs the editors and the build, and a null or false result from it
 * means cancelled.
 */
#include "AdvancedCrosstabModel.h"

#include <algorithm>

#include "AtExpr.h"
#include "CrosstabMetaQuery.h"

namespace querydlg {

namespace {

bool Holds(const ColumnList& list, const Column& column) {
    return std::find(list.begin(), list.end(), column) != list.end();
}

}  // namespace

AdvancedCrosstabModel::AdvancedCrosstabModel(CrosstabMetaQuery& metaQuery, IAdvancedCrosstabHost& host,
                                             AdvancedLaunch launch)
    : m_metaQuery(metaQuery), m_host(host), m_launch(launch), m_pQuery(metaQuery.GetQuery()) {}

bool AdvancedCrosstabModel::Start() {
    // An unchanged layout keeps the query taken in the constructor; a cancelled build keeps it
    // too, but returns false.
    if (!m_metaQuery.HasLayoutChanged()) return true;
    // The crosstab's own columns follow its edges: they are what a new
    // build of the query makes.
    AtQuery* pBuilt = m_host.BuildCrosstabQuery(m_metaQuery);
    if (pBuilt == nullptr) return false;
    m_pQuery = pBuilt;
    return true;
}

bool AdvancedCrosstabModel::IsDeleted(const Column& column) const { return Holds(m_deleted, column); }
bool AdvancedCrosstabModel::IsNewCalculation(const Column& column) const { return Holds(m_newCalculations, column); }

// New calculations are searched first because the meta-query does not know them before Apply. An
// id found in neither place gives the null column, which callers test for.
Column AdvancedCrosstabModel::Find(LONG nId) const {
    for (const Column& column : m_newCalculations)
        if (column.GetId() == nId) return column;
    return m_metaQuery.HasColumn(nId) ? m_metaQuery.GetColumn(nId) : GetNullColumn();
}

// An invalid expression outranks everything else, marks included. A marked calculation gives 29
// when opened from the query edit, but 26 from the crosstab page, where marks are not shown.
int AdvancedCrosstabModel::ImageOf(const Column& column) const {
    AtExpr* pExpr = column.GetExpression();
    if (pExpr != nullptr && !pExpr->IsValid()) return AdvancedImage::Invalid;
    const bool bMarked = IsMarkVisible() && m_metaQuery.IsMarked(column.GetId());
    if (column.IsCrosstabCalculation()) return bMarked ? AdvancedImage::MarkedCalculation : AdvancedImage::Calculation;
    return bMarked ? AdvancedImage::MarkedColumn : AdvancedImage::Column;
}

std::vector<AdvancedEntry> AdvancedCrosstabModel::Entries() const {
    std::vector<AdvancedEntry> entries;
    auto add = [&](const Column& column) {
        entries.push_back({column.GetId(), std::string(column.GetName().GetString()), ImageOf(column)});
    };
    // No test for deletion is needed here, since Delete takes a calculation out of this list.
    for (const Column& column : m_newCalculations) add(column);
    std::vector<LONG> ids;
    m_metaQuery.GetQueryColumnIds(ids);
    for (LONG nId : ids) {
        const Column column = m_metaQuery.GetColumn(nId);
        // Show all lifts only this test; dropped and deleted columns are still left out below.
        if (!m_bShowAll && !column.IsCrosstabCalculation()) continue;
        if (column.IsDropped() || IsDeleted(column)) continue;
        add(column);
    }
    return entries;
}

// Only the meta-query's columns are offered, so a new calculation cannot refer to another one that
// has not been applied yet.
ColumnList AdvancedCrosstabModel::ReferableColumns() const {
    ColumnList columns;
    std::vector<LONG> ids;
    m_metaQuery.GetQueryColumnIds(ids);
    for (LONG nId : ids) {
        const Column column = m_metaQuery.GetColumn(nId);
        if (!column.IsDropped() && !IsDeleted(column)) columns.push_back(column);
    }
    return columns;
}

// One calculation among the selected ids is enough; an empty selection gives false.
bool AdvancedCrosstabModel::CanEditOrDelete(const std::vector<LONG>& selected) const {
    return std::any_of(selected.begin(), selected.end(),
                       [this](LONG nId) { return Find(nId).IsCrosstabCalculation() != FALSE; });
}

void AdvancedCrosstabModel::NewCalculation() {
    // Set before the editor opens, so the meta-query counts as modified even after Cancel.
    // EditDefinition differs and sets it only after OK.
    m_metaQuery.SetModified(TRUE);
    std::unique_ptr<AtExpr> pExpr = m_host.RunNewCalculation(ReferableColumns());
    if (!pExpr) return;
    pExpr->UpdateKind();
    const Column column(pExpr.release(), "", FALSE);
    // These flags steer the later steps: Apply registers only columns that are new, and the
    // calculation flag decides the image and whether the buttons are enabled.
    column.SetNew(TRUE);
    column.SetCrosstabMember(TRUE);
    column.SetCrosstabCalculation(TRUE);
    m_newCalculations.push_back(column);
}

void AdvancedCrosstabModel::EditDefinition(LONG nId) {
    Column column = Find(nId);
    if (column.IsNull()) return;
    // A summary of a cell is edited through the column it summarizes.
    if (!column.IsCrosstabCalculation()) {
        const Column summarized = m_metaQuery.FindSummarizedColumn(column);
        // Without a summarized column the listed column itself is edited.
        if (!summarized.IsNull()) column = summarized;
    }
    if (m_host.RunEditDefinition(column, ReferableColumns())) m_metaQuery.SetModified(TRUE);
}

void AdvancedCrosstabModel::Delete(const std::vector<LONG>& selected) {
    m_metaQuery.SetModified(TRUE);
    for (LONG nId : selected) {
        // Held as a copy, because the erase below may remove the very element that was found.
        const Column column = Find(nId);
        // Also covers an id selected twice: the second time the column is either in m_deleted or,
        // for a new calculation, no longer found.
        if (column.IsNull() || IsDeleted(column)) continue;
        m_deleted.push_back(column);
        m_newCalculations.erase(std::remove(m_newCalculations.begin(), m_newCalculations.end(), column),
                                m_newCalculations.end());
    }
}

void AdvancedCrosstabModel::ToggleMark(const std::vector<LONG>& selected) {
    if (!IsMarkVisible()) return;
    m_metaQuery.SetModified(TRUE);
    // Each id flips on its own and at once: with 3 marked and 4 not, selecting both leaves only 4
    // marked.
    for (LONG nId : selected) {
        if (m_metaQuery.IsMarked(nId))
            m_metaQuery.UnmarkColumn(nId);
        else
            m_metaQuery.MarkColumn(nId);
    }
}

// Additions go in before the deletions are carried out, and a deleted column is flagged as dropped
// rather than removed from the meta-query.
void AdvancedCrosstabModel::Apply() {
    for (const Column& column : m_newCalculations)
        if (column.IsNew() && !column.IsDropped() && !IsDeleted(column)) m_metaQuery.AddQueryColumn(column, nullptr);
    // Deleted new calculations never reached the meta-query: they are
    // simply dropped with the list.
    for (const Column& column : m_deleted)
        if (m_metaQuery.HasColumn(column.GetId())) column.SetDropped(TRUE);
    // With both lists empty, a second Apply does nothing.
    m_newCalculations.clear();
    m_deleted.clear();
}

}  // namespace querydlg
