// libFuzzer target for the table names of a local-data database (typed by
// a user or given by an automation client): any byte string is a table
// name looked for in a database folder that holds a table, a sub-folder, a
// link to a folder outside and a link to a file outside. The file a name
// leads to lies in the folder itself, or the name is refused: no name
// reaches a file of another folder, through "..", an absolute path, a
// Windows-form path or a link. The seed corpus is
// fuzz/seeds/local_table_path_fuzz.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "catalog/model/LocalTablePath.h"
#include "NativePath.h"

namespace {

namespace fs = std::filesystem;

std::string g_folder;       // the database's folder
std::string g_realFolder;   // the same, every link resolved

std::string RealPath(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) != nullptr ? std::string(buf) : std::string();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char root[] = "/tmp/zel-localtablefuzz-XXXXXX";
    if (mkdtemp(root) == nullptr) std::abort();
    const fs::path base(root);
    fs::create_directories(base / "db" / "sub");
    fs::create_directories(base / "outside");
    std::ofstream(base / "db" / "regions.zmb") << "table";
    std::ofstream(base / "db" / "sub" / "inner.zmb") << "table";
    std::ofstream(base / "outside" / "secret.zmb") << "secret";
    fs::create_directory_symlink("../outside", base / "db" / "out");
    fs::create_symlink("../outside/secret.zmb", base / "db" / "linked.zmb");
    g_folder = (base / "db").string();
    g_realFolder = RealPath(g_folder);
    if (g_realFolder.empty()) std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name(reinterpret_cast<const char*>(data), size);
    if (name.find('\0') != std::string::npos) return 0;
    for (const std::string& folder : {g_folder, g_folder + "/"}) {
        const CString path = LocalTablePath(CString(folder.c_str()), CString(name.c_str()));
        if (path.IsEmpty()) continue;
        // The file's folder, as the system resolves it when the file is
        // opened: the database's folder itself. A folder that does not
        // resolve opens nothing.
        const fs::path native(ZelNativePath(path.GetString()));
        const std::string realFile = RealPath(native.string());
        if (!realFile.empty() && fs::path(realFile).parent_path().string() != g_realFolder) std::abort();
        const std::string realParent = RealPath(native.parent_path().string());
        if (!realParent.empty() && realFile.empty() && realParent != g_realFolder) std::abort();
    }
    return 0;
}
