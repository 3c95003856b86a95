// A queue of objects kept in ascending order of a 16-bit priority that each
// element carries (ZelPriorityItem). It owns its elements: whatever is still
// queued when the list goes away is deleted with it; PopHead hands the
// element (and its ownership) to the caller.
#pragma once

#include "CollLists.h"
#include "wintypes.h"

// What an element of a priority list offers.
class ZelPriorityItem {
public:
    virtual ~ZelPriorityItem() = default;
    virtual WORD GetPriority() const = 0;
};

class CPriorityList : public CObList {
public:
    // The priority of an empty list's head.
    static constexpr WORD nNoPriority = 0xFFFF;

    explicit CPriorityList(INT_PTR nBlockSize = 10) : CObList(nBlockSize) {}
    // Deletes every element still queued.
    ~CPriorityList() override;

    // Inserts the object before the first element whose priority is greater
    // than or equal to its own (so among equal priorities the newest comes
    // first), or at the tail when there is none. Priorities compare as
    // unsigned 16-bit values. Null is ignored.
    virtual void Add(CObject* pObject);
    // Removes and answers the head (the lowest priority); null when empty.
    CObject* PopHead();
    // The head's priority; nNoPriority when the list is empty.
    WORD GetHeadPriority() const;
    // Deletes every element and empties the list.
    void RemoveAllElements();

protected:
    // The priority of an element: that of its ZelPriorityItem part, and
    // nNoPriority for an object without one (it queues behind the others).
    virtual WORD GetPriorityOf(const CObject* pObject) const;
};
