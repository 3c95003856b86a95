// A private cache folder for page files, and page contents that say where
// they belong.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

class PageFileFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "zel-cache-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_cache = pattern;
        const char* old = std::getenv("XDG_CACHE_HOME");
        m_hadOld = old != nullptr;
        if (m_hadOld) m_old = old;
        setenv("XDG_CACHE_HOME", m_cache.c_str(), 1);
    }
    void TearDown() override {
        if (m_hadOld) setenv("XDG_CACHE_HOME", m_old.c_str(), 1);
        else unsetenv("XDG_CACHE_HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_cache, ec);
    }
    // Files with a name in the page-file folder.
    size_t NamedFiles() const {
        std::error_code ec;
        const std::filesystem::path folder = std::filesystem::path(m_cache) / "zelvorant";
        if (!std::filesystem::exists(folder, ec)) return 0;
        size_t n = 0;
        for (auto it = std::filesystem::directory_iterator(folder, ec); it != std::filesystem::directory_iterator();
             ++it)
            ++n;
        return n;
    }

    std::string m_cache;

private:
    bool m_hadOld = false;
    std::string m_old;
};

// Bytes that depend on their position and a seed.
inline std::vector<unsigned char> Pattern(size_t n, unsigned seed) {
    std::vector<unsigned char> v(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (size_t i = 0; i < n; ++i) {
        x = x * 1103515245u + 12345u;
        v[i] = static_cast<unsigned char>(x >> 16);
    }
    return v;
}
