// What the window tests of the dialog controls share: the toolkit started
// once under the virtual X server, a shown dialog to put controls in,
// synthesized mouse and key events, and the beeps heard.
#pragma once

#include <gtest/gtest.h>

#include <wx/dialog.h>
#include <wx/window.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "WxToolkit.h"
#include "ZelMessageBox.h"
#include "ZelStrings.h"
#include "ZelSupport.h"

class ControlsWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("FONTCONFIG_FILE", ZEL_GDI_FONTS_CONF, 1);
        if (!ZelResourcesLoaded()) ZelSupportInit(nullptr);
    }
    void SetUp() override {
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display: run under scripts/with-xvfb.sh";
        std::string why;
        ASSERT_TRUE(ZelWxStart(why)) << why;
        ZelSetBeepHook([](UINT style, void* ctx) { static_cast<std::vector<UINT>*>(ctx)->push_back(style); }, &beeps);
    }
    void TearDown() override {
        ZelSetBeepHook(nullptr, nullptr);
        ZelWxPump(20);
    }

    static void Pump() { ZelWxPump(30); }

    static void Mouse(wxWindow& window, wxEventType type, wxPoint point, bool shift = false, bool ctrl = false) {
        wxMouseEvent event(type);
        event.SetEventObject(&window);
        event.SetPosition(point);
        event.m_x = point.x;
        event.m_y = point.y;
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        event.SetLeftDown(type == wxEVT_LEFT_DOWN || type == wxEVT_MOTION);
        window.GetEventHandler()->ProcessEvent(event);
    }
    static void Key(wxWindow& window, wxEventType type, int code, bool shift = false, bool ctrl = false) {
        wxKeyEvent event(type);
        event.SetEventObject(&window);
        event.m_keyCode = code;
        event.m_uniChar = code < WXK_START ? code : WXK_NONE;
        event.SetShiftDown(shift);
        event.SetControlDown(ctrl);
        window.GetEventHandler()->ProcessEvent(event);
    }
    // A key as the toolkit delivers it: its key-down, then its character.
    static void Type(wxWindow& window, const std::string& text) {
        for (char c : text) {
            Key(window, wxEVT_KEY_DOWN, std::toupper(static_cast<unsigned char>(c)));
            Key(window, wxEVT_CHAR, static_cast<unsigned char>(c));
        }
    }

    std::vector<UINT> beeps;
};
