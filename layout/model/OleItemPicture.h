// The picture that an OLE item's server left in the item's storage (its
// cached presentation), as the report draws it: there is no OLE on this
// system, so an item is never drawn by its server, only from this picture.
//
// The report document reads it with the item and hands it to the layout's
// OLE object with the item's number; the object's in-memory copies (undo
// snapshots, report-object copies) find the same picture again through a
// key, while the document that read it keeps it alive.
#pragma once

#include "Geometry.h"
#include "platform/gdi/bitmap/DibBlock.h"
#include "wintypes.h"

#include <memory>
#include <vector>

struct StorageSnapshot;

struct OleItemPicture {
    enum class Kind {
        dib,       // a device-independent bitmap (drawn)
        metafile,  // a metafile picture: played, or a placeholder when unreadable
        none,      // the item's storage holds no picture
        damaged,   // the item's stored form, storage or picture could not be read
    };
    Kind kind = Kind::none;
    // The checked bitmap when kind is dib.
    DibBlock dib;
    // The metafile's bytes when kind is metafile.
    std::vector<BYTE> metafile;
    // The picture's size in hundredths of a millimetre (0 when unknown).
    SIZE himetric{0, 0};
    // The storage of the item the picture was read from (null when none):
    // an object copied into another report takes its item along, so that
    // the report it is pasted into saves the item too.
    std::shared_ptr<const StorageSnapshot> pItemStorage;
};

using OleItemPicturePtr = std::shared_ptr<const OleItemPicture>;

// The key under which an in-memory copy finds the picture again (0 for
// none), and the picture of a key: null when no picture of that key is
// still alive.
DWORD GetOleItemPictureKey(const OleItemPicturePtr& pPicture);
OleItemPicturePtr FindOleItemPicture(DWORD dwKey);
