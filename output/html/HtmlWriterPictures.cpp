// The picture files of an HTML publish run.
#include "output/html/HtmlWriter.h"

#include "layout/bitmaps/BMPEntry.h"
#include "output/bitmaps/ImagingBinding.h"

#include "CString.h"

namespace fs = std::filesystem;

fs::path HtmlWriter::WriteInstanceImage(const BMPEntry& entry) {
    if (auto it = m_writtenPictures.find(&entry); it != m_writtenPictures.end()) return it->second;
    const fs::path path = MakeUniqueFileName(".jpg");
    CString error;
    if (ExportDibAsJpeg(entry.GetBitmap(), path.string().c_str(), &error) != 0)
        throw HtmlException(HTML_ERROR_FILE, "cannot write the picture " + path.string() + ": " + error.GetString());
    // Recorded only once the export has succeeded, so a failed picture leaves no entry. The key is
    // the entry's address: two entries with equal bitmaps get a file each.
    m_writtenPictures.emplace(&entry, path);
    return path;
}
