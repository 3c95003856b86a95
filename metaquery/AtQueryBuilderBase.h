// The interface of every writer that puts a meta-query back into a query
// (AtQueryBuilder.h runs the steps in their fixed order).
#pragma once

class AtQuery;

class AtQueryBuilderBase {
public:
    AtQueryBuilderBase() = default;
    AtQueryBuilderBase(const AtQueryBuilderBase&) = delete;
    AtQueryBuilderBase& operator=(const AtQueryBuilderBase&) = delete;
    virtual ~AtQueryBuilderBase() = default;

    virtual void Begin() = 0;
    virtual void WriteColumns() = 0;
    virtual void WriteFilters() = 0;
    virtual void WritePrompts() = 0;
    virtual void WriteGrouping() = 0;
    virtual void WriteSortOrder() = 0;
    virtual void WriteAccessSettings() = 0;
    virtual void WriteDataSource() = 0;
    virtual AtQuery* GetTargetQuery() const = 0;
    // Removes placeholder columns from the query.
    virtual void Finish() = 0;
};
