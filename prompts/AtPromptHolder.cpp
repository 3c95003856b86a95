/*
 * Keeps shared prompts alive through counted holders, and walks, searches and stores lists of
 * them. An empty holder is a normal state: visiting it answers 1, and the name searches pass it
 * over. Whether a stored holder carries the prompt itself or just its address depends on
 * GetArchiveMode, not on the archive passed in, so writing and reading back must run under modes
 * of the same group. A list stores its members one by one as object records.
 */
#include "AtPromptHolder.h"

#include "ArchiveMode.h"
#include "AtPromptVisitor.h"
#include "MFCArchive.h"
#include "Mbcs.h"
#include "StringUtils.h"

IMPLEMENT_SERIAL(AtPromptHolder, ZelObject, 0)

namespace {

// The archive modes whose copies hold prompts of their own; the other
// in-memory copies share the prompt of the holder they copy.
BOOL HoldsPromptsOfItsOwn(int mode) {
    return mode == ZEL_ARCHIVE_FILE || mode == ZEL_ARCHIVE_UNDO || mode == ZEL_ARCHIVE_DEEP_COPY ||
           mode == ZEL_ARCHIVE_TRANSFER;
}

}  // namespace

AtPromptHolder::AtPromptHolder() = default;
AtPromptHolder::AtPromptHolder(AtPrompt* prompt) : CountingProxyPtr<AtPrompt>(prompt) {}
AtPromptHolder::AtPromptHolder(const AtPromptHolder& other)
    : CountingProxyPtr<AtPrompt>(other), IExprPromptHolder(other) {}
AtPromptHolder::AtPromptHolder(const ProxyPtr<AtPrompt>& other) : CountingProxyPtr<AtPrompt>(other) {}
AtPromptHolder::~AtPromptHolder() = default;

AtPromptHolder& AtPromptHolder::operator=(const AtPromptHolder& other) {
    Set(other.Get());
    return *this;
}

void AtPromptHolder::Assign(AtPrompt* prompt) { Set(prompt); }
void AtPromptHolder::Assign(const ProxyPtr<AtPrompt>& other) { Set(other.Get()); }

BOOL AtPromptHolder::MatchesName(const char* text) const {
    if (Get() == nullptr || text == nullptr) return FALSE;
    return StringsMatch(Get()->GetName(), text, FALSE);
}

int AtPromptHolder::Accept(AtPromptVisitor& visitor) { return Get() != nullptr ? Get()->Accept(visitor) : 1; }
int AtPromptHolder::Accept(AtPromptTask& task) { return Get() != nullptr ? Get()->Accept(task) : 1; }

void AtPromptHolder::Serialize(MFCArchive& ar) {
    if (HoldsPromptsOfItsOwn(GetArchiveMode())) {
        CountingProxyPtr<AtPrompt>::Serialize(ar);
        return;
    }
    ZelObject::Serialize(ar);
    if (ar.IsStoring()) {
        // The raw address carries no reference, so another holder must keep the prompt alive until
        // the copy is read back; Set then takes the copy's own reference.
        ar.WriteRawPointer(Get());
    } else {
        Set(static_cast<AtPrompt*>(ar.ReadRawPointer()));
    }
}

// ---------------------------------------------------------------- List

int AtPromptHolder::List::AcceptAll(AtPromptVisitor& visitor) {
    // 1 stands for "nothing to report yet", so the first other answer sticks: 1, 5, 0, 7 gives 5,
    // while 1, 5, -2 gives -2 at once. An empty list answers 1.
    int result = 1;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        const int answer = GetNext(pos)->Accept(visitor);
        if (answer < 0) return answer;
        if (result == 1) result = answer;
    }
    return result;
}

int AtPromptHolder::List::AcceptAll(AtPromptTask& task) {
    int result = 1;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        const int answer = GetNext(pos)->Accept(task);
        if (answer < 0) return answer;
        if (result == 1) result = answer;
    }
    return result;
}

POSITION AtPromptHolder::List::FindHolder(const ProxyPtr<AtPrompt>& holder) const {
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        POSITION here = pos;
        // Prompts are compared by address, so an empty argument finds the first empty member.
        if (GetNext(pos)->Get() == holder.Get()) return here;
    }
    return nullptr;
}

POSITION AtPromptHolder::List::FindByName(const char* text) const {
    if (text == nullptr) return nullptr;
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        POSITION here = pos;
        // GetNext has already moved pos on, which is why the member's own position was saved in
        // here first.
        AtPrompt* prompt = GetNext(pos)->Get();
        if (prompt != nullptr && StringsMatch(prompt->GetName(), text, TRUE)) return here;
    }
    return nullptr;
}

AtPrompt* AtPromptHolder::List::FindPromptByName(const char* text) const {
    POSITION pos = FindByName(text);
    return pos != nullptr ? GetAt(pos)->Get() : nullptr;
}

void AtPromptHolder::List::Serialize(MFCArchive& ar) {
    if (ar.IsStoring()) {
        ar.WriteCount(static_cast<DWORD_PTR>(GetCount()));
        for (POSITION pos = GetHeadPosition(); pos != nullptr;) ar.WriteObject(GetNext(pos));
        return;
    }
    const DWORD_PTR count = ar.ReadCount();
    for (DWORD_PTR i = 0; i < count; ++i) {
        BOOL created = FALSE;
        auto* read = static_cast<AtPromptHolder*>(ar.ReadSharedObject(RUNTIME_CLASS(AtPromptHolder), created));
        // A null record is skipped, so the list can grow by fewer members than the stored count.
        if (read == nullptr) continue;
        AddTail(read);
        // Only a holder made by this very read is deleted; a back-reference yields one that was
        // made earlier and is not this list's to delete. The archive forgets the holder first, so
        // that its table keeps no pointer to freed memory. The prompt survives, because AddTail
        // has already given the list its own reference.
        if (created) {
            // The list keeps a holder of its own; the one read goes.
            ar.ForgetObject(read);
            delete read;
        }
    }
}
