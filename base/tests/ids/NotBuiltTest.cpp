#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "NotBuilt.h"
#include "ZelTextIds.h"

namespace {

int UnbuiltAnswer(int) { ZEL_NOT_BUILT(); }

TEST(NotBuilt, RaisesAnErrorThatNamesTheFunction) {
    try {
        UnbuiltAnswer(7);
        FAIL() << "no error";
    } catch (const CException& e) {
        const CString text = e.GetErrorMessageText();
        EXPECT_NE(std::string(text).find("UnbuiltAnswer(int)"), std::string::npos) << text;
        EXPECT_NE(std::string(text).find("not built"), std::string::npos) << text;
        const auto* pNotBuilt = dynamic_cast<const ZelNotBuiltException*>(&e);
        ASSERT_NE(pNotBuilt, nullptr);
        EXPECT_NE(std::string(pNotBuilt->GetFunction()).find("UnbuiltAnswer"), std::string::npos);
    }
}

TEST(NotBuilt, MessageFitsSmallBuffers) {
    const ZelNotBuiltException e("void Äöü::Function()");
    char buf[8];
    ASSERT_TRUE(e.GetErrorMessage(buf, sizeof buf));
    EXPECT_LT(std::strlen(buf), sizeof buf);
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 0));
}

}  // namespace
