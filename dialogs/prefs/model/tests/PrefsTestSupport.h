// What the Options dialog's model tests share: a configuration folder of
// their own (both INI files start missing), a store read from it, and the
// message boxes recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "PrefStore.h"
#include "ZelMessageBox.h"
#include "ZelTestFolder.h"

class PrefsModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_config.Ok());
        ASSERT_TRUE(m_files.Ok());
        if (const char* previous = std::getenv("XDG_CONFIG_HOME")) m_previousConfig = previous;
        setenv("XDG_CONFIG_HOME", m_config.Path().c_str(), 1);
        m_prefs.Reload();
    }
    void TearDown() override {
        if (m_previousConfig) setenv("XDG_CONFIG_HOME", m_previousConfig->c_str(), 1);
    }
    // The store as the next run of the program reads it.
    APref Reread() const {
        APref again;
        again.Reload();
        return again;
    }
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const auto& box : m_boxes.Boxes()) texts.push_back(box.text);
        return texts;
    }

    zeltest::TempFolder m_config{"prefsdlg-config"};
    zeltest::TempFolder m_files{"prefsdlg-files"};
    std::optional<std::string> m_previousConfig;
    APref m_prefs;
    ZelRecordingPresenter m_boxes;
    ZelScopedMessagePresenter m_presenter{&m_boxes};
};
