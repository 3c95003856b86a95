// MemoryClipboard: a clipboard held in the process (tests and headless
// runs). It can be marked busy, as when another program holds the system
// clipboard, and counts the copies put, so tests see whether a command
// touched it at all.
#pragma once

#include "ZelClipboard.h"

class MemoryClipboard : public IZelClipboard {
public:
    BOOL CanOpen() override { return m_bBusy ? FALSE : TRUE; }
    BOOL Put(const ClipboardData& data) override;
    BOOL IsFormatAvailable(UINT nFormat) override;
    std::vector<UINT> GetAvailableFormats() override;
    BOOL Take(UINT nFormat, ClipboardData::Bytes& bytes) override;
    BOOL Empty() override;

    void SetBusy(BOOL bBusy) { m_bBusy = bBusy; }
    int GetPutCount() const { return m_nPuts; }
    const ClipboardData& GetContents() const { return m_contents; }

private:
    ClipboardData m_contents;
    BOOL m_bBusy = FALSE;
    int m_nPuts = 0;
};
