// What the drag-and-drop tests of the view share: a window that counts its
// feedback repaints, a recording undo, report objects as a drag carries
// them, and a drag host that plays the test's moves while its drag runs.
#pragma once

#include "view/ReportViewInput.h"
#include "view/ViewDragDrop.h"

#include "ArchiveMode.h"
#include "CFile.h"
#include "CollLists.h"
#include "ClipboardFormats.h"
#include "MFCArchive.h"
#include "layout/model/AtRepObj.h"

#include <functional>
#include <vector>

namespace dndtest {

class Window : public IViewInputWindow {
public:
    void SetCapture() override {}
    void ReleaseCapture() override {}
    bool HasCapture() const override { return false; }
    void StartTimer(UINT, UINT) override {}
    void KillTimer(UINT) override {}
    void SetCursor(UINT) override {}
    CPoint ClientToScreen(CPoint point) const override { return point + CPoint(1000, 0); }
    CPoint GetCursorPos() const override { return CPoint(); }
    ReportView::ScreenExtent GetScreenExtent() const override { return {1920, 1040, 20}; }
    void RepaintFeedback() override { ++repaints; }
    void ShowContextMenu(const std::vector<AtRepObj*>&, CPoint) override {}
    int repaints = 0;
};

class UndoSteps : public IReportViewUndo {
public:
    void PushUndo(UINT nTextId, BOOL) override { steps.push_back(nTextId); }
    std::vector<UINT> steps;
};

inline UINT ReportObjectFormat() { return ZelRegisterClipboardFormat(kReportObjectClipboardFormat); }

// Report objects as a drag carries them: a header without entries (it fits
// every query), then the objects in the transfer mode.
inline ClipboardData ReportObjectData(const std::vector<AtRepObj*>& objects) {
    CMemFile file;
    {
        ArchiveModeScope mode(ZEL_ARCHIVE_TRANSFER);
        MFCArchive ar(&file, CArchive::store, 4096);
        ar.WriteWord(static_cast<WORD>(0));
        CObList list;
        for (AtRepObj* pObject : objects) list.AddTail(pObject);
        SerializeObList(ar, list);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    ClipboardData data;
    data.Set(ReportObjectFormat(), ClipboardData::Bytes(p, p + file.GetLength()));
    return data;
}

// The window side: renders the dragged objects and, when the drag runs,
// plays the moves the test gave over the given view's drop target.
class DragHost : public IViewDragHost {
public:
    BOOL RenderDragData(const std::vector<AtRepObj*>& objects, ClipboardData& data) override {
        data = ReportObjectData(objects);
        return TRUE;
    }
    DWORD RunDrag(const ClipboardData& data, const CRect&, CSize offset, DWORD dwAllowed) override {
        ++drags;
        grabOffset = offset;
        allowed = dwAllowed;
        return play ? play(data) : 0;
    }
    std::vector<AtRepObj*> ObjectsDraggedElsewhere() override { return elsewhere; }
    UINT TrackDropMenu(CPoint screen) override {
        menuPoints.push_back(screen);
        return nMenuChoice;
    }
    std::function<DWORD(const ClipboardData&)> play;
    std::vector<AtRepObj*> elsewhere;
    UINT nMenuChoice = 0;
    std::vector<CPoint> menuPoints;
    int drags = 0;
    CSize grabOffset;
    DWORD allowed = 0;
};

}  // namespace dndtest
