// What the "Delimited ASCII Export Options" dialog does, without the window:
// four working copies of the settings (headings, quoting, delimiter, line
// end), committed only by OK. The Character box and the ASCII value box keep
// each other in step: a change of one rewrites the other only when the
// delimiter it names really changed, so the two updates never loop.
//
// NUL is not a delimiter: an empty Character box, an ASCII value of 0, a
// value above 255, a negative value or a text that is no number all leave the
// delimiter unset and OK disabled until a usable value is typed.
#pragma once

#include "DelimitedSettings.h"

#include <string>

class ExportOptionsModel {
public:
    // Dialog results, as the options entry answers them.
    static constexpr int kResultOk = 1;
    static constexpr int kResultCancel = 0;

    explicit ExportOptionsModel(DelimitedSettings& settings);

    bool IncludeHeadings() const { return m_headings; }
    bool QuoteStrings() const { return m_quoting; }
    LineEnd GetLineEnd() const { return m_lineEnd; }
    // 0 while no usable delimiter is typed.
    uint8_t GetDelimiter() const { return m_delimiter; }
    const std::string& CharacterBoxText() const { return m_characterText; }
    const std::string& AsciiBoxText() const { return m_asciiText; }
    bool IsOkEnabled() const { return m_delimiter != 0; }

    // Box edits, as the user types them.
    void OnCharacterChanged(const std::string& text);
    void OnAsciiValueChanged(const std::string& text);
    // Radio buttons CR LF, LF CR, CR, LF.
    void SelectLineEnd(LineEnd lineEnd) { m_lineEnd = lineEnd; }
    void ToggleHeadings() { m_headings = !m_headings; }
    void ToggleQuoting() { m_quoting = !m_quoting; }
    // Headings on, quoting off, the default delimiter, CR LF.
    void RestoreDefaults();

    // Copies the working values into the settings; refused (answers false,
    // nothing changes) while OK is disabled.
    bool Ok();
    // Leaves the settings as they were.
    int Cancel() const { return kResultCancel; }

private:
    void ShowDelimiterInBoxes();

    DelimitedSettings& m_settings;
    bool m_headings;
    bool m_quoting;
    uint8_t m_delimiter;
    LineEnd m_lineEnd;
    std::string m_characterText;  // the delimiter as one character (UTF-8)
    std::string m_asciiText;      // its code, 1 to 255
};
