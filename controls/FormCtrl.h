// The record navigation panel of a form frame in a report view: four
// stacked picture buttons (first, previous, next, last row) at the frame's
// right edge, over the FormNavigation of layout/model/FormNavigation.h.
// The form frame reaches it as its IFormController; a step that moves the
// row asks the views to redraw the frame (the redraw the maker of the panel
// passes, the report document's views updated for the frame), and a step
// that finds the end gives the focus back to the view.
#pragma once

#include <wx/panel.h>

#include <functional>

#include "layout/model/FormNavigation.h"
#include "layout/model/FormController.h"

class TavBitmapButton;

// The form frame's rows as the navigation asks for them.
class FormFrameRows : public IFormRowSource {
public:
    explicit FormFrameRows(AtFormFr* pFrame) : m_pFrame(pFrame) {}
    void SetFrame(AtFormFr* pFrame) { m_pFrame = pFrame; }
    AtFormFr* GetFrame() const { return m_pFrame; }
    bool GetRowBefore(DWORD key, DWORD& before) override;
    bool GetRowAfter(DWORD key, DWORD& after, bool& error) override;
    bool GetLastRow(DWORD from, DWORD& last, bool& ranToEnd) override;

private:
    AtFormFr* m_pFrame;  // not owned
};

class FormCtrl : public wxPanel, public IFormController {
public:
    static constexpr int kFirstId = 11026;  // first, previous, next, last
    static constexpr int kButtonSize = 16;

    // pView: the frame's report view, the panel's parent; redrawViews: the
    // document's views updated for the frame.
    FormCtrl(wxWindow* pView, AtFormFr& frame, std::function<void()> redrawViews);
    // Over rows of another source (not owned); it stays attached.
    FormCtrl(wxWindow* pView, IFormRowSource& rows, std::function<void()> redrawViews);

    // ---- IFormController ----
    BOOL GetCurrentRow(DWORD& rdwRow) override;
    void SetRow(DWORD dwRow) override;
    BOOL IsRestartPending() override { return m_navigation.IsChanged(); }
    void ClearRestart() override { m_navigation.ClearChanged(); }
    BOOL IsDetached() override { return m_pRows == &m_rows && m_rows.GetFrame() == nullptr; }
    void Attach(AtFormFr& frame) override { m_rows.SetFrame(&frame); }
    BOOL HasWindow() override { return TRUE; }
    void MoveWindowTo(const POINT& lowerRight) override;
    void SerializeState(MFCArchive& ar) override;

    // The frame is gone (the layout is rebuilt).
    void Detach() { m_rows.SetFrame(nullptr); }
    const FormNavigation& Navigation() const { return m_navigation; }
    // A button's command, as its click gives it.
    void OnButton(int id);

private:
    void MakeButtons();
    void UpdateButtons();
    FormNavigation m_navigation;
    FormFrameRows m_rows;
    IFormRowSource* m_pRows;  // m_rows or the source given
    std::function<void()> m_redrawViews;
    TavBitmapButton* m_buttons[4] = {};
};
