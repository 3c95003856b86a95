// What the format dialogs' window tests share: the toolkit started under
// the virtual X server with the test faces and the text resource.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "WxToolkit.h"
#include "ZelStrings.h"
#include "ZelSupport.h"

class FormatWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
    }
    void TearDown() override { ZelWxPump(20); }
};
