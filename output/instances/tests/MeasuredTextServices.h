// The services of text frames over the drawing layer, installed while the
// object lives: fonts measured on the formatting context through a font
// cache of real fonts, no borders, white patterns. Tests and benchmarks
// that format texts share it (no test framework needed).
#pragma once

#include "output/instances/InTextFrFonts.h"

#include "layout/model/TextFrameServices.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtFont.h"
#include "layout/props/AtPattrn.h"

#include "GdiFontCache.h"

namespace insttest {

class MeasuredTextServices : public DrawingTextFrameServices {
public:
    MeasuredTextServices() : m_scope(this) {
        border.SetAll(0, 0);
        pattern.Set(0, 0, 0xFFFFFF);
    }
    const AtFont& GetDefaultReportFont() override { return font; }
    const AtBorder& GetDefaultTextBorder() override { return border; }
    const AtPattrn& GetDefaultTextPattern() override { return pattern; }
    const AtBorder& GetDefaultTitleBorder() override { return border; }
    const AtPattrn& GetDefaultTitlePattern() override { return pattern; }

    AtFont font;
    AtBorder border;
    AtPattrn pattern;

private:
    TextFrameServicesScope m_scope;
};

}  // namespace insttest
