// The drawing layer in a window: a device context of platform/gdi over the
// cairo context of the toolkit's paint context (GTK 3 paints through
// cairo), so that a window shows exactly what an image or a PDF of the same
// drawing shows. Also the screenshot of a window as the X server shows it.
#pragma once

#include <memory>

class CDC;
class wxDC;
class wxImage;
class wxWindow;

// A device context on dc of its size (96 dpi, screen technology); null when
// the toolkit's context has no cairo context beneath it. It must go before
// dc goes; the toolkit's context state is restored when it goes.
std::unique_ptr<CDC> ZelAttachWindowDC(wxDC& dc);

// The window's pixels on the screen (it must be shown and not covered);
// false when they cannot be read.
bool ZelCaptureWindow(wxWindow& window, wxImage& rImage);
