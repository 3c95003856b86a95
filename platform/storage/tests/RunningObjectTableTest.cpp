// Registering open documents by name in the process's running-object table.
#include <gtest/gtest.h>

#include "RunningObjectTable.h"

namespace {

// Counts references without ever deleting itself, so the objects can live on the stack and the
// test can read the count directly. It starts at 1 for the test's own reference.
class Counted final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID, void** ppv) override {
        *ppv = this;
        AddRef();
        return S_OK;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    ULONG refs = 1;
};

TEST(RunningObjectTableTest, RegisterFindAndRevoke) {
    IRunningObjectTable* rot = nullptr;
    ASSERT_EQ(GetRunningObjectTable(0, &rot), S_OK);
    Counted strong, weak;
    DWORD c1 = 0, c2 = 0, c3 = 0;
    // With this flag the table holds a reference of its own, so the count goes to 2. Without it,
    // as below, the count stays at 1 and the owner has to revoke before the object dies.
    ASSERT_EQ(rot->Register(ROTFLAGS_REGISTRATIONKEEPSALIVE, &strong, "C:\\Data\\Sales.cat", &c1), S_OK);
    EXPECT_EQ(strong.refs, 2u);
    ASSERT_EQ(rot->Register(0, &weak, "Other", &c2), S_OK);
    EXPECT_EQ(weak.refs, 1u);
    // The name differs just in case and counts as taken. The answer is still a success: a second
    // entry is made with its own cookie, which has to be revoked separately.
    EXPECT_EQ(rot->Register(0, &weak, "other", &c3), MK_S_MONIKERALREADYREGISTERED);
    EXPECT_NE(c2, c3);

    EXPECT_EQ(rot->IsRunning("c:\\data\\SALES.CAT"), S_OK);
    IUnknown* found = nullptr;
    ASSERT_EQ(rot->GetObject("C:\\Data\\Sales.cat", &found), S_OK);
    EXPECT_EQ(found, &strong);
    // GetObject adds a reference for the caller. It is given back here so that the count after the
    // revoke is exactly 1.
    found->Release();

    EXPECT_EQ(rot->Revoke(c1), S_OK);
    EXPECT_EQ(strong.refs, 1u);
    // A cookie is good for one revoke; the second finds no entry.
    EXPECT_EQ(rot->Revoke(c1), E_INVALIDARG);
    EXPECT_EQ(rot->IsRunning("C:\\Data\\Sales.cat"), S_FALSE);
    EXPECT_EQ(rot->GetObject("C:\\Data\\Sales.cat", &found), MK_E_UNAVAILABLE);
    EXPECT_EQ(rot->Revoke(c2), S_OK);
    EXPECT_EQ(rot->IsRunning("Other"), S_OK);  // the second registration remains
    EXPECT_EQ(rot->Revoke(c3), S_OK);
    EXPECT_EQ(rot->IsRunning("Other"), S_FALSE);
    rot->Release();
}

}  // namespace
