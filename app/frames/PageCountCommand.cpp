/*
 * Runs CountReportPages inside a process scope, which keeps the activity state up until the count
 * returns.
 */
#include "PageCountCommand.h"

#include <memory>
#include <utility>

#include "GdiDC.h"
#include "ProcessController.h"
#include "app/ReportCommands.h"

namespace {

// The hook lives in a function-local static, made at first use and kept between counts.
std::function<void()>& StepHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void SetPageCountStepHook(std::function<void()> hook) { StepHook() = std::move(hook); }

WORD CountPagesWithStatus(CZelDoc& doc, CDC* pDC) {
    // Activity with a Cancel button, pumping the toolkit's events.
    ProcessControllerScope scope(ProcessControllerInfo(1, TRUE, TRUE, TRUE, nullptr, 0));
    // Declared outside the branch, because pDC points into it until the count is over.
    std::unique_ptr<CDC> pScreen;
    if (pDC == nullptr) {
        pScreen = CDC::CreateScreenInformation();
        SetTenthMillimetreMapping(*pScreen, 100);
        pDC = pScreen.get();
    }
    return CountReportPages(doc, pDC, [](const CString& text) {
        ShowProcessStatus(text.GetString());
        // Runs before ContinueProcess, whose false result stops the count.
        if (StepHook()) StepHook()();
        return ContinueProcess();
    });
}
