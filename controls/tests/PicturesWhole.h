// Whether the picture buttons of a window show their pictures whole, for the
// window test programs beside the toolkit's fit check (platform/wxui's
// WindowFits.h), which knows no picture buttons: a picture button has no
// caption to measure, but a layout that gives it less room than one cell of
// its strip cuts off part of what it shows.
//
//     ExpectPicturesWhole(dialog);   // after the dialog's page is shown
#pragma once

#include <gtest/gtest.h>

#include <wx/window.h>

#include <sstream>
#include <string>
#include <vector>

#include "controls/BitmapButtons.h"

namespace picturefits {

inline void CollectCutPictures(const wxWindow& parent, std::vector<std::string>& cut) {
    for (const wxWindow* pChild : parent.GetChildren()) {
        if (!pChild->IsShown() || pChild->IsTopLevel()) continue;
        if (const auto* pPicture = dynamic_cast<const TavBitmapButton*>(pChild)) {
            // Without a strip the button draws nothing of its own to cut.
            const wxSize cell = pPicture->GetBestSize();
            const wxRect rect = pPicture->GetRect();
            if (pPicture->HasStrip() && (rect.width < cell.x || rect.height < cell.y)) {
                std::ostringstream text;
                text << "picture " << pChild->GetId() << " at " << rect.x << "," << rect.y << " " << rect.width << "x"
                     << rect.height << " smaller than its " << cell.x << "x" << cell.y << " picture";
                cut.push_back(text.str());
            }
            continue;
        }
        CollectCutPictures(*pChild, cut);
    }
}

}  // namespace picturefits

// Every shown picture button of the window, at any depth, is at least one
// cell of its strip large.
inline void ExpectPicturesWhole(const wxWindow& window, const std::string& what = std::string()) {
    std::vector<std::string> cut;
    picturefits::CollectCutPictures(window, cut);
    std::ostringstream all;
    for (const std::string& one : cut) all << "\n  " << one;
    EXPECT_TRUE(cut.empty()) << (what.empty() ? std::string("the window") : what) << " cuts pictures:" << all.str();
}
