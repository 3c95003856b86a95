// The template sheet's two pictures, drawn by the program: a template (a
// page with a folded corner and lines of a report) and a shortcut to one
// (the same page with the shortcut's arrow in its corner), as the list's
// images 0 and 1 (TEMPLATE_ITEM_TEMPLATE and TEMPLATE_ITEM_SHORTCUT), in a
// large (32) and a small (16) size.
#pragma once

class wxImageList;

// A new list of both pictures at the size; the caller owns it.
wxImageList* MakeTemplateIcons(int nSize);
