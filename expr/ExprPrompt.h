// What expressions need of prompts and their holders. The prompt layer sits
// above this library: its prompts and holders implement these interfaces,
// and its prompt tokens (registered with the token factory) answer
// AtExprToken::GetPromptHolder with their holder.
#pragma once

#include "CString.h"
#include "CatListID.h"
#include "wintypes.h"

class IExprPrompt {
public:
    virtual ~IExprPrompt() = default;
    virtual CString GetPromptName() const = 0;
    virtual void SetPromptName(const CString& name) = 0;
    // 0 none, 1 boolean .. 7 interval.
    virtual int GetPromptDataType() const = 0;
    // The text of the current answer.
    virtual CString GetValueText() const = 0;
    virtual void SetValueText(const CString& text) = 0;
    // Type-in prompts keep the text the user typed beside the answer.
    virtual BOOL IsTypeInPrompt() const { return FALSE; }
    virtual CString GetTypedText() const { return CString(); }
    virtual void SetTypedText(const CString& text) { (void)text; }
    // The catalog-list identifier of the catalog prompt item it stands for
    // (null when it is not a catalog prompt).
    virtual CatListID GetCatalogID() const { return CatListID(); }
};

// A counted holder of one prompt; empty when it holds none.
class IExprPromptHolder {
public:
    virtual ~IExprPromptHolder() = default;
    virtual IExprPrompt* GetPrompt() const = 0;
};

// The holder mapped to a prompt (the prompt manager's map), or null.
class IExprPromptHolderMap {
public:
    virtual ~IExprPromptHolderMap() = default;
    virtual IExprPromptHolder* FindHolder(const IExprPrompt* prompt) const = 0;
};

// A catalog prompt's name holds this while its item is being created; the
// name is then not taken from the item's path.
constexpr const char* kExprUnnamedPromptName = "~~~~~~~~";
