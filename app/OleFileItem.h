// OLE items that this program makes itself: a file chosen in the Insert
// Object dialog, embedded in the report (the item's storage holds the file's
// bytes and its type) or linked to it (the item holds the file's path). The
// item is kept as every other item of a report: its storage under the item's
// number in the report's root storage, with the cached picture in the
// presentation stream that the report draws, prints and publishes. The
// picture is a thumbnail of the file made by the desktop's thumbnailer, else
// the icon of the file's type (OleFilePictureMaker below).
//
// Elements of the item's storage (the storage's class is kOleFileItemClass):
//   "ZelFileItem"   the description: "ZFI1", the kind (32 bits: 1 embedded,
//                   2 linked), the content type, the file's name and, for a
//                   link, the file's path (each a 32-bit byte count and
//                   UTF-8 bytes), then the file's modification time
//                   (nanoseconds since 1970, signed 64 bits) and size
//                   (unsigned 64 bits) when the item was made or refreshed;
//   "ZelFileData"   an embedded file's bytes (exactly its size);
//   "\002OlePres000" the cached picture (a DIB), as servers leave it.
// Integers are little-endian. An item another program made has no
// description and stays as it was read.
//
// Everything here runs on the user-interface thread.
#pragma once

#include "StorageSnapshot.h"
#include "layout/model/OleItemPicture.h"
#include "platform/gdi/bitmap/DibBlock.h"
#include "wintypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct OleFileItem {
    enum class Kind : DWORD { embedded = 1, linked = 2 };
    Kind kind = Kind::embedded;
    std::string contentType;  // as the desktop names it, e.g. "image/png"
    std::string fileName;     // the file's own name, without a folder
    std::string linkPath;     // a link's absolute path (empty when embedded)
    int64_t modifiedNs = 0;   // the file when the item was made or refreshed
    uint64_t size = 0;
    std::vector<BYTE> bytes;  // an embedded file's contents
};

// How a storage's item description was read.
enum class OleFileItemRead {
    ok,
    notFileItem,  // no description: an item another program made
    damaged,      // a description or data this program refuses
};

// The limits a description must keep (the reader refuses longer texts).
constexpr size_t kOleFileItemMostTypeBytes = 255;
constexpr size_t kOleFileItemMostNameBytes = 4096;

// "type/subtype" of the characters a media type's name may hold.
bool IsOleFileContentType(const std::string& type);

// Reads the item's description and, for an embedded file, its bytes.
// rItem is filled only when the answer is ok.
OleFileItemRead ReadOleFileItem(const StorageSnapshot& storage, OleFileItem& rItem);

// The storage of an item with the cached picture (a DIB that passes
// CheckDib) whose size is himetric (hundredths of a millimetre).
std::shared_ptr<StorageSnapshot> BuildOleFileItemStorage(const OleFileItem& item, const DibBlock& picture,
                                                         SIZE himetric);

// The picture a report object shows for a storage (ReadOleItemPicture, with
// the storage kept in the picture so that the report's save gives the
// object its item).
OleItemPicturePtr PictureOfItemStorage(std::shared_ptr<const StorageSnapshot> pStorage);

// Makes the item for the file at path: its type guessed by the desktop from
// the name and contents, an embedded file's bytes read (at most nMostBytes),
// a link's path made absolute. FALSE and a reason the user can read when the
// file cannot be read or is too big.
BOOL LoadFileForOleItem(const std::string& path, BOOL bLink, OleFileItem& rItem, std::string& rWhy,
                        size_t nMostBytes = size_t(256) << 20);

// A linked item whose file's modification time or size differs from what the
// item recorded (a file that went missing counts as unchanged: the old
// picture stays).
BOOL HasLinkedFileChanged(const OleFileItem& item);

// The files a report's embedded items are written to so that the desktop's
// handler can open them: one copy an item, written at its first opening and
// opened again from there (written anew only when it went missing). The
// copies live in a folder of the report's own below the program's folder
// for them ("zelvorant-objects" below the folder given, private to the
// user), and leave with it when the report closes. A report that never
// closed (a run that ended abruptly) leaves its folder behind: the next
// start removes it (RemoveLeftOleFileCopies).
//
// The report's folder is "report-XXXXXX" and holds the lock file ".lock",
// which the report keeps locked (flock) while it lives; every copy is in a
// folder of its own there (numbered), under the file's own name.
class OleFileCopies {
public:
    explicit OleFileCopies(std::string baseFolder);
    ~OleFileCopies();
    OleFileCopies(const OleFileCopies&) = delete;
    OleFileCopies& operator=(const OleFileCopies&) = delete;

    // The file the handler opens for the item whose storage that is: a
    // link's own path; an embedded file's one copy. FALSE and a reason the
    // user can read when it cannot be written.
    BOOL PathToOpen(const std::shared_ptr<const StorageSnapshot>& pStorage, const OleFileItem& item,
                    std::string& rPath, std::string& rWhy);
    // Every copy removed, with the report's folder (the report closes).
    void RemoveAll();
    // The report's folder; empty until the first copy.
    const std::string& Folder() const { return m_folder; }

private:
    BOOL MakeFolder(std::string& rWhy);

    struct Copy {
        std::weak_ptr<const StorageSnapshot> pStorage;
        std::string path;
    };
    std::string m_base;
    std::string m_folder;
    int m_nLock = -1;
    int m_nNext = 0;
    std::vector<Copy> m_copies;
};

// The program's own folder for the copies below the folder given.
std::string OleFileCopiesFolder(const std::string& baseFolder);

// At start-up: removes, in the program's own folder below the folder
// given, the report folders that no running report holds (their lock file
// can be locked): only real folders of this user named "report-..." that
// hold the lock file, never a link or anything else found there.
void RemoveLeftOleFileCopies(const std::string& baseFolder);

// The folder below which embedded files are written to be opened: the
// user's runtime folder, else the system's temporary folder.
std::string GetOleFileOpenFolder();

// Makes the picture of a file: the desktop's thumbnail, else its type's
// icon. The program installs the desktop's form at start-up
// (ZelService<OleFilePictureMaker>); tests install their own.
class OleFilePictureMaker {
public:
    virtual ~OleFilePictureMaker() = default;
    // A DIB (passing CheckDib) and the size it is shown at (hundredths of a
    // millimetre); null when none could be made.
    virtual DibBlockPtr MakePicture(const std::string& path, const std::string& contentType, SIZE& rHimetric) = 0;
};

// The storage of a new item for a file: the file loaded, its picture made by
// the installed maker (a plain labelled picture when the maker gives none).
// Null and a reason when the file cannot be loaded.
std::shared_ptr<StorageSnapshot> MakeOleFileItemStorage(const std::string& path, BOOL bLink, std::string& rWhy);

// A linked item's storage made again when its file changed (new picture,
// time and size); null when the storage is no linked item or its file did
// not change.
std::shared_ptr<StorageSnapshot> RefreshLinkedOleFileItem(const StorageSnapshot& storage);

// A linked item of this program (its description read; an embedded item's
// data is not).
BOOL IsLinkedOleFileItem(const StorageSnapshot& storage);

// The operations of the Links dialog on a linked item's storage, each a new
// storage, or null and a reason the user can read (the storage holds no
// linked item, the file cannot be read).
// The item made again from its file as it is now (its new picture, time and
// size), whether or not the file changed.
std::shared_ptr<StorageSnapshot> UpdateLinkedOleFileItem(const StorageSnapshot& storage, std::string& rWhy);
// The item linked to the file at path instead.
std::shared_ptr<StorageSnapshot> RelinkOleFileItem(const StorageSnapshot& storage, const std::string& path,
                                                   std::string& rWhy);
// The linked file's bytes embedded: the link frozen, the picture kept.
std::shared_ptr<StorageSnapshot> EmbedLinkedOleFileItem(const StorageSnapshot& storage, std::string& rWhy);
