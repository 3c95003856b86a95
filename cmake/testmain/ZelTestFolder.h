// A folder of its own for one test (or one fixture), under the system's
// temporary folder, removed with everything in it when the object goes.
// Tests run in parallel, so every folder gets a unique name.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace zeltest {

class TempFolder {
public:
    // lpszPrefix starts the folder's name (say which tests made it).
    explicit TempFolder(const char* lpszPrefix = "zeltest") {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(lpszPrefix) + "-XXXXXX")).string();
        if (char* made = mkdtemp(pattern.data())) m_path = made;
    }
    ~TempFolder() {
        if (m_path.empty()) return;
        std::error_code ignored;
        // A test may have taken the rights away to provoke a failure.
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Whether the folder could be made (empty Path() otherwise).
    bool Ok() const { return !m_path.empty(); }
    const std::string& Path() const { return m_path; }
    // Path of a file in the folder (not created).
    std::string File(const std::string& name) const { return m_path + "/" + name; }
    // Creates a file with the text; answers its path.
    std::string Write(const std::string& name, const std::string& text = std::string()) const {
        std::string path = File(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Creates a sub-folder (and those above it); answers its path.
    std::string Folder(const std::string& name) const {
        std::string path = File(name);
        std::error_code ignored;
        std::filesystem::create_directories(path, ignored);
        return path;
    }

private:
    std::string m_path;
};

}  // namespace zeltest
