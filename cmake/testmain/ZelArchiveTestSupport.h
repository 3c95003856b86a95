// Archive helpers for tests of persistent classes: the bytes a store writes
// through an MFCArchive over a memory file, reading bytes back through one,
// object round trips, a report being loaded with a given build, and a
// recorder of the messages shown while reading. For test programs that link
// zel_base (header only: nothing here needs linking of its own).
#pragma once

#include "ZelArchiveTestBytes.h"

#include "CFile.h"
#include "MFCArchive.h"
#include "ZelAppContext.h"
#include "ZelMessageHook.h"

#include <string>
#include <utility>
#include <vector>

namespace zeltest {

// The bytes fn(MFCArchive&) writes. lpszFilePath names the memory file (the
// name archive errors report); none by default.
template <class Fn>
Bytes StoreBytes(Fn&& fn, const char* lpszFilePath = nullptr) {
    CMemFile file;
    if (lpszFilePath != nullptr) file.SetFilePath(lpszFilePath);
    {
        MFCArchive ar(&file, CArchive::store);
        std::forward<Fn>(fn)(ar);
        ar.Close();
    }
    const BYTE* p = file.GetData();
    return Bytes(p, p + file.GetLength());
}

// The report whose body the archives of the Load helpers below read while
// the scope lives (on this thread; scopes nest), as the report file's reader
// sets it on the archives it opens. Tests of stored forms read their bytes
// as a report of a given build this way.
class ReportBeingRead {
public:
    explicit ReportBeingRead(const IZelLoadingReport* pReport) : m_pPrevious(Current()) { Current() = pReport; }
    ~ReportBeingRead() { Current() = m_pPrevious; }
    ReportBeingRead(const ReportBeingRead&) = delete;
    ReportBeingRead& operator=(const ReportBeingRead&) = delete;
    static const IZelLoadingReport*& Current() {
        thread_local const IZelLoadingReport* pReport = nullptr;
        return pReport;
    }

private:
    const IZelLoadingReport* m_pPrevious;
};

// What the archives of the Load helpers read, as the readers of reports and
// catalogs set it on theirs: the report of ReportBeingRead, else, while a
// test marks a catalog's contents as being read (LoadingCatalogScope), the
// catalog in use (CatalogBeingReadScope names it).
inline void SetWhatTheArchiveReads(IArchive& ar) {
    if (const IZelLoadingReport* pReport = ReportBeingRead::Current()) {
        ar.SetLoadingReport(pReport);
        return;
    }
    const ZelAppContext* pApp = GetZelApp();
    if (pApp->IsLoadingCatalog()) ar.SetCatalogRead(pApp->GetCatalogInUse());
}

namespace detail {
// Runs fn over a loading archive of type Archive (MFCArchive, OldMFCArchive)
// over the bytes; then answers what after(ar) answers.
template <class Archive, class Fn, class After>
auto LoadThrough(const Bytes& bytes, Fn&& fn, const char* lpszFilePath, After after) {
    CMemFile file;
    if (lpszFilePath != nullptr) file.SetFilePath(lpszFilePath);
    if (!bytes.empty()) file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
    file.SeekToBegin();
    Archive ar(&file, CArchive::load);
    SetWhatTheArchiveReads(ar);
    std::forward<Fn>(fn)(static_cast<MFCArchive&>(ar));
    return after(static_cast<MFCArchive&>(ar));
}
}  // namespace detail

// Reads the bytes through fn(MFCArchive&) with an archive of type Archive.
template <class Archive = MFCArchive, class Fn>
void LoadBytes(const Bytes& bytes, Fn&& fn, const char* lpszFilePath = nullptr) {
    detail::LoadThrough<Archive>(bytes, std::forward<Fn>(fn), lpszFilePath, [](MFCArchive&) {});
}

// Like LoadBytes; answers how many of the bytes fn left unread.
template <class Archive = MFCArchive, class Fn>
ULONGLONG LoadBytesLeft(const Bytes& bytes, Fn&& fn, const char* lpszFilePath = nullptr) {
    return detail::LoadThrough<Archive>(bytes, std::forward<Fn>(fn), lpszFilePath,
                                        [](MFCArchive& ar) { return ar.GetArchive().BytesLeftHint(); });
}

// Like LoadBytes; answers how many of the bytes fn consumed.
template <class Archive = MFCArchive, class Fn>
ULONGLONG LoadBytesConsumed(const Bytes& bytes, Fn&& fn, const char* lpszFilePath = nullptr) {
    return bytes.size() - LoadBytesLeft<Archive>(bytes, std::forward<Fn>(fn), lpszFilePath);
}

// The bytes of an object written through an archive (null record for null).
inline Bytes StoreObject(const CObject* pObject) {
    return StoreBytes([&](MFCArchive& ar) { ar.WriteObject(pObject); });
}

// Reads an object of kind T back from the bytes (the caller owns it).
template <class T>
T* LoadObject(const Bytes& bytes) {
    T* pObject = nullptr;
    LoadBytes(bytes, [&](MFCArchive& ar) {
        pObject = ReadTypedObject<T>(ar);
        ar.Close();
    });
    return pObject;
}

// A report document being loaded, written by the given build (install it
// with ReportBeingRead).
class TestReport : public IZelLoadingReport {
public:
    explicit TestReport(WORD wBuild) : m_wBuild(wBuild) {}
    WORD GetFileBuild() const override { return m_wBuild; }

private:
    WORD m_wBuild;
};

// Records the messages shown through ZelShowMessageText while it exists
// (texts and styles; the recording starts empty and is cleared at the end).
class RecordedMessages {
public:
    RecordedMessages() : m_scope(&Record) { Clear(); }
    ~RecordedMessages() { Clear(); }
    RecordedMessages(const RecordedMessages&) = delete;
    RecordedMessages& operator=(const RecordedMessages&) = delete;

    static std::vector<std::string>& Texts() {
        static std::vector<std::string> texts;
        return texts;
    }
    static std::vector<UINT>& Styles() {
        static std::vector<UINT> styles;
        return styles;
    }

private:
    static void Clear() {
        Texts().clear();
        Styles().clear();
    }
    static int Record(const char* text, UINT style) {
        Texts().push_back(text);
        Styles().push_back(style);
        return 1;
    }
    ZelMessageTextHandlerScope m_scope;
};

}  // namespace zeltest
