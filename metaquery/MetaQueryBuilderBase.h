// The interface of every builder that turns a query into its meta-query
// (MetaQueryBuilder.h runs the steps in their fixed order).
#pragma once

class AtQuery;
class MetaQuery;

class MetaQueryBuilderBase {
public:
    MetaQueryBuilderBase() = default;
    MetaQueryBuilderBase(const MetaQueryBuilderBase&) = delete;
    MetaQueryBuilderBase& operator=(const MetaQueryBuilderBase&) = delete;
    virtual ~MetaQueryBuilderBase() = default;

    virtual void BuildProperties() = 0;
    virtual void BuildColumns() = 0;
    virtual void BuildFilters() = 0;
    virtual void BuildGrouping() = 0;
    virtual void BuildSortOrder() = 0;
    virtual void BuildAccessSettings() = 0;
    virtual void BuildDataSourceSettings() = 0;
    // Hands the meta-query over; the builder forgets it.
    virtual MetaQuery* DetachMetaQuery() = 0;
    virtual void BuildPrompts() = 0;
    virtual MetaQuery* GetMetaQuery() const = 0;
    virtual AtQuery* GetQuery() const = 0;
};
