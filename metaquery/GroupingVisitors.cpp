/*
 * Swaps summaries between their standard and detail kinds inside a model being walked, and places
 * items before they are filed. A swap detaches a new item, removes the old one by column id and
 * adds the converted one.
 */
#include "GroupingVisitors.h"

#include "AtExpr.h"
#include "GroupingModel.h"

void ChangeToDetailVisitor::Visit(StandardSummaryItem& item) {
    GroupingItem handle(&item);
    const AtExpr* pExpr = handle.GetColumn().GetExpression();
    if (pExpr == nullptr || !(pExpr->ContainsExtendedAggregate() || pExpr->ContainsPercentage())) return;
    // The walking Accept holds its own handle, so the visited item survives its removal from the
    // lists.
    handle.Detach();
    m_model.RemoveItem(handle);
    handle.ConvertToDetail();
    m_model.AddItem(handle);
}

void ChangeToStandardVisitor::Visit(DetailSummaryItem& item) {
    GroupingItem handle(&item);
    handle.Detach();
    m_model.RemoveItem(handle);
    handle.ConvertToStandard();
    m_model.AddItem(handle);
}

void SetAssociationVisitor::Record(SummaryItem& item) const {
    // Written after PlaceAt, so the recorded mode stands whatever the placement set.
    item.SetMode(m_nMode);
    if (m_bRecordAssociation) item.SetAssociation(m_association);
}

void SetAssociationVisitor::Visit(ColumnItem& item) { item.PlaceAt(m_association); }

void SetAssociationVisitor::Visit(UnGroupableItem& item) { item.PlaceAt(m_association); }

void SetAssociationVisitor::Visit(DetailSummaryItem& item) {
    item.PlaceAt(m_nMode == Placement::Automatic ? GroupingItem::DetailSummaryLevel() : m_association);
    Record(item);
}

void SetAssociationVisitor::Visit(StandardSummaryItem& item) {
    item.PlaceAt(m_association);
    Record(item);
}
