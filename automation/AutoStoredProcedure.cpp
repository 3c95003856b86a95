/*
 * Forwards three automation methods to the one stored procedure object this wrapper owns for its
 * whole life. Client arguments go through almost untouched, and what the procedure returns from
 * Execute and GetParameter becomes the call's result.
 */
#include "AutoStoredProcedure.h"

#include "AutoErrors.h"
#include "data/procedure/StoredProcedure.h"

AutoStoredProcedure::AutoStoredProcedure(std::unique_ptr<CStoredProcedure> pProcedure)
    : m_pProcedure(std::move(pProcedure)) {}

// Defaulted here and not in the header, which only forward-declares CStoredProcedure: the
// unique_ptr needs the complete type to delete it.
AutoStoredProcedure::~AutoStoredProcedure() = default;

const DispatchMap& AutoStoredProcedure::ClassDispatchMap() {
    using C = AutoStoredProcedure;
    // Both tables are static because callers receive a reference to the map, which refers to the
    // member table.
    static const DispatchMember kMembers[] = {
        {"Execute", 1, DispatchKind::Method, &DispatchThunk<C, &C::Execute>, nullptr},
        {"SetProcedure", 2, DispatchKind::Method, &DispatchThunk<C, &C::SetProcedure>, nullptr},
        {"GetParameter", 3, DispatchKind::Method, &DispatchThunk<C, &C::GetParameter>, nullptr},
    };
    static const DispatchMap kMap{&CBaseAutoObject::ClassDispatchMap(), kMembers, std::size(kMembers)};
    return kMap;
}

void AutoStoredProcedure::Execute(DispatchCall& call) {
    // The arguments as the client gave them (by reference where it wants the
    // outputs back); the procedure stops at the first missing one.
    call.result = m_pProcedure->Execute(call.Arg(0), call.Arg(1), call.Arg(2), call.Arg(3), call.Arg(4), call.Arg(5),
                                        call.Arg(6), call.Arg(7), call.Arg(8), call.Arg(9), call.Arg(10), call.Arg(11),
                                        call.Arg(12), call.Arg(13), call.Arg(14));
}

void AutoStoredProcedure::SetProcedure(DispatchCall& call) {
    // Only the text is read here; the declarations go on as the client's own variant.
    CString text;
    GetStringArgument(&call.Arg(0), &text, 1, TRUE);
    m_pProcedure->SetProcedure(text, call.Arg(1));
}

void AutoStoredProcedure::GetParameter(DispatchCall& call) {
    short nIndex = 0;
    GetShortArgument(&call.Arg(0), &nIndex, 1, TRUE);
    call.result = m_pProcedure->GetParameter(nIndex);
}
