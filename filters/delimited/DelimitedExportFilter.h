// The delimited-text export: one heading line (optional), then one line per
// row, fields separated by the delimiter, text fields optionally in double
// quotes. The host hands over titles and cell texts already formatted; this
// class only writes them.
//
// The output is CSV that readers take back exactly: a quote inside a quoted
// field is doubled, and a field that holds the delimiter, a double quote or
// a line break is quoted even when quoting is off. Every other field is
// written byte for byte as given.
//
// One export at a time; not for concurrent use.
#pragma once

#include "BufferedFile.h"
#include "DelimitedSettings.h"
#include "platform/support/ExportFilterAbi.h"

#include <string>
#include <vector>

class DelimitedExportFilter {
public:
    DelimitedExportFilter() : m_settings(LoadedDelimitedSettings()) {}
    explicit DelimitedExportFilter(const DelimitedSettings& settings) : m_settings(settings) {}
    ~DelimitedExportFilter();
    DelimitedExportFilter(const DelimitedExportFilter&) = delete;
    DelimitedExportFilter& operator=(const DelimitedExportFilter&) = delete;

    DelimitedSettings& Settings() { return m_settings; }
    const DelimitedSettings& Settings() const { return m_settings; }

    // Automation's settings: headings and quoting by their low 16 bits
    // (nonzero is yes, so a true of -1 counts); the delimiter from the first
    // character of the text when it names a usable one (an empty text or a
    // character above code 255 keeps the current one); a line-end code from 1
    // to 3 replaces the current one, 0 and invalid codes keep it.
    void SetAutomationParams(int32_t headings, int32_t quoting, const char* delimiter, int32_t lineEnd);

    // The steps of one export, as the entry points of the same names.
    bool Initialize(const char* path, int32_t columnCount, int32_t* mode, ExportFilterInfo* info);
    bool ColumnHeader(int32_t index, const char* title, int32_t typeCode);
    bool ColumnCell(int32_t index, const char* text);
    void Terminate(ExportFilterInfo* info);
    // The error bits of the export so far (EXPORT_ERROR_...).
    int32_t GetErrors() const { return m_errors; }

    bool IsOpen() const { return m_file.IsOpen(); }

private:
    bool WriteOutput(const char* bytes, size_t count);
    bool WriteOutput(const std::string& bytes) { return WriteOutput(bytes.data(), bytes.size()); }
    bool WriteField(const char* text, bool quote);
    bool WriteDelimiter() { return WriteOutput(m_delimiterBytes); }
    bool WriteLineEnd();
    // Closes the output once; later calls do nothing. A failing close is
    // recorded in the error bits.
    void CloseOutputFile();
    void RecordFailure(const CFileException& e);
    bool IsTextColumn(int32_t index) const;

    DelimitedSettings m_settings;
    CBufferedFile m_file;
    // One flag per column of the query (1 = text column), sized by Initialize
    // whatever the quoting, so that an index is always checked against it.
    std::vector<bool> m_textColumns;
    // The delimiter as written, fixed for one export by Initialize.
    std::string m_delimiterBytes;
    std::string m_lineEndBytes;
    int32_t m_lastColumn = -1;
    bool m_beforeFirstCell = false;
    bool m_fieldWritten = false;
    int32_t m_errors = 0;
};

// The error bit of a file failure's cause (EXPORT_ERROR_OTHER for causes that
// have no bit of their own).
int32_t ExportErrorBitOfCause(int cause);
