// The select-tables dialog without a window: the catalog's metadata tree
// (databases, levels, tables and their columns) narrowed to what the active
// user class and every class above it may use, and the tables or columns
// that OK hands the caller (the folders editor adds them to a folder).
#pragma once

#include <functional>

#include "controls/model/MetaListModels.h"

class AtUserProfile;
class CObList;

namespace catdlg {

// The metadata list of the dialog: multiple selection, with columns, only
// the objects the class may use.
class RestrictedMetaListModel : public AtMetaListModel {
public:
    // pProfile: the active class (not owned; null lists nothing).
    RestrictedMetaListModel(RootSource rootSource, const AtUserProfile* pProfile);
    bool IncludeObject(AtMeta* pMeta) const override;

private:
    const AtUserProfile* m_pProfile;
};

// OK: exactly one entry is selected, or several that are all at the top of
// the list.
bool SelectTablesOkEnabled(const AtMetaListModel& list);

// What OK chose: each selected entry in list order, a table or a column as
// it is, a database or a level with every table below it that the class may
// use. Answers the kind of the result (7 tables, 8 columns; 0 when nothing
// was selected); rResult gets the objects (not owned).
int CollectChosenTables(const AtMetaListModel& list, const AtUserProfile& profile, CObList& rResult);

}  // namespace catdlg
