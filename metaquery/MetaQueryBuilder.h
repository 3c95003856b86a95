// Building a meta-query from a query: the entry point the query dialog's
// driver calls when the dialog opens (MetaQueryBuilder), and the layered
// builders that run the build steps - AccessBuilder (what every kind has:
// properties, prompts, grouping, access settings), StructuredBuilder
// (queries made of catalog columns: filters' references, sort order,
// data-source choice) and ListMetaQueryBuilder (list and grouped queries).
//
// A build pairs every query column with the meta-query column made for it
// in the session's column map (ColumnMap.h), so that writing back
// (AtQueryBuilder.h) finds the query column of each meta-query column
// again. The builder of the last build stays held by the session until the
// next build, and destroying a builder frees the map.
//
// User-interface thread only.
#pragma once

#include <memory>

#include "Column.h"
#include "MetaQueryBuilderBase.h"
#include "wintypes.h"

class AtExpr;
class AtPowerQuery;
class AtQCol;
class AtQuery;
class ColumnMap;
class GroupingModel;
class MetaQuery;
class IGovernedDocument;
class ListMetaQuery;
class PromptCopyMap;
class StructuredMetaQuery;
struct GovernorContext;

// What the dialog driver asks a build for.
struct MetaQueryBuildRequest {
    AtQuery* pQuery = nullptr;
    IGovernedDocument* pDocument = nullptr;
    PromptCopyMap* pPromptCopyMap = nullptr;
};

class MetaQueryBuilder {
public:
    static MetaQueryBuilder& Instance();

    // A new meta-query for the request's query (the caller owns it). The
    // column map starts empty for every build.
    MetaQuery* BuildMetaQuery(const MetaQueryBuildRequest& request);
    // The same for the query dialog: the meta-query starts unmodified, so
    // that what the build itself settles (a grouping level it sorts) is not
    // taken for the user's change and OK without a change writes nothing
    // back into the query.
    MetaQuery* BuildMetaQueryToEdit(const MetaQueryBuildRequest& request);
    // A new builder for the kind of the request's query; null for a query
    // of no known kind.
    static std::unique_ptr<MetaQueryBuilderBase> BuilderFor(const MetaQueryBuildRequest& request);
    // The column map of the held builder when it is a structured one.
    ColumnMap* GetColumnMapOfBuilder() const;
};

// Files the query's columns into the model by their level modes (levels,
// associations, detail), the meta-query columns found through the map.
void ReadQueryGrouping(GroupingModel& model, AtQuery& query, const MetaQuery& metaQuery, const ColumnMap& map);

class AccessBuilder : public MetaQueryBuilderBase {
public:
    explicit AccessBuilder(const MetaQueryBuildRequest& request);
    // Frees the session's column map and the two query-column lists.
    ~AccessBuilder() override;

    void BuildProperties() override;
    void BuildGrouping() override;
    void BuildAccessSettings() override;
    void BuildPrompts() override;

    // A new column for the query column, registered in the map; null when
    // the query column is registered already.
    std::unique_ptr<Column> RegisterColumn(AtQCol* pQueryItem);
    // Query-column references in the meta-query columns' expressions become
    // references to the meta-query columns made for those query columns.
    void ConvertItemReferences();

    ColumnMap& GetColumnMap() const { return m_columnMap; }
    IGovernedDocument* GetDocument() const { return m_pDocument; }

protected:
    // The query whose grouping and access settings are read (a crosstab's
    // inner query).
    AtQuery* GetSettingsQuery() const;
    GovernorContext GetGovernorContext() const;

    PromptCopyMap* m_pPromptCopyMap;

private:
    IGovernedDocument* m_pDocument;
    ColumnMap& m_columnMap;
};

class StructuredBuilder : public AccessBuilder {
public:
    using AccessBuilder::AccessBuilder;

    void BuildColumns() override {}
    void BuildSortOrder() override;
    void BuildDataSourceSettings() override;
    void BuildPrompts() override;

    virtual StructuredMetaQuery* GetStructuredMetaQuery() const = 0;
    virtual AtPowerQuery* GetStructuredQuery() const = 0;

    // The same conversion as ConvertItemReferences for one expression.
    void ConvertFilterReferences(AtExpr* pExpr) const;
};

class ListMetaQueryBuilder : public StructuredBuilder {
public:
    explicit ListMetaQueryBuilder(const MetaQueryBuildRequest& request);
    ~ListMetaQueryBuilder() override;

    void BuildProperties() override;
    void BuildColumns() override;
    void BuildFilters() override;
    MetaQuery* DetachMetaQuery() override;
    MetaQuery* GetMetaQuery() const override;
    AtQuery* GetQuery() const override;
    StructuredMetaQuery* GetStructuredMetaQuery() const override;
    AtPowerQuery* GetStructuredQuery() const override { return m_pQuery; }

private:
    AtPowerQuery* m_pQuery;
    ListMetaQuery* m_pMetaQuery;  // owned until detached
};
