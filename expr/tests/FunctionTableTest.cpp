// The built-in and the database function tables: what each section gives,
// how a database file adapts the built-in functions, the supported-function
// list, and the cache with its staleness rules.
#include "AtExprReferenceTokens.h"
#include "AtExprUserFunctionToken.h"
#include "CBuiltInFunctionDefinitionTable.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "FunctionDefinitionStrings.h"
#include "FunctionTestSupport.h"
#include "MFCArchive.h"
#include "ZelArchiveTestSupport.h"
#include "ZelConfigPaths.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <vector>
#include <utime.h>

namespace {

using functest::ProgramFolder;
using functest::TestDatabase;

// A function section: result, argument types, definition.
std::string Section(const std::string& name, const std::string& result, const std::vector<std::string>& args,
                    const std::string& definition, const std::string& extra = std::string()) {
    std::string text = "[" + name + "]\n" + extra + "Returns=" + result + "\nArguments=" + std::to_string(args.size()) + "\n";
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        text += n + "=" + args[i] + "\nHelp" + n + "=help " + n + "\n";
    }
    return text + "Definition=" + definition + "\nHelp=help of " + name + "\n";
}

constexpr const char* kBuiltInLists =
    "[Built In Functions]\ntwice=\nshout=\nboth=\nhalf=\n"
    "[Common Database Functions]\nfirst_of=\nnvl2=\nlater=\nboth=\n";

std::string BuiltInFile() {
    return std::string(kBuiltInLists) + Section("twice", "number", {"number:x"}, "^1 * 2") +
           Section("shout", "string", {"string:s"}, "upper ( ^1 )") +
           Section("both", "number", {"number"}, "^1 + 1") + Section("half", "number", {"number"}, "^1 / 2") +
           Section("first_of", "string", {"string", "string"}, "coalesce ( ^1 , ^2 )") +
           // A common definition may use a common function listed above it...
           Section("nvl2", "string", {"string", "string"}, "first_of ( ^1 , ^2 )") +
           // ...not one listed below it: "nvl3" then names a database function.
           Section("later", "string", {"string"}, "nvl3 ( ^1 )") +
           Section("both", "number", {"number"}, "abs ( ^1 )");
}

CBuiltInFunctionDefinitionTable* NewBuiltIn() {
    return new CBuiltInFunctionDefinitionTable(IDS_FUNCDEF_BUILTIN_FILE, IDS_FUNCDEF_SECTION_BUILTIN,
                                               IDS_FUNCDEF_SECTION_COMMON);
}

struct TableDeleter {
    void operator()(CFunctionDefinitionTable* table) const { table->Release(); }
};
template <class T>
using TablePtr = std::unique_ptr<T, TableDeleter>;

CDatabaseFunctionDefinitionTable* NewDatabase(CBuiltInFunctionDefinitionTable* builtIn, const char* code,
                                              IFunctionTableDatabase* database = nullptr) {
    auto* table = new CDatabaseFunctionDefinitionTable(builtIn, "db", code, database, IDS_FUNCDEF_DATABASE_FILE,
                                                       IDS_FUNCDEF_SECTION_BUILTIN, IDS_FUNCDEF_SECTION_COMMON,
                                                       IDS_FUNCDEF_SECTION_DATABASE);
    table->Load();
    return table;
}

CFunctionDefinitionHolder* Find(const CFunctionDefinitionTable& table, const char* name) {
    CFunctionDefinitionHolder* definition = nullptr;
    return table.LookupFunction(name, definition) ? definition : nullptr;
}

// The name of the first pass-through function of a token list.
CString PassThroughName(const CObList& tokens) {
    for (POSITION pos = tokens.GetHeadPosition(); pos;) {
        auto* token = static_cast<AtExprToken*>(tokens.GetNext(pos));
        if (token->GetId() == TokId::DatabasePassThroughFunction)
            return static_cast<AtExprDatabasePassThroughFunctionToken*>(token)->GetFunctionName();
    }
    return CString();
}

void SetModificationTime(const std::string& path, time_t seconds) {
    struct utimbuf times {seconds, seconds};
    ASSERT_EQ(utime(path.c_str(), &times), 0);
}

}  // namespace

TEST(BuiltInFunctionTable, ReadsBothSections) {
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    TablePtr<CBuiltInFunctionDefinitionTable> table(NewBuiltIn());
    ASSERT_TRUE(table->Load());

    CFunctionDefinitionHolder* twice = Find(*table, "twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->GetKind(), FnDefKind::Program);
    EXPECT_EQ(twice->GetResultType(), 2);
    EXPECT_EQ(twice->GetDefinitionTokens().GetCount(), 5);
    // The call tokens: the function, "(", a placeholder named by the
    // argument, ")".
    ASSERT_EQ(twice->GetCallTokens().GetCount(), 4);
    auto* holder = static_cast<AtExprPlaceHolder*>(twice->GetCallTokens().GetAt(twice->GetCallTokens().FindIndex(2)));
    EXPECT_EQ(holder->GetNameText(), "x");
    EXPECT_EQ(holder->GetNumber(), 4);

    // A name in both sections is the built-in definition for LookupFunction.
    EXPECT_EQ(Find(*table, "both")->GetKind(), FnDefKind::Program);
    CFunctionDefinitionHolder* common = nullptr;
    ASSERT_TRUE(table->LookupCommonFunction("both", common));
    EXPECT_EQ(common->GetKind(), FnDefKind::Database);

    // Common definitions are in database terms.
    CFunctionDefinitionHolder* nvl2 = Find(*table, "nvl2");
    ASSERT_NE(nvl2, nullptr);
    const CObList& tokens = nvl2->GetDatabaseDefinitionTokens();
    auto* call = static_cast<AtExprToken*>(tokens.GetAt(tokens.FindIndex(1)));
    ASSERT_EQ(call->GetId(), TokId::UserFunction);
    EXPECT_EQ(static_cast<AtExprUserFunctionToken*>(call)->GetFunctionName(), "first_of");
    EXPECT_EQ(PassThroughName(Find(*table, "later")->GetDatabaseDefinitionTokens()), "nvl3");
    EXPECT_EQ(PassThroughName(Find(*table, "first_of")->GetDatabaseDefinitionTokens()), "coalesce");
}

TEST(BuiltInFunctionTable, SkipsBrokenEntriesWhole) {
    ProgramFolder folder;
    functest::TraceRecorder trace;
    ZelAppScope app(&trace);
    folder.Write("zelfuncs.ini", "[Built In Functions]\nok=\nbad=\nnosection=\nunknown=\n" +
                                     Section("ok", "number", {"number"}, "^1") +
                                     Section("bad", "number", {"numeral"}, "^1") +
                                     Section("unknown", "number", {"number"}, "frob ( ^1 )"));
    TablePtr<CBuiltInFunctionDefinitionTable> table(NewBuiltIn());
    table->Load();
    EXPECT_NE(Find(*table, "ok"), nullptr);
    EXPECT_EQ(Find(*table, "bad"), nullptr);
    EXPECT_EQ(Find(*table, "nosection"), nullptr);
    EXPECT_EQ(Find(*table, "unknown"), nullptr);  // an unknown word in a built-in definition
    EXPECT_TRUE(trace.Has("bad: parameter without a valid type"));
    EXPECT_TRUE(trace.Has("nosection: missing funct def"));
    EXPECT_TRUE(trace.Has("Unrecognized token: frob"));
}

TEST(BuiltInFunctionTable, DisplayNamesFindDefinitions) {
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", "[Built In Functions]\nf=\n" +
                                     Section("f", "number", {"number"}, "^1", "DisplayName=Shown F\n"));
    TablePtr<CBuiltInFunctionDefinitionTable> table(NewBuiltIn());
    table->Load();
    CFunctionDefinitionHolder* definition = nullptr;
    ASSERT_TRUE(table->LookupFunctionByDisplayName("Shown F", definition));
    EXPECT_EQ(definition->GetName(), "f");
    EXPECT_FALSE(table->LookupFunctionByDisplayName("f", definition));
}

// ---------------------------------------------------------------- database tables

namespace {

std::string DatabaseFile() {
    return "[Built In Functions]\ntwice=\nshout=\nhalf=\nunknownname=\n"
           // A definition only: the database form replaces the program's.
           "[twice]\nDefinition=dbl ( ^1 )\n"
           // Arguments only: the types are restricted.
           "[shout]\n1=string,number\n"
           // [half] listed with neither: supported as it is.
           "[Common Database Functions]\nfirst_of=\nlater=\n"
           "[first_of]\n1=string,date\n2=string,date\n"
           "[Database Functions]\nmine=\nuses_common=\n" +
           Section("mine", "number", {"number"}, "mine_fn ( ^1 )") +
           // A specific function may use a common one of the same file.
           Section("uses_common", "string", {"string"}, "first_of ( ^1 , 'x' )");
}

}  // namespace

TEST(DatabaseFunctionTable, AdaptsBuiltInsAndAddsItsOwn) {
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    folder.Write("XYfuncs.ini", DatabaseFile());
    TablePtr<CBuiltInFunctionDefinitionTable> builtIn(NewBuiltIn());
    builtIn->Load();
    TablePtr<CDatabaseFunctionDefinitionTable> table(NewDatabase(builtIn.get(), "XY"));

    CFunctionDefinitionHolder* twice = Find(*table, "twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->GetKind(), FnDefKind::Overridden);
    EXPECT_EQ(PassThroughName(twice->GetDatabaseDefinitionTokens()), "dbl");
    EXPECT_NE(twice, Find(*builtIn, "twice"));  // a copy of the built-in one

    CFunctionDefinitionHolder* shout = Find(*table, "shout");
    EXPECT_EQ(shout->GetKind(), FnDefKind::Program);
    EXPECT_TRUE(shout->IsRestricted());
    EXPECT_EQ(shout->GetArgumentType(0, TRUE), 12);
    EXPECT_EQ(shout->GetArgumentType(0, FALSE), 8);

    EXPECT_EQ(Find(*table, "half")->GetKind(), FnDefKind::SupportedAsIs);
    EXPECT_EQ(Find(*table, "both")->GetKind(), FnDefKind::Program);  // not listed: as built in

    // Common functions: only those listed; new argument types replace the
    // plain ones.
    CFunctionDefinitionHolder* firstOf = nullptr;
    ASSERT_TRUE(table->LookupDatabaseFunction("first_of", firstOf));
    EXPECT_EQ(firstOf->GetArgumentType(0, FALSE), 8 | 16);
    EXPECT_TRUE(table->LookupDatabaseFunction("later", firstOf));
    EXPECT_FALSE(table->LookupDatabaseFunction("nvl2", firstOf));

    CFunctionDefinitionHolder* usesCommon = Find(*table, "uses_common");
    ASSERT_NE(usesCommon, nullptr);
    const CObList& tokens = usesCommon->GetDatabaseDefinitionTokens();
    EXPECT_EQ(static_cast<AtExprToken*>(tokens.GetAt(tokens.FindIndex(1)))->GetId(), TokId::UserFunction);
    EXPECT_NE(Find(*table, "mine"), nullptr);
}

TEST(DatabaseFunctionTable, WithoutAFileHoldsTheBuiltIns) {
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    TablePtr<CBuiltInFunctionDefinitionTable> builtIn(NewBuiltIn());
    builtIn->Load();
    TablePtr<CDatabaseFunctionDefinitionTable> table(NewDatabase(builtIn.get(), "QQ"));
    EXPECT_NE(Find(*table, "twice"), nullptr);
    CFunctionDefinitionHolder* common = nullptr;
    EXPECT_FALSE(table->LookupDatabaseFunction("first_of", common));
    CString cache;
    table->MakeCacheFileName(CString(folder.File("QQfuncs.ini")), cache);
    EXPECT_FALSE(std::filesystem::exists(cache.Str()));  // nothing read, no cache
}

TEST(DatabaseFunctionTable, SupportedFunctionListDropsWhatTheDatabaseCannotRun) {
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    folder.Write("ORfuncs.ini", DatabaseFile());
    TablePtr<CBuiltInFunctionDefinitionTable> builtIn(NewBuiltIn());
    builtIn->Load();
    // The database runs coalesce and mine_fn, but neither dbl nor upper.
    TestDatabase database("OR", "coalesce;;mine_fn;");
    TablePtr<CDatabaseFunctionDefinitionTable> table(NewDatabase(builtIn.get(), "OR", &database));
    EXPECT_EQ(table->GetSupportedFunctionText(), "coalesce;mine_fn;");
    // The overriding definition uses dbl: the built-in one stays.
    EXPECT_EQ(Find(*table, "twice")->GetKind(), FnDefKind::Program);
    EXPECT_TRUE(Find(*table, "twice")->GetDatabaseDefinitionTokens().IsEmpty());
    // half's program form holds no function: supported; shout's holds upper.
    EXPECT_EQ(Find(*table, "half")->GetKind(), FnDefKind::SupportedAsIs);
    CFunctionDefinitionHolder* common = nullptr;
    EXPECT_TRUE(table->LookupDatabaseFunction("first_of", common));  // coalesce
    EXPECT_FALSE(table->LookupDatabaseFunction("later", common));    // nvl3
    EXPECT_NE(Find(*table, "mine"), nullptr);

    // For a code outside the six nothing is asked and nothing dropped.
    folder.Write("XYfuncs.ini", DatabaseFile());
    TestDatabase other("XY", "coalesce");
    TablePtr<CDatabaseFunctionDefinitionTable> open(NewDatabase(builtIn.get(), "XY", &other));
    EXPECT_EQ(other.asked, 0);
    EXPECT_EQ(Find(*open, "twice")->GetKind(), FnDefKind::Overridden);
}

TEST(DatabaseFunctionTable, BackEndTypeReplacesSY) {
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    folder.Write("MSfuncs.ini", DatabaseFile());
    TablePtr<CBuiltInFunctionDefinitionTable> builtIn(NewBuiltIn());
    builtIn->Load();
    TestDatabase database("SY", "coalesce", "MS");
    TablePtr<CDatabaseFunctionDefinitionTable> table(NewDatabase(builtIn.get(), "SY", &database));
    EXPECT_EQ(table->GetDatabaseCode(), "MS");
    EXPECT_GE(database.asked, 1);  // MS is one of the six
    CFunctionDefinitionHolder* common = nullptr;
    EXPECT_TRUE(table->LookupDatabaseFunction("first_of", common));
    // A back-end type that could not name a file is not taken.
    for (const char* type : {"../x", "ms", "MSS", ""}) {
        TestDatabase odd("SY", "", type);
        TablePtr<CDatabaseFunctionDefinitionTable> kept(NewDatabase(builtIn.get(), "SY", &odd));
        EXPECT_EQ(kept->GetDatabaseCode(), "SY") << type;
    }
}

// ---------------------------------------------------------------- the cache

TEST(FunctionTableCache, LivesInTheCacheFolderAndServesEqualTimes) {
    ProgramFolder folder;
    const std::string path = folder.Write("zelfuncs.ini", BuiltInFile());
    TablePtr<CBuiltInFunctionDefinitionTable> first(NewBuiltIn());
    first->Load();
    CString cache;
    first->MakeCacheFileName(CString(path), cache);
    EXPECT_EQ(cache.Find(CString(ZelCacheFolder())), 0);
    ASSERT_TRUE(std::filesystem::exists(cache.Str()));
    EXPECT_EQ(folder.Path().find(std::filesystem::path(cache.Str()).parent_path().string()), std::string::npos);

    // The file changes, but keeps the cache's time: the cache serves.
    folder.Write("zelfuncs.ini", "[Built In Functions]\nonly=\n" + Section("only", "number", {"number"}, "^1"));
    struct stat status {};
    ASSERT_EQ(stat(cache, &status), 0);
    SetModificationTime(path, status.st_mtime);
    SetModificationTime(cache.Str(), status.st_mtime);
    TablePtr<CBuiltInFunctionDefinitionTable> cached(NewBuiltIn());
    cached->Load();
    EXPECT_NE(Find(*cached, "twice"), nullptr);
    EXPECT_EQ(Find(*cached, "only"), nullptr);
    // Call tokens read from the cache bind by name.
    EXPECT_EQ(Find(*cached, "nvl2")->GetKind(), FnDefKind::Database);

    // A newer file is read again.
    SetModificationTime(path, status.st_mtime + 10);
    TablePtr<CBuiltInFunctionDefinitionTable> fresh(NewBuiltIn());
    fresh->Load();
    EXPECT_NE(Find(*fresh, "only"), nullptr);
    EXPECT_EQ(Find(*fresh, "twice"), nullptr);
}

TEST(FunctionTableCache, ForeignOrDamagedCacheIsRebuilt) {
    ProgramFolder folder;
    const std::string path = folder.Write("zelfuncs.ini", BuiltInFile());
    CString cache;
    TablePtr<CBuiltInFunctionDefinitionTable>(NewBuiltIn())->MakeCacheFileName(CString(path), cache);
    std::filesystem::create_directories(std::filesystem::path(cache.Str()).parent_path());

    // Another program's, or another build's, cache: no message, read and
    // rewritten.
    zeltest::RecordedMessages messages;
    for (const std::string& foreignSignature :
         {std::string("SOME OTHER PROGRAM 1"), std::string(ZelGetFileSignatureText()) + " 6.0.15000"}) {
        CMemFile file;
        {
            MFCArchive ar(&file, CArchive::store);
            ar.WriteString(CString(foreignSignature));
            ar.WriteDWord(0);
            ar.WriteDWord(0);
            ar.Close();
        }
        const ULONGLONG length = file.GetLength();
        std::string bytes(static_cast<size_t>(length), '\0');
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(length));
        std::ofstream(cache.Str(), std::ios::binary | std::ios::trunc) << bytes;
        SetModificationTime(path, 1000000);
        TablePtr<CBuiltInFunctionDefinitionTable> foreign(NewBuiltIn());
        foreign->Load();
        EXPECT_NE(Find(*foreign, "twice"), nullptr) << foreignSignature;
    }
    EXPECT_TRUE(zeltest::RecordedMessages::Texts().empty());
    const std::string rewritten = zeltest::ReadFileText(cache.Str());
    EXPECT_NE(rewritten.find(std::string(ZelGetFileSignatureText()) + " " + ZelGetVersionText()), std::string::npos);

    // A cache cut short: the message, then the definitions from the file,
    // never what the broken cache held.
    std::ofstream(cache.Str(), std::ios::binary | std::ios::trunc) << rewritten.substr(0, rewritten.size() / 2);
    SetModificationTime(path, 1000000);
    TablePtr<CBuiltInFunctionDefinitionTable> damaged(NewBuiltIn());
    damaged->Load();
    ASSERT_EQ(zeltest::RecordedMessages::Texts().size(), 1u);
    EXPECT_NE(Find(*damaged, "twice"), nullptr);
    CObList all;
    damaged->CollectFunctions(all);
    EXPECT_EQ(all.GetCount(), 8);
}

TEST(FunctionTableCache, DefinitionFileAddedLaterIsRead) {
    ProgramFolder folder;
    TablePtr<CBuiltInFunctionDefinitionTable> none(NewBuiltIn());
    EXPECT_FALSE(none->Load());
    folder.Write("zelfuncs.ini", BuiltInFile());
    TablePtr<CBuiltInFunctionDefinitionTable> later(NewBuiltIn());
    EXPECT_TRUE(later->Load());
}

TEST(FunctionTableCache, DatabaseCacheFollowsTheBuiltInFileAndTheSupportedList) {
    ProgramFolder folder;
    const std::string builtInPath = folder.Write("zelfuncs.ini", BuiltInFile());
    const std::string path = folder.Write("ORfuncs.ini", DatabaseFile());
    TablePtr<CBuiltInFunctionDefinitionTable> builtIn(NewBuiltIn());
    builtIn->Load();
    TestDatabase all("OR", "dbl;coalesce;mine_fn;nvl3;upper");
    TablePtr<CDatabaseFunctionDefinitionTable>(NewDatabase(builtIn.get(), "OR", &all));
    SetModificationTime(path, 1000000);
    SetModificationTime(builtInPath, 1000000);

    // Another supported-function list than the cache holds: rebuilt.
    TestDatabase fewer("OR", "coalesce;mine_fn");
    TablePtr<CDatabaseFunctionDefinitionTable> rebuilt(NewDatabase(builtIn.get(), "OR", &fewer));
    EXPECT_EQ(Find(*rebuilt, "twice")->GetKind(), FnDefKind::Program);
    // The same list again: the cache serves (the file's new content, kept
    // at its old time, is not read).
    folder.Write("ORfuncs.ini", "[Database Functions]\n");
    SetModificationTime(path, 1000000);
    TestDatabase same("OR", "coalesce;mine_fn");
    TablePtr<CDatabaseFunctionDefinitionTable> reused(NewDatabase(builtIn.get(), "OR", &same));
    EXPECT_NE(Find(*reused, "mine"), nullptr);

    // The database cache is out of date when the built-in file is newer.
    CString cache;
    reused->MakeCacheFileName(CString(path), cache);
    BOOL missing = FALSE;
    EXPECT_FALSE(reused->IsCacheOutOfDate(CString(path), cache, missing));
    SetModificationTime(builtInPath, 2000000000);
    EXPECT_TRUE(reused->IsCacheOutOfDate(CString(path), cache, missing));
    std::filesystem::remove(builtInPath);
    EXPECT_TRUE(reused->IsCacheOutOfDate(CString(path), cache, missing));
    EXPECT_FALSE(missing);
}

TEST(FunctionTableCache, CacheNamesFollowTheFileName) {
    CBuiltInFunctionDefinitionTable table;
    CString a, b, c;
    table.MakeCacheFileName("/opt/zel.v2/zelfuncs.ini", a);
    table.MakeCacheFileName("/opt/zel.v2/zelfuncs", b);
    table.MakeCacheFileName("/home/x/zelfuncs.ini", c);
    EXPECT_EQ(a.Find(CString(ZelCacheFolder()) + "/zelfuncs."), 0);
    EXPECT_EQ(b.Find(CString(ZelCacheFolder()) + "/zelfuncs."), 0);  // the folder's "." cuts nothing
    EXPECT_EQ(a.Right(4), ".fdc");
    EXPECT_NE(a, c);  // one name in two folders: two caches
}

// ---------------------------------------------------------------- the program's tables

namespace {

class OpenCatalog : public IZelCatalogInUse {
public:
    WORD GetStoredVersion() const override { return 15972; }
    CString GetDatabaseCode() override { return code; }
    CString GetDatabaseName() override { return "sample"; }
    CString code = "XY";
};

// A catalog's database as a function table's source.
class OpenCatalogFunctionSource : public IFunctionTableDatabase {
public:
    explicit OpenCatalogFunctionSource(OpenCatalog& catalog) : m_catalog(catalog) {}
    CString GetDatabaseCode() const override { return m_catalog.GetDatabaseCode(); }
    CString GetDatabaseName() const override { return m_catalog.GetDatabaseName(); }

private:
    OpenCatalog& m_catalog;
};

}  // namespace

TEST(FunctionTables, CurrentTableFollowsTheOpenCatalogsDatabase) {
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    folder.Write("XYfuncs.ini", DatabaseFile());
    ZelAppContext app;
    ZelAppScope scope(&app);
    OpenCatalog catalog;
    app.SetOpenCatalog(&catalog);
    CDatabaseFunctionDefinitionTable* table = GetCurrentFunctionTable();
    EXPECT_EQ(table->GetDatabaseCode(), "XY");
    EXPECT_EQ(table->GetDatabaseName(), "sample");
    EXPECT_EQ(GetCurrentFunctionTable(), table);  // kept while the database stays
    catalog.code = "QQ";
    EXPECT_EQ(GetCurrentFunctionTable()->GetDatabaseCode(), "QQ");
    CFunctionDefinitionHolder* found = nullptr;
    EXPECT_FALSE(GetCurrentFunctionTable()->LookupFunction("mine", found));
    // While a query of another catalog runs, the table is that catalog's
    // database's; afterwards the open catalog's again.
    {
        OpenCatalog other;
        const CatalogOfWorkScope work(&other);
        EXPECT_EQ(GetCurrentFunctionTable()->GetDatabaseCode(), "XY");
        EXPECT_TRUE(GetCurrentFunctionTable()->LookupFunction("mine", found));
    }
    EXPECT_EQ(GetCurrentFunctionTable()->GetDatabaseCode(), "QQ");
    // A table of its own for another catalog (a catalog session's) is the
    // current one inside its scope, kept from one scope to the next; the
    // process's table is not built again for it.
    {
        OpenCatalog other;
        OpenCatalogFunctionSource source(other);
        FunctionTableHolder holder(&source);
        CDatabaseFunctionDefinitionTable* process = GetCurrentFunctionTable();
        CDatabaseFunctionDefinitionTable* own = nullptr;
        for (int i = 0; i < 2; ++i) {
            const FunctionTableScope tableScope(&holder);
            EXPECT_EQ(GetCurrentFunctionTable()->GetDatabaseCode(), "XY");
            EXPECT_TRUE(GetCurrentFunctionTable()->LookupFunction("mine", found));
            if (own == nullptr) own = GetCurrentFunctionTable();
            EXPECT_EQ(GetCurrentFunctionTable(), own);
        }
        EXPECT_EQ(GetCurrentFunctionTable(), process);
    }
    app.SetOpenCatalog(nullptr);
    EXPECT_EQ(GetCurrentFunctionTable()->GetDatabaseCode(), "");
}

TEST(FunctionTables, ThreadsAskingOneHolderAtOnceGetOneTable) {
    // A pick list's run may ask for its session's table on the value-fetch
    // worker while the user interface asks too: the table is built once
    // (a second build would leak the first) and both get it.
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    folder.Write("XYfuncs.ini", DatabaseFile());
    FreeFunctionTables();
    TestDatabase database("XY");
    FunctionTableHolder holder(&database);
    constexpr int kThreads = 6;
    std::vector<CDatabaseFunctionDefinitionTable*> seen(kThreads, nullptr);
    std::vector<CBuiltInFunctionDefinitionTable*> builtIns(kThreads, nullptr);
    {
        std::vector<std::jthread> threads;
        for (int i = 0; i < kThreads; ++i)
            threads.emplace_back([&, i] {
                const FunctionTableScope scope(&holder);
                seen[i] = GetCurrentFunctionTable();
                builtIns[i] = GetBuiltInFunctionTable();
            });
    }
    ASSERT_NE(seen[0], nullptr);
    CFunctionDefinitionHolder* found = nullptr;
    EXPECT_TRUE(seen[0]->LookupFunction("mine", found));
    for (int i = 1; i < kThreads; ++i) {
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(builtIns[i], builtIns[0]);
    }
    EXPECT_EQ(seen[0]->GetBuiltInTable(), builtIns[0]);
}

TEST(FunctionTables, ATableWhoseLoadFailsLeavesNothingBehindAndIsBuiltAgain) {
    // The database layer fails while the table asks for its supported
    // functions: the failure reaches the caller, the half-built table goes
    // (a leak otherwise), and the next use builds the table.
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    folder.Write("ODfuncs.ini", DatabaseFile());
    class FailingOnce : public TestDatabase {
    public:
        FailingOnce() : TestDatabase("OD", "mine") {}
        CString GetSupportedFunctions() const override {
            if (bFail) {
                bFail = false;
                AfxThrowFileException(CFileException::genericException, 0, "lost connection");
            }
            return TestDatabase::GetSupportedFunctions();
        }
        mutable bool bFail = true;
    } database;
    FunctionTableHolder holder(&database);
    EXPECT_ANY_THROW(holder.Get());
    CDatabaseFunctionDefinitionTable* table = holder.Get();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetDatabaseCode(), "OD");
}

TEST(FunctionTables, CurrentTableFollowsTheInstalledDatabase) {
    ProgramFolder folder;
    folder.Write("zelfuncs.ini", BuiltInFile());
    folder.Write("XYfuncs.ini", DatabaseFile());
    EXPECT_EQ(GetCurrentFunctionTable()->GetDatabaseCode(), "");
    CFunctionDefinitionHolder* found = nullptr;
    EXPECT_FALSE(GetCurrentFunctionTable()->LookupFunction("mine", found));
    TestDatabase database("XY");
    SetFunctionTableDatabase(&database);
    EXPECT_EQ(GetCurrentFunctionTable()->GetDatabaseCode(), "XY");
    EXPECT_TRUE(GetCurrentFunctionTable()->LookupFunction("mine", found));
    EXPECT_EQ(GetBuiltInFunctionTable(), GetCurrentFunctionTable()->GetBuiltInTable());
}

// ---------------------------------------------------------------- the shipped files

TEST(ShippedFunctionDefinitions, LoadWithoutErrors) {
    // The program folder of the test programs is the build's output folder,
    // where the build put the shipped files. The caches (the test program's
    // own) go, so that the files are read and traced.
    FreeFunctionTables();
    std::filesystem::remove_all(ZelCacheFolder());
    functest::TraceRecorder trace;
    ZelAppScope app(&trace);
    TablePtr<CBuiltInFunctionDefinitionTable> builtIn(NewBuiltIn());
    builtIn->Load();
    CObList builtIns, commons;
    builtIn->CollectFunctionDefinitions(builtIns);
    builtIn->CollectCommonFunctions(commons);
    EXPECT_EQ(builtIns.GetCount(), 7);
    EXPECT_EQ(commons.GetCount(), 9);
    for (const char* code : {"SL", "PG", "OD"}) {
        TestDatabase database(code);
        TablePtr<CDatabaseFunctionDefinitionTable> table(NewDatabase(builtIn.get(), code, &database));
        CObList specific;
        table->CollectDatabaseFunctions(specific);
        EXPECT_GE(specific.GetCount(), 12) << code;
        EXPECT_EQ(Find(*table, "left")->GetKind(), FnDefKind::Overridden) << code;
        EXPECT_EQ(Find(*table, "square")->GetKind(), FnDefKind::SupportedAsIs) << code;
        // MariaDB has a right of its own; the other engines run the program's.
        EXPECT_EQ(Find(*table, "right")->GetKind(),
                  std::string(code) == "OD" ? FnDefKind::Overridden : FnDefKind::Program)
            << code;
        EXPECT_EQ(Find(*table, "coalesce")->GetMarkedGroupArgCount(), 1) << code;
        EXPECT_EQ(Find(*table, "ltrim")->GetPlainGroupArgCount(), 1) << code;
    }
    for (const std::string& line : trace.lines) {
        EXPECT_EQ(line.find("error"), std::string::npos) << line;
        EXPECT_EQ(line.find("missing"), std::string::npos) << line;
        EXPECT_EQ(line.find("Unrecognized"), std::string::npos) << line;
        EXPECT_EQ(line.find("not found"), std::string::npos) << line;
    }
    EXPECT_TRUE(trace.Has("Number of definitions successfully read: 7"));
}
