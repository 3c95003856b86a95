// The Group page without windows: the rows of its tree (grouping levels
// with the columns associated with them below, then the other columns), the
// state of its two buttons for a selection, and what the buttons, the smart
// grouping box and a drag inside the tree do to the meta-query.
//
// Every action that places a column by hand switches smart grouping off:
// the user decided where it goes. Switching it on again puts every summary
// back at its automatic level.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

class MetaQuery;
class ZelGroupingItem;

namespace querydlg {

class GroupPageModel {
public:
    explicit GroupPageModel(MetaQuery& metaQuery) : m_metaQuery(metaQuery) {}

    // One row of the tree, in display order. A row under a level names the
    // level's item as its parent (null at the top).
    struct Row {
        ZelGroupingItem* pItem = nullptr;
        ZelGroupingItem* pParent = nullptr;
        LONG nId = -1;
        std::string text;
        int nImage = 0;
    };
    std::vector<Row> Rows() const;

    // What the selection holds (the first button's and the second's captions
    // and states follow from it).
    enum class Selection {
        None,           // nothing selected
        Other,          // columns that are no level and cannot be associated
        Levels,         // grouping levels only
        Associated,     // columns associated with a level only
        NotAssociated,  // associable columns not associated
        NoLevels,       // columns, while the query has no grouping level
        Mixed,
    };
    Selection Classify(const std::vector<LONG>& selected) const;

    // The buttons for a selection. A caption that is not set stays as it is.
    enum class Caption { Unchanged, Group, Ungroup, Associate, MakeDetail };
    struct Buttons {
        bool bGroupEnabled = false;
        Caption group = Caption::Unchanged;
        bool bAssociateEnabled = false;
        Caption associate = Caption::Unchanged;
    };
    Buttons ButtonsFor(const std::vector<LONG>& selected) const;

    // The first button: Group (true) or Ungroup every selected column.
    void GroupButton(const std::vector<LONG>& selected, bool bGroup);
    // The second button: Associate (true) every selected column with the
    // level it belongs to (a summary's grouped association, else the
    // innermost level), or return each to the detail rows.
    void AssociateButton(const std::vector<LONG>& selected, bool bAssociate);
    // The smart grouping box.
    void ToggleSmartGrouping();
    // A drag of the selection inside the tree, the dragged row among them,
    // dropped on the target row (-1: below every row). Levels dropped on a
    // level take its place (nearest the target first); columns dropped on a
    // level are associated with it; summaries dropped below every row are
    // computed for the whole report.
    void Drop(const std::vector<LONG>& selected, LONG nDragged, LONG nTarget);

    bool IsLevel(LONG nId) const;
    bool IsAssociable(LONG nId) const;
    bool IsAssociated(LONG nId) const;
    bool CanGroup(LONG nId) const;

private:
    void Edited();
    void SmartOff();
    // The level a column is associated with by the Associate button.
    LONG AssociationTarget(LONG nId) const;

    MetaQuery& m_metaQuery;
};

}  // namespace querydlg
