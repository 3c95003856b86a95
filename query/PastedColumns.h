// What a record of copied report objects tells a query that is to take them
// over: the query the copied objects used, whether every copied column was
// one of that query's main columns, and the copied columns' identifiers.
// The clipboard records of the mediators (QueryClipboardHeader) implement it.
#pragma once

#include "ObjectID.h"
#include "wintypes.h"

class IPastedColumns {
public:
    virtual ~IPastedColumns() = default;
    virtual const ObjectID& GetQueryId() const = 0;
    virtual BOOL AreMainColumns() const = 0;
    virtual int GetColumnIdCount() const = 0;
    virtual const ObjectID& GetColumnIdAt(int nIndex) const = 0;
};
