/*
 * Keeps the dialog's working values and the texts of its two delimiter boxes consistent while the
 * user edits either box. Both edit handlers reduce the text to one code, 0 when unusable, and that
 * code decides whether OK may copy the values to the settings.
 */
#include "ExportOptionsModel.h"

#include <cctype>
#include <charconv>

ExportOptionsModel::ExportOptionsModel(DelimitedSettings& settings)
    : m_settings(settings),
      m_headings(settings.includeHeadings),
      m_quoting(settings.quoteStrings),
      m_delimiter(settings.delimiter),
      m_lineEnd(settings.lineEnd) {
    ShowDelimiterInBoxes();
}

void ExportOptionsModel::ShowDelimiterInBoxes() {
    m_characterText = m_delimiter == 0 ? std::string() : DelimiterBytes(m_delimiter);
    m_asciiText = m_delimiter == 0 ? std::string() : std::to_string(m_delimiter);
}

void ExportOptionsModel::OnCharacterChanged(const std::string& text) {
    // Stored before the comparison, so the model matches what the user typed even when the code
    // stays the same.
    m_characterText = text;
    const uint8_t code = DelimiterCodeOfText(text.c_str());
    if (code == m_delimiter) return;
    m_delimiter = code;
    m_asciiText = code == 0 ? std::string() : std::to_string(code);
}

void ExportOptionsModel::OnAsciiValueChanged(const std::string& text) {
    m_asciiText = text;
    // The box reads as a signed number; leading blanks are allowed, nothing
    // may follow the digits.
    size_t start = 0;
    while (start < text.size() && std::isspace(static_cast<unsigned char>(text[start]))) ++start;
    int value = -1;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    auto [end, error] = std::from_chars(first, last, value);
    const bool isNumber = first != last && error == std::errc() && end == last;
    // "59" gives the code of the semicolon; "256", "-1", "5x" and a number too large for int give
    // 0.
    const uint8_t code = isNumber && value >= 1 && value <= 255 ? static_cast<uint8_t>(value) : 0;
    // With 59 in force, typing "059" stops here: the box keeps its leading zero and the Character
    // box is untouched.
    if (code == m_delimiter) return;
    m_delimiter = code;
    m_characterText = code == 0 ? std::string() : DelimiterBytes(code);
}

void ExportOptionsModel::RestoreDefaults() {
    m_headings = true;
    m_quoting = false;
    // Changes only the working copy; the settings follow when Ok runs.
    m_delimiter = m_settings.defaultDelimiter;
    m_lineEnd = LineEnd::CrLf;
    ShowDelimiterInBoxes();
}

bool ExportOptionsModel::Ok() {
    if (!IsOkEnabled()) return false;
    m_settings.includeHeadings = m_headings;
    m_settings.quoteStrings = m_quoting;
    m_settings.delimiter = m_delimiter;
    m_settings.lineEnd = m_lineEnd;
    return true;
}
