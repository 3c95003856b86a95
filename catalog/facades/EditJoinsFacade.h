// The joins facade: the join editor's and the automation objects' edits of
// the catalog's join map. One join per pair of tables: a second join between
// two joined tables (in either order) is refused. The edits change the join
// map at once and are saved with the catalog's next save.
#pragma once

#include "CatalogFacades.h"

class AtMap;
class AtPath;
class AtTable;

class CEditJoinsFacade : public ICatalogFacade {
public:
    // The join map of the catalog in use (loaded when missing), or null.
    AtMap* GetMap() const;

    // The first join between the two tables, in either order, else null.
    AtPath* FindJoin(const AtTable* pA, const AtTable* pB) const;
    // Null (the caller keeps the join) when its two tables are joined
    // already or there is no map; else the map takes the join over and it is
    // answered.
    AtPath* AddJoin(AtPath* pJoin);
    // FALSE when the map holds no join between the join's two tables, or
    // does not hold this join (nothing is deleted then); else the join leaves
    // the map and is deleted.
    BOOL DeleteJoin(AtPath* pJoin);
};
