// The expression editor without its window: the spans of a token edit
// (CTokenEditView) that mirror the token list of one expression, closed by
// the end-of-expression token. It parses the tokens after every change,
// decides which commands and palette entries fit the caret, inserts the
// tokens that commands build, shows the first token in error, and hands
// the finished expression back to its owner.
//
// It works on a copy of the caller's expression: cancelling a dialog
// leaves the caller's expression as it was. What it needs of its dialog
// (the hint line, the value dialogs and choosers, posting commands to
// itself) goes through IExprEditHost.
#pragma once

#include "expreditor/model/ExprEditTokens.h"
#include "expreditor/model/TokenPalette.h"

#include "CString.h"
#include "wintypes.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class AtCatList;
class AtExpr;
class AtFolder;
class IZelClipboard;
class AtParent;
class AtExprEOExpr;
class AtExprToken;
class AtQCol;
class AtQuery;
class AtValue;
class CDatabaseFunctionDefinitionTable;
class IExprEnvironment;

// One query item that the editor offers.
struct ExprDataItem {
    CString group;              // the query's name
    BOOL own = FALSE;           // the item belongs to the edited query
    AtQCol* column = nullptr;   // the query column (not owned)
    int columnId = -1;          // a meta-query column id
    CString text;               // the item's text when there is no column
    BOOL otherQuery = FALSE;    // taken from another query's column map
    // A meta-query column that has no query column yet (one the query
    // dialog added): a new reference to it, owned by the caller. The
    // editor inserts it in place of a query reference; the query builder
    // turns it into one when it writes the query.
    std::function<AtValue*()> makeColumnRef;

    CString GetDisplayText(BOOL bareName) const;
    CString GetGroupText() const;
};

// The data items of a report's queries (name, query), the edited query's
// own marked: each query's columns in order, described columns left out.
// With crosstabItemsOnly and a crosstab context query, every entry offers
// the context query's own columns that are crosstab items (no flags, a
// level).
std::vector<ExprDataItem> DataItemsFromQueries(const std::vector<std::pair<CString, AtQuery*>>& queries,
                                               const AtQuery* context, BOOL crosstabItemsOnly = FALSE);

// The dialog around the editor.
class IExprEditHost {
public:
    virtual ~IExprEditHost() = default;
    // The tokens changed: the host re-checks what it derives from them.
    virtual void OnExpressionChanged() {}
    // The text of the hint line.
    virtual void ShowHint(const CString& text) { (void)text; }
    // A command the editor runs after the current one has finished.
    virtual void PostCommand() {}
    // The guided editor's value of a constant (value kind 2 to 7); no value
    // when cancelled.
    virtual std::optional<CString> AskConstantValue(int valueKind, const CString& title,
                                                    const CString& description) = 0;
    // Values of the column that the caret position compares with; no value
    // when cancelled.
    virtual std::optional<std::vector<CString>> PickColumnValues(const AtValue& value, const CString& title,
                                                                 const CString& label, int count) = 0;
    // A catalog item's tokens, a database column's token; empty or null
    // when nothing was chosen. (Prompts and data sets are chosen through the
    // prompt layer's dialogs.)
    virtual std::vector<AtExprToken*> ChooseCatalogItem(WORD typeMask) = 0;
    virtual AtExprToken* ChooseDatabaseColumn() = 0;
};

// What the editor works against: the environment of the expressions (the
// decimal separator, the user's name) and the query it belongs to.
struct ExprEditContext {
    IExprEnvironment* environment = nullptr;  // null: the process's own
    AtQuery* query = nullptr;                 // the edited query (not owned)
    BOOL hasCatalog = FALSE;                  // catalog items may be offered
    BOOL hasDatabase = FALSE;                 // database columns may be offered
    BOOL hasReportDocument = FALSE;           // prompts have a report to belong to
    BOOL databaseAttached = FALSE;            // values may be picked from the database
    CDatabaseFunctionDefinitionTable* functions = nullptr;  // the functions offered (null: none)
    // What the catalog item and database column pickers offer (null: the
    // folders and metadata of the catalog in use).
    AtFolder* catalogFolders = nullptr;
    AtParent* databaseRoot = nullptr;
};

class CExprEdit : public CTokenEditView {
public:
    static constexpr int kDefaultKind = 6;

    CExprEdit();
    ~CExprEdit() override;

    // Set-up: the host, the kind, whether an empty expression is valid, the
    // command buttons (their commands in order), the hint texts; then the
    // expression (null: a new one, named by nameStringId when not 0).
    void Init(IExprEditHost* host, const ExprEditContext& context, const AtExpr* expression, int kind,
              BOOL emptyAllowed, std::vector<int> buttonCommands, UINT nameStringId = 0);
    void SetDataItems(std::vector<ExprDataItem> items);
    void SetExpression(const AtExpr* expression, UINT nameStringId = 0);
    // The edited expression, handed over to the caller; null (and kept)
    // when it is empty.
    AtExpr* DetachExpression();
    int IsValid(BOOL show);
    // Parses the tokens again and brings the command states up to date
    // (a host showing the editor again).
    void Reparse();
    void SetGuidedMode(BOOL guided) { m_guided = guided; }
    BOOL IsGuidedMode() const { return m_guided; }
    int GetKind() const { return m_kind; }
    const ExprEditContext& GetContext() const { return m_context; }
    const std::vector<ExprDataItem>& GetDataItems() const { return m_dataItems; }
    const AtExpr* GetWorkingExpression() const { return m_working; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    BOOL HasDefaultName() const { return m_defaultName; }
    // A character typed into the name edit: the name stops following the text.
    void OnNameTyped() { m_defaultName = FALSE; }
    // The name that follows the first line of the text.
    void FollowNameFromText();
    char GetDecimalSeparator() const;
    CString GetUserName() const;

    // Inserting tokens (each takes the tokens).
    void InsertToken(AtExprToken* token);
    void InsertTokens(std::vector<AtExprToken*> tokens);
    void ReplaceToken(const AtExprToken* old, AtExprToken* token);
    void ReplaceSelection(AtExprToken* token);
    CExprEditToken* FindPlaceholder() const;
    BOOL SelectFirstPlaceholder();
    void SelectEndToken();
    CExprEditToken* GetEndEditToken() const;
    // The expression token at the caret and its parse annotation.
    AtExprToken* GetCurrentAnnotation(DWORD* w1, DWORD* w2, WORD* mask) const;
    std::vector<AtExprToken*> GetExprTokens() const;

    // Commands: whether one fits the caret, and running it.
    BOOL IsCommandEnabled(const TokNode* entry, int command, WORD entryMask, const AtExprToken* caretToken,
                          DWORD w1, DWORD w2, WORD mask) const;
    BOOL IsCommandEnabledAtCaret(int command) const;
    BOOL OnCommand(int command, const void* data);
    // Commands the editor posted to itself, run once the current one ended.
    void RunPostedCommands();
    BOOL HasPostedCommands() const { return !m_posted.empty(); }

    // The buttons' and the palette's states.
    void UpdateCommandStates();
    BOOL IsButtonEnabled(int command) const;
    TokenList& GetPalette() { return *m_palette; }
    TokFolder* GetConstantsFolder() const { return m_constantsFolder; }
    void SetConstantsFolder(TokFolder* folder) { m_constantsFolder = folder; }
    void AddRootConstant(TokNode* node) { m_rootConstants.push_back(node); }
    void SetPaletteSelection(const TokNode* node) { m_paletteSelection = node; }
    const TokToken* GetSingleLeaf() const { return m_singleLeaf; }
    void RebuildPalette();
    // Counts the palette's rebuilds: a window that shows the palette's
    // entries holds them only while the count stays.
    unsigned GetPaletteGeneration() const { return m_paletteGeneration; }
    const CString& GetHintText() const { return m_hint; }
    void ShowCommandHint(int command);

    // The clipboard (the program's IZelClipboard): whether Clear, Cut and
    // Copy are offered; the selected tokens copied as text; the selection
    // deleted by the token rules; text pasted into an editable token.
    BOOL CanCopySelection() const;
    // Whether Paste is offered: copied tokens always, a text only into the
    // editable token at the selection start.
    BOOL CanPaste() const;
    CString GetSelectionText() const;
    BOOL CopySelection();
    void ClearSelection();
    BOOL CutSelection();
    BOOL PasteFromClipboard();
    // The expression format's tokens re-bound to this editor and inserted;
    // FALSE when the clipboard holds none that can be read.
    BOOL PasteTokensFromClipboard(IZelClipboard& clipboard);

    // More aggregates than for clauses among the tokens.
    BOOL HasAggregateWithoutFor() const;
    // Outside a report: the expression is one prompt (not a catalog prompt
    // reference) and nothing else.
    BOOL IsSinglePromptExpression() const;

    // Hooks of the token edit.
    void OnTokensChanged(BOOL reparse) override;
    BOOL AnnotateToken(CToken& token) override;
    // A double click: the token at the caret is selected; a prompt token's
    // prompt opens in the prompt editor, and every token of that prompt
    // follows what was confirmed there.
    void OnEditorDblClk();
    // The keys the editor handles before the token edit's rules.
    void OnEditorKey(TokenEditKey key, BOOL enter = FALSE);

    // Removes the blanks (and a string's apostrophes) around a constant's
    // text, and turns a number's decimal separator into a point.
    static CString StripConstantText(const CString& text, int tokenId, char decimalSeparator);

private:
    void LoadTokens(AtExpr& expression);
    void CommitTokens();
    int ParseTokens(BOOL refreshEndHint, BOOL updateEndHint = TRUE);
    void UpdateEndTokenHint(const std::vector<AtExprToken*>& tokens, BOOL refresh);
    void UpdatePaletteStates();
    BOOL UpdateFolderStates(TokFolder& folder, const AtExprToken* token, DWORD w1, DWORD w2, WORD mask);
    void AutoInsertSingleChoice();
    void SetHint(const CString& text);
    void AfterInsertion();
    void Post(int command, const void* data);
    CExprEditToken* EditTokenAt(int index) const;
    void InsertConstant(int command);
    void InsertTemplate(std::vector<AtExprToken*> tokens);
    void InsertDataItem(int index);
    void PickColumnValues();
    AtExprToken* ChoosePrompt(WORD typeMask);
    AtExprToken* ChooseDataSet(WORD typeMask);
    void ClearExpression();
    BOOL IsDataItemEnabled(int index, DWORD w1, DWORD w2, WORD mask) const;
    BOOL IsColumnRefItemEnabled(const ExprDataItem& item, DWORD w2, WORD mask) const;

    IExprEditHost* m_host = nullptr;
    ExprEditContext m_context;
    int m_kind = kDefaultKind;
    BOOL m_emptyAllowed = FALSE;
    BOOL m_guided = FALSE;
    int m_valid = 0;
    BOOL m_defaultName = FALSE;
    CString m_name;
    AtExpr* m_working = nullptr;   // owned until detached
    const AtExpr* m_callers = nullptr;
    AtExprEOExpr* m_end = nullptr;  // owned
    std::vector<ExprDataItem> m_dataItems;
    std::unique_ptr<TokenList> m_palette;
    unsigned m_paletteGeneration = 0;
    TokFolder* m_constantsFolder = nullptr;
    std::vector<TokNode*> m_rootConstants;
    const TokToken* m_singleLeaf = nullptr;
    BOOL m_singleLeafFound = FALSE;
    const TokNode* m_paletteSelection = nullptr;
    std::vector<int> m_buttonCommands;
    std::map<int, BOOL> m_buttonStates;
    CString m_hint;
    BOOL m_placeholderReferences = FALSE;
    std::deque<std::pair<int, const void*>> m_posted;
};
