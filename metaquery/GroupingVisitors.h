// Visitors of the grouping model that carry out its summary defaults and
// let the builders place items while they fill a model from a query. The
// visitor that fills the grouping page's tree is in GroupingDisplayVisitor.h;
// those that write a model back into a query are with their writers.
#pragma once

#include "GroupingItem.h"

class GroupingModel;

// Standard summaries whose expressions need the detail rows (an extended
// aggregate or a percentage) become detail summaries.
class ChangeToDetailVisitor : public Visitor, public StandardSummaryItemVisitor {
public:
    explicit ChangeToDetailVisitor(GroupingModel& model) : m_model(model) {}
    void Visit(StandardSummaryItem& item) override;

private:
    GroupingModel& m_model;
};

// Every detail summary becomes a standard summary.
class ChangeToStandardVisitor : public DetailSummaryItemVisitor, public Visitor {
public:
    explicit ChangeToStandardVisitor(GroupingModel& model) : m_model(model) {}
    void Visit(DetailSummaryItem& item) override;

private:
    GroupingModel& m_model;
};

// Places one item under a level before a builder files it: column items at
// the association; summaries there too (an automatic detail summary at the
// detail-summary level), with the placement mode and, when asked, the
// association recorded.
class SetAssociationVisitor : public Visitor,
                              public UnGroupableItemVisitor,
                              public StandardSummaryItemVisitor,
                              public DetailSummaryItemVisitor,
                              public ColumnItemVisitor {
public:
    SetAssociationVisitor() = default;
    SetAssociationVisitor(const GroupingItem& association, int nMode, BOOL bRecordAssociation)
        : m_nMode(nMode), m_bRecordAssociation(bRecordAssociation ? 1 : 0), m_association(association) {}

    void Visit(UnGroupableItem& item) override;
    void Visit(StandardSummaryItem& item) override;
    void Visit(DetailSummaryItem& item) override;
    void Visit(ColumnItem& item) override;

private:
    void Record(SummaryItem& item) const;

    int m_nMode = Placement::Fixed;
    BYTE m_bRecordAssociation = 0;
    GroupingItem m_association;
};
