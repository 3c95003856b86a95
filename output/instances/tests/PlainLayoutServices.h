// The application's defaults that formatting tests and benchmarks install:
// form frames and report objects without a border, on white.
#pragma once

#include "layout/model/ReportLayoutServices.h"
#include "layout/props/AtBorder.h"
#include "layout/props/AtPattrn.h"

namespace insttest {

// The application's defaults for forms and objects: no border, white.
class PlainLayoutServices : public ReportLayoutServices {
public:
    PlainLayoutServices() : m_scope(this) {}
    const AtBorder& GetDefaultFormBorder() override { return border; }
    const AtPattrn& GetDefaultFormPattern() override { return pattern; }
    const AtBorder& GetDefaultObjectBorder() override { return border; }
    const AtPattrn& GetDefaultObjectPattern() override { return pattern; }
    AtBorder border;
    AtPattrn pattern;

private:
    ReportLayoutServicesScope m_scope;
};

}  // namespace insttest
