// The HTML attributes of the format properties of report objects: a line or
// border as " border=" and " bordercolor=", a fill pattern as " bgcolor=".
// The drawing half of the same properties is PropertyDrawing.h.
#pragma once

#include <ostream>
#include <string>

class AtBorder;
class AtPattrn;
class CLine;

// " border=" and 0 for style 0 (nothing more; false); else 2 to 5 for those
// styles, 1 for every other, then " bordercolor=" and the quoted colour;
// true.
bool WriteHtmlLine(std::ostream& out, const CLine& line);
// The top side's line.
bool WriteHtmlBorder(std::ostream& out, const AtBorder& border);
// Styles 0 and 13 write nothing (false); 1 and 12 the foreground colour, 2
// and 9 the background colour, every other the two ORed, as " bgcolor=" and
// the quoted colour; true.
bool WriteHtmlBackground(std::ostream& out, const AtPattrn& pattern);
bool AppendHtmlBackground(std::string& out, const AtPattrn& pattern);
