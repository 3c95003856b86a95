// The prompt map of one query: which prompt the query's own copy replaced.
// When the query collects its prompts, a catalog prompt gets a copy in the
// query's prompt holders (so that its answer belongs to the report, not to
// the catalog); the map remembers the pair, so that the next collection
// finds the same copy again, and it serves SQL generation, which rebinds
// the catalog's conditions to the query's copies.
//
// The map holds no counts on its prompts: it watches both prompts of every
// pair and forgets a pair when one of them is destroyed. Adding a pair also
// enters the copy as its own replacement, so a token already pointing at
// the copy finds it too.
//
// User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "CNotifier.h"
#include "ExprPrompt.h"

class AtPrompt;
class AtPromptHolder;

class QueryPromptMap : public IExprPromptHolderMap, public CNotifySink {
public:
    QueryPromptMap() = default;
    QueryPromptMap(const QueryPromptMap&) = delete;
    QueryPromptMap& operator=(const QueryPromptMap&) = delete;
    ~QueryPromptMap() override;

    // replaced -> copy, and copy -> copy.
    void Add(AtPrompt* replaced, AtPrompt* copy);
    // The copy that replaced prompt; null when none.
    AtPrompt* FindCopy(const AtPrompt* prompt) const;
    BOOL IsEmpty() const { return m_pairs.empty(); }
    void RemoveAll();

    // A holder of the copy that replaced prompt (valid while the map
    // lives); null when none.
    IExprPromptHolder* FindHolder(const IExprPrompt* prompt) const override;
    void OnNotifierDestroyed(CNotifier* notifier) override;

private:
    BOOL Mentions(const AtPrompt* prompt) const;
    void DetachUnlessMentioned(AtPrompt* prompt);

    std::map<const AtPrompt*, AtPrompt*> m_pairs;
    mutable std::vector<std::unique_ptr<AtPromptHolder>> m_handedOut;
};
