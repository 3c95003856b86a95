/*
 * Gives shared pictures number keys through two maps, key to picture and address to key, neither
 * of which keeps a picture alive. Entries of expired pictures stay until a new key is made, so a
 * lookup has to lock the weak pointer to learn whether its picture still exists.
 */
#include "layout/model/OleItemPicture.h"

#include <map>

namespace {

// User-interface thread only, as the layout model.
struct PictureKeys {
    std::map<DWORD, std::weak_ptr<const OleItemPicture>> byKey;
    std::map<const OleItemPicture*, DWORD> byPicture;
    DWORD dwNext = 1;
};

PictureKeys& Keys() {
    static PictureKeys keys;
    return keys;
}

// Pictures no document holds any longer leave the table.
void DropExpired(PictureKeys& keys) {
    for (auto it = keys.byKey.begin(); it != keys.byKey.end();) {
        if (it->second.expired()) {
            // The expired pointer no longer yields its address, so the entry is searched for by
            // its key.
            for (auto p = keys.byPicture.begin(); p != keys.byPicture.end(); ++p)
                if (p->second == it->first) {
                    keys.byPicture.erase(p);
                    break;
                }
            it = keys.byKey.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace

DWORD GetOleItemPictureKey(const OleItemPicturePtr& pPicture) {
    if (pPicture == nullptr) return 0;
    PictureKeys& keys = Keys();
    auto found = keys.byPicture.find(pPicture.get());
    if (found != keys.byPicture.end()) {
        auto live = keys.byKey.find(found->second);
        // A new picture can lie at a freed one's address; the old key's weak pointer then does not
        // lock to it, and a new key is made.
        if (live != keys.byKey.end() && live->second.lock() == pPicture) return found->second;
    }
    DropExpired(keys);
    const DWORD dwKey = keys.dwNext++;
    keys.byKey[dwKey] = pPicture;
    keys.byPicture[pPicture.get()] = dwKey;
    return dwKey;
}

OleItemPicturePtr FindOleItemPicture(DWORD dwKey) {
    if (dwKey == 0) return nullptr;
    PictureKeys& keys = Keys();
    auto found = keys.byKey.find(dwKey);
    return found != keys.byKey.end() ? found->second.lock() : nullptr;
}
