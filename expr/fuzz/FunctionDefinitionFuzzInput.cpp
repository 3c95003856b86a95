#include "FunctionDefinitionFuzzInput.h"

#include "AtExpr.h"
#include "CBuiltInFunctionDefinitionTable.h"
#include "CDatabaseFunctionDefinitionTable.h"
#include "ExprTextTranslator.h"
#include "FunctionDefinitionStrings.h"
#include "ZelMessageHook.h"
#include "ZelProduct.h"
#include "ZelStrings.h"

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utime.h>

namespace {

class QuietSink : public TranslationErrorSink {
public:
    void SignalError(UINT, const CString&) override {}
};

int Silent(const char*, UINT) { return 1; }

// A folder of the process's own, made once and removed at exit.
struct FuzzFolder {
    std::string path;
    FuzzFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "zelfuncfuzz-XXXXXX").string();
        if (const char* made = mkdtemp(pattern.data())) path = made;
    }
    ~FuzzFolder() {
        std::error_code ignored;
        if (!path.empty()) std::filesystem::remove_all(path, ignored);
    }
};

const std::string& Folder() {
    static const FuzzFolder folder;
    return folder.path;
}

// For one input: the fuzz folder is the program folder and holds the cache
// folder; boxes are not shown. What was set before comes back afterwards.
class FuzzScope {
public:
    explicit FuzzScope(const std::string& folder) : m_messages(&Silent) {
        if (const char* cache = std::getenv("XDG_CACHE_HOME")) {
            m_hadCache = true;
            m_cache = cache;
        }
        ZelHasString(IDS_FUNCDEF_BUILTIN_FILE);  // the texts, before the program folder moves
        setenv("XDG_CACHE_HOME", (folder + "/cache").c_str(), 1);
        ZelSetProgramFolder(folder);
    }
    ~FuzzScope() {
        ZelSetProgramFolder(std::string());
        if (m_hadCache)
            setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
    FuzzScope(const FuzzScope&) = delete;
    FuzzScope& operator=(const FuzzScope&) = delete;

private:
    ZelMessageTextHandlerScope m_messages;
    bool m_hadCache = false;
    std::string m_cache;
};

void Write(const std::string& path, const uint8_t* data, size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));
}

void Translate(const uint8_t* data, size_t size) {
    QuietSink sink;
    AtExpr expr(AtExpr::KindCalculation);
    TranslateExpressionText(CString(reinterpret_cast<const char*>(data), static_cast<int>(size)), expr, nullptr, sink);
    expr.Parse();
}

// Reads the definitions as the program does: the built-in file, then a
// database file on top of it, each from its file or from its cache.
void LoadTables() {
    CBuiltInFunctionDefinitionTable builtIn(IDS_FUNCDEF_BUILTIN_FILE, IDS_FUNCDEF_SECTION_BUILTIN,
                                            IDS_FUNCDEF_SECTION_COMMON);
    builtIn.Load();
    CDatabaseFunctionDefinitionTable database(&builtIn, "fuzz", "XY", nullptr, IDS_FUNCDEF_DATABASE_FILE,
                                              IDS_FUNCDEF_SECTION_BUILTIN, IDS_FUNCDEF_SECTION_COMMON,
                                              IDS_FUNCDEF_SECTION_DATABASE);
    database.Load();
}

}  // namespace

void RunFunctionDefinitionFuzzInput(const uint8_t* data, size_t size) {
    if (size == 0) return;
    const std::string& folder = Folder();
    if (folder.empty()) return;
    FuzzScope scope(folder);
    const uint8_t mode = data[0] % 3;
    ++data;
    --size;
    try {
        const std::string builtInPath = folder + "/" + LoadFunctionDefinitionText(IDS_FUNCDEF_BUILTIN_FILE).GetString();
        const std::string databasePath =
            folder + "/XY" + LoadFunctionDefinitionText(IDS_FUNCDEF_DATABASE_FILE).GetString();
        switch (mode) {
            case 0: Translate(data, size); break;
            case 1: {
                // The same bytes as both files; no cache may serve.
                std::filesystem::remove_all(folder + "/cache");
                Write(builtInPath, data, size);
                Write(databasePath, data, size);
                LoadTables();
                break;
            }
            default: {
                // The bytes as the built-in file's cache, newer than a small
                // definition file.
                Write(builtInPath, reinterpret_cast<const uint8_t*>("[Built In Functions]\n"), 21);
                struct utimbuf old {1000000, 1000000};
                utime(builtInPath.c_str(), &old);
                CBuiltInFunctionDefinitionTable table(IDS_FUNCDEF_BUILTIN_FILE, IDS_FUNCDEF_SECTION_BUILTIN,
                                                      IDS_FUNCDEF_SECTION_COMMON);
                CString cache;
                table.MakeCacheFileName(CString(builtInPath), cache);
                std::filesystem::create_directories(folder + "/cache/zelvorant");
                Write(cache.Str(), data, size);
                table.Load();
                break;
            }
        }
    } catch (std::exception&) {
    } catch (CException&) {
    }
}
