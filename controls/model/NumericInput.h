// The rules of the numeric edits and the spin control, without a window:
// which characters an integer or decimal edit accepts, the floating-point
// value of a float edit with its range, step and growing decimals, and the
// spin control's position rule.
#pragma once

#include <cfloat>
#include <string>

// Whether a numeric edit admits the character c typed into text with the
// selection starting at selStart: digits and backspace always; '-' when
// negatives are allowed, the text has none and the selection starts at 0;
// the decimal separator when decimals are allowed and the text has none.
bool NumEditAcceptsChar(char32_t c, const std::string& text, int selStart, char decimalSeparator,
                        bool decimalsAllowed, bool negativesAllowed);

// The value of a float edit: its range, step and the decimals it shows.
class FloatEditValue {
public:
    // Validation results (bit flags).
    static constexpr int kValid = 0;
    static constexpr int kOutOfRange = 1;
    static constexpr int kNotANumber = 2;

    // A number with nothing after it, within the range, is valid.
    int Validate(const std::string& text) const;
    // The number of a valid text, else 0.0.
    float ValueOf(const std::string& text) const;
    // The printf format for x ("%.3f"): x printed with %G raises the decimals
    // to the count of its digits after the point; they never shrink.
    std::string MakeFormat(float x);
    // The text of x, or false (text unchanged) when x lies outside the range.
    bool TextOf(float x, std::string& rText);
    // value + n steps, clamped to the range.
    float Stepped(float value, int n) const;

    int decimals = 0;
    float step = 1.0f;
    float minimum = -FLT_MAX;
    float maximum = FLT_MAX;
};

// The spin control's base position: every step is read as a delta around it.
constexpr int kSpinBasePosition = 500;
// Whether a step of delta from position must first reset the position to
// the base (it would run out of the control's 0..1000 range).
bool SpinNeedsReset(int position, int delta);
