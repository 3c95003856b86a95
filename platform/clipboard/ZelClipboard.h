// IZelClipboard: the system clipboard as the program uses it. A copy puts
// one ClipboardData whole (the clipboard is emptied first, so formats of an
// earlier copy never mix with the new ones); a paste asks which formats are
// there and takes the bytes of one.
//
// What the clipboard holds may come from any program: a reader treats the
// bytes as outside input (lengths checked, damaged data refused), whatever
// format name they carry.
//
// The program installs one clipboard at start-up (ZelService<IZelClipboard>:
// the windows program the toolkit's, WxClipboard in platform/wxui; tests and
// headless runs a MemoryClipboard). User-interface thread.
#pragma once

#include "ClipboardData.h"
#include "wintypes.h"

#include <vector>

class IZelClipboard {
public:
    virtual ~IZelClipboard() = default;

    // Whether the clipboard can be taken now (another program may hold it).
    virtual BOOL CanOpen() = 0;
    // Empties the clipboard and puts every format of the data; FALSE (the
    // clipboard left as it was) when it cannot be taken or the data offers
    // nothing.
    virtual BOOL Put(const ClipboardData& data) = 0;
    virtual BOOL IsFormatAvailable(UINT nFormat) = 0;
    // The formats offered now, in the order their source offered them where
    // the clipboard keeps it.
    virtual std::vector<UINT> GetAvailableFormats() = 0;
    // The bytes of one format; FALSE when it is not there or cannot be read.
    virtual BOOL Take(UINT nFormat, ClipboardData::Bytes& bytes) = 0;
    // Every format offered now, with its bytes (drag and drop and Paste
    // Special read the data whole).
    virtual BOOL TakeAll(ClipboardData& data);
    virtual BOOL Empty() = 0;
};

inline BOOL IZelClipboard::TakeAll(ClipboardData& data) {
    data.Clear();
    for (UINT nFormat : GetAvailableFormats()) {
        ClipboardData::Bytes bytes;
        if (Take(nFormat, bytes)) data.Set(nFormat, std::move(bytes));
    }
    return data.IsEmpty() ? FALSE : TRUE;
}
