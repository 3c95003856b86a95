/*
 * Hands pairs from one thread to another in the order they were appended; a batch is taken whole
 * or not at all.
 */
#include "ValueQueue.h"

#include <iterator>

void ValueQueue::Append(std::vector<ValuePair>& batch) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_pairs.insert(m_pairs.end(), std::make_move_iterator(batch.begin()), std::make_move_iterator(batch.end()));
    batch.clear();
}

BOOL ValueQueue::TakeAll(std::vector<ValuePair>& out) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_pairs.empty()) return FALSE;
    out.insert(out.end(), std::make_move_iterator(m_pairs.begin()), std::make_move_iterator(m_pairs.end()));
    // Moved-from pairs remain elements and would be delivered again.
    m_pairs.clear();
    return TRUE;
}
