/*
 * Converts between a compound file on disk and an Element tree, using libgsf for the container
 * format. A read checks the header first, then walks the directory and gives each readable stream
 * a StreamBytes that holds libgsf's input object, so contents are fetched later through ReadAt. A
 * write walks the tree the same way, pulls the bytes back out through ReadAt and closes children
 * before their parent. Both directions work on a stdio handle of their own and leave the caller's
 * descriptor open.
 */
#include "impl/CompoundFileIO.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ZelProduct.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-impl.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-utils.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace zelstg {

namespace {

constexpr BYTE kSignature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr std::size_t kHeaderSize = 512;
// 100-ns ticks from 1601 (FILETIME's zero) to 1970 (Unix time's zero); both time conversions below
// shift by it.
constexpr ULONGLONG kEpochDelta = 116444736000000000ULL;

// libgsf's own warnings about a damaged file go to the program's log, never
// to the terminal: the caller reports the failure in its own words.
void GsfLog(const gchar* domain, GLogLevelFlags, const gchar* message, gpointer) {
    const std::string line = std::string(domain != nullptr ? domain : "libgsf") + ": " + (message ? message : "");
    ZelSupportLog(line.c_str());
}

// The local static runs the setup on the first call and makes concurrent first callers wait for
// it, so reading and writing can both call this at their start.
void GsfOnce() {
    static const bool done = [] {
        gsf_init();
        // Errors are left out of the mask: GLib aborts on them, and its default handler keeps
        // dealing with them.
        const auto levels =
            static_cast<GLogLevelFlags>(G_LOG_LEVEL_MASK & ~(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL));
        for (const char* domain : {"libgsf", "libgsf:msole", "libgsf:utils", "libgsf:zip", "libgsf:tar"})
            g_log_set_handler(domain, levels, GsfLog, nullptr);
        return true;
    }();
    (void)done;
}

WORD Le16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }

// A GUID's stored form: three little-endian fields, then eight bytes.
void GuidToBytes(const GUID& g, guint8 out[16]) {
    // Shifting instead of copying memory fixes the byte order on any host: Data1 0x00020906 is
    // stored as 06 09 02 00.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<guint8>(g.Data1 >> (8 * i));
    out[4] = static_cast<guint8>(g.Data2);
    out[5] = static_cast<guint8>(g.Data2 >> 8);
    out[6] = static_cast<guint8>(g.Data3);
    out[7] = static_cast<guint8>(g.Data3 >> 8);
    std::memcpy(out + 8, g.Data4, 8);
}

GUID GuidFromBytes(const guint8 in[16]) {
    GUID g{};
    g.Data1 = static_cast<DWORD>(in[0]) | (static_cast<DWORD>(in[1]) << 8) | (static_cast<DWORD>(in[2]) << 16) |
              (static_cast<DWORD>(in[3]) << 24);
    g.Data2 = static_cast<WORD>(in[4] | (in[5] << 8));
    g.Data3 = static_cast<WORD>(in[6] | (in[7] << 8));
    std::memcpy(g.Data4, in + 8, 8);
    return g;
}

bool IsNullGuid(const GUID& g) {
    static const GUID zero{};
    return IsEqualGUID(g, zero);
}

// Null or pre-1601 input gives a zero FILETIME, which means no time. Dates between 1601 and 1970
// have negative seconds; the unsigned product wraps and the sum still comes out right, so -1
// second gives 116444736000000000 - 10000000 ticks.
FILETIME FileTimeFromDateTime(GDateTime* dt) {
    FILETIME ft{};
    if (!dt) return ft;
    const gint64 secs = g_date_time_to_unix(dt);
    if (secs < -11644473600LL) return ft;  // before 1601: leave unset
    const ULONGLONG ticks = kEpochDelta + static_cast<ULONGLONG>(secs) * 10000000ULL +
                            static_cast<ULONGLONG>(g_date_time_get_microsecond(dt)) * 10ULL;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFFu);
    ft.dwHighDateTime = static_cast<DWORD>(ticks >> 32);
    return ft;
}

// Answers a new GDateTime that the caller must unref, or null for a zero time and anything up to
// the start of 1970; WriteChildren then sets no time.
GDateTime* DateTimeFromFileTime(const FILETIME& ft) {
    const ULONGLONG ticks = (static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    if (ticks <= kEpochDelta) return nullptr;
    const ULONGLONG since1970 = ticks - kEpochDelta;
    GDateTime* base = g_date_time_new_from_unix_utc(static_cast<gint64>(since1970 / 10000000ULL));
    if (!base) return nullptr;
    GDateTime* dt = g_date_time_add(base, static_cast<GTimeSpan>((since1970 % 10000000ULL) / 10ULL));
    g_date_time_unref(base);
    return dt;
}

// Appends dir's entries to into, depth first and in directory order. An error can leave into half
// filled, which is why ReadCompoundFile hands out the tree only after success.
HRESULT ReadChildren(GsfInfile* dir, Element& into, int depth) {
    if (depth > 64) return STG_E_DOCFILECORRUPT;  // a directory loop in a damaged file
    const int n = gsf_infile_num_children(dir);
    for (int i = 0; i < n; ++i) {
        const char* name = gsf_infile_name_by_index(dir, i);
        if (!name) return STG_E_DOCFILECORRUPT;
        GsfInput* child = gsf_infile_child_by_index(dir, i);
        if (!child) {
            // The directory names it but its data chain is broken: keep the
            // rest of the file usable, fail only this element.
            auto lost = Element::NewStream(name);
            lost->bytes = StreamBytes::Damaged();
            // NewStream stamps the current time, which would be false for an element read from a
            // file.
            lost->ctime = lost->mtime = FILETIME{};
            into.children.push_back(std::move(lost));
            continue;
        }
        std::shared_ptr<Element> e;
        HRESULT hr = S_OK;
        // The interface type alone does not settle it, as a stream may also be a GsfInfile; a
        // negative child count marks those. An empty storage counts 0 and stays a storage.
        const bool isDir = GSF_IS_INFILE(child) && gsf_infile_num_children(GSF_INFILE(child)) >= 0;
        if (isDir) {
            e = Element::NewStorage(name);
            if (GSF_IS_INFILE_MSOLE(child)) {
                guint8 clsid[16];
                if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(child), clsid)) e->clsid = GuidFromBytes(clsid);
            }
            hr = ReadChildren(GSF_INFILE(child), *e, depth + 1);
        } else {
            const gsf_off_t size = gsf_input_size(child);
            if (size < 0) hr = STG_E_DOCFILECORRUPT;
            else {
                e = Element::NewStream(name);
                // StreamBytes takes its own reference to child, so the unref below leaves the
                // stream readable; no content is read here.
                e->bytes = std::make_shared<StreamBytes>(child, static_cast<ULONGLONG>(size));
            }
        }
        if (e) {
            GDateTime* mt = gsf_input_get_modtime(child);
            FILETIME ft = FileTimeFromDateTime(mt);
            e->mtime = ft;
            e->ctime = ft;
        }
        g_object_unref(child);
        if (FAILED(hr)) return hr;
        into.children.push_back(std::move(e));
    }
    return S_OK;
}

HRESULT WriteChildren(GsfOutfile* dir, const Element& from) {
    std::vector<BYTE> buf;
    for (const auto& c : from.children) {
        GsfOutput* child = gsf_outfile_new_child(dir, c->name.c_str(), c->isStorage ? TRUE : FALSE);
        if (!child) return STG_E_WRITEFAULT;
        HRESULT hr = S_OK;
        if (GDateTime* dt = DateTimeFromFileTime(c->mtime)) {
            gsf_output_set_modtime(child, dt);
            g_date_time_unref(dt);
        }
        if (c->isStorage) {
            if (!IsNullGuid(c->clsid) && GSF_IS_OUTFILE_MSOLE(child)) {
                guint8 clsid[16];
                GuidToBytes(c->clsid, clsid);
                gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(child), clsid);
            }
            hr = WriteChildren(GSF_OUTFILE(child), *c);
        } else {
            const ULONGLONG size = c->bytes->Size();
            // One buffer per storage, allocated when its first stream turns up. A stream of 150000
            // bytes goes out as 65536, 65536 and 18928.
            if (buf.empty()) buf.resize(1 << 16);
            ULONGLONG done = 0;
            while (SUCCEEDED(hr) && done < size) {
                ULONG got = 0;
                hr = c->bytes->ReadAt(done, buf.data(), static_cast<ULONG>(buf.size()), &got);
                // ReadAt reports the end as success with 0 bytes; before size is reached that
                // would repeat this loop forever, so it counts as a read fault.
                if (SUCCEEDED(hr) && got == 0) hr = STG_E_READFAULT;
                if (SUCCEEDED(hr) && !gsf_output_write(child, got, buf.data())) hr = STG_E_WRITEFAULT;
                done += got;
            }
        }
        // The child is closed even after a failure, and the earlier code wins over a close error.
        if (!gsf_output_close(child) && SUCCEEDED(hr)) hr = STG_E_WRITEFAULT;
        g_object_unref(child);
        if (FAILED(hr)) return hr;
    }
    return S_OK;
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, HRESULT& hr) {
    hr = S_OK;
    // Without O_NONBLOCK, opening a FIFO could wait for its other end. The type is then checked on
    // the descriptor, not the path, so the file tested is the one opened.
    const int fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        hr = StgCodeFromErrno(errno, (flags & O_ACCMODE) != O_RDONLY);
        return -1;
    }
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        hr = STG_E_ACCESSDENIED;
        return -1;
    }
    // A regular file: reads and writes block as usual from here on.
    const int fl = fcntl(fd, F_GETFL);
    if (fl >= 0) fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

HRESULT StgCodeFromErrno(int err, bool writing) {
    switch (err) {
    case ENOENT: return STG_E_FILENOTFOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EISDIR: return STG_E_ACCESSDENIED;
    case EROFS: return STG_E_DISKISWRITEPROTECTED;
    case EMFILE:
    case ENFILE: return STG_E_TOOMANYOPENFILES;
    case ENOMEM: return STG_E_INSUFFICIENTMEMORY;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return STG_E_MEDIUMFULL;
    case EEXIST: return STG_E_FILEALREADYEXISTS;
    case EAGAIN: return STG_E_LOCKVIOLATION;
    // The writing flag matters only here: EIO, for instance, becomes a write fault or a read
    // fault.
    default: return writing ? STG_E_WRITEFAULT : STG_E_READFAULT;
    }
}

HRESULT ProbeCompoundHeader(int fd) {
    BYTE h[kHeaderSize];
    std::size_t got = 0;
    while (got < kHeaderSize) {
        // pread leaves the descriptor's seek position alone. It may return fewer bytes than asked,
        // so the loop goes on until 512 are in or the file ends.
        const ssize_t n = pread(fd, h + got, kHeaderSize - got, static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return StgCodeFromErrno(errno, false);
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got < kHeaderSize || std::memcmp(h, kSignature, sizeof kSignature) != 0) return S_FALSE;
    const WORD byteOrder = Le16(h + 28);
    const WORD sectorShift = Le16(h + 30);
    const WORD miniShift = Le16(h + 32);
    // Shifts are powers of two: 9 means 512-byte sectors, 12 means 4096, and 6 means 64-byte mini
    // sectors. A file with the right signature but other values is reported as damaged, not as
    // foreign.
    if (byteOrder != 0xFFFE || (sectorShift != 9 && sectorShift != 12) || miniShift != 6) return STG_E_INVALIDHEADER;
    return S_OK;
}

HRESULT ReadCompoundFile(int fd, const std::string& displayName, std::shared_ptr<Element>& root) {
    GsfOnce();
    HRESULT hr = ProbeCompoundHeader(fd);
    // S_FALSE is a success code, so FAILED would let a foreign file through; it has to be tested
    // separately.
    if (hr == S_FALSE) return STG_E_FILEALREADYEXISTS;
    if (FAILED(hr)) return hr;

    // A descriptor of our own over the same open file, so that libgsf's seeks
    // and its close never touch the caller's descriptor (which carries the
    // share locks).
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    FILE* fp = std::fopen(self.c_str(), "rb");
    if (!fp) {
        const int d = dup(fd);
        if (d < 0) return StgCodeFromErrno(errno, false);
        fp = fdopen(d, "rb");
        if (!fp) {
            close(d);
            return STG_E_INSUFFICIENTMEMORY;
        }
    }
    // FALSE hands fp to libgsf, which closes it when the input object goes; only the failure
    // branch closes it here.
    GsfInput* in = gsf_input_stdio_new_FILE(displayName.c_str(), fp, FALSE);
    if (!in) {
        std::fclose(fp);
        return STG_E_READFAULT;
    }
    GError* err = nullptr;
    GsfInfile* ole = gsf_infile_msole_new(in, &err);
    g_object_unref(in);
    if (err) g_error_free(err);
    if (!ole) return STG_E_DOCFILECORRUPT;

    auto tree = Element::NewStorage("");
    guint8 clsid[16];
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole), clsid)) tree->clsid = GuidFromBytes(clsid);
    hr = ReadChildren(GSF_INFILE(ole), *tree, 0);
    g_object_unref(ole);
    if (FAILED(hr)) return hr;
    root = std::move(tree);
    return S_OK;
}

HRESULT WriteCompoundFile(int fd, const std::string& displayName, const Element& root) {
    GsfOnce();
    const int d = dup(fd);
    if (d < 0) return StgCodeFromErrno(errno, true);
    FILE* fp = fdopen(d, "wb");
    if (!fp) {
        close(d);
        return STG_E_INSUFFICIENTMEMORY;
    }
    // TRUE keeps fp open when the sink closes, so that flush and close errors can still be
    // collected below.
    GsfOutput* sink = gsf_output_stdio_new_FILE(displayName.c_str(), fp, TRUE);
    if (!sink) {
        std::fclose(fp);
        return STG_E_WRITEFAULT;
    }
    GsfOutfile* ole = gsf_outfile_msole_new(sink);
    HRESULT hr = ole ? S_OK : STG_E_WRITEFAULT;
    if (ole) {
        if (!IsNullGuid(root.clsid)) {
            guint8 clsid[16];
            GuidToBytes(root.clsid, clsid);
            gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole), clsid);
        }
        hr = WriteChildren(ole, root);
        if (!gsf_output_close(GSF_OUTPUT(ole)) && SUCCEEDED(hr)) hr = STG_E_WRITEFAULT;
        g_object_unref(ole);
    }
    // The compound-file writer closes its sink itself when it succeeds.
    if (!gsf_output_is_closed(sink) && !gsf_output_close(sink) && SUCCEEDED(hr)) hr = STG_E_WRITEFAULT;
    g_object_unref(sink);
    errno = 0;
    if (std::fflush(fp) != 0 && SUCCEEDED(hr)) hr = StgCodeFromErrno(errno, true);
    if (std::ferror(fp) && SUCCEEDED(hr)) hr = STG_E_WRITEFAULT;
    if (std::fclose(fp) != 0 && SUCCEEDED(hr)) hr = StgCodeFromErrno(errno, true);
    // Runs after fclose, since bytes still in the stdio buffer would miss the sync. EINVAL means
    // the descriptor does not support syncing and is not an error here.
    if (SUCCEEDED(hr) && fsync(fd) != 0 && errno != EINVAL) hr = StgCodeFromErrno(errno, true);
    return hr;
}

}  // namespace zelstg
