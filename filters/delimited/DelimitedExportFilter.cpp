/*
 * Turns the host's calls into lines of delimited text. Initialize opens the file and fixes the
 * delimiter and line-end bytes, ColumnHeader and ColumnCell add fields, and Terminate closes the
 * file. Headers have to come before cells even with headings off, because they record which
 * columns are text and which index ends a row. Output goes through WriteOutput, which turns a file
 * exception into a bit in m_errors and a false result. m_fieldWritten tells whether the next field
 * needs a delimiter in front of it.
 */
#include "DelimitedExportFilter.h"

#include <cstring>

namespace {

// Under a delimiter of more than one byte (WriteField scans for a one-byte
// delimiter itself).
bool NeedsQuotes(const char* text, const std::string& delimiter) {
    return std::strpbrk(text, "\"\r\n") != nullptr || std::strstr(text, delimiter.c_str()) != nullptr;
}

// The text a"b (three characters) becomes "a""b" (six). The reserved size covers the two outer
// quotes; each doubled quote inside goes beyond it.
std::string Quoted(const char* text) {
    std::string field;
    field.reserve(std::strlen(text) + 2);
    field += '"';
    for (const char* p = text; *p; ++p) {
        if (*p == '"') field += '"';
        field += *p;
    }
    field += '"';
    return field;
}

}  // namespace

int32_t ExportErrorBitOfCause(int cause) {
    switch (cause) {
        case CFileException::endOfFile: return EXPORT_ERROR_END_OF_FILE;
        case CFileException::diskFull: return EXPORT_ERROR_DISK_FULL;
        case CFileException::sharingViolation: return EXPORT_ERROR_SHARING;
        case CFileException::hardIO: return EXPORT_ERROR_HARDWARE_IO;
        case CFileException::directoryFull: return EXPORT_ERROR_DIRECTORY_FULL;
        case CFileException::tooManyOpenFiles: return EXPORT_ERROR_TOO_MANY_FILES;
        default: return EXPORT_ERROR_OTHER;
    }
}

// An export that never reached Terminate ends here without a flush, so bytes still in the buffer
// do not reach the file.
DelimitedExportFilter::~DelimitedExportFilter() {
    if (m_file.IsOpen()) m_file.Abort();
}

// A delimiter or line end set while an export runs takes effect at the next Initialize, which
// copies their bytes; headings and quoting are read afresh by each call.
void DelimitedExportFilter::SetAutomationParams(int32_t headings, int32_t quoting, const char* delimiter,
                                                int32_t lineEnd) {
    // The cast keeps the low 16 bits, so 65536 counts as no and -1 as yes.
    m_settings.includeHeadings = static_cast<int16_t>(headings) != 0;
    m_settings.quoteStrings = static_cast<int16_t>(quoting) != 0;
    if (uint8_t code = DelimiterCodeOfText(delimiter); code != 0) m_settings.delimiter = code;
    const auto code = static_cast<int16_t>(lineEnd);
    if (code != 0 && IsValidLineEndCode(code)) m_settings.lineEnd = static_cast<LineEnd>(code);
}

void DelimitedExportFilter::RecordFailure(const CFileException& e) { m_errors |= ExportErrorBitOfCause(e.m_cause); }

bool DelimitedExportFilter::Initialize(const char* path, int32_t columnCount, int32_t* mode,
                                       ExportFilterInfo* info) {
    if (mode) *mode = EXPORT_MODE_FORMATTED_CELLS;
    m_fieldWritten = false;
    m_beforeFirstCell = true;
    m_errors = 0;
    m_lastColumn = -1;
    if (info) *info = ExportFilterInfo{EXPORT_OPTION_KEEP_TITLE_CASE, 0, 0, 0, 0};
    if (m_file.IsOpen()) m_file.Abort();  // a host that never called Terminate

    CFileException error;
    if (path == nullptr || !m_file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive, &error)) {
        // Open was not called for a null path, so the cause is filled in by hand; badPath has no
        // bit of its own and is reported as EXPORT_ERROR_OTHER.
        if (path == nullptr) error.m_cause = CFileException::badPath;
        RecordFailure(error);
        if (info) info->errors = m_errors;
        return false;
    }
    // A count of zero or less gives an empty list: IsTextColumn then answers false for every
    // index.
    m_textColumns.assign(columnCount > 0 ? static_cast<size_t>(columnCount) : 0, false);
    m_delimiterBytes = DelimiterBytes(m_settings.delimiter);
    m_lineEndBytes = LineEndBytes(m_settings.lineEnd);
    return true;
}

bool DelimitedExportFilter::IsTextColumn(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < m_textColumns.size() && m_textColumns[index];
}

bool DelimitedExportFilter::WriteLineEnd() { return WriteOutput(m_lineEndBytes); }

bool DelimitedExportFilter::WriteOutput(const char* bytes, size_t count) {
    // Nearly every field, delimiter and line end fits the file's buffer.
    if (count <= CWriteBuffer::kCapacity && m_file.TryHold(bytes, static_cast<UINT>(count))) return true;
    // TryHold refuses a closed file as well as a full buffer, so the open check is needed only on
    // this slower path. Writes after a failed one end here.
    if (!m_file.IsOpen()) {
        m_errors |= EXPORT_ERROR_OTHER;
        return false;
    }
    try {
        m_file.Write(bytes, static_cast<UINT>(count));
        return true;
    } catch (const CFileException& e) {
        RecordFailure(e);
        // The cause is recorded before closing, since Close may fail too and add its own bit. With
        // the file closed, the rest of the export fails without another attempt to write.
        CloseOutputFile();
        return false;
    }
}

bool DelimitedExportFilter::WriteField(const char* text, bool quote) {
    if (text == nullptr) text = "";
    // A null or empty text in a quoted field is written as two double quotes.
    if (quote) return WriteOutput(Quoted(text));
    if (m_delimiterBytes.size() == 1) {
        // One pass finds both the length and whether the field needs quotes:
        // every cell of an export comes here.
        const char d = m_delimiterBytes[0];
        const char* p = text;
        for (; *p; ++p)
            if (*p == '"' || *p == '\r' || *p == '\n' || *p == d) return WriteOutput(Quoted(text));
        return WriteOutput(text, static_cast<size_t>(p - text));
    }
    if (NeedsQuotes(text, m_delimiterBytes)) return WriteOutput(Quoted(text));
    return WriteOutput(text, std::strlen(text));
}

bool DelimitedExportFilter::ColumnHeader(int32_t index, const char* title, int32_t typeCode) {
    if (m_settings.includeHeadings) {
        if (m_fieldWritten) {
            if (!WriteDelimiter()) return false;
        } else {
            m_fieldWritten = true;
        }
        if (!WriteField(title, m_settings.quoteStrings)) return false;
    }
    // Recorded with headings off too, because ColumnCell needs it to decide on quoting. Type code
    // 0 marks a text column; an index outside the list is ignored.
    if (index >= 0 && static_cast<size_t>(index) < m_textColumns.size()) m_textColumns[index] = typeCode == 0;
    // Each header overwrites this, so it ends as the index of the last one: after headers 0, 1 and
    // 2, cell 2 ends the row.
    m_lastColumn = index;
    return true;
}

bool DelimitedExportFilter::ColumnCell(int32_t index, const char* text) {
    if (m_beforeFirstCell) {
        // ColumnHeader is not told which header is the last, so the heading line is ended by the
        // first cell. Headings A and B with cells x and y give A,B then x,y on the next line.
        if (m_settings.includeHeadings && !WriteLineEnd()) return false;
        m_beforeFirstCell = false;
        // The headings left this set; without the reset the first row would begin with a
        // delimiter.
        m_fieldWritten = false;
    }
    if (m_fieldWritten) {
        if (!WriteDelimiter()) return false;
    } else {
        // Set for an empty text too, so a row of two empty cells still holds its one delimiter.
        m_fieldWritten = true;
    }
    if (!WriteField(text, m_settings.quoteStrings && IsTextColumn(index))) return false;
    if (index == m_lastColumn) {
        if (!WriteLineEnd()) return false;
        m_fieldWritten = false;
    }
    return true;
}

void DelimitedExportFilter::Terminate(ExportFilterInfo* info) {
    // With no cells, nothing has ended the heading line yet. The open check keeps an export whose
    // file is already closed from gaining EXPORT_ERROR_OTHER here.
    if (m_file.IsOpen() && m_beforeFirstCell && m_settings.includeHeadings) WriteLineEnd();
    CloseOutputFile();
    // Read after the close, because the buffered bytes may be written only then and a full disk
    // may show up that late.
    if (info) info->errors = m_errors;
}

void DelimitedExportFilter::CloseOutputFile() {
    if (!m_file.IsOpen()) return;
    try {
        m_file.Close();
    } catch (const CFileException& e) {
        RecordFailure(e);
    }
}
