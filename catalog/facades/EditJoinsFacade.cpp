/*
 * Edits the joins of the current catalog without any state of its own: each call fetches the join
 * map afresh, so it works on whichever catalog is in use at that moment.
 */
#include "EditJoinsFacade.h"

#include "catalog/joins/AtMap.h"
#include "catalog/joins/AtPath.h"
#include "catalog/catfile/CatFile.h"

AtMap* CEditJoinsFacade::GetMap() const {
    CatFile* pFile = GetCurrentCatFile();
    return pFile != nullptr ? pFile->GetMap(CATFILE_LOAD_IF_MISSING) : nullptr;
}

AtPath* CEditJoinsFacade::FindJoin(const AtTable* pA, const AtTable* pB) const {
    AtMap* pMap = GetMap();
    return pMap != nullptr ? pMap->FindEntry(pA, pB) : nullptr;
}

AtPath* CEditJoinsFacade::AddJoin(AtPath* pJoin) {
    AtMap* pMap = GetMap();
    if (pMap == nullptr || pJoin == nullptr) return nullptr;
    if (pMap->FindEntry(pJoin->GetFirstTable(), pJoin->GetSecondTable()) != nullptr) return nullptr;
    return pMap->AddJoin(pJoin);
}

BOOL CEditJoinsFacade::DeleteJoin(AtPath* pJoin) {
    AtMap* pMap = GetMap();
    if (pMap == nullptr || pJoin == nullptr) return FALSE;
    // This finds some join between the two tables, not necessarily this one. The lookup by pointer
    // below settles that.
    if (pMap->FindEntry(pJoin->GetFirstTable(), pJoin->GetSecondTable()) == nullptr) return FALSE;
    // Only a join the map owns may be deleted here.
    if (pMap->GetJoins().Find(pJoin) == nullptr) return FALSE;
    pMap->RemoveJoin(pJoin, TRUE);
    return TRUE;
}
