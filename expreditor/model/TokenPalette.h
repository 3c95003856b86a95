// The token palette beside an expression editor: a tree of what may be
// inserted (the query's items, summaries, constants, pickers, operators),
// each leaf carrying the command that the editor runs for it. The editor
// marks each leaf enabled or not at the caret, and the palette list shows
// only the enabled ones.
#pragma once

#include "CString.h"
#include "wintypes.h"

#include <memory>
#include <vector>

class AtExprToken;
class CExprEdit;
class CFunctionDefinitionHolder;
class TokFolder;

class TokNode {
public:
    explicit TokNode(const CString& name) : m_name(name) {}
    virtual ~TokNode() = default;
    TokNode(const TokNode&) = delete;
    TokNode& operator=(const TokNode&) = delete;

    const CString& GetName() const { return m_name; }
    TokFolder* GetParent() const { return m_parent; }
    BOOL IsEnabled() const { return m_enabled; }
    void SetEnabled(BOOL enabled) { m_enabled = enabled; }
    virtual BOOL IsFolder() const { return FALSE; }
    virtual UINT GetHelpId() const = 0;
    virtual CString GetHelpText() const;

private:
    friend class TokFolder;
    CString m_name;
    TokFolder* m_parent = nullptr;
    BOOL m_enabled = TRUE;
};

class TokFolder : public TokNode {
public:
    explicit TokFolder(const CString& name) : TokNode(name) {}
    BOOL IsFolder() const override { return TRUE; }
    UINT GetHelpId() const override { return 0; }
    TokNode* AddChild(std::unique_ptr<TokNode> node);
    // Before the first child whose name collates after the new one's.
    TokNode* AddSorted(std::unique_ptr<TokNode> node);
    const std::vector<std::unique_ptr<TokNode>>& GetChildren() const { return m_children; }

private:
    std::vector<std::unique_ptr<TokNode>> m_children;
};

class TokenList : public TokFolder {
public:
    TokenList() : TokFolder(CString()) {}
};

// A leaf: what it produces (a type mask), whether the editor may insert it
// by itself when it is the only choice, the image drawn before it.
class TokToken : public TokNode {
public:
    TokToken(const CString& name, WORD typeMask, int autoInsert, int imageKind)
        : TokNode(name), m_typeMask(typeMask), m_autoInsert(autoInsert), m_imageKind(imageKind) {}
    WORD GetTypeMask() const { return m_typeMask; }
    int GetAutoInsert() const { return m_autoInsert; }
    int GetImageKind() const { return m_imageKind; }
    virtual int GetCommandId() const = 0;
    // What the editor receives with the command (the node's own data).
    virtual const void* GetCommandData() const = 0;
    UINT GetHelpId() const override { return static_cast<UINT>(GetCommandId()); }

private:
    WORD m_typeMask;
    int m_autoInsert;
    int m_imageKind;
};

class TokSimple : public TokToken {
public:
    TokSimple(const CString& name, int commandId, WORD typeMask, int imageKind, int autoInsert = 0)
        : TokToken(name, typeMask, autoInsert, imageKind), m_commandId(commandId) {}
    int GetCommandId() const override { return m_commandId; }
    const void* GetCommandData() const override { return nullptr; }

private:
    int m_commandId;
};

// A summary: the aggregate's template (aggregate ( placeholders )).
class TokSummary : public TokToken {
public:
    TokSummary(const CString& name, int commandId, WORD typeMask, std::vector<AtExprToken*> templ);
    ~TokSummary() override;
    int GetCommandId() const override { return m_commandId; }
    const void* GetCommandData() const override { return this; }
    // Deep copies of the template's tokens, in order, for the caller.
    std::vector<AtExprToken*> CopyTemplate() const;

private:
    int m_commandId;
    std::vector<AtExprToken*> m_template;
};

// A function of the database's function table: its call template.
class TokFunction : public TokToken {
public:
    TokFunction(const CString& name, WORD typeMask, int imageKind, CFunctionDefinitionHolder* definition)
        : TokToken(name, typeMask, 0, imageKind), m_definition(definition) {}
    int GetCommandId() const override;
    const void* GetCommandData() const override { return m_definition; }
    CString GetHelpText() const override;
    CFunctionDefinitionHolder* GetDefinition() const { return m_definition; }

private:
    CFunctionDefinitionHolder* m_definition;   // the table's
};

// The type mask of a function's result.
WORD FunctionResultMask(const CFunctionDefinitionHolder& definition);

// The image drawn before an entry of the given kind (-1: none); folders
// draw 0 closed and 1 open.
int PaletteImageOfKind(int imageKind);

// Fills an empty palette from the editor's state: its query items, the
// summaries, the constants (in their folder and again at the root), the
// catalog and database pickers, the other keywords; guided mode keeps only
// the short list of the simplified editor.
void BuildTokenPalette(CExprEdit& editor, TokenList& root);
