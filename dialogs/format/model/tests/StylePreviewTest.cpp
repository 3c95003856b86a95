// The style preview's sample: a null style switches it off; a style shows
// its font and colour always and its border and pattern only when it
// includes them, and each part switched on changes what is drawn.
#include "dialogs/format/model/StylePreview.h"

#include "GdiDC.h"
#include "GdiObjects.h"
#include "platform/gdi/bitmap/DibBlock.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"
#include "layout/props/ZVStyle.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<BYTE> Drawn(const fmtdlg::StylePreview& preview) {
    std::unique_ptr<CDC> dc = CDC::CreateImage(120, 40);
    dc->FillRect(RECT{0, 0, 120, 40}, CBrush(0xFFFFFF));
    preview.Draw(*dc, RECT{0, 0, 120, 40});
    const std::unique_ptr<DibBlock> dib = dc->CopyToDib();
    return std::vector<BYTE>(dib->GetData(), dib->GetData() + dib->GetSize());
}

TEST(StylePreviewTest, TheStylesIncludedPartsAreDrawnAndANullStyleDrawsNothing) {
    fmtdlg::StylePreview preview;
    EXPECT_EQ(preview.SampleText(), ZelGetString(IDS_FORMAT_PREVIEW_SAMPLE));
    const std::vector<BYTE> blank = Drawn(preview);
    EXPECT_FALSE(preview.IsSampleOn());

    ZVStyle style;
    style.GetBorder().SetAll(1, 0x0000FF);
    style.GetPattern().Set(3, 0x00FF00, 0xFFFFFF);
    preview.ShowStyle(&style);
    EXPECT_TRUE(preview.IsSampleOn());
    EXPECT_TRUE(preview.ShowsFont());
    EXPECT_FALSE(preview.ShowsBorder());
    EXPECT_FALSE(preview.ShowsPattern());
    const std::vector<BYTE> text = Drawn(preview);
    EXPECT_NE(text, blank);

    style.SetHasBorder(TRUE);
    style.SetHasPattern(TRUE);
    preview.ShowStyle(&style);
    const std::vector<BYTE> all = Drawn(preview);
    EXPECT_NE(all, text);
    preview.ShowPatternPart(false);
    preview.ShowBorderPart(false);
    EXPECT_EQ(Drawn(preview), text);  // the editor's switches take the parts off again

    preview.ShowStyle(nullptr);
    EXPECT_EQ(Drawn(preview), blank);
}

}  // namespace
