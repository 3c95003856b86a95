// The one HTML escaper, and the small value forms that every writer of HTML
// shares (colours, pixels, names in comments). Whatever text comes from a
// report's data, prompts, column names, titles or the user goes through
// HtmlEscape for the context it lands in; nothing writes such text raw.
#pragma once

#include "wintypes.h"

#include <string>
#include <ostream>
#include <string_view>

enum class HtmlContext {
    // Element content: & < > " become entities.
    Text,
    // A double-quoted attribute value: also ' and the control characters
    // (as numeric references), so that a value can end neither the quotes
    // nor the tag.
    Attribute,
    // A relative address in a double-quoted attribute: every byte that is
    // not a letter, digit or one of - . _ ~ / # is percent-encoded (":"
    // among them, so no value can name a scheme such as javascript:).
    Url,
    // The inside of <!-- -->: as text (so no ">" is left), and every "--"
    // and a trailing "-" broken by a space, so that no value closes the
    // comment early or makes it malformed.
    Comment,
};

std::string HtmlEscape(std::string_view text, HtmlContext context);
// The same, appended to out (a cell is built in one string and written at
// once); a text that needs no escape is copied whole.
void AppendHtmlEscaped(std::string& out, std::string_view text, HtmlContext context);
// Whether the text holds a byte that element content escapes (& < > ") or a
// line break (CR, LF): false for most cell values, which are then copied as
// they stand.
bool HasHtmlTextSpecials(std::string_view text);

// A name made safe for a server-side-include style comment "<!--#name-->":
// letters, digits and "_" stay, every other byte becomes "_"; an empty name
// becomes "_".
std::string HtmlCommentName(std::string_view name);

// The red, green and blue bytes of a colour (red in the low byte), each as
// two upper-case hexadecimal digits; with "#" in front.
std::string ColorToHex(COLORREF colour);
std::string ColorToHtml(COLORREF colour);
void AppendColorHex(std::string& out, COLORREF colour);

// The decimal digits of the number, appended.
void AppendDecimal(std::string& out, long long nValue);

// Layout units of 0.1 mm to HTML pixels: divided by 2.4, truncated toward
// zero.
int TenthsMmToPixels(int nValue);

// An empty table row of the height (0.1 mm), written only when it is taller
// than 5 pixels: the room between rows of a frame.
void WriteSpacerRow(std::ostream& out, int nHeight);
