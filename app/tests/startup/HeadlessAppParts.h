// The parts of an application that the start-up tests leave without work
// (every start is the first instance, several being allowed, and there is no
// printer), and a fixture that starts the application headless on them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/AppInstance.h"
#include "app/AppPrinter.h"
#include "app/CatalogDocuments.h"
#include "app/CatalogSessionUi.h"
#include "app/ZelApp.h"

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

class HeadlessStartTest : public ::testing::Test {
protected:
    // The application after a start with these arguments (headless).
    CZelApp& Started(const std::vector<std::string>& args) {
        m_pApp = std::make_unique<CZelApp>(APP_START_NORMAL,
                                           AppParts{windows, instances, printer, sessionUi, documents, &trace});
        EXPECT_TRUE(m_pApp->InitInstance(args));
        return *m_pApp;
    }
    void TearDown() override {
        if (m_pApp) m_pApp->ExitInstance();
    }

    AppTrace trace;
    HeadlessAppWindows windows{trace};
    NoInstances instances;
    NoPrinter printer;
    HeadlessCatalogSessionUi sessionUi;
    NoCatalogDocuments documents;
    std::unique_ptr<CZelApp> m_pApp;
};
