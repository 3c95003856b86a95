// The common base of the function definition tables: the built-in table
// (the program's defined functions and the common database functions) and
// the database table (what the open catalog's database offers). A table is
// loaded once from its definition file, or from the cache file that the
// last load wrote, and is read-only afterwards; it owns the definitions of
// its name maps.
//
// Cache files live in the user's cache folder ($XDG_CACHE_HOME/zelvorant),
// never in the program's folder (which may not be writable, and is shared
// by every user): one file per definition file, named after the definition
// file and its folder. A cache is used while it is at least as new as its
// definition file and was written by this program version; a stale, foreign
// or damaged cache is read again from the definition file and rewritten.
//
// Definition texts (one line of expression-language words) become token
// lists here: the word rules, the keyword maps and the validation by the
// parser.
#pragma once

#include "CString.h"
#include "CollArrays.h"
#include "CollLists.h"
#include "CollMaps.h"
#include "ZelObject.h"
#include "wintypes.h"

class AtExprToken;
class CFunctionDefinitionHolder;
class FunctionDefinitionFile;
class MFCArchive;
struct FunctionDefinitionCodes;
struct FunctionDefinitionEntry;

class CFunctionDefinitionTable : public ZelObject {
    DECLARE_DYNAMIC(CFunctionDefinitionTable)
public:
    explicit CFunctionDefinitionTable(UINT fileStringId = 0);
    ~CFunctionDefinitionTable() override;
    CFunctionDefinitionTable(const CFunctionDefinitionTable&) = delete;
    CFunctionDefinitionTable& operator=(const CFunctionDefinitionTable&) = delete;

    // The base stores nothing; each table its map pairs.
    void Serialize(MFCArchive& ar) override;

    virtual BOOL LookupFunction(const CString& name, CFunctionDefinitionHolder*& definition) const = 0;
    virtual BOOL LookupFunctionByDisplayName(const CString& name, CFunctionDefinitionHolder*& definition) const = 0;
    // Appends every definition (not owned by the list).
    virtual void CollectFunctions(CObList& list) const = 0;
    // What the table keeps in its cache besides the maps; FALSE rejects the
    // cache.
    virtual BOOL LoadCached(MFCArchive& ar);
    virtual void StoreCached(MFCArchive& ar);
    // missing: set when there is no definition file (the answer is then
    // FALSE). TRUE when the cache is missing or older than the file; equal
    // modification times count as current.
    virtual BOOL IsCacheOutOfDate(const CString& definitionPath, const CString& cachePath, BOOL& missing);
    // The program's folder and the text of the definition file string.
    virtual void GetDefinitionFilePath(CString& path);
    // Reads the definition file; TRUE when something was read.
    virtual BOOL ReadDefinitions(const CString& path) = 0;
    // The definition-text word rules, in order (see ParseDefinitionText).
    virtual AtExprToken* CreateTokenFromText(const CString& word, const CUIntArray& masks, BOOL skipBuiltIn,
                                             BOOL databaseFunctions);
    virtual AtExprToken* CreateArgumentPlaceholder(const CString& word, const CUIntArray& masks);
    virtual AtExprToken* CreateLiteralToken(const CString& word);
    // A new token for a word of the keyword map, or null.
    virtual AtExprToken* LookupKeywordToken(const CString& word);
    // A new built-in function token for its name (unless skipBuiltIn), or
    // null.
    virtual AtExprToken* LookupKeywordToken2(const CString& word, BOOL skipBuiltIn);
    // A user-function token for a definition of the table, or null.
    virtual AtExprToken* CreateFunctionToken(const CString& word, BOOL databaseFunctions) = 0;
    // A pass-through function token where the table allows one, or null.
    virtual AtExprToken* CreatePassThroughToken(const CString& word) = 0;
    // The cache file of a definition file.
    virtual void MakeCacheFileName(const CString& definitionPath, CString& cachePath);
    virtual BOOL HasDefinitions() const = 0;
    // What a table holds when its file gave nothing.
    virtual void EnsureLoaded() = 0;

    // GetDefinitionFilePath, then LoadDefinitions; answers HasDefinitions.
    BOOL Load();
    BOOL LoadDefinitions(const CString& definitionPath);
    // FALSE (failed set) when reading threw; failed is also set when the
    // cache was written by another program version or LoadCached refused it.
    BOOL LoadCacheFile(const CString& cachePath, BOOL& failed);
    BOOL StoreCacheFile(const CString& cachePath);

    // ---- definition files
    // A new definition from a read entry, or null when its definition text
    // is rejected (the caller drops the definition).
    CFunctionDefinitionHolder* BuildDefinition(BOOL skipBuiltIn, BOOL databaseFunctions, int kind,
                                               const FunctionDefinitionEntry& entry,
                                               const FunctionDefinitionCodes& codes);

    // ---- definition texts
    // The text's tokens between a left and a right parenthesis, parsed as a
    // condition (result type 1) or a calculation. FALSE, with the list
    // empty, when a word is not recognised or the tokens do not parse.
    BOOL ParseDefinitionText(const CString& text, CObList& tokens, int resultType, const CUIntArray& masks,
                             BOOL skipBuiltIn, BOOL databaseFunctions);
    // The word at pos (blanks and tabs skipped; a quoted word runs to its
    // closing quote, a braced one to its closing brace, others to the next
    // blank or tab); empty at the end. pos moves behind the word.
    static void NextDefinitionWord(int& pos, const CString& text, CString& word);
    // A pass-through function token named by the word (one pair of square
    // brackets removed from a word longer than two characters); null for a
    // name that is not a plain database identifier
    // ([A-Za-z_][A-Za-z0-9_.]*), since the name is written into SQL as it
    // stands.
    static AtExprToken* MakePassThroughFunctionToken(const CString& word);

    // ---- map helpers of the subclasses
    // Enters the definition under its name and its display name.
    static void AddDefinition(CMapStringToOb& names, CMapStringToOb& displayNames,
                              CFunctionDefinitionHolder* definition);
    static BOOL LookupIn(const CMapStringToOb& map, const CString& key, CFunctionDefinitionHolder*& definition);
    static void CollectFrom(const CMapStringToOb& map, CObList& list);
    // Deletes the definitions of the name map and empties both maps.
    static void DeleteDefinitions(CMapStringToOb& names, CMapStringToOb& displayNames);
    // Appends a deep copy of every definition of the list to the maps.
    static void AddCopies(const CObList& definitions, CMapStringToOb& names, CMapStringToOb& displayNames);
    // Stores the name map's pairs, or loads pairs into both maps.
    static void SerializeDefinitionMaps(MFCArchive& ar, CMapStringToOb& names, CMapStringToOb& displayNames);

    UINT GetDefinitionFileStringId() const { return m_fileStringId; }

    // The file's modification time in nanoseconds; FALSE when the file has
    // no status (does not exist).
    static BOOL GetModificationTime(const CString& path, long long& time);

protected:
    // Deletes every definition of the table (before a read that replaces
    // what a refused cache may have left).
    virtual void RemoveAllDefinitions() = 0;

    UINT m_fileStringId;

private:
    // Enters the definition under key and its display name; an earlier
    // definition under key is deleted.
    static void EnterDefinition(CMapStringToOb& names, CMapStringToOb& displayNames, const CString& key,
                                CFunctionDefinitionHolder* definition);
};

// How many function tables have been destroyed in this process. A token
// bound to a definition remembers the count at binding; a different count
// means the definition may be gone.
unsigned long GetFunctionTableGeneration();
