/*
 * Holds the in-memory form of a compound file: a tree of Elements whose streams point to
 * StreamBytes. Bytes live either in a vector or still in the file behind a GsfInput, and ReadAt
 * hides which; Materialize moves them from the file into the vector. CloneTree and AssignContents
 * copy the nodes but share the StreamBytes, so changing one in place shows in both trees. The name
 * functions decide which element names are allowed and which count as equal.
 */
#include "impl/ElementTree.h"

#include <gsf/gsf-input.h>
#include <glib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <new>

namespace zelstg {

StreamBytes::StreamBytes(GsfInput* source, ULONGLONG size) : source_(source), sourceSize_(size) {
    if (source_) g_object_ref(source_);
}

std::shared_ptr<StreamBytes> StreamBytes::Damaged() {
    auto b = std::make_shared<StreamBytes>();
    b->damaged_ = true;
    return b;
}

// Copies share one GsfInput, each with its own reference, so no file data is read to make a copy.
StreamBytes::StreamBytes(const StreamBytes& other) : data_(other.data_), damaged_(other.damaged_) {
    if (other.source_) {
        source_ = other.source_;
        sourceSize_ = other.sourceSize_;
        g_object_ref(source_);
    }
}

StreamBytes::~StreamBytes() {
    if (source_) g_object_unref(source_);
}

// Offsets at or past the end succeed with 0 bytes, and a longer request is cut: offset 90 of 100
// with cb 64 reads 10. A seek precedes each file read because copies may share the input and its
// position.
HRESULT StreamBytes::ReadAt(ULONGLONG offset, void* out, ULONG cb, ULONG* read) {
    *read = 0;
    if (damaged_) return STG_E_DOCFILECORRUPT;
    const ULONGLONG size = Size();
    if (offset >= size || cb == 0) return S_OK;
    const ULONG n = static_cast<ULONG>(std::min<ULONGLONG>(cb, size - offset));
    if (!source_) {
        std::memcpy(out, data_.data() + offset, n);
        *read = n;
        return S_OK;
    }
    // gsf_input_seek answers TRUE on failure.
    if (gsf_input_seek(source_, static_cast<gsf_off_t>(offset), G_SEEK_SET)) return STG_E_DOCFILECORRUPT;
    if (!gsf_input_read(source_, n, static_cast<guint8*>(out))) return STG_E_DOCFILECORRUPT;
    *read = n;
    return S_OK;
}

// Fills a separate buffer and moves it in only when complete, so a failure leaves the source in
// place. Clearing source_ is what switches ReadAt to memory.
HRESULT StreamBytes::Materialize() {
    if (damaged_) return STG_E_DOCFILECORRUPT;
    if (!source_) return S_OK;
    std::vector<BYTE> buf;
    try {
        buf.resize(static_cast<std::size_t>(sourceSize_));
    } catch (const std::bad_alloc&) {
        return STG_E_INSUFFICIENTMEMORY;
    }
    ULONGLONG done = 0;
    while (done < sourceSize_) {
        const ULONG chunk = static_cast<ULONG>(std::min<ULONGLONG>(sourceSize_ - done, 1u << 20));
        ULONG got = 0;
        HRESULT hr = ReadAt(done, buf.data() + done, chunk, &got);
        if (FAILED(hr)) return hr;
        if (got != chunk) return STG_E_DOCFILECORRUPT;
        done += got;
    }
    data_ = std::move(buf);
    g_object_unref(source_);
    source_ = nullptr;
    sourceSize_ = 0;
    return S_OK;
}

// Sets bytes even for an empty stream, as StreamBytesTotal and WriteChildren use it unchecked;
// NewStorage does not, so test isStorage first.
std::shared_ptr<Element> Element::NewStream(std::string name) {
    auto e = std::make_shared<Element>();
    e->name = std::move(name);
    e->bytes = std::make_shared<StreamBytes>();
    e->ctime = e->mtime = NowFileTime();
    return e;
}

std::shared_ptr<Element> Element::NewStorage(std::string name) {
    auto e = std::make_shared<Element>();
    e->name = std::move(name);
    e->isStorage = true;
    e->ctime = e->mtime = NowFileTime();
    return e;
}

std::shared_ptr<Element> Element::Find(std::string_view childName) const {
    for (const auto& c : children)
        if (NamesEqual(c->name, childName)) return c;
    return nullptr;
}

// Matches by identity, not name, and drops only the tree's reference; an element held elsewhere
// lives on.
bool Element::Remove(const Element* child) {
    auto it = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children.end()) return false;
    children.erase(it);
    return true;
}

ULONGLONG Element::StreamBytesTotal() const {
    ULONGLONG total = 0;
    for (const auto& c : children) total += c->isStorage ? c->StreamBytesTotal() : c->bytes->Size();
    return total;
}

std::shared_ptr<Element> CloneTree(const Element& source) {
    auto e = std::make_shared<Element>();
    e->name = source.name;
    e->isStorage = source.isStorage;
    AssignContents(*e, source);
    return e;
}

// Leaves target's name and isStorage alone. CloneTree calls back here for each child, so the whole
// subtree is copied. The new list is built aside, and target keeps its old children until it is
// complete.
void AssignContents(Element& target, const Element& source) {
    target.clsid = source.clsid;
    target.stateBits = source.stateBits;
    target.ctime = source.ctime;
    target.mtime = source.mtime;
    target.atime = source.atime;
    target.bytes = source.bytes;
    std::vector<std::shared_ptr<Element>> kids;
    kids.reserve(source.children.size());
    for (const auto& c : source.children) kids.push_back(CloneTree(*c));
    target.children = std::move(kids);
}

HRESULT CheckElementName(LPCOLESTR name) {
    if (!name) return STG_E_INVALIDPOINTER;
    const std::size_t len = std::strlen(name);
    if (len == 0) return STG_E_INVALIDNAME;
    if (!g_utf8_validate(name, static_cast<gssize>(len), nullptr)) return STG_E_INVALIDNAME;
    glong units = 0;
    gunichar2* wide = g_utf8_to_utf16(name, static_cast<glong>(len), nullptr, &units, nullptr);
    const bool converted = wide != nullptr;
    g_free(wide);
    // The limit counts UTF-16 units without the terminator. A character beyond the 16-bit range
    // takes two, so 16 of them make 32 and are refused.
    if (!converted || units > 31) return STG_E_INVALIDNAME;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':' || *p == '!') return STG_E_INVALIDNAME;
    return S_OK;
}

// ASCII letters match in either case, so "Contents" equals "CONTENTS". When either name goes
// beyond ASCII, both are folded, which also lets "ß" match "SS".
bool NamesEqual(std::string_view a, std::string_view b) {
    if (a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
            return g_ascii_toupper(x) == g_ascii_toupper(y);
        }))
        return true;
    // Names beyond ASCII compare by their case-folded forms.
    auto nonAscii = [](std::string_view s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    };
    if (!nonAscii(a) && !nonAscii(b)) return false;
    // Case folding needs well-formed text; other bytes only match exactly.
    if (!g_utf8_validate(a.data(), static_cast<gssize>(a.size()), nullptr) ||
        !g_utf8_validate(b.data(), static_cast<gssize>(b.size()), nullptr))
        return false;
    gchar* fa = g_utf8_casefold(a.data(), static_cast<gssize>(a.size()));
    gchar* fb = g_utf8_casefold(b.data(), static_cast<gssize>(b.size()));
    const bool same = fa && fb && std::strcmp(fa, fb) == 0;
    g_free(fa);
    g_free(fb);
    return same;
}

FILETIME NowFileTime() {
    using namespace std::chrono;
    // 100-ns ticks between 1601-01-01 and 1970-01-01.
    constexpr ULONGLONG kEpochDelta = 116444736000000000ULL;
    const auto since1970 = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    // Nanoseconds become ticks: one second, 1000000000, gives 10000000.
    const ULONGLONG ticks = kEpochDelta + static_cast<ULONGLONG>(since1970 / 100);
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

}  // namespace zelstg
