// The HTML of pictures, OLE objects and charts: a cell holding an image
// tag whose picture file (JPEG) the writer names and the imaging binding
// writes.
#include "output/instances/InGraph.h"
#include "output/instances/InRepBMP.h"

#include "output/instances/HtmlOutput.h"

#include "layout/bitmaps/BMPEntry.h"

#include "CString.h"

namespace {

// The instance rendered into a new picture file of the run, and its image
// tag.
void WriteRenderedImage(IHtmlOutput& writer, InRepObj& instance) {
    const std::filesystem::path path = writer.MakeUniqueFileName(".jpg");
    CString error;
    if (WriteInstanceJpeg(instance, path.string().c_str(), &error) != 0)
        throw HtmlException(HTML_ERROR_FILE, "cannot write the picture " + path.string() + ": " + error.GetString());
    writer.WriteImageTag(path, instance.GetWidth(), instance.GetHeight());
}

}  // namespace

void InRepBMP::WriteHtmlCell(IHtmlOutput& writer) {
    std::ostream& out = writer.GetStream();
    out << "<td>";
    if (m_pEntry != nullptr && GetDib() != nullptr) {
        bool bLink = false;
        if (writer.IsCollectingTocAnchors()) {
            writer.AddTocEntry(*this);
        } else if (writer.IsWritingTocTable()) {
            writer.WriteInstanceLink(*this);
            bLink = true;
        }
        const std::filesystem::path path = writer.WriteInstanceImage(*m_pEntry);
        writer.WriteImageTag(path, GetWidth(), GetHeight());
        if (bLink) out << "</a>";
    }
    out << "</td>\n";
    CheckHtmlStream(out);
}

void InOleObject::WriteHtmlCell(IHtmlOutput& writer) {
    std::ostream& out = writer.GetStream();
    out << "<td>";
    WriteRenderedImage(writer, *this);
    out << "</td>\n";
    CheckHtmlStream(out);
}

void InGraph::WriteHtmlCell(IHtmlOutput& writer) {
    std::ostream& out = writer.GetStream();
    out << "<td>";
    if (HasChartPicture()) WriteRenderedImage(writer, *this);
    out << "</td>\n";
    CheckHtmlStream(out);
}
