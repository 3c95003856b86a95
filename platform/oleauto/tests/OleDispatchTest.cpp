// The dispatch objects: member tables by name and id, the kinds of
// access, failures as dispatch exceptions, references, disconnection and
// the class factories.
#include <gtest/gtest.h>

#include "OleDispatch.h"

namespace {

int g_nDeleted = 0;

// The tables pair each member's name and id with a getter and a putter. A null thunk marks the
// access a member lacks: "Total" has no putter and "Secret" no getter, while both work on the same
// field as "Value".
class Counter : public CDispatchTarget {
public:
    static const DispatchMap& ClassDispatchMap() {
        // Static storage, because callers get a reference to the map and the map is built on this
        // array; neither may end with the call.
        static const DispatchMember kMembers[] = {
            {"Value", DISPID_VALUE, DispatchKind::GetPut, &DispatchThunk<Counter, &Counter::GetValue>,
             &DispatchThunk<Counter, &Counter::PutValue>},
            {"Total", 7, DispatchKind::Get, &DispatchThunk<Counter, &Counter::GetValue>, nullptr},
            {"Secret", 8, DispatchKind::Put, nullptr, &DispatchThunk<Counter, &Counter::PutValue>},
            {"AddTo", 9, DispatchKind::Method, &DispatchThunk<Counter, &Counter::AddTo>, nullptr},
        };
        static const DispatchMap kMap{nullptr, kMembers, std::size(kMembers)};
        return kMap;
    }
    LONG value = 0;

protected:
    // Protected, so a test cannot delete a counter or put one on the stack: it ends through its
    // last Release, which the tests observe in g_nDeleted.
    ~Counter() override { ++g_nDeleted; }
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void GetValue(DispatchCall& call) { call.result = VARIANT::I4(value); }
    void PutValue(DispatchCall& call) { value = call.PutValue().GetI4(); }
    void AddTo(DispatchCall& call) {
        // Thrown before value changes, so a refused call leaves the counter as it was. The caller
        // sees DISP_E_EXCEPTION with these details in EXCEPINFO.
        if (call.Arg(0).IsMissing()) AfxThrowOleDispatchException(24584, "Argument 1 is missing.", 24584);
        value += call.Arg(0).GetI4();
        // An optional second argument is an out argument.
        if (call.Arg(1).IsByRef()) VARIANT(call.Arg(1)).Assign(VARIANT::I4(value));
        call.result = VARIANT::I4(value);
    }
};

TEST(OleDispatch, MembersByNameAndKind) {
    auto* pCounter = new Counter;
    // FALSE adds no reference: p shares the one from creation, so a single p->Release() at the end
    // destroys the counter.
    IDispatch* p = pCounter->GetIDispatch(FALSE);
    DISPID id = 0;
    EXPECT_EQ(p->GetIDsOfNames("addto", &id), S_OK);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(p->GetIDsOfNames("Nothing", &id), DISP_E_UNKNOWNNAME);

    DispatchPut(p, "Value", VARIANT::I4(5));
    EXPECT_EQ(DispatchGet(p, "Total").GetI4(), 5);
    VARIANT out;
    // The put left 5, so adding 3 gives 8, both as the result and through the reference into out.
    EXPECT_EQ(DispatchCallMethod(p, "AddTo", {VARIANT::I4(3), VARIANT::ByRef(out)}).GetI4(), 8);
    EXPECT_EQ(out.GetI4(), 8);

    EXPECT_EQ(DispatchTry(p, "Total", DISPATCH_PROPERTYPUT, {VARIANT::I4(1)}, nullptr, nullptr), CTL_E_SETNOTSUPPORTED);
    EXPECT_EQ(DispatchTry(p, "Secret", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), CTL_E_GETNOTSUPPORTED);
    EXCEPINFO info;
    EXPECT_EQ(DispatchTry(p, "AddTo", DISPATCH_METHOD, {}, nullptr, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(info.wCode, 24584);
    EXPECT_EQ(info.dwHelpContext, 24584u);
    EXPECT_EQ(info.bstrDescription, "Argument 1 is missing.");
    EXPECT_EQ(p->Invoke(77, DISPATCH_METHOD, {}, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);

    // A disconnected object refuses every call but still counts references.
    const int nDeleted = g_nDeleted;
    // The references stay as they are, so p remains valid here and the Release below is still the
    // one that deletes the counter.
    pCounter->ExternalDisconnect();
    EXPECT_EQ(DispatchTry(p, "Total", DISPATCH_PROPERTYGET, {}, nullptr, nullptr), RPC_E_DISCONNECTED);
    EXPECT_EQ(CDispatchTarget::FromIDispatch(p), pCounter);
    p->Release();
    EXPECT_EQ(g_nDeleted, nDeleted + 1);
}

TEST(OleDispatch, VariantsHoldTheirOwnReference) {
    auto* pCounter = new Counter;
    const int nDeleted = g_nDeleted;
    {
        VARIANT held = VARIANT::Dispatch(pCounter->GetIDispatch(FALSE));
        VARIANT copy = held;
        VARIANT unknown;
        ASSERT_EQ(VariantChangeType(unknown, copy, VT_UNKNOWN), S_OK);
        // One reference from creation plus one each for held, copy and unknown makes four. After
        // the Release three remain, and the closing brace drops them, which deletes the counter.
        EXPECT_EQ(pCounter->GetRefCount(), 4u);
        pCounter->Release();   // the creation reference
    }
    EXPECT_EQ(g_nDeleted, nDeleted + 1);
}

// Hands the creation reference to whoever asked for the object, who must release it.
IDispatch* MakeCounter() { return (new Counter)->GetIDispatch(FALSE); }

TEST(OleDispatch, ClassFactoriesByProgramId) {
    IDispatch* p = nullptr;
    EXPECT_EQ(CoCreateInstanceByProgID("Test.Counter", &p), REGDB_E_CLASSNOTREG);
    CoRegisterClassObjectByProgID("Test.Counter", &MakeCounter);
    ASSERT_EQ(CoCreateInstanceByProgID("test.COUNTER", &p), S_OK);
    EXPECT_EQ(DispatchGet(p, "Value").GetI4(), 0);
    p->Release();
    // Registering a null factory withdraws the class, so the program id is unknown again as it was
    // at the start of the test.
    CoRegisterClassObjectByProgID("Test.Counter", nullptr);
    EXPECT_EQ(CoCreateInstanceByProgID("Test.Counter", &p), REGDB_E_CLASSNOTREG);
}

}  // namespace
