// Without a handler of its own, the archive layer's messages reach the
// support library's message box.
#if __has_include("ZelMessageBox.h")
#include <gtest/gtest.h>

#include "ArchiveTestSupport.h"
#include "ZelMessageBox.h"

namespace {

TEST(MessageRoutingTest, GeometryMessageReachesTheSupportLibrary) {
    ZelRecordingPresenter presenter;
    ZelScopedMessagePresenter scope(&presenter);
    StoreBytes([](MFCArchive& ar) { EXPECT_THROW(ar.WritePoint16(CPoint(0, 32768)), CUserException); });
    auto boxes = presenter.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "Loss of data, due to 16-bit representation of an 'CPoint' value while serializing.");
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, MB_ICONERROR);
}

}  // namespace
#endif
