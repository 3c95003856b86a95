/*
 * Keeps pairs of prompts in one table and drops them when either prompt dies. Add enters a pair
 * and attaches the map to both prompts; from then on OnNotifierDestroyed keeps the table free of
 * dead addresses, which the lookups rely on.
 */
#include "QueryPromptMap.h"

#include "AtPromptHolder.h"

QueryPromptMap::~QueryPromptMap() { RemoveAll(); }

void QueryPromptMap::Add(AtPrompt* replaced, AtPrompt* copy) {
    if (replaced == nullptr || copy == nullptr) return;
    m_pairs[replaced] = copy;
    m_pairs[copy] = copy;
    replaced->Attach(this);
    copy->Attach(this);
}

AtPrompt* QueryPromptMap::FindCopy(const AtPrompt* prompt) const {
    auto it = m_pairs.find(prompt);
    return it != m_pairs.end() ? it->second : nullptr;
}

void QueryPromptMap::RemoveAll() {
    // The holders handed out count their prompts: they go first (callers
    // use one at once and keep none).
    m_handedOut.clear();
    // Gathered only now: releasing the holders may destroy a prompt, and its notice must still
    // find the pairs.
    std::vector<AtPrompt*> watched;
    for (auto& [replaced, copy] : m_pairs) {
        watched.push_back(const_cast<AtPrompt*>(replaced));
        watched.push_back(copy);
    }
    m_pairs.clear();
    for (AtPrompt* prompt : watched) prompt->Detach(this);
}

IExprPromptHolder* QueryPromptMap::FindHolder(const IExprPrompt* prompt) const {
    AtPrompt* copy = FindCopy(dynamic_cast<const AtPrompt*>(prompt));
    if (copy == nullptr) return nullptr;
    // Held by pointer, so earlier holders keep their address when the vector grows.
    m_handedOut.emplace_back(std::make_unique<AtPromptHolder>(copy));
    return m_handedOut.back().get();
}

BOOL QueryPromptMap::Mentions(const AtPrompt* prompt) const {
    for (const auto& [replaced, copy] : m_pairs) {
        if (replaced == prompt || copy == prompt) return TRUE;
    }
    return FALSE;
}

void QueryPromptMap::DetachUnlessMentioned(AtPrompt* prompt) {
    if (!Mentions(prompt)) prompt->Detach(this);
}

void QueryPromptMap::OnNotifierDestroyed(CNotifier* notifier) {
    // The notifier is part of a prompt being destroyed: only its address is
    // compared, nothing of it is read.
    std::vector<AtPrompt*> others;
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        CNotifier* replaced = const_cast<AtPrompt*>(it->first);
        CNotifier* copy = it->second;
        if (replaced != notifier && copy != notifier) {
            ++it;
            continue;
        }
        others.push_back(replaced == notifier ? it->second : const_cast<AtPrompt*>(it->first));
        it = m_pairs.erase(it);
    }
    // Detached only after all erasing, since Mentions needs the final table. With r -> c and c ->
    // c, the end of c erases both pairs and detaches r; the end of r leaves c watched through c ->
    // c.
    for (AtPrompt* other : others) {
        if (static_cast<CNotifier*>(other) != notifier) DetachUnlessMentioned(other);
    }
}
