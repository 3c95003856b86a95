/*
 * Builds one database's function table out of the built-in table and that database's definition
 * file. ReadDefinitions first refreshes the list of supported functions, then runs three readers,
 * each filling its own map pair: copies of the built-in definitions adapted in place, clones of
 * common functions the file lists, and definitions built from the file alone. The readers check
 * database terms against the supported list, and an empty list lets everything through. The same
 * list is written to the cache, so that a change in what the database supports shows when the
 * cache is loaded.
 */
#include "CDatabaseFunctionDefinitionTable.h"

#include "ArchiveMode.h"
#include "AtExprFunctionTokens.h"
#include "AtExprReferenceTokens.h"
#include "AtExprUserFunctionToken.h"
#include "CBuiltInFunctionDefinitionTable.h"
#include "CFunctionDefinitionHolder.h"
#include "Cloning.h"
#include "ExprTokenIds.h"
#include "FunctionDefinitionFile.h"
#include "FunctionDefinitionStrings.h"
#include "FunctionTables.h"
#include "MFCArchive.h"
#include "ZelProduct.h"

IMPLEMENT_DYNCREATE(CDatabaseFunctionDefinitionTable, CFunctionDefinitionTable)

namespace {

CString SectionName(UINT id) { return LoadFunctionDefinitionText(id); }

// A database code names a definition file: two capitals or digits.
bool IsDatabaseCodeText(const CString& code) {
    // "D2" passes; "d2" fails on its small letter and "ODB" on its length.
    if (code.GetLength() != 2) return false;
    for (char c : code.View())
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

// The list holds bare pointers and does not release them itself, so each token is taken out and
// its reference given up here. Callers use this for tokens that no definition has taken over.
void ReleaseTokens(CObList& tokens) {
    while (!tokens.IsEmpty()) static_cast<AtExprToken*>(tokens.RemoveHead())->Release();
}

}  // namespace

CDatabaseFunctionDefinitionTable::CDatabaseFunctionDefinitionTable() = default;

CDatabaseFunctionDefinitionTable::CDatabaseFunctionDefinitionTable(
    CBuiltInFunctionDefinitionTable* builtIn, const CString& databaseName, const CString& databaseCode,
    IFunctionTableDatabase* database, UINT fileStringId, UINT builtInSectionId, UINT commonSectionId,
    UINT specificSectionId)
    : CFunctionDefinitionTable(fileStringId), m_builtInSectionId(builtInSectionId),
      m_commonSectionId(commonSectionId), m_specificSectionId(specificSectionId), m_databaseName(databaseName),
      m_databaseCode(databaseCode), m_builtIn(builtIn), m_database(database) {
    // This has to run before the definition file's path is asked for, since the code is the first
    // part of that file's name. The code and the database pointer are already set by the
    // initializers.
    ResolveDatabaseCode();
}

// Called here because the base destructor can no longer reach this override, and the six maps are
// destroyed before it runs.
CDatabaseFunctionDefinitionTable::~CDatabaseFunctionDefinitionTable() { RemoveAllDefinitions(); }

void CDatabaseFunctionDefinitionTable::RemoveAllDefinitions() {
    DeleteDefinitions(m_adaptedNames, m_adaptedDisplayNames);
    DeleteDefinitions(m_commonNames, m_commonDisplayNames);
    DeleteDefinitions(m_specificNames, m_specificDisplayNames);
}

void CDatabaseFunctionDefinitionTable::Serialize(MFCArchive& ar) {
    // The order of the three pairs is the archive's layout and has to stay the same for writing
    // and reading.
    CFunctionDefinitionTable::Serialize(ar);
    SerializeDefinitionMaps(ar, m_adaptedNames, m_adaptedDisplayNames);
    SerializeDefinitionMaps(ar, m_commonNames, m_commonDisplayNames);
    SerializeDefinitionMaps(ar, m_specificNames, m_specificDisplayNames);
}

// ---------------------------------------------------------------- lookups

BOOL CDatabaseFunctionDefinitionTable::LookupFunction(const CString& name, CFunctionDefinitionHolder*& definition) const {
    // The first hit wins, so an adapted built-in hides a common or specific function of the same
    // name, and a common one hides a specific one.
    return LookupIn(m_adaptedNames, name, definition) || LookupIn(m_commonNames, name, definition) ||
           LookupIn(m_specificNames, name, definition);
}

BOOL CDatabaseFunctionDefinitionTable::LookupFunctionByDisplayName(const CString& name,
                                                                   CFunctionDefinitionHolder*& definition) const {
    return LookupIn(m_adaptedDisplayNames, name, definition) || LookupIn(m_commonDisplayNames, name, definition) ||
           LookupIn(m_specificDisplayNames, name, definition);
}

void CDatabaseFunctionDefinitionTable::CollectFunctions(CObList& list) const {
    CollectFrom(m_adaptedNames, list);
    CollectDatabaseFunctions(list);
}

BOOL CDatabaseFunctionDefinitionTable::LookupDatabaseFunction(const CString& name,
                                                              CFunctionDefinitionHolder*& definition) const {
    return LookupIn(m_commonNames, name, definition) || LookupIn(m_specificNames, name, definition);
}

void CDatabaseFunctionDefinitionTable::CollectDatabaseFunctions(CObList& list) const {
    CollectFrom(m_commonNames, list);
    CollectFrom(m_specificNames, list);
}

BOOL CDatabaseFunctionDefinitionTable::HasDefinitions() const {
    return !m_adaptedNames.IsEmpty() || !m_commonNames.IsEmpty() || !m_specificNames.IsEmpty();
}

AtExprToken* CDatabaseFunctionDefinitionTable::CreateFunctionToken(const CString& word, BOOL databaseFunctions) {
    CFunctionDefinitionHolder* definition = nullptr;
    // With databaseFunctions set, the adapted built-ins are left out, so a name found only among
    // them gives null here although the general lookup would find it.
    const BOOL found = databaseFunctions ? LookupDatabaseFunction(word, definition) : LookupFunction(word, definition);
    return found && definition ? new AtExprUserFunctionToken(definition) : nullptr;
}

void CDatabaseFunctionDefinitionTable::EnsureLoaded() {
    // A filled adapted map is left alone, which keeps the restrictions and overrides that reading
    // has put on its definitions. Without a built-in table there is nothing to copy, and the map
    // stays empty.
    if (!m_adaptedNames.IsEmpty() || !m_builtIn) return;
    CObList builtIns;
    m_builtIn->CollectFunctionDefinitions(builtIns);
    AddCopies(builtIns, m_adaptedNames, m_adaptedDisplayNames);
}

// ---------------------------------------------------------------- the database

BOOL CDatabaseFunctionDefinitionTable::AsksSupportedFunctions(const CString& code) {
    // The comparison uses the code as resolved: a table created with "SY" whose database reports
    // "OR" counts as one that asks.
    static const char* const kCodes[] = {"OD", "D2", "CT", "MS", "IF", "OR"};
    for (const char* c : kCodes)
        if (code == c) return TRUE;
    return FALSE;
}

void CDatabaseFunctionDefinitionTable::ResolveDatabaseCode() {
    // Another code is kept as given. Once "SY" has been replaced, a further call changes nothing;
    // without a database it stays "SY".
    if (m_databaseCode != "SY" || !m_database) return;
    const CString backEnd = m_database->GetBackEndDataBaseType();
    // The type takes the code's place in the definition file's name: only a
    // code of two capitals or digits is taken.
    if (IsDatabaseCodeText(backEnd)) m_databaseCode = backEnd;
}

void CDatabaseFunctionDefinitionTable::RefreshSupportedFunctions() {
    // For a code that does not ask, the list is emptied, because the support checks take an empty
    // list as no restriction at all.
    if (!AsksSupportedFunctions(m_databaseCode)) {
        m_supportedFunctions.RemoveAll();
        return;
    }
    // A filled list means the database has already answered. An empty answer leaves the list
    // empty, so the next call asks again.
    if (!m_supportedFunctions.IsEmpty() || !m_database) return;
    const CString text = m_database->GetSupportedFunctions();
    int start = 0;
    // Cuts the text at semicolons and drops empty pieces. "A;;B" gives "A" from 0 to 1, nothing at
    // 2 where end equals start, then "B" from 3 to the text's end at 4, since no further semicolon
    // is found. The last piece thus needs no semicolon after it. Blanks are not trimmed and become
    // part of the name.
    while (start < text.GetLength()) {
        int end = text.Find(';', start);
        if (end < 0) end = text.GetLength();
        if (end > start) m_supportedFunctions.AddTail(text.Mid(start, end - start));
        start = end + 1;
    }
}

CString CDatabaseFunctionDefinitionTable::GetSupportedFunctionText() const {
    CString text;
    // The text is rebuilt from the list, not kept from the database's answer: "A;;B" comes back as
    // "A;B;". Both sides of the cache comparison go through this form, so stray semicolons do not
    // matter, but a changed order of names does.
    for (POSITION pos = m_supportedFunctions.GetHeadPosition(); pos;) text += m_supportedFunctions.GetNext(pos) + ";";
    return text;
}

BOOL CDatabaseFunctionDefinitionTable::ArePassThroughFunctionsSupported(const CObList& tokens) const {
    // An empty list means that nothing is known about the database's functions, not that it has
    // none, so the tokens are accepted.
    if (m_supportedFunctions.IsEmpty()) return TRUE;
    for (POSITION pos = tokens.GetHeadPosition(); pos;) {
        const auto* token = static_cast<const AtExprToken*>(tokens.GetNext(pos));
        // Only tokens with this id are database calls; the test also guards the cast below, which
        // does no check of its own.
        if (token->GetId() != TokId::DatabasePassThroughFunction) continue;
        const auto* call = static_cast<const AtExprDatabasePassThroughFunctionToken*>(token);
        if (!m_supportedFunctions.Find(call->GetFunctionName())) return FALSE;
    }
    return TRUE;
}

BOOL CDatabaseFunctionDefinitionTable::AreFunctionsSupported(const CFunctionDefinitionHolder& definition) const {
    if (m_supportedFunctions.IsEmpty()) return TRUE;
    const CObList& tokens = definition.GetDefinitionTokens();
    for (POSITION pos = tokens.GetHeadPosition(); pos;) {
        const CObject* token = tokens.GetNext(pos);
        // Works on the program form of the definition, where functions are AtExprFunctionToken
        // objects or of a class derived from it; operands and other tokens are passed over.
        if (!token->IsKindOf(RUNTIME_CLASS(AtExprFunctionToken))) continue;
        CString name;
        static_cast<const AtExprToken*>(token)->GetText(name, nullptr);
        // The list is searched for the whole name, so a blank around the token's text would make a
        // supported function look unsupported.
        name.Trim();
        if (!m_supportedFunctions.Find(name)) return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------- cache

BOOL CDatabaseFunctionDefinitionTable::LoadCached(MFCArchive& ar) {
    // StoreCached writes no text for these codes, so none may be read: taking a string here would
    // eat into the data that follows in the archive. The two methods must keep the same condition.
    if (!AsksSupportedFunctions(m_databaseCode)) return TRUE;
    RefreshSupportedFunctions();
    CString cached;
    ar.ReadString(cached);
    // FALSE tells that the database's functions differ from those in force when the cache was
    // written. Definitions in it may then have been kept or dropped wrongly for the present list.
    return cached == GetSupportedFunctionText();
}

void CDatabaseFunctionDefinitionTable::StoreCached(MFCArchive& ar) {
    if (!AsksSupportedFunctions(m_databaseCode)) return;
    RefreshSupportedFunctions();
    ar.WriteString(GetSupportedFunctionText());
}

void CDatabaseFunctionDefinitionTable::GetDefinitionFilePath(CString& path) {
    // The resolved code stands directly before the text of the file string, with nothing between
    // them: for "D2" the file name is "D2" followed by that text.
    path = CString(ZelGetProgramFolder()) + "/" + m_databaseCode + SectionName(m_fileStringId);
}

void CDatabaseFunctionDefinitionTable::GetBuiltInDefinitionFilePath(CString& path) const {
    path = CString(ZelGetProgramFolder()) + "/" + SectionName(IDS_FUNCDEF_BUILTIN_FILE);
}

BOOL CDatabaseFunctionDefinitionTable::IsCacheOutOfDate(const CString& definitionPath, const CString& cachePath,
                                                         BOOL& missing) {
    // No definition file, no cache, or a newer definition file: as for
    // every table. The cache also holds copies of the built-in definitions.
    if (CFunctionDefinitionTable::IsCacheOutOfDate(definitionPath, cachePath, missing) || missing) return !missing;
    long long cacheTime = 0;
    long long builtInTime = 0;
    CString builtInPath;
    GetBuiltInDefinitionFilePath(builtInPath);
    GetModificationTime(cachePath, cacheTime);
    // A built-in file whose time cannot be read counts as a reason to rebuild. Equal times do not:
    // only a strictly later built-in file makes the cache out of date.
    return !GetModificationTime(builtInPath, builtInTime) || builtInTime > cacheTime;
}

// ---------------------------------------------------------------- reading

BOOL CDatabaseFunctionDefinitionTable::ReadDefinitions(const CString& path) {
    const FunctionDefinitionFile file(path);
    // The list must be fresh before the readers run, as each of them decides by it which
    // definitions to keep.
    RefreshSupportedFunctions();
    // The three results are stored before they are combined, so that a success in one reader does
    // not keep the next from running.
    const BOOL adapted = ReadOverriddenBuiltIns(file);
    const BOOL common = ReadAvailableCommonFunctions(file);
    const BOOL specific = ReadDatabaseSpecificFunctions(file);
    return adapted || common || specific;
}

WORD CDatabaseFunctionDefinitionTable::ReadArguments(const FunctionDefinitionFile& file,
                                                     const CFunctionDefinitionHolder& definition,
                                                     const TypeNameTable& types, CUIntArray& masks) {
    masks.RemoveAll();
    const int count = definition.GetArgumentCount();
    // A function without arguments gives nothing to read: it counts as
    // listed without arguments.
    WORD verdict = FnDefError::ArgumentMissing;
    bool oneRead = false;
    for (int n = 1; n <= count; ++n) {
        CUIntArray numbers;
        // The size before the call shows whether the call added a mask. If not, the definition's
        // own mask is added below, so that entry n - 1 still belongs to argument n.
        const INT_PTR before = masks.GetSize();
        const WORD errors = ReadDefinitionParameter(file, definition.GetName(), n, types, FALSE, masks, numbers,
                                                    nullptr, nullptr);
        if (errors == 0) oneRead = true;
        verdict = errors;
        if (masks.GetSize() == before) masks.Add(definition.GetArgumentType(n - 1, FALSE));
    }
    // One good argument outweighs errors in the others. With three arguments of which only the
    // second can be read, the masks are own, read, own and the answer is 0, although verdict holds
    // the third one's errors. If none can be read, the caller sees the bits of the last argument
    // only.
    return oneRead ? 0 : verdict;
}

BOOL CDatabaseFunctionDefinitionTable::ReadOverriddenBuiltIns(const FunctionDefinitionFile& file) {
    TraceDefinitionReader("Reading over ridden built in function definitions\n\r");
    if (m_builtIn) {
        CObList builtIns;
        m_builtIn->CollectFunctionDefinitions(builtIns);
        // The built-ins are copied before the file's section is read, so those it does not mention
        // are in the table too, unchanged. The changes below go to these copies and leave the
        // built-in table as it was.
        AddCopies(builtIns, m_adaptedNames, m_adaptedDisplayNames);
    }
    const std::vector<CString> names = file.ReadKeyNames(SectionName(m_builtInSectionId));
    TraceDefinitionReader("  Number found: %d\n\r", static_cast<int>(names.size()));
    const TypeNameTable types;
    for (const CString& name : names) {
        CFunctionDefinitionHolder* definition = nullptr;
        if (!LookupIn(m_adaptedNames, name, definition)) {
            TraceDefinitionReader("  Function: %s not found in built in list\r\n", name.GetString());
            continue;
        }
        CString text;
        const BOOL hasText = ReadDefinitionText(file, name, text);
        CUIntArray masks;
        const WORD verdict = ReadArguments(file, *definition, types, masks);
        // The name is listed without text or a usable argument. If the argument is missing, the
        // bare listing declares the built-in definition usable as it is, provided its functions
        // are supported. Otherwise the copy stays as it was, with a trace when the argument's type
        // was wrong. A function without arguments also comes here with ArgumentMissing.
        if (!hasText && verdict != 0) {
            if ((verdict & FnDefError::ArgumentMissing) && AreFunctionsSupported(*definition))
                definition->SetKind(FnDefKind::SupportedAsIs);
            else if (verdict & FnDefError::ArgumentType)
                TraceDefinitionReader("  %s: error in a def of a parameter\n\r", name.GetString());
            continue;
        }
        // The restriction is set before the text is parsed, for two reasons: the parse below then
        // gets the restricted masks, and the restriction holds even if the text is rejected.
        if (verdict == 0) {
            definition->SetRestrictedArgumentTypes(masks);
            definition->SetRestricted(TRUE);
        }
        if (!hasText) continue;
        CObList tokens;
        const CUIntArray& argumentMasks = definition->GetArgumentTypes(verdict == 0);
        if (!ParseDefinitionText(text, tokens, definition->GetResultType(), argumentMasks, FALSE, TRUE)) {
            TraceDefinitionReader("  %s: function definition error\r\n", name.GetString());
            continue;
        }
        // Accepted tokens are handed to the definition and not released here. Rejected ones are
        // released, and the definition keeps its earlier kind and tokens.
        if (ArePassThroughFunctionsSupported(tokens)) {
            definition->SetDatabaseDefinitionTokens(tokens);
            definition->SetKind(FnDefKind::Overridden);
        } else {
            TraceDefinitionReader("  %s: function contains unsupported database functions\r\n", name.GetString());
            ReleaseTokens(tokens);
        }
    }
    TraceDefinitionReader("  Number of build in functions: %d\r\n", static_cast<int>(m_adaptedNames.GetCount()));
    return !m_adaptedNames.IsEmpty();
}

BOOL CDatabaseFunctionDefinitionTable::ReadAvailableCommonFunctions(const FunctionDefinitionFile& file) {
    TraceDefinitionReader("Reading available common database functions\n\r");
    const std::vector<CString> names = file.ReadKeyNames(SectionName(m_commonSectionId));
    const TypeNameTable types;
    for (const CString& name : names) {
        CFunctionDefinitionHolder* common = nullptr;
        // The section can only switch on functions the built-in table knows as common; without
        // that table nothing gets past this test.
        if (!m_builtIn || !m_builtIn->LookupCommonFunction(name, common) || !common) {
            TraceDefinitionReader("  %s is not a common database function\n\r", name.GetString());
            continue;
        }
        // The clone is changed below, so it must be deep: the original stays in the built-in
        // table, which also serves lookups of its own.
        CFunctionDefinitionHolder* copy = CloneAs(common, ZEL_ARCHIVE_DEEP_COPY);
        if (!copy) continue;
        CString text;
        const BOOL hasText = ReadDefinitionText(file, name, text);
        CUIntArray masks;
        const WORD verdict = ReadArguments(file, *copy, types, masks);
        BOOL keep = FALSE;
        if (!hasText && verdict != 0) {
            // A bare listing keeps the common definition unchanged if the database supports its
            // functions. When the argument was present but faulty, the ArgumentMissing bit is not
            // set and the function is dropped.
            keep = (verdict & FnDefError::ArgumentMissing) && ArePassThroughFunctionsSupported(copy->GetDatabaseDefinitionTokens());
        } else {
            // Unlike for the built-ins, the masks replace the clone's own argument types. This
            // comes before the parse, which reads them back through GetArgumentTypes(FALSE).
            if (verdict == 0) copy->SetArgumentTypes(masks);
            if (!hasText) {
                keep = ArePassThroughFunctionsSupported(copy->GetDatabaseDefinitionTokens());
            } else {
                CObList tokens;
                // There is no falling back to the common definition: if the file's text does not
                // parse or needs an unsupported function, keep stays FALSE and the function is not
                // offered.
                if (ParseDefinitionText(text, tokens, copy->GetResultType(), copy->GetArgumentTypes(FALSE), FALSE,
                                        TRUE)) {
                    if (ArePassThroughFunctionsSupported(tokens)) {
                        copy->SetDatabaseDefinitionTokens(tokens);
                        keep = TRUE;
                    } else {
                        ReleaseTokens(tokens);
                    }
                } else {
                    TraceDefinitionReader("  %s: function definition error. Override failed.\r\n", name.GetString());
                }
            }
        }
        // The clone ends up either in the maps or released, so each way through the loop settles
        // who holds it.
        if (keep)
            AddDefinition(m_commonNames, m_commonDisplayNames, copy);
        else
            copy->Release();
    }
    TraceDefinitionReader("  Number of common database functions: %d\r\n", static_cast<int>(m_commonNames.GetCount()));
    return !m_commonNames.IsEmpty();
}

BOOL CDatabaseFunctionDefinitionTable::ReadDatabaseSpecificFunctions(const FunctionDefinitionFile& file) {
    TraceDefinitionReader("Reading data base specific function definitions\n\r");
    const std::vector<CString> names = file.ReadKeyNames(SectionName(m_specificSectionId));
    TraceDefinitionReader("  Number found: %d\n\r", static_cast<int>(names.size()));
    const TypeNameTable types;
    int unsupported = 0;
    for (const CString& name : names) {
        FunctionDefinitionEntry entry(name);
        FunctionDefinitionCodes codes;
        const WORD errors = ReadDefinitionEntry(file, entry, codes, types);
        if (errors != 0) {
            ReportDefinitionEntryErrors(name, errors);
            continue;
        }
        // These functions have no counterpart in the built-in table, so the definition comes from
        // the file's entry alone and is built as database terms.
        CFunctionDefinitionHolder* definition = BuildDefinition(FALSE, TRUE, FnDefKind::Database, entry, codes);
        if (!definition) continue;
        if (ArePassThroughFunctionsSupported(definition->GetDatabaseDefinitionTokens())) {
            AddDefinition(m_specificNames, m_specificDisplayNames, definition);
        } else {
            // Counts only definitions that were built and then refused for their functions;
            // entries with read errors or without a resulting definition are not included.
            ++unsupported;
            definition->Release();
        }
    }
    TraceDefinitionReader("  Number of definitions successfully read: %d\n\r", static_cast<int>(m_specificNames.GetCount()));
    TraceDefinitionReader("  Number of definitions containing unsupported DB funcions: %d\n\r", unsupported);
    return !m_specificNames.IsEmpty();
}
