// The application's services of text frames: the preferences' default font,
// borders and patterns of texts and titles, the drawing layer's fonts (one
// font cache for the program) and device capabilities. The values of the
// open catalog and the report documents keep the headless answers until the
// report view asks for them.
#pragma once

#include <memory>

#include "layout/model/TextFrameServices.h"
#include "output/instances/InTextFrFonts.h"

class GdiFontCache;

class AppTextFrameServices : public TextFrameServices {
public:
    AppTextFrameServices();
    ~AppTextFrameServices() override;

    const AtFont& GetDefaultReportFont() override;
    const AtBorder& GetDefaultTextBorder() override;
    const AtPattrn& GetDefaultTextPattern() override;
    const AtBorder& GetDefaultTitleBorder() override;
    const AtPattrn& GetDefaultTitlePattern() override;
    const IFontDeviceCaps* GetFontDeviceCaps(CDC* pDC) override;
    TextFontMetrics FindOrAddFont(CDC* pDC, const LOGFONT& logFont) override;

private:
    // Outlives the frames that cache its fonts: it goes with the program.
    std::unique_ptr<GdiFontCache> m_pFonts;
    DcFontDeviceCaps m_caps;
};
