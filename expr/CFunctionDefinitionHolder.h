// One function definition of a function definition table: the function's
// name and texts, its argument and result types, how a call is written (the
// call tokens) and what the function means, as token lists in program form
// and in database form. A call of the function is a user-function token
// (AtExprUserFunctionToken) that points at the definition and expands it
// when SQL is generated.
//
// A definition owns the tokens of its three lists and its same-type groups.
// Definitions travel inside stored expressions as objects of their own
// (the embedded copy of a user-function token) and fill the cache files of
// the tables.
#pragma once

#include "CString.h"
#include "CollArrays.h"
#include "CollLists.h"
#include "ZelObject.h"
#include "wintypes.h"

#include <memory>
#include <vector>

class MFCArchive;

// Where a definition is evaluated (the parser's rule for user functions).
namespace FnDefKind {
constexpr int Program = 0;            // built-in definition, evaluated by the program
constexpr int Database = 1;           // database function, evaluated by the database
constexpr int Overridden = 2;         // built-in definition replaced by database terms
constexpr int SupportedAsIs = 3;      // built-in function the database supports unchanged
constexpr int DatabaseLocalArgs = 4;  // evaluated by the database over local arguments
}  // namespace FnDefKind

class CFunctionDefinitionHolder : public ZelObject {
    DECLARE_SERIAL(CFunctionDefinitionHolder)
public:
    static constexpr int kDefaultCopyMode = 3;  // ZEL_ARCHIVE_DEEP_COPY

    CFunctionDefinitionHolder();
    ~CFunctionDefinitionHolder() override;

    // ---- token lists: the Set forms take every token of list (leaving it
    // empty) after deleting the tokens held; the Copy forms append deep
    // copies.
    void SetCallTokens(CObList& list);
    void SetDefinitionTokens(CObList& list);
    void SetDatabaseDefinitionTokens(CObList& list);
    // Copies are made through an in-memory archive of the given mode
    // (ArchiveMode.h); the default is the plain deep copy.
    void CopyCallTokens(CObList& list, int archiveMode = kDefaultCopyMode) const;
    // databaseForm: the database definition tokens, else the program ones.
    void CopyDefinitionTokens(CObList& list, BOOL databaseForm, int archiveMode = kDefaultCopyMode) const;
    const CObList& GetCallTokens() const { return m_callTokens; }
    const CObList& GetDefinitionTokens() const { return m_definitionTokens; }
    const CObList& GetDatabaseDefinitionTokens() const { return m_databaseTokens; }

    // ---- fields
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    // The display name, or the name when it is empty.
    CString GetDisplayName() const { return m_displayName.IsEmpty() ? m_name : m_displayName; }
    void SetDisplayName(const CString& name) { m_displayName = name; }
    const CString& GetHelpText() const { return m_helpText; }
    void SetHelpText(const CString& text) { m_helpText = text; }
    int GetArgumentCount() const { return m_argumentCount; }
    void SetArgumentCount(int count) { m_argumentCount = count; }
    int GetResultType() const { return m_resultType; }
    void SetResultType(int type) { m_resultType = type; }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    BOOL IsRestricted() const { return m_restricted != 0; }
    void SetRestricted(BOOL restricted) { m_restricted = restricted ? 1 : 0; }

    // The restricted masks or the plain ones.
    const CUIntArray& GetArgumentTypes(BOOL restricted) const {
        return restricted ? m_restrictedTypes : m_argumentTypes;
    }
    void SetArgumentTypes(const CUIntArray& masks) { m_argumentTypes.Copy(masks); }
    void SetRestrictedArgumentTypes(const CUIntArray& masks) { m_restrictedTypes.Copy(masks); }
    // The mask of one argument; 0 for an index outside the array.
    WORD GetArgumentType(int index, BOOL restricted) const;

    // ---- argument groups
    // The two group sizes, then one same-type group per type letter in the
    // order of the letters' first appearance among the arguments; the group
    // of resultLetter becomes the result group (-1 when the letter is 0 or
    // no argument carries it).
    void SetArgumentGroups(int plainCount, int markedCount, WORD resultLetter, const CWordArray& letters);
    int GetMarkedGroupArgCount() const { return m_markedCount; }
    int GetPlainGroupArgCount() const { return m_plainCount; }
    int GetSameTypeGroupCount() const { return static_cast<int>(m_groups.size()); }
    // Fills positions with the group's zero-based argument positions and
    // answers their number (0 for an index outside the groups).
    int GetSameTypeGroup(int index, CWordArray& positions) const;
    int GetResultTypeGroup() const { return m_resultGroup; }

    void Serialize(MFCArchive& ar) override;

private:
    static void ReleaseTokens(CObList& list);
    static void MoveTokens(CObList& from, CObList& to);
    static void AppendCopies(const CObList& from, CObList& to, int archiveMode);
    static void SerializeMasks(MFCArchive& ar, CUIntArray& masks);

    unsigned m_restricted = 0;
    int m_argumentCount = 0;
    CString m_name;
    CString m_helpText;
    CObList m_callTokens;
    CObList m_definitionTokens;
    CObList m_databaseTokens;
    int m_resultType = 0;
    CUIntArray m_argumentTypes;
    CUIntArray m_restrictedTypes;
    int m_kind = FnDefKind::Program;
    CString m_displayName;
    int m_markedCount = 0;
    int m_plainCount = 0;
    int m_resultGroup = -1;
    std::vector<std::unique_ptr<CWordArray>> m_groups;
};
