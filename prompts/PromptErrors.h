// The errors that answering prompts raises where the caller cannot go on:
// automation reports them by their numbers.
#pragma once

#include "Exceptions.h"
#include "wintypes.h"

class PromptAnswerError : public CException {
public:
    // A query that receives pending answers holds a catalog prompt reference
    // that cannot be bound, or a prompt token without a prompt.
    static constexpr UINT kLostCatalogPrompt = 32969;
    static constexpr UINT kTokenWithoutPrompt = 32970;
    // A report pick list's sources lead back into themselves, and a query
    // that must be asked without a user.
    static constexpr UINT kCircularSource = 36243;
    static constexpr UINT kCannotAsk = 36244;

    explicit PromptAnswerError(UINT code) : m_code(code) {}
    UINT GetCode() const { return m_code; }

private:
    UINT m_code;
};
