// The record navigator of a data-bound form frame shown in screen layout when
// no window shows the report: a batch or automation run formats the frame's
// current row, which the navigator keeps with its history (FormNavigation),
// and stores the same navigation state with the report as the window's panel
// does, so that a report saved by either opens in the other. Nothing moves
// it: without a window there are no buttons.
//
// InstallApplicationServices installs its factory in every run; the
// desktop's windows put theirs (a panel in the report's view) in front of it
// while they run and fall back on it for a report no window shows.
#pragma once

#include "layout/model/FormNavigation.h"
#include "layout/model/FormController.h"

class WindowlessFormNavigator : public IFormController {
public:
    explicit WindowlessFormNavigator(AtFormFr& frame) : m_pFrame(&frame) {}

    BOOL GetCurrentRow(DWORD& rdwRow) override { return m_navigation.GetCurrentKey(rdwRow) ? TRUE : FALSE; }
    void SetRow(DWORD dwRow) override { m_navigation.Reset(dwRow); }
    BOOL IsRestartPending() override { return m_navigation.IsChanged() ? TRUE : FALSE; }
    void ClearRestart() override { m_navigation.ClearChanged(); }
    BOOL IsDetached() override { return m_pFrame == nullptr; }
    void Attach(AtFormFr& frame) override { m_pFrame = &frame; }
    BOOL HasWindow() override { return FALSE; }
    void MoveWindowTo(const POINT&) override {}
    void SerializeState(MFCArchive& ar) override { m_navigation.Serialize(ar); }

    const FormNavigation& Navigation() const { return m_navigation; }

private:
    AtFormFr* m_pFrame;  // not owned: the frame owns the navigator
    FormNavigation m_navigation;
};

class WindowlessFormNavigatorFactory : public IFormControllerFactory {
public:
    IFormController* CreateFormController(AtFormFr& frame) override { return new WindowlessFormNavigator(frame); }
};

// The product's factory, unless one is installed already. Idempotent.
void InstallFormNavigatorFactory();
// The product's factory itself, for a factory that serves only some frames.
IFormControllerFactory& WindowlessFormNavigators();
