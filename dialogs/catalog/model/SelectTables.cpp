/*
 * Narrows the metadata tree to what a user class may use and turns the selection into a list of
 * tables or columns. RestrictedMetaListModel filters the entries as they are listed, and
 * CollectChosenTables applies the same profile test to tables it gathers below a container,
 * because CollectTables knows nothing of the profile.
 */
#include "SelectTables.h"

#include "CollLists.h"
#include "catalog/admin/AtUserProfile.h"
#include "catalog/model/AtMeta.h"

namespace catdlg {

namespace {

constexpr int kKindTable = 7;
constexpr int kKindColumn = 8;
// Databases and the qualification levels below them.
constexpr int kKindFirstContainer = 2;
constexpr int kKindLastContainer = 6;

}  // namespace

RestrictedMetaListModel::RestrictedMetaListModel(RootSource rootSource, const AtUserProfile* pProfile)
    : AtMetaListModel(true, true, std::move(rootSource)), m_pProfile(pProfile) {}

bool RestrictedMetaListModel::IncludeObject(AtMeta* pMeta) const {
    return m_pProfile != nullptr && m_pProfile->IsMetaPermittedInChain(pMeta);
}

bool SelectTablesOkEnabled(const AtMetaListModel& list) {
    const std::vector<int> selected = list.GetSelectedIndices();
    // A single entry may lie at any depth; several must have indent 0.
    if (selected.size() == 1) return true;
    if (selected.empty()) return false;
    for (int n : selected)
        if (list.GetEntry(n)->indent != 0) return false;
    return true;
}

int CollectChosenTables(const AtMetaListModel& list, const AtUserProfile& profile, CObList& rResult) {
    int nKind = 0;
    for (int n : list.GetSelectedIndices()) {
        AtMeta* pMeta = list.GetItemMeta(n);
        const int nEntryKind = list.GetItemKind(n);
        if (nEntryKind == kKindTable || nEntryKind == kKindColumn) {
            rResult.AddTail(pMeta);
            nKind = nEntryKind;
        } else if (nEntryKind >= kKindFirstContainer && nEntryKind <= kKindLastContainer) {
            pMeta->CollectTables(rResult);
            // A table below is listed only when the class may use it; the
            // same holds for what is collected.
            for (POSITION pos = rResult.GetHeadPosition(); pos != nullptr;) {
                // The position is kept before GetNext moves on, so that the entry just read can be
                // removed while the walk continues.
                const POSITION at = pos;
                if (!profile.IsMetaPermittedInChain(rResult.GetNext(pos))) rResult.RemoveAt(at);
            }
            nKind = kKindTable;
        }
    }
    // The last entry handled decides the kind; a container counts as tables even when nothing
    // below it is permitted.
    return nKind;
}

}  // namespace catdlg
