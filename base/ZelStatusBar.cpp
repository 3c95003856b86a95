#include "ZelStatusBar.h"

namespace {

ZelEmptyStatusBar& EmptyBar() {
    static ZelEmptyStatusBar bar;
    return bar;
}

IZelStatusBar* g_pStatusBar = nullptr;

}  // namespace

IZelStatusBar* ZelGetStatusBar() { return g_pStatusBar != nullptr ? g_pStatusBar : &EmptyBar(); }

IZelStatusBar* ZelSetStatusBar(IZelStatusBar* pBar) {
    IZelStatusBar* pPrevious = g_pStatusBar;
    g_pStatusBar = pBar;
    return pPrevious;
}
