// What the format dialogs' model tests share: a recording report view, a
// form frame of plain boxes, and a box that shows a number value.
#pragma once

#include "dialogs/format/model/ObjectSheetModel.h"
#include "layout/model/AtFormFr.h"
#include "layout/model/AtRect.h"
#include "view/ReportView.h"

#include <memory>
#include <string>
#include <vector>

namespace fmtdlgtest {

// The undo steps a dialog's OK or Apply records.
struct RecordingUndo : IReportViewUndo {
    void PushUndo(UINT nTextId, BOOL bClearRedo) override {
        steps.push_back(nTextId);
        bCleared = bClearRedo != FALSE;
    }
    std::vector<UINT> steps;
    bool bCleared = false;
};

class RecordingSheetView : public fmtdlg::IObjectSheetView {
public:
    void PushUndo(UINT nTextId, BOOL bClearRedo) override { undo.push_back({nTextId, bClearRedo != FALSE}); }
    std::vector<fmtdlg::PlacedInstance> CollectInstances() override { return instances; }
    CRect GetSelectionRect() override { return selection; }
    int MeasureContent(bool bWidth, bool bScan, int) override {
        measured.push_back(std::string(bWidth ? "width" : "height") + (bScan ? " scanned" : ""));
        return bScan ? nScannedWidth : nContentWidth;
    }
    int FitToParent(int nWidth) override { return nWidth > nParentWidth ? nParentWidth : nWidth; }
    bool AskTakeProposedName(const CString& typed, const CString& proposal) override {
        asked.push_back(std::string(typed.GetString()) + " -> " + proposal.GetString());
        return bTakeName;
    }

    struct Step {
        UINT nTextId;
        bool bClearRedo;
    };
    std::vector<Step> undo;
    std::vector<fmtdlg::PlacedInstance> instances;
    CRect selection;
    std::vector<std::string> measured;
    std::vector<std::string> asked;
    int nContentWidth = 300;
    int nScannedWidth = 450;
    int nParentWidth = 10000;
    bool bTakeName = true;
};

inline AtRect* Box(const char* lpszName, int cx, int cy) {
    auto* pRect = new AtRect;
    pRect->SetName(lpszName);
    pRect->SetSize(SIZE{cx, cy});
    return pRect;
}

// A box that shows a value of a number column, its data format's stored
// pattern kept as the Format sheet reads and writes it.
class NumberBox : public AtRect {
public:
    explicit NumberBox(const char* lpszPattern) : AtRect(SIZE{100, 40}), pattern(lpszPattern) {}
    int GetValueType() override { return 0; }
    CString GetText() override { return pattern; }
    void SetText(const CString& text) override { pattern = text; }
    CString pattern;
};

// A form frame 1000 by 500 holding boxes at the given offsets.
struct BoxFrame {
    std::unique_ptr<AtFormFr> pFrame = std::make_unique<AtFormFr>(SIZE{1000, 500});
    std::vector<AtRepObj*> boxes;
    AtRect* Add(const char* lpszName, int x, int y, int cx, int cy) {
        AtRect* pBox = Box(lpszName, cx, cy);
        pFrame->AddChild(pBox, SIZE{x, y});
        boxes.push_back(pBox);
        return pBox;
    }
    SIZE OffsetOf(AtRepObj* pObject) const {
        SIZE offset{0, 0};
        pFrame->GetChildOffset(pObject, offset);
        return offset;
    }
    // The instances as the view would give them: each box at its offset.
    std::vector<fmtdlg::PlacedInstance> Instances() const {
        std::vector<fmtdlg::PlacedInstance> list;
        for (AtRepObj* pBox : boxes) {
            const SIZE at = OffsetOf(pBox);
            list.push_back({pBox, CRect(at.cx, at.cy, at.cx + pBox->GetWidth(), at.cy + pBox->GetHeight()), pFrame.get(),
                            CRect(0, 0, 1000, 500)});
        }
        return list;
    }
};

}  // namespace fmtdlgtest
