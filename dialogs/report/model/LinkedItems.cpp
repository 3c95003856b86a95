#include "LinkedItems.h"

bool LinkedItemsModel::Run(Action action, std::string& rWhy, const std::string& path) {
    if (!CanAct()) return false;
    const auto nRow = size_t(m_nChosen);
    bool bDone = false;
    switch (action) {
    case Action::updateNow: bDone = m_items.UpdateNow(nRow, rWhy); break;
    case Action::changeSource: bDone = m_items.ChangeSource(nRow, path, rWhy); break;
    case Action::openSource: bDone = m_items.OpenSource(nRow, rWhy); break;
    case Action::breakLink: bDone = m_items.BreakLink(nRow, rWhy); break;
    }
    // The rows as they now stand, whatever the answer (a broken link whose
    // report could not be saved is broken all the same).
    const size_t nBefore = m_rows.size();
    m_rows = m_items.Rows();
    // A row that left the list is not followed by choosing the next for the
    // user.
    if (m_rows.size() != nBefore || m_nChosen >= int(m_rows.size())) m_nChosen = -1;
    return bDone;
}
