// The fixture of the catalog dialogs' editing tests: a copy of the sample
// catalog in a folder of its own, open for editing as the application's
// catalog while a test runs, and reopened from its file on request.
#pragma once

#include "SampleQueryFixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "catalog/catfile/CatFile.h"

class WritableSampleCatalogTest : public ::testing::Test {
protected:
    explicit WritableSampleCatalogTest(const char* lpszName) : m_name(lpszName) {}
    void SetUp() override {
        m_dir = std::filesystem::temp_directory_path() / ("zel-" + m_name + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
        m_path = m_dir / (m_name + ".cat");
        std::filesystem::copy_file(sqlq::SampleCatalogPath(), m_path, std::filesystem::copy_options::overwrite_existing);
        Open();
    }
    void TearDown() override {
        Closing();
        Close();
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // Opens the copy and lets the test make what works on it.
    void Open() {
        ASSERT_EQ(m_catalog.Open(m_path.string().c_str(), CATFILE_MODE_EDIT, TRUE), CATFILE_OPEN_OK);
        m_app.SetOpenCatalog(&m_catalog);
        Opened();
    }
    void Close() {
        m_app.SetOpenCatalog(nullptr);
        if (m_catalog.IsOpen()) m_catalog.Close();
    }
    void Reopen() {
        Closing();
        Close();
        Open();
    }
    // What the test made over the open catalog, made and dropped.
    virtual void Opened() {}
    virtual void Closing() {}

    ZelAppContext m_app;
    ZelAppScope m_appScope{&m_app};
    std::string m_name;
    std::filesystem::path m_dir, m_path;
    CatFile m_catalog;
};
