#include "data/snapfile/SnapshotTempFiles.h"

#include "data/snapfile/SnapshotTempNames.h"

#include "NativePath.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>

namespace {

// The files held now, by path. The value-fetch worker's query copies may
// let go of theirs on the worker's thread.
std::mutex g_lock;
std::map<std::string, std::weak_ptr<SnapshotTempFile>>& HeldFiles() {
    static auto* s_pFiles = new std::map<std::string, std::weak_ptr<SnapshotTempFile>>;
    return *s_pFiles;
}

}  // namespace

SnapshotTempFile::SnapshotTempFile(const CString& path) : m_path(path) {}

SnapshotTempFile::~SnapshotTempFile() {
    {
        std::lock_guard<std::mutex> lock(g_lock);
        auto& files = HeldFiles();
        const auto it = files.find(m_path.Str());
        // A file of the same name claimed again after this one went has a
        // holder of its own.
        if (it != files.end() && it->second.expired()) files.erase(it);
    }
    (void)std::remove(ZelNativePath(m_path.Str()).c_str());
}

SnapshotTempFileHold ClaimSnapshotTempFile() {
    auto hold = std::make_shared<SnapshotTempFile>(MakeSnapshotTempName());
    std::lock_guard<std::mutex> lock(g_lock);
    HeldFiles()[hold->GetPath().Str()] = hold;
    return hold;
}

SnapshotTempFileHold ShareSnapshotTempFile(const CString& path) {
    if (path.IsEmpty()) return nullptr;
    std::lock_guard<std::mutex> lock(g_lock);
    const auto it = HeldFiles().find(path.Str());
    return it != HeldFiles().end() ? it->second.lock() : nullptr;
}
