// Pictures of a report page, or of a part of it, as a copy or a drag offers
// them to other programs beside the program's own formats: a PNG image
// ("image/png") at the screen's 96 dots an inch and a vector picture
// ("image/svg+xml", drawn through cairo's SVG surface), both of what the
// page shows in that rectangle.
#pragma once

#include "ClipboardData.h"
#include "Geometry.h"
#include "wintypes.h"

#include <vector>

class InRepFr;

// The formats' numbers (registered by name on first use).
UINT GetPngClipboardFormat();
UINT GetSvgClipboardFormat();

// The page's rectangle (page coordinates, tenths of a millimetre) drawn as
// PNG and SVG bytes; FALSE (nothing set) when the rectangle is empty or a
// picture could not be made.
BOOL RenderPagePng(InRepFr& page, const RECT& part, std::vector<BYTE>& png);
BOOL RenderPageSvg(InRepFr& page, const RECT& part, std::vector<BYTE>& svg);

// Both pictures into data; pPart null: the whole page. TRUE when both went.
BOOL PutPagePictures(ClipboardData& data, InRepFr& page, const RECT* pPart = nullptr);

class ReportViewInput;

// The pictures of what a view's selection covers on its current page: the
// whole page when the report itself (or nothing) is selected, else the
// rectangle around the selected instances. FALSE when there is no page.
BOOL PutSelectionPictures(ClipboardData& data, ReportViewInput& input);
