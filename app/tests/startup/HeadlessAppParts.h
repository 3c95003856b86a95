// The parts of an application that the start-up tests leave without work:
// every start is the first instance (several are allowed) and there is no
// printer.
#pragma once

#include <string>

#include "app/AppInstance.h"
#include "app/AppPrinter.h"

class NoInstances : public IInstanceChannel {
public:
    bool AllowsMultipleInstances() override { return true; }
    void WriteMultipleInstances(bool) override {}
    bool TryLockFirstInstance() override { return true; }
    void HandToFirstInstance(const std::string&) override {}
};

class NoPrinter : public IPrinterDevice {
public:
    bool HasDefaultPrinter() override { return false; }
    int GetPaperCode() override { return 0; }
    void GetCustomSize(int&, int&) override {}
    bool GetPaperSize(int, int&, int&) override { return false; }
};
