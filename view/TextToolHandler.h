// The text tool (command 41015): over empty space a click places a new text
// frame one line high (a drag places it into the band) and opens the
// in-place editor on it at once; over an existing text frame a click opens
// the editor on that frame without placing anything. Unlike the other
// placing tools it stays the view's tool after a click, so the user can go
// on typing and clicking; the next tool closes an open edit.
//
// User-interface thread only.
#pragma once

#include "view/PlacingHandlers.h"

class AtTextFr;
class InRepObj;

// The insert text id and cursor of the text tool; the I-beam over text.
constexpr UINT kInsertTextFrame = 34433;
constexpr UINT kCursorTextFrame = 1001;
constexpr UINT kCursorIBeam = 32513;

class TFTextHdlr : public DropHdlr {
    DECLARE_DYNAMIC(TFTextHdlr)
public:
    enum State { kPlacing = 0, kEditing = 1, kNotFound = 2, kEnded = 3 };

    explicit TFTextHdlr(ReportViewInput& view);
    ~TFTextHdlr() override;

    int OnLButtonDown(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnLButtonUp(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnMouseMove(ReportViewInput& view, UINT nFlags, CPoint point) override;
    int OnSetCursor(ReportViewInput& view, CPoint point) override;
    int RevertsToSelectTool() override { return 0; }
    void OnLeftClick(ReportViewInput& view, UINT nFlags) override;
    void OnLeftDragRect(ReportViewInput& view, UINT nFlags) override;

    State GetState() const { return m_state; }
    InRepObj* GetEditedInstance() const { return m_pEdited; }

private:
    // The text instance at the device point, or null.
    InRepObj* TextInstanceAt(ReportViewInput& view, CPoint point);
    // Opens the editor on the text frame at the point.
    void EditTextAt(ReportViewInput& view, CPoint point);
    // Opens the editor on the frame just placed in its size; false (and the selection
    // tool) when the report did not take it or its instance is not shown.
    bool EditPlacedText(ReportViewInput& view, AtTextFr* pFrame, SIZE size);
    bool BeginEdit(ReportViewInput& view, InRepObj& instance);

    State m_state = kPlacing;
    bool m_bOverText = false;
    InRepObj* m_pEdited = nullptr;
    ReportViewInput* m_pEditView = nullptr;
};
