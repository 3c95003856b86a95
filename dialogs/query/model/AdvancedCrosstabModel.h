// The advanced crosstab options without windows: the crosstab's own
// columns (its calculations, or every one of its columns with "show all"),
// new calculations over them, the definition of a listed column edited,
// calculations deleted and, when the dialog is opened for a report's
// crosstab in place of the query dialog, columns marked for the layout.
// New calculations and deletions reach the meta-query only by OK; every
// command marks it modified at once.
//
// The editors it opens and the build of the crosstab's query go through
// IAdvancedCrosstabHost.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Column.h"

class AtExpr;
class AtQuery;
class CrosstabMetaQuery;

namespace querydlg {

class IAdvancedCrosstabHost {
public:
    virtual ~IAdvancedCrosstabHost() = default;
    // The run progress dialog on the meta-query: the built query, or null
    // after Cancel.
    virtual AtQuery* BuildCrosstabQuery(CrosstabMetaQuery& metaQuery) = 0;
    // The named expression editor on a new calculation that may refer to
    // the columns; the expression, or null after Cancel.
    virtual std::unique_ptr<AtExpr> RunNewCalculation(const ColumnList& referable) = 0;
    // The definition editor on the column; true after OK.
    virtual bool RunEditDefinition(const Column& column, const ColumnList& referable) = 0;
};

enum class AdvancedLaunch { FromCrosstabPage = 0, FromQueryEdit = 1 };

// Images of the listed columns.
namespace AdvancedImage {
constexpr int Column = 6;
constexpr int MarkedColumn = 19;
constexpr int Invalid = 25;
constexpr int Calculation = 26;
constexpr int MarkedCalculation = 29;
}  // namespace AdvancedImage

struct AdvancedEntry {
    LONG nId = -1;
    std::string name;
    int nImage = AdvancedImage::Column;
};

class AdvancedCrosstabModel {
public:
    AdvancedCrosstabModel(CrosstabMetaQuery& metaQuery, IAdvancedCrosstabHost& host, AdvancedLaunch launch);

    // The start of a run: when the crosstab's layout changed, its query is
    // built again first; false when that was cancelled (the dialog ends
    // with Cancel then).
    bool Start();
    AtQuery* GetQuery() const { return m_pQuery; }
    bool IsMarkVisible() const { return m_launch == AdvancedLaunch::FromQueryEdit; }

    void SetShowAll(bool bShowAll) { m_bShowAll = bShowAll; }
    bool IsShowAll() const { return m_bShowAll; }
    // What the tree lists: the new calculations, then the crosstab's
    // columns that are calculations (every one with show all), none that
    // is discarded or deleted.
    std::vector<AdvancedEntry> Entries() const;
    // The columns expressions may refer to: the crosstab's columns neither
    // discarded nor deleted.
    ColumnList ReferableColumns() const;

    // ---- buttons for the selected ids
    bool CanToggleMark(const std::vector<LONG>& selected) const { return IsMarkVisible() && !selected.empty(); }
    bool CanEditOrDelete(const std::vector<LONG>& selected) const;

    // ---- commands
    void NewCalculation();
    void EditDefinition(LONG nId);
    void Delete(const std::vector<LONG>& selected);
    void ToggleMark(const std::vector<LONG>& selected);
    // Registers the new calculations left and discards the deleted columns.
    void Apply();

private:
    Column Find(LONG nId) const;
    bool IsDeleted(const Column& column) const;
    bool IsNewCalculation(const Column& column) const;
    int ImageOf(const Column& column) const;

    CrosstabMetaQuery& m_metaQuery;
    IAdvancedCrosstabHost& m_host;
    AdvancedLaunch m_launch;
    AtQuery* m_pQuery;
    bool m_bShowAll = false;
    ColumnList m_newCalculations;
    ColumnList m_deleted;
};

}  // namespace querydlg
