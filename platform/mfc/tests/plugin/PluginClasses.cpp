// A persistent class that lives in a library of its own.
#include "CArchive.h"
#include "CObject.h"

class PluginWidget : public CObject {
    DECLARE_SERIAL(PluginWidget)
public:
    int m_value = 7;
    void DoSerialize(CArchive& ar) override {
        if (ar.IsStoring())
            ar << m_value;
        else
            ar >> m_value;
    }
};

IMPLEMENT_SERIAL(PluginWidget, CObject, 0)
