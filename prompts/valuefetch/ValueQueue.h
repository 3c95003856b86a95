// The values a value-fetch worker hands to its pick-list window: pairs of
// texts (the value as shown and as an SQL literal), appended by the worker a
// batch at a time and taken by the window all at once. The queue is the
// only data the two threads share; each operation holds its lock whole.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <mutex>
#include <vector>

struct ValuePair {
    CString display;
    CString sqlLiteral;
};

class ValueQueue {
public:
    // Appends every pair of the batch (which is left empty).
    void Append(std::vector<ValuePair>& batch);
    // Moves every waiting pair to the end of the caller's array; FALSE when
    // there were none.
    BOOL TakeAll(std::vector<ValuePair>& out);

private:
    std::mutex m_mutex;
    std::vector<ValuePair> m_pairs;
};
