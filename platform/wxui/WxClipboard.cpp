#include "WxClipboard.h"

#include "ClipboardFormats.h"

#include <gtk/gtk.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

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

GtkClipboard* ToolkitClipboard() { return gtk_clipboard_get(GDK_SELECTION_CLIPBOARD); }

// The toolkit's name of a format as the clipboard lists it.
GdkAtom TargetOf(const wxDataFormat& format) { return format.GetFormatId(); }

}  // namespace

// The clipboard's formats as last heard: from this process's own put, or
// from the owner's answer to the last request.
struct WxClipboard::Targets {
    std::vector<GdkAtom> atoms;
    bool bText = false;
    bool bRequested = false;
    // The clipboard changed hands while a request was out: its answer may
    // be the earlier owner's, so the list is asked for once more.
    bool bAskAgain = false;
    gint64 nHeardAt = 0;

    void Set(const GdkAtom* pAtoms, int nAtoms) {
        atoms.assign(pAtoms, pAtoms + std::max(nAtoms, 0));
        bText = nAtoms > 0 && gtk_targets_include_text(const_cast<GdkAtom*>(pAtoms), nAtoms) != FALSE;
        nHeardAt = g_get_monotonic_time();
    }
    bool Has(GdkAtom atom) const { return std::find(atoms.begin(), atoms.end(), atom) != atoms.end(); }

    // Asks the owner for its list once at a time; the answer comes through
    // the main loop and goes to this cache while it lives.
    static void Request(const std::shared_ptr<Targets>& pTargets) {
        if (pTargets->bRequested) {
            pTargets->bAskAgain = true;
            return;
        }
        pTargets->bRequested = true;
        gtk_clipboard_request_targets(ToolkitClipboard(), &Targets::OnTargets,
                                      new std::weak_ptr<Targets>(pTargets));
    }
    static void OnTargets(GtkClipboard*, GdkAtom* pAtoms, gint nAtoms, gpointer pData) {
        std::unique_ptr<std::weak_ptr<Targets>> pWeak(static_cast<std::weak_ptr<Targets>*>(pData));
        const std::shared_ptr<Targets> pTargets = pWeak->lock();
        if (!pTargets) return;
        pTargets->bRequested = false;
        pTargets->Set(pAtoms, nAtoms);
        if (pTargets->bAskAgain) {
            pTargets->bAskAgain = false;
            Request(pTargets);
        }
        // The menus and bars look again with the new answer.
        wxWakeUpIdle();
    }
    static void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer pData) {
        const std::shared_ptr<Targets> pTargets = static_cast<std::weak_ptr<Targets>*>(pData)->lock();
        if (pTargets) Request(pTargets);
    }
};

namespace {

void ForgetWeak(gpointer pData, GClosure*) { delete static_cast<std::weak_ptr<WxClipboard::Targets>*>(pData); }

}  // namespace

WxClipboard::WxClipboard() : m_pTargets(std::make_shared<Targets>()) {
    m_nOwnerChange = g_signal_connect_data(ToolkitClipboard(), "owner-change", G_CALLBACK(&Targets::OnOwnerChange),
                                           new std::weak_ptr<Targets>(m_pTargets), &ForgetWeak, GConnectFlags{});
    Targets::Request(m_pTargets);
}

WxClipboard::~WxClipboard() {
    if (m_nOwnerChange != 0) g_signal_handler_disconnect(ToolkitClipboard(), m_nOwnerChange);
}

BOOL WxClipboard::CanOpen() {
    ClipboardHold hold;
    return hold.IsOpen() ? TRUE : FALSE;
}

BOOL WxClipboard::Put(const ClipboardData& data) {
    if (data.IsEmpty()) return FALSE;
    auto composite = std::make_unique<wxDataObjectComposite>();
    bool bAny = false;
    bool bBmp = false;
    bool bText = false;
    std::vector<GdkAtom> offered;
    for (UINT nFormat : data.GetFormats()) {
        const ClipboardData::Bytes& bytes = *data.Get(nFormat);
        if (nFormat == CF_TEXT) {
            composite->Add(new wxTextDataObject(wxString::FromUTF8(data.GetText())));
            bAny = bText = true;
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
        offered.push_back(TargetOf(format));
        bAny = true;
    }
    if (!bAny) return FALSE;
    ClipboardHold hold;
    if (!hold.IsOpen()) return FALSE;
    wxTheClipboard->Clear();
    if (!wxTheClipboard->SetData(composite.release())) return FALSE;
    // This process owns the clipboard now and knows what it offers.
    m_pTargets->Set(offered.data(), static_cast<int>(offered.size()));
    m_pTargets->bText = bText;
    return TRUE;
}

BOOL WxClipboard::IsFormatAvailable(UINT nFormat) {
    wxDataFormat format;
    if (!ToolkitFormat(nFormat, format)) return FALSE;
    // An owner that changed without the toolkit hearing of it (a desktop
    // without the change notices) is asked again now and then.
    constexpr gint64 kStaleMicroseconds = 1000000;
    if (!m_pTargets->bRequested && g_get_monotonic_time() - m_pTargets->nHeardAt > kStaleMicroseconds)
        Targets::Request(m_pTargets);
    if (nFormat == CF_TEXT) return m_pTargets->bText ? TRUE : FALSE;
    return m_pTargets->Has(TargetOf(format)) ? TRUE : FALSE;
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
    m_pTargets->Set(nullptr, 0);
    return TRUE;
}
