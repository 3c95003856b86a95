// Inserting a picture or a graph into a report window as a user does, for
// the window tests that walk a user's road with the X server's own input:
// the rectangle dragged on the view (Insert > Picture or Insert > Graph
// chosen before), then the object's sheet answered by clicks and typing.
// The steps go into a ScriptedUser; the helpers read what the view shows.
#pragma once

#include <wx/dialog.h>
#include <wx/image.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "WxPaintBridge.h"
#include "WxToolkit.h"
#include "app/ReportDocument.h"
#include "app/frames/ChildFrame.h"
#include "app/frames/ReportPageView.h"
#include "app/frames/tests/ScriptedUser.h"
#include "charts/AtGraph.h"
#include "dialogs/format/GraphSheet.h"
#include "dialogs/format/ObjectKindSheets.h"
#include "layout/model/AtRepBMP.h"
#include "layout/model/AtRepFr.h"
#include "output/instances/InRepFr.h"
#include "view/ReportView.h"
#include "view/ReportViewInput.h"

namespace insertbyhand {

// A picture file of one colour, 60 by 40 pixels of 24 bits.
inline bool WriteOneColourPicture(const std::filesystem::path& path, unsigned char red, unsigned char green,
                                  unsigned char blue) {
    constexpr int w = 60, h = 40;
    constexpr int nRow = (w * 3 + 3) / 4 * 4;
    std::vector<unsigned char> bytes(54 + static_cast<size_t>(nRow) * h, 0);
    auto put32 = [&](size_t at, unsigned value) {
        for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put32(2, static_cast<unsigned>(bytes.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, w);
    put32(22, h);
    bytes[26] = 1;
    bytes[28] = 24;
    put32(34, static_cast<unsigned>(nRow * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = 54 + static_cast<size_t>(y * nRow + x * 3);
            bytes[at] = blue;
            bytes[at + 1] = green;
            bytes[at + 2] = red;
        }
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.good();
}

inline AtRepFr* Report(ChildFrame& window) { return dynamic_cast<AtRepFr*>(window.Document().GetReport()); }

// The objects of that kind anywhere in the report.
template <class Kind>
std::vector<Kind*> ObjectsOf(ChildFrame& window) {
    std::vector<Kind*> found;
    CObList all;
    if (AtRepFr* pReport = Report(window)) pReport->CollectObjects(all);
    for (POSITION pos = all.GetHeadPosition(); pos != nullptr;)
        if (auto* pObject = dynamic_cast<Kind*>(static_cast<CObject*>(all.GetNext(pos)))) found.push_back(pObject);
    return found;
}

// The page rectangle (logical units) of the object's first instance on the
// page shown.
inline CRect PageRectOf(ChildFrame& window, AtRepObj* pObject) {
    InRepFr* pPage = window.View().Core() != nullptr ? window.View().Core()->GetCurrentPageInstance() : nullptr;
    InRepObj* pInstance = pPage != nullptr ? pPage->FindInstance(pObject, 0) : nullptr;
    return pInstance != nullptr ? CRect(pInstance->GetPageRect()) : CRect();
}

// The screen point of a page point.
inline wxPoint ScreenPointOf(ChildFrame& window, CPoint logical) {
    const CPoint device = window.View().Input()->ToDevice(logical);
    return window.View().ClientToScreen(wxPoint(device.x, device.y));
}

// The share of the picture's pixels that are not white.
inline double InkShare(const wxImage& image, const wxRect& area) {
    long nInk = 0, nAll = 0;
    for (int y = std::max(0, area.y); y < std::min(image.GetHeight(), area.GetBottom()); ++y)
        for (int x = std::max(0, area.x); x < std::min(image.GetWidth(), area.GetRight()); ++x) {
            ++nAll;
            if (image.GetRed(x, y) < 200 || image.GetGreen(x, y) < 200 || image.GetBlue(x, y) < 200) ++nInk;
        }
    return nAll == 0 ? 0.0 : static_cast<double>(nInk) / static_cast<double>(nAll);
}

// The view as the screen shows it now: read without asking it to paint.
inline wxImage ScreenOf(ReportPageView& view) {
    ZelWxPump(600);
    wxImage shot;
    ZelCaptureWindow(view, shot);
    return shot;
}

// The shown dialog of that class, newest first.
template <class Dialog>
Dialog* ShownSheet() {
    for (auto node = wxTopLevelWindows.GetLast(); node != nullptr; node = node->GetPrevious())
        if (auto* pDialog = dynamic_cast<Dialog*>(node->GetData()); pDialog != nullptr && pDialog->IsShownOnScreen())
            return pDialog;
    return nullptr;
}

// A drag on the view from one page point to another in steps of the
// script (the button goes up in a step of its own, so that a sheet the
// placing opens runs while the script goes on).
inline void AddDrag(ScriptedUser& user, ChildFrame& window, const std::function<CRect()>& band) {
    auto pFrom = std::make_shared<wxPoint>();
    auto pTo = std::make_shared<wxPoint>();
    user.Step("the pointer at the band's corner", [&window, band, pFrom, pTo, &user] {
        const CRect rect = band();
        *pFrom = ScreenPointOf(window, rect.TopLeft());
        *pTo = ScreenPointOf(window, rect.BottomRight());
        user.PointAt(*pFrom);
        return true;
    });
    user.Step("the button down", [] {
        ScriptedUser::Input().MouseDown();
        return true;
    });
    for (int n = 1; n <= 6; ++n)
        user.Step("the pointer on", [pFrom, pTo, n] {
            ScriptedUser::Input().MouseMove(*pFrom + (*pTo - *pFrom) * n / 6);
            return true;
        });
    user.Step("the button up", [] {
        ScriptedUser::Input().MouseUp();
        return true;
    });
}

// After Insert > Picture: the band dragged, the file typed into the
// picture sheet, OK, and the picture placed.
inline void AddPictureInsertion(ScriptedUser& user, ChildFrame& window, const std::function<CRect()>& band,
                                const std::string& path) {
    AddDrag(user, window, band);
    user.Step("the picture file typed", [&user, path] {
        auto* pSheet = ShownSheet<D_ObjBitmap>();
        auto* pPath = pSheet != nullptr ? dynamic_cast<wxTextCtrl*>(pSheet->FindWindow(IDC_PICTURE_PATH)) : nullptr;
        if (pPath == nullptr) return false;
        if (pPath->GetValue() == wxString::FromUTF8(path)) return true;
        user.Click(*pPath);
        user.Key('a', wxMOD_CONTROL);
        user.Type(path);
        return false;
    });
    user.Step("the picture sheet's OK", [&user] {
        auto* pSheet = ShownSheet<D_ObjBitmap>();
        wxWindow* pOk = pSheet != nullptr ? pSheet->FindWindow(wxID_OK) : nullptr;
        if (pOk == nullptr || !pOk->IsEnabled()) return false;
        user.Click(*pOk);
        return true;
    });
    const size_t nBefore = ObjectsOf<AtRepBMP>(window).size();
    user.Step("the picture placed", [&window, nBefore] {
        return ObjectsOf<AtRepBMP>(window).size() == nBefore + 1 && window.View().HasPage();
    });
}

// After Insert > Graph: the band dragged, the value chosen among the graph
// sheet's available values and added, OK, and the graph placed.
inline void AddGraphInsertion(ScriptedUser& user, ChildFrame& window, const std::function<CRect()>& band,
                              const wxString& value) {
    AddDrag(user, window, band);
    user.Step("the value chosen", [&user, value] {
        auto* pSheet = ShownSheet<D_ObjGraph>();
        auto* pAvailable = pSheet != nullptr ? dynamic_cast<wxListBox*>(pSheet->FindWindow(fmtdlg::IDC_GRAPH_AVAILABLE)) : nullptr;
        if (pAvailable == nullptr || !pAvailable->IsShownOnScreen()) return false;
        const int nValue = pAvailable->FindString(value);
        if (nValue < 0) return false;
        if (pAvailable->IsSelected(nValue)) return true;
        int nTop = -1, nBottom = -1;
        for (int y = 0; y < pAvailable->GetClientSize().y; ++y)
            if (pAvailable->HitTest(wxPoint(10, y)) == nValue) {
                if (nTop < 0) nTop = y;
                nBottom = y;
            }
        if (nTop < 0) return false;
        user.Click(pAvailable->ClientToScreen(wxPoint(10, (nTop + nBottom) / 2)));
        return false;
    });
    user.Step("the value added", [&user] {
        auto* pSheet = ShownSheet<D_ObjGraph>();
        wxWindow* pAdd = pSheet != nullptr ? pSheet->FindWindow(fmtdlg::IDC_GRAPH_ADD) : nullptr;
        if (pAdd == nullptr || !pAdd->IsEnabled()) return false;
        user.Click(*pAdd);
        return true;
    });
    user.Step("the graph sheet's OK", [&user, value] {
        auto* pSheet = ShownSheet<D_ObjGraph>();
        auto* pChosen = pSheet != nullptr ? dynamic_cast<wxListBox*>(pSheet->FindWindow(fmtdlg::IDC_GRAPH_CHOSEN)) : nullptr;
        wxWindow* pOk = pSheet != nullptr ? pSheet->FindWindow(wxID_OK) : nullptr;
        if (pChosen == nullptr || pChosen->FindString(value) < 0 || pOk == nullptr || !pOk->IsEnabled()) return false;
        user.Click(*pOk);
        return true;
    });
    const size_t nBefore = ObjectsOf<AtGraph>(window).size();
    user.Step("the graph placed", [&window, nBefore] {
        return ObjectsOf<AtGraph>(window).size() == nBefore + 1 && window.View().HasPage();
    });
}

}  // namespace insertbyhand
