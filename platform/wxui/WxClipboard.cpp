#include "WxClipboard.h"

#include "ClipboardFormats.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstring>
#include <memory>

namespace {

// A BMP file is the packed DIB behind a 14-byte file header.
constexpr size_t kBmpFileHeader = 14;
constexpr const char* kBmpFormat = "image/bmp";
constexpr const char* kPictureFormat = "application/x-zelvorant-picture";

ClipboardData::Bytes DibToBmp(const ClipboardData::Bytes& dib) {
    ClipboardData::Bytes bmp(kBmpFileHeader, 0);
    if (dib.size() < 40) return {};
    DWORD nHeader = 0;
    std::memcpy(&nHeader, dib.data(), 4);
    WORD nBits = 0;
    std::memcpy(&nBits, dib.data() + 14, 2);
    DWORD nColours = 0;
    std::memcpy(&nColours, dib.data() + 32, 4);
    if (nColours == 0 && nBits <= 8) nColours = 1u << nBits;
    // A header or colour table longer than the DIB is no image.
    if (nHeader < 40 || nColours > 256 || nHeader + nColours * 4 > dib.size()) return {};
    const DWORD nSize = static_cast<DWORD>(kBmpFileHeader + dib.size());
    const DWORD nOffset = static_cast<DWORD>(kBmpFileHeader + nHeader + nColours * 4);
    bmp[0] = 'B';
    bmp[1] = 'M';
    std::memcpy(bmp.data() + 2, &nSize, 4);
    std::memcpy(bmp.data() + 10, &nOffset, 4);
    bmp.insert(bmp.end(), dib.begin(), dib.end());
    return bmp;
}

// The toolkit's format of one of the program's formats; the bool is false
// for a number that means nothing here.
bool ToolkitFormat(UINT nFormat, wxDataFormat& format) {
    switch (nFormat) {
    case CF_TEXT: format = wxDataFormat(wxDF_UNICODETEXT); return true;
    case CF_DIB:
    case CF_BITMAP: format = wxDataFormat(kBmpFormat); return true;
    case CF_METAFILEPICT: format = wxDataFormat(kPictureFormat); return true;
    default: break;
    }
    const std::string name = ZelGetClipboardFormatName(nFormat);
    if (name.empty()) return false;
    format = wxDataFormat(wxString::FromUTF8(name));
    return true;
}

// The toolkit waits for the desktop's answer about the clipboard's formats
// in a loop of its own, in which the menus' update checks the clipboard
// again: that inner check finds it held and answers as for a clipboard that
// cannot be opened, rather than opening it a second time.
class ClipboardHold {
public:
    ClipboardHold() : m_bOpen(!wxTheClipboard->IsOpened() && wxTheClipboard->Open()) {}
    ~ClipboardHold() {
        if (m_bOpen) wxTheClipboard->Close();
    }
    ClipboardHold(const ClipboardHold&) = delete;
    ClipboardHold& operator=(const ClipboardHold&) = delete;
    bool IsOpen() const { return m_bOpen; }

private:
    bool m_bOpen;
};

}  // namespace

BOOL WxClipboard::CanOpen() {
    ClipboardHold hold;
    return hold.IsOpen() ? TRUE : FALSE;
}

BOOL WxClipboard::Put(const ClipboardData& data) {
    if (data.IsEmpty()) return FALSE;
    auto composite = std::make_unique<wxDataObjectComposite>();
    bool bAny = false;
    bool bBmp = false;
    for (UINT nFormat : data.GetFormats()) {
        const ClipboardData::Bytes& bytes = *data.Get(nFormat);
        if (nFormat == CF_TEXT) {
            composite->Add(new wxTextDataObject(wxString::FromUTF8(data.GetText())));
            bAny = true;
            continue;
        }
        wxDataFormat format;
        if (!ToolkitFormat(nFormat, format)) continue;
        ClipboardData::Bytes payload = bytes;
        if (nFormat == CF_DIB || nFormat == CF_BITMAP) {
            // One image however many forms of it the source offered.
            if (bBmp) continue;
            payload = DibToBmp(bytes);
            if (payload.empty()) continue;
            bBmp = true;
        }
        auto* pCustom = new wxCustomDataObject(format);
        pCustom->SetData(payload.size(), payload.data());
        composite->Add(pCustom);
        bAny = true;
    }
    if (!bAny) return FALSE;
    ClipboardHold hold;
    if (!hold.IsOpen()) return FALSE;
    wxTheClipboard->Clear();
    return wxTheClipboard->SetData(composite.release()) ? TRUE : FALSE;
}

BOOL WxClipboard::IsFormatAvailable(UINT nFormat) {
    wxDataFormat format;
    if (!ToolkitFormat(nFormat, format)) return FALSE;
    ClipboardHold hold;
    if (!hold.IsOpen()) return FALSE;
    if (nFormat == CF_TEXT) return wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
    return wxTheClipboard->IsSupported(format) ? TRUE : FALSE;
}

std::vector<UINT> WxClipboard::GetAvailableFormats() {
    std::vector<UINT> formats;
    for (UINT nFormat : {CF_TEXT, CF_DIB, CF_METAFILEPICT})
        if (IsFormatAvailable(nFormat)) formats.push_back(nFormat);
    for (UINT nFormat = 0xC000; IsRegisteredClipboardFormat(nFormat); ++nFormat)
        if (IsFormatAvailable(nFormat)) formats.push_back(nFormat);
    return formats;
}

BOOL WxClipboard::Take(UINT nFormat, ClipboardData::Bytes& bytes) {
    wxDataFormat format;
    if (!ToolkitFormat(nFormat, format)) return FALSE;
    ClipboardHold hold;
    if (!hold.IsOpen()) return FALSE;
    if (nFormat == CF_TEXT) {
        wxTextDataObject text;
        if (!wxTheClipboard->GetData(text)) return FALSE;
        // The buffer may point into the string: the string stays alive.
        const wxString value = text.GetText();
        const wxScopedCharBuffer utf8 = value.utf8_str();
        bytes.assign(utf8.data(), utf8.data() + utf8.length());
        bytes.push_back(0);
        return TRUE;
    }
    wxCustomDataObject custom(format);
    if (!wxTheClipboard->IsSupported(format) || !wxTheClipboard->GetData(custom)) return FALSE;
    const auto* pData = static_cast<const std::uint8_t*>(custom.GetData());
    bytes.assign(pData, pData + custom.GetSize());
    if (nFormat == CF_DIB || nFormat == CF_BITMAP) {
        // The DIB behind the file header; anything shorter is no image.
        if (bytes.size() <= kBmpFileHeader || bytes[0] != 'B' || bytes[1] != 'M') return FALSE;
        bytes.erase(bytes.begin(), bytes.begin() + kBmpFileHeader);
    }
    return TRUE;
}

BOOL WxClipboard::Empty() {
    ClipboardHold hold;
    if (!hold.IsOpen()) return FALSE;
    wxTheClipboard->Clear();
    return TRUE;
}
