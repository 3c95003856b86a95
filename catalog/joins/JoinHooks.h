// What the joins tell the automation layer, which sits above the catalog:
// a join is being destroyed (its wrapper association must go). Without an
// installed hook nothing happens.
#pragma once

class AtPath;

using JoinDestroyedHook = void (*)(AtPath* pJoin);
// Installs the hook (null removes it); answers the previous one.
JoinDestroyedHook SetJoinDestroyedHook(JoinDestroyedHook pfnHook);
void NotifyJoinDestroyed(AtPath* pJoin);
