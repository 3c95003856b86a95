/*
 * Adapts a meta-query to two narrower interfaces, one for the prompt manager and one for pasting.
 * The prompt side keeps no state of its own: its calls read or change the meta-query directly, and
 * filters come only from a StructuredMetaQuery. The paste side wraps the column table's entries
 * once, on construction, and later hands out pointers to those wrappers.
 */
#include "MetaQueryOwners.h"

#include "AtColumnRef.h"
#include "AtExpr.h"
#include "ColumnKinds.h"
#include "ColumnVisitors.h"
#include "MetaQuery.h"

// ---------------------------------------------------------------- the prompt manager's view

IPromptMetaQuery::Kind MetaQueryPromptOwner::GetPromptMetaQueryKind() const { return m_metaQuery.GetPromptKind(); }

const AtPromptHolder::List& MetaQueryPromptOwner::GetPromptHolders() const { return m_metaQuery.GetPromptHolderList(); }

void MetaQueryPromptOwner::SetPromptHolders(const AtPromptHolder::List& list) { m_metaQuery.SetPromptHolders(list); }

AtExpr* MetaQueryPromptOwner::GetFilter(int nIndex) const {
    const auto* pStructured = dynamic_cast<const StructuredMetaQuery*>(&m_metaQuery);
    return pStructured != nullptr ? pStructured->GetFilterSet().GetFilter(nIndex) : nullptr;
}

int MetaQueryPromptOwner::GetFilterPageState() const {
    const auto* pStructured = dynamic_cast<const StructuredMetaQuery*>(&m_metaQuery);
    // A meta-query without a filter set answers the fixed state 2.
    return pStructured != nullptr ? pStructured->GetFilterSet().GetPageState() : 2;
}

void MetaQueryPromptOwner::GetColumnExpressions(std::vector<AtExpr*>& columns) const {
    for (const auto& entry : m_metaQuery.GetColumnTable()) {
        AtExpr* pExpr = entry.second.GetExpression();
        // The shared empty expression is recognized by its address, so a column holding it is left
        // out just like one with none.
        if (pExpr != nullptr && pExpr != GetEmptyExpression()) columns.push_back(pExpr);
    }
}

void MetaQueryPromptOwner::RemapPrompts(const PromptExchange& exchange) { m_metaQuery.RemapPrompts(exchange); }

// ---------------------------------------------------------------- the paste target

class MetaQueryPasteTarget::PasteColumn : public IPasteMetaColumn {
public:
    explicit PasteColumn(const Column& column) : m_column(column) {}
    CString GetName() const override { return m_column.GetName(); }
    int GetDataType() const override { return ColumnInfoVisitor(m_column).GetDataType(); }
    AtValue* CreateColumnRef() const override {
        return new AtColumnRef(m_column.GetBody(), nullptr, m_column.GetName(), 0);
    }

private:
    // Held by value, so the wrapper does not point into the column table.
    Column m_column;
};

MetaQueryPasteTarget::MetaQueryPasteTarget(const MetaQuery& metaQuery) : m_metaQuery(metaQuery) {
    // Columns added to the table after this point do not appear in the target.
    for (const auto& entry : metaQuery.GetColumnTable()) m_columns.push_back(std::make_unique<PasteColumn>(entry.second));
}

MetaQueryPasteTarget::~MetaQueryPasteTarget() = default;

// The pointers are borrowed: they are valid only while this target lives.
std::vector<const IPasteMetaColumn*> MetaQueryPasteTarget::GetColumns() const {
    std::vector<const IPasteMetaColumn*> columns;
    for (const auto& pColumn : m_columns) columns.push_back(pColumn.get());
    return columns;
}

BOOL MetaQueryPasteTarget::IsTemplate() const {
    const auto* pStructured = dynamic_cast<const StructuredMetaQuery*>(&m_metaQuery);
    return pStructured != nullptr && pStructured->IsTemplate();
}
