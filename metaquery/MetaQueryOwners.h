// A meta-query as the layers below it see it: the prompt manager (through
// IPromptMetaQuery, PromptOwners.h) and the re-binding of pasted expression
// tokens (through IPasteMetaQuery, ExprPasteBinder.h). Each adapter lives
// on the stack of the call that needs it and holds the meta-query by
// reference.
#pragma once

#include <memory>
#include <vector>

#include "ExprPasteBinder.h"
#include "PromptOwners.h"

class MetaQuery;

class MetaQueryPromptOwner : public IPromptMetaQuery {
public:
    explicit MetaQueryPromptOwner(MetaQuery& metaQuery) : m_metaQuery(metaQuery) {}

    Kind GetPromptMetaQueryKind() const override;
    const AtPromptHolder::List& GetPromptHolders() const override;
    void SetPromptHolders(const AtPromptHolder::List& list) override;
    AtExpr* GetFilter(int nIndex) const override;
    // 2 (no filter usage) for a meta-query without filters.
    int GetFilterPageState() const override;
    void GetColumnExpressions(std::vector<AtExpr*>& columns) const override;
    void RemapPrompts(const PromptExchange& exchange) override;

private:
    MetaQuery& m_metaQuery;
};

class MetaQueryPasteTarget : public IPasteMetaQuery {
public:
    explicit MetaQueryPasteTarget(const MetaQuery& metaQuery);
    ~MetaQueryPasteTarget() override;

    std::vector<const IPasteMetaColumn*> GetColumns() const override;
    BOOL IsTemplate() const override;

private:
    class PasteColumn;
    const MetaQuery& m_metaQuery;
    std::vector<std::unique_ptr<PasteColumn>> m_columns;
};
