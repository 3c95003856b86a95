/*
 * Filters typed characters, converts between text and a float within a range, and decides when a
 * spin position must go back to its base. ValueOf relies on Validate, and TextOf on MakeFormat,
 * which can raise the object's decimals as a side effect.
 */
#include "controls/model/NumericInput.h"

#include <cstdio>

bool NumEditAcceptsChar(char32_t c, const std::string& text, int selStart, char decimalSeparator,
                        bool decimalsAllowed, bool negativesAllowed) {
    if ((c >= U'0' && c <= U'9') || c == U'\b') return true;
    if (c == U'-') return negativesAllowed && text.find('-') == std::string::npos && selStart == 0;
    // The cast keeps a separator above 0x7F from turning into a huge value when char is signed.
    if (c == static_cast<unsigned char>(decimalSeparator))
        return decimalsAllowed && text.find(decimalSeparator) == std::string::npos;
    return false;
}

int FloatEditValue::Validate(const std::string& text) const {
    float value = 0;
    char rest[2];
    // "%f%1s": a number with nothing after it reads exactly one field.
    const int fields = std::sscanf(text.c_str(), "%f%1s", &value, rest);
    int result = fields == 1 ? kValid : kNotANumber;
    // The range result replaces the other one instead of being combined with it: with a maximum of
    // 100, "500x" gives kOutOfRange and "50x" gives kNotANumber.
    if (fields >= 1 && (value > maximum || value < minimum)) result = kOutOfRange;
    return result;
}

float FloatEditValue::ValueOf(const std::string& text) const {
    if (Validate(text) != kValid) return 0.0f;
    float value = 0;
    std::sscanf(text.c_str(), "%f", &value);
    return value;
}

// For 0.125 the decimals rise to 3 and the format is "%.3f"; a following 2.5 keeps it and prints
// as "2.500".
std::string FloatEditValue::MakeFormat(float x) {
    char printed[64];
    std::snprintf(printed, sizeof printed, "%G", static_cast<double>(x));
    const std::string text = printed;
    if (const size_t point = text.find('.'); point != std::string::npos) {
        // Only the digits: a %G in exponent form ("1.5E+20") has its exponent after them.
        size_t digits = 0;
        for (size_t i = point + 1; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) ++digits;
        if (static_cast<int>(digits) > decimals) decimals = static_cast<int>(digits);
    }
    return "%." + std::to_string(decimals) + "f";
}

bool FloatEditValue::TextOf(float x, std::string& rText) {
    // Tested before MakeFormat, so a rejected value does not raise the decimals.
    if (x > maximum || x < minimum) return false;
    const std::string format = MakeFormat(x);
    char text[512];
    std::snprintf(text, sizeof text, format.c_str(), static_cast<double>(x));
    rText = text;
    return true;
}

float FloatEditValue::Stepped(float value, int n) const {
    const float next = value + static_cast<float>(n) * step;
    if (next > maximum) return maximum;
    if (next < minimum) return minimum;
    return next;
}

// With a delta of 1, positions 1 and 999 ask for a reset and 2 to 998 do not, so a step never
// lands on 0 or 1000.
bool SpinNeedsReset(int position, int delta) { return delta >= position || position >= 1000 - delta; }
