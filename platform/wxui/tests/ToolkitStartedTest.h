// A fixture for the toolkit's own window tests: the toolkit started once for
// the suite; without a display each test is skipped.
#pragma once

#include "WxToolkit.h"

#include <gtest/gtest.h>

#include <string>

class ToolkitStartedTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string error;
        s_bStarted = ZelWxStart(error);
    }
    void SetUp() override {
        if (!s_bStarted) GTEST_SKIP() << "no display";
    }
    static inline bool s_bStarted = false;
};
