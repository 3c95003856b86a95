// A fixture that gives each test its own, empty config folder.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include "ZelTestFolder.h"

class TempConfigTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Root() const { return m_root; }            // the XDG config home
    std::string Folder() const;                            // <root>/zelvorant
    static std::string ReadFile(const std::string& path);
    static void WriteFile(const std::string& path, const std::string& text);

private:
    zeltest::TempFolder m_temp{"zelcfg"};
    std::string m_root;
    std::string m_oldXdg;
    bool m_hadXdg = false;
};
