// The query's data source: the database, a local snapshot of an earlier
// result, a remote result a batch left on the server, or sample rows for a
// query whose column list is fixed; the snapshot table of the query and its
// replacement by a run.
#include "AtQuery.h"

void AtQuery::TakeRunResourceFrom(AtQuery& other) {
    if (&other == this || !other.m_resource) return;
    m_resource = other.m_resource;
    m_resource->SetTableBufferOwner(this);
}
