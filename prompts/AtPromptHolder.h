// The counted holder of a prompt and the owning list of such holders.
//
// Prompts are shared by queries, meta-queries, expression tokens, report
// texts, the prompt manager's lists and the prompts that follow them; none of
// them owns a prompt alone. Each refers to it through an AtPromptHolder,
// which holds one reference while it holds the prompt: the prompt is deleted
// with its last holder. Prompt lists are AtPromptHolder::List, an owner list
// that puts in holders of its own.
//
// Stored form of a holder: in archive modes 0, 1, 3 and 6 the prompt as an
// object record (null, a back-reference, or the class and the prompt);
// every other mode is an in-memory copy that shares the prompt: its address
// is written and read back (8 bytes). A list stores its count and then each
// holder as an object record, so a prompt shared by lists and tokens of one
// archive is stored once and shared again after reading.
//
// User-interface thread only.
#pragma once

#include "AtPrompt.h"
#include "CString.h"
#include "ExprPrompt.h"
#include "ProxyPtr.h"
#include "ZelCollection.h"
#include "wintypes.h"

class AtPromptTask;
class AtPromptVisitor;
class MFCArchive;

class AtPromptHolder : public CountingProxyPtr<AtPrompt>, public IExprPromptHolder {
    DECLARE_SERIAL(AtPromptHolder)
public:
    class List;

    AtPromptHolder();
    explicit AtPromptHolder(AtPrompt* prompt);
    AtPromptHolder(const AtPromptHolder& other);
    explicit AtPromptHolder(const ProxyPtr<AtPrompt>& other);
    ~AtPromptHolder() override;

    using CountingProxyPtr<AtPrompt>::operator=;
    AtPromptHolder& operator=(const AtPromptHolder& other);

    // Holds that prompt (counted).
    virtual void Assign(AtPrompt* prompt);
    virtual void Assign(const ProxyPtr<AtPrompt>& other);
    // TRUE when a prompt is held and its name equals text without regard to
    // letter case; FALSE for an empty holder.
    virtual BOOL MatchesName(const char* text) const;
    // 1 for an empty holder, else the prompt's Accept.
    virtual int Accept(AtPromptVisitor& visitor);
    virtual int Accept(AtPromptTask& task);

    // The held prompt, null when empty.
    AtPrompt* GetPrompt() const override { return Get(); }

    using CountingProxyPtr<AtPrompt>::Serialize;
    void Serialize(MFCArchive& ar) override;
};

// A prompt list: owns its holders (every add puts in a new holder of the
// given holder's prompt).
class AtPromptHolder::List : public OwnerList<AtPromptHolder> {
public:
    List() = default;
    // The block size is always 10.
    explicit List(INT_PTR nBlockSize) : OwnerList<AtPromptHolder>(nBlockSize) {}
    List(const List& other) : OwnerList<AtPromptHolder>(other) {}
    using OwnerList<AtPromptHolder>::operator=;
    List& operator=(const List& other) {
        OwnerList<AtPromptHolder>::operator=(other);
        return *this;
    }

    // Each member's Accept in order: a negative answer ends the walk and is
    // answered; otherwise the first answer other than 1 (1 when all are 1).
    virtual int AcceptAll(AtPromptVisitor& visitor);
    virtual int AcceptAll(AtPromptTask& task);
    // The first member holding the same prompt (identity); null when none.
    virtual POSITION FindHolder(const ProxyPtr<AtPrompt>& holder) const;
    // The first member whose prompt's name equals text exactly (case
    // matters); null when none.
    virtual POSITION FindByName(const char* text) const;

    // The holder at a position, and the prompt of the first member named
    // text (null when none).
    AtPromptHolder* HolderAt(POSITION pos) const { return pos != nullptr ? GetAt(pos) : nullptr; }
    AtPrompt* FindPromptByName(const char* text) const;

    using OwnerList<AtPromptHolder>::Serialize;
    // The count (count form), then each holder as an object record; reading
    // appends a new holder of each read holder's prompt.
    void Serialize(MFCArchive& ar) override;
};
