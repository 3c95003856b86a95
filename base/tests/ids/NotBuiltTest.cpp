/*
 * Checks that calling something absent ends in an exception that names it, not in a silent
 * default. A function whose body is only ZEL_NOT_BUILT and a ZelService with nothing installed
 * both raise ZelNotBuiltException, which reaches callers as a CException too. Service scopes
 * install an object for their lifetime and bring back the previous one when they end.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "NotBuilt.h"
#include "ZelService.h"
#include "ZelTextIds.h"

namespace {

// There is no return statement, so the macro has to leave by throwing. The parameter type matters,
// since the expected text holds the full signature "UnbuiltAnswer(int)".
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
    // The function name alone is longer than the 8-byte buffer, so the message must be cut. A
    // strlen below 8 proves the terminator was written inside the buffer.
    const ZelNotBuiltException e("void Äöü::Function()");
    char buf[8];
    ASSERT_TRUE(e.GetErrorMessage(buf, sizeof buf));
    EXPECT_LT(std::strlen(buf), sizeof buf);
    EXPECT_FALSE(e.GetErrorMessage(nullptr, 0));
}

}  // namespace

namespace {

class ITestGreeter {
public:
    virtual ~ITestGreeter() = default;
    virtual int Greet() = 0;
};

class TestGreeter : public ITestGreeter {
public:
    explicit TestGreeter(int n) : m_n(n) {}
    int Greet() override { return m_n; }

private:
    int m_n;
};

// A service nothing installed raises the not-built error naming the
// service; installing, nesting and uninstalling go back step by step.
TEST(ZelService, UninstalledFailsLoudlyAndScopesNest) {
    // The test relies on an empty slot at the start; Find answers null there, while Get throws.
    ASSERT_EQ(ZelService<ITestGreeter>::Find(), nullptr);
    try {
        ZelService<ITestGreeter>::Get();
        FAIL() << "no error";
    } catch (const ZelNotBuiltException& e) {
        EXPECT_NE(std::string(e.GetFunction()).find("ITestGreeter"), std::string::npos) << e.GetFunction();
    }
    // Declared outside the scopes, so both greeters outlive every scope that points to them.
    TestGreeter outer(1), inner(2);
    {
        ZelServiceScope<ITestGreeter> first(&outer);
        EXPECT_EQ(ZelService<ITestGreeter>::Get().Greet(), 1);
        {
            ZelServiceScope<ITestGreeter> second(&inner);
            EXPECT_EQ(ZelService<ITestGreeter>::Get().Greet(), 2);
        }
        EXPECT_EQ(ZelService<ITestGreeter>::Get().Greet(), 1);
    }
    EXPECT_EQ(ZelService<ITestGreeter>::Find(), nullptr);
}

}  // namespace
