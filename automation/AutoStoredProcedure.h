// A stored procedure of the catalog's database as an automation object: the
// client names it with its parameter declarations (SetProcedure), runs it
// with up to 15 arguments (Execute; those passed by reference receive the
// output parameters) and reads the parameters afterwards (GetParameter).
// The application object's CreateStoredProcedure makes one for the client,
// who owns it.
#pragma once

#include <memory>

#include "AutoObject.h"

class CStoredProcedure;

class AutoStoredProcedure : public CBaseAutoObject {
public:
    explicit AutoStoredProcedure(std::unique_ptr<CStoredProcedure> pProcedure);
    static const DispatchMap& ClassDispatchMap();
    CStoredProcedure& Procedure() { return *m_pProcedure; }

protected:
    ~AutoStoredProcedure() override;
    const DispatchMap& GetDispatchMap() const override { return ClassDispatchMap(); }

private:
    void Execute(DispatchCall& call);
    void SetProcedure(DispatchCall& call);
    void GetParameter(DispatchCall& call);

    std::unique_ptr<CStoredProcedure> m_pProcedure;
};
