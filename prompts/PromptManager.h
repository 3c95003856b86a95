// PromptManager: the short-lived working object through which the rest of
// the system handles the prompts of one query, meta-query or catalog. A
// caller makes it on the stack, binds it to its owner, asks it something and
// lets it go. It keeps its own copy of the owner's prompt list and writes the
// list back into the owner whenever it changes it.
//
// Around that list it offers: adding without listing a prompt twice, finding
// prompts by name (exactly), unique names; where a prompt is used and
// removing unused ones; report pick lists whose source reports lead back to
// the report being run (checked with a visited set, so that a ring of
// sources that avoids the active report ends too); the work of the prompt
// management dialog (backup copies, commit, revert, order); re-binding the
// prompt tokens of dropped expressions; asking and answering (answer lists,
// automation's pending answers, batched answers, linked queries); and the
// editing commands of the definition, management and cascade dialogs.
//
// The dialogs come with the windowed program: the manager opens them through
// IPromptDialogs (PromptDialogs.h).
//
// User-interface thread only.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "AtPromptHolder.h"
#include "CollArrays.h"
#include "CollLists.h"
#include "CString.h"
#include "ObjectID.h"
#include "PromptDefinition.h"
#include "PromptOwners.h"
#include "wintypes.h"

class AtExpr;
class AtExprToken;
class AtNode;
class CBatchedPromptValue;
class CMapStringToOb;
class CStringList;
class FileLocation;

// Prompt kind numbers of the manager and the dialogs.
namespace PromptKind {
constexpr int None = 0;
constexpr int TypeIn = 1;
constexpr int FilePickList = 2;
constexpr int ReportPickList = 3;
constexpr int CatalogPickList = 4;
constexpr int Parameter = 5;
constexpr int DataSet = 6;
}  // namespace PromptKind

// The kind number of a prompt (0 for none).
int PromptKindOf(const AtPrompt* prompt);

// TRUE when text is a valid value of the data type (2 number, with the
// user's decimal separator and blanks around it; 3 any text; 4 to 7 a date,
// time, date-time or interval in the program's form).
BOOL IsValidPromptValueText(const CString& text, int dataType);

// Data-type masks: every type, and the six value types.
constexpr WORD kAllPromptTypes = 510;
constexpr WORD kValuePromptTypes = 252;

// One entry of the cascade of a report pick list: a prompt of a source
// report, with the index of the entry whose source report holds it.
struct PromptProperty {
    CString name;
    int kind = 0;
    std::unique_ptr<PromptDefinition> definition;
    int index = 0;
    int parentIndex = -1;
};

// The pairs of a kind choice of the definition dialog: message and kind.
struct PromptKindChoice {
    UINT messageId;
    int kind;
};

class PromptManager {
public:
    // Unbound; every type allowed; dialogs allowed.
    PromptManager();
    // Bound to a query: the collected prompts are a copy of its list; the
    // report document is the active report when attachReport is set.
    explicit PromptManager(IPromptQuery* query, WORD typeMask = kAllPromptTypes, BOOL dialogsAllowed = TRUE,
                           BOOL attachReport = TRUE);
    PromptManager(IPromptQuery* query, AtPrompt* prompt, WORD typeMask = kAllPromptTypes,
                  BOOL dialogsAllowed = TRUE, BOOL attachReport = TRUE);
    // Bound to a catalog's folder tree (prompts stored in the catalog).
    explicit PromptManager(AtNode* folderTree, WORD typeMask = kAllPromptTypes, BOOL dialogsAllowed = TRUE);
    PromptManager(AtNode* folderTree, AtPrompt* prompt, WORD typeMask = kAllPromptTypes,
                  BOOL dialogsAllowed = TRUE);
    // Bound to a meta-query.
    explicit PromptManager(IPromptMetaQuery* metaQuery, WORD typeMask = kAllPromptTypes,
                           BOOL dialogsAllowed = TRUE);
    PromptManager(IPromptMetaQuery* metaQuery, AtPrompt* prompt, WORD typeMask = kAllPromptTypes,
                  BOOL dialogsAllowed = TRUE);
    ~PromptManager();
    PromptManager(const PromptManager&) = delete;
    PromptManager& operator=(const PromptManager&) = delete;

    // ================================================================ binding
    // Back to the freshly constructed state (the holders, the exchange and
    // the bindings stay); answers 0.
    int Reset();
    void BindToQuery(IPromptQuery* query);
    void BindToMetaQuery(IPromptMetaQuery* metaQuery);
    BOOL IsQueryBound() const { return (m_query != nullptr || m_metaQuery != nullptr) && m_folderTree == nullptr; }
    BOOL IsCatalogBound() const { return m_query == nullptr && m_metaQuery == nullptr && m_folderTree != nullptr; }
    IPromptQuery* GetQuery() const { return m_query; }
    IPromptMetaQuery* GetMetaQuery() const { return m_metaQuery; }
    void SetDialogsAllowed(BOOL allowed) { m_dialogsAllowed = allowed ? 1 : 0; }
    BOOL AreDialogsAllowed() const { return m_dialogsAllowed != 0; }
    // The report the manager works in (null when none): the bound query's
    // own report when the manager attaches one.
    IPromptReport* GetReport() const { return m_report; }
    void SetReport(IPromptReport* report) { m_report = report; }
    // The report being run: the outermost query's of the present run, else
    // the bound query's own; null when neither belongs to a report.
    IPromptReport* GetReportBeingRun() const;

    // ================================================================ the prompt list
    AtPromptHolder::List& GetPromptHolders() { return m_collected; }
    BOOL HasPrompts() const { return !m_collected.IsEmpty(); }
    // 1 when added (and written back), 0 otherwise; a catalog-bound manager
    // adds without any test.
    int AddPrompt(const AtPromptHolder& holder);
    // The first collected prompt of exactly that name; empty when none.
    AtPromptHolder FindPrompt(const char* name) const;
    BOOL HasPromptNamed(const char* name) const;
    // Name, Name_1, Name_2 ... whichever no collected prompt bears.
    void MakeUniqueName(CString& name) const;
    // One line (message, ": " subject, "\r\n") per place of the bound query
    // or meta-query that uses the prompt of that name.
    void GetPromptUsage(const char* name, CString& usage) const;
    // Removes superseded prompts, and parameter, data-set and catalog
    // prompts that nothing uses (query binding only).
    void RemoveUnusedPrompts();
    // Empties the list and the bound query's.
    void ClearQueryPrompts();
    // TRUE when a report pick list's source leads back to reportPath, to
    // the active report or into a ring of sources.
    BOOL CheckReportPickListSources(const char* reportPath);
    // 0 unusable, 1 usable, 2 circular.
    int CheckReportSource(const char* sourcePath, const char* originPath);
    // Applies the dialog's order of names; TRUE when the order changed.
    BOOL ApplyPromptOrder(const CStringList& names, BOOL markDocument);
    // The parameter prompt of a query column, made when there is none.
    AtPromptHolder ParameterPromptForColumn(const char* name, const ObjectID& columnId, int columnDataType);
    // Re-points the prompt tokens of a dropped or pasted expression to the
    // prompts already listed.
    void RebindDroppedPromptTokens(AtExpr* expression);

    // ================================================================ management dialog
    // FALSE when a prompt could not be copied (the management dialog then
    // does not open: its Cancel could not bring that prompt back).
    BOOL ClonePrompts();
    void CommitManagedPrompts();
    void RevertManagedPrompts();
    // The prompt chosen in the management dialog; empty when cancelled or
    // when dialogs are off.
    AtPromptHolder ManagePrompts();
    // The changed flag after the management dialog in its editing mode.
    BOOL EditPrompts();
    const AtPromptHolder::List& GetRemovedPrompts() const { return m_removed; }
    const PromptExchange& GetExchange() const { return m_exchange; }

    // ================================================================ asking and answering
    BOOL HasPromptsToAsk();
    BOOL FilterSourcesHavePrompts();
    void CollectAnswerablePrompts(AtPromptHolder::List& prompts);
    void ListAnswerablePrompts(AtPromptHolder::List& prompts) const;
    // Answers the bound query's prompts from the active report's pending
    // answers; 1 done or nothing to do, 0 failure.
    int SyncWithQuery();
    void ApplyAnswerList(const AtPromptHolder::List& prompts, CStringList& answers, POSITION& position);
    // The values of one answer: each piece between unescaped commas for a
    // prompt that takes several values, else the whole answer as one.
    static void SplitValueList(CStringArray& values, const CString& answer, BOOL bMultiValue);
    void CaptureBatchedValues(BatchedPromptValues& values);
    BOOL BatchedValuesMatch(const BatchedPromptValues& values);
    void ApplyBatchedValues(const BatchedPromptValues& values);
    // Every entry goes into the batched values of the batch operation's
    // report (replacing an entry of its name), or comes from there into
    // values; nothing happens without such a report.
    static void CopyBatchedValuesToReport(const BatchedPromptValues& values);
    static void CopyBatchedValuesFromReport(BatchedPromptValues& values);
    void ClearBatchedPromptTokens();
    BOOL ReaskPrompts();
    BOOL ResetCascadingPickLists();
    BOOL HasPromptExpressions();
    BOOL HasParameterPrompts() const;
    // Linked queries of one report: parameter prompts that take their values
    // from the bound query's current row.
    BOOL IsColumnLinked(const ObjectID& columnId);
    BOOL SharesParameters(IPromptQuery& other);
    BOOL FindLinkedQueries(const std::vector<IPromptQuery*>& queries);
    void PropagateParameterValues(const IPromptRow& row);
    const std::vector<IPromptQuery*>& GetLinkedQueries() const { return m_linkedQueries; }

    // ================================================================ editing
    void SetCurrentPrompt(const char* name);
    void SelectPrompt(const AtPromptHolder& holder);
    void SetSelectedName(const char* name) { m_selectedName = name != nullptr ? name : ""; }
    const CString& GetSelectedName() const { return m_selectedName; }
    CString GetSelectedPromptName() const;
    CString GetSelectedPromptShortName() const;
    BOOL IsSelectedNameCatalogReference() const;
    BOOL IsWorkingPromptCatalogReference() const;
    void GetQueryName(CString& name) const;
    void ListPromptNames(CStringList& names) const;
    AtPromptHolder& GetSelectedPrompt() { return m_selected; }
    AtPromptHolder& GetWorkingPrompt() { return m_working; }
    WORD GetTypeMask() const { return m_typeMask; }
    void SetTypeMask(WORD mask) { m_typeMask = mask; }
    WORD GetInitialTypeMask() const { return m_initialTypeMask; }
    int GetEditedKind() const { return m_editedKind; }
    void SetEditedKind(int kind) { m_editedKind = kind; }
    BOOL IsChanged() const { return m_changed != 0; }

    BOOL NewPrompt();
    BOOL EditPrompt(BOOL allowChanges);
    BOOL DeletePrompt(const char* name);
    BOOL EditCascade();
    BOOL EditCascadeEntry(int index);

    PromptDefinition* GetDefinition() const { return m_definition.get(); }
    void SetDefinition(std::unique_ptr<PromptDefinition> definition) { m_definition = std::move(definition); }
    void LoadDefinition();
    std::unique_ptr<PromptDefinition> MakeDefinition(int kind, const AtPrompt* prompt) const;
    void ApplyDefinition(int kind, BOOL update);
    void InitNewDefinition();
    void SetKindOf(const AtPrompt* prompt) { m_editedKind = PromptKindOf(prompt); }
    std::vector<PromptKindChoice> GetKindChoices() const;
    AtNode* GetSourceBase() const;

    const std::vector<std::unique_ptr<PromptProperty>>& GetCascadeList() const { return m_cascade; }
    PromptDefinition* FindCascadeDefinition(int index) const;
    int GetCascadeKind(int index) const;
    BOOL IsCascading() const { return m_cascading != 0; }
    void SetCascading(BOOL cascading) { m_cascading = cascading ? 1 : 0; }
    void ClearCascadeList() { m_cascade.clear(); }
    void BuildCascadeList();

    // Checks and services of the definition dialog.
    BOOL CheckKindFields(int kind, BOOL skipReset);
    BOOL IsNameOfOtherPrompt(BOOL force) const;
    BOOL HasValidDefault() const;
    BOOL IsValidDefault() const;
    static BOOL DataFileExists(const char* path);
    BOOL HasDataFile() const;
    BOOL IsSameReport(const char* path) const;
    BOOL IsValidSourceReport(CString& path);
    int HasValidReportSource();
    BOOL HasValueColumn() const;
    void CollectSourceColumns(const char* path, std::vector<std::pair<CString, int>>& columns);
    BOOL SourceHasPrompts();
    void OnDataTypeChanged(int dataType);
    void SetCatalogValueColumn(AtNode* item);
    void SetCatalogDisplayColumn(AtNode* item);
    static BOOL IsNonFolderItemWithoutPrompts(AtNode* item);
    static BOOL IsValueItemWithoutPrompts(AtNode* item);

private:
    void Init(WORD typeMask, BOOL dialogsAllowed);
    void WriteBack();
    // The prompt list of the bound query, else meta-query (null when none).
    const AtPromptHolder::List* OwnerPromptList() const;
    void AppendPromptUsage(const AtPrompt& prompt, AtExpr* expression, UINT messageId, const CString* subject,
                           CString& usage) const;
    // The filters in the order of the usage texts and answers (see the
    // Parts): null entries for those the owner lacks; FALSE when the owner
    // reports no filters at all.
    BOOL GetFourFilters(AtExpr* filters[4]) const;
    // Where source reports are looked for: the open catalog's location when
    // catalog-bound, the report's when query-bound; null otherwise.
    FileLocation* BaseLocation() const;
    // The report file at sourcePath, located from the base; 0, 1 or 2 as
    // CheckReportSource, with the report opened when usable.
    int CheckSource(const CString& sourcePath, const char* originPath, std::set<CString>& visited, int depth);
    BOOL SourceLeadsBack(IPromptQuery& query, const CString& locatedPath, const char* originPath,
                         std::set<CString>& visited, int depth);
    // Opens the report at path (located as the sources are); null when it
    // cannot be found or opened.
    std::unique_ptr<IPromptReport> OpenSourceReport(const CString& path, CString* locatedPath);
    void AddCascadeEntries(const AtPrompt& prompt, int& nextIndex, int parentIndex, std::set<CString>& visited);
    BOOL ExpressionSourceHasPrompts(AtExpr* expression);
    void ApplyCommonDefinition(AtPrompt& prompt) const;
    // The selected name's usage is empty: the prompt may take any value type.
    void WidenTypeMaskWhenUnused();
    // Not superseded, not a parameter or data-set prompt: a prompt a user
    // answers.
    static BOOL IsAnswerableKind(const AtPrompt* prompt);

    AtPromptHolder m_working;
    AtPromptHolder m_selected;
    IPromptQuery* m_query = nullptr;
    IPromptMetaQuery* m_metaQuery = nullptr;
    int m_dialogsAllowed = 1;
    IPromptReport* m_report = nullptr;
    std::vector<std::unique_ptr<PromptProperty>> m_cascade;
    AtPromptHolder::List m_collected;
    AtPromptHolder::List m_removed;
    AtPromptHolder::List m_backup;
    std::map<AtPrompt*, AtPromptHolder> m_copies;
    PromptExchange m_exchange;
    std::vector<IPromptQuery*> m_linkedQueries;
    CString m_selectedName;
    WORD m_typeMask = kAllPromptTypes;
    WORD m_initialTypeMask = kAllPromptTypes;
    std::unique_ptr<PromptDefinition> m_definition;
    int m_editedKind = 0;
    int m_changed = 0;
    AtNode* m_folderTree = nullptr;
    int m_cascading = 0;
};

// The process-wide two-way map between prompts and their copies that the
// query builders consult. No operation of the system records pairs, so
// every lookup answers an empty holder; it is kept for the builders' side.
class PromptCopyMap {
public:
    static PromptCopyMap& Instance();
    // TRUE when both insertions were new.
    BOOL Add(const AtPromptHolder& prompt, const AtPromptHolder& copy);
    AtPromptHolder FindCopy(const AtPromptHolder& prompt) const;
    AtPromptHolder FindPromptOfCopy(const AtPromptHolder& copy) const;
    void Clear();

private:
    std::map<AtPrompt*, AtPromptHolder> m_copies;
    std::map<AtPrompt*, AtPromptHolder> m_prompts;
};
