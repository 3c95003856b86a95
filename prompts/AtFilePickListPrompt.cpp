/*
 * Fills a pick list from the lines of a data file found through a link, and copies, compares and
 * stores that link beside the state of the base class. LoadPickValues empties the lists, resolves
 * the link to a path and lets ReadValueFile pull lines from a LineReader, which hides block
 * borders and line ends. Lines go to the base class as single values or as use and display pairs,
 * and FinishLoading then sorts them by a comparison type that has to be set before it. The list
 * counts as loaded only after a complete read, so a failed load is tried again on the next call.
 */
#include "AtFilePickListPrompt.h"

#include <string>

#include "AtPromptVisitor.h"
#include "CFile.h"
#include "CollLists.h"
#include "MFCArchive.h"
#include "PromptPreferences.h"
#include "PromptStrings.h"
#include "StringUtils.h"
#include "TextUtils.h"
#include "ZelAppContext.h"
#include "ZelMessageBox.h"
#include "QueryCatalogSession.h"

IMPLEMENT_SERIAL(AtFilePickListPrompt, AtPickListPrompt, 0)

namespace {

constexpr UINT kBlockSize = 4096;
// A line longer than this is cut: a data file without line ends must not
// fill the memory.
constexpr size_t kMaxLineBytes = 65536;

// Splits the bytes of a file into lines ended by CR LF, LF or CR; a line
// cut at the end of a block is completed by the next one.
class LineReader {
public:
    // Keeps a reference only: the file must be open and must outlive the reader.
    explicit LineReader(CFile& file) : m_file(file) {}
    // The next line; FALSE at the end of the file.
    BOOL Next(std::string& line) {
        line.clear();
        for (;;) {
            if (m_pos == m_size) {
                // A last line without a line end is still returned, once. A file that ends with a
                // line end gives no extra empty line, because nothing is pending then.
                if (m_atEnd) return m_pendingLine ? Finish() : FALSE;
                m_size = m_file.Read(m_block, kBlockSize);
                m_pos = 0;
                if (m_size == 0) {
                    m_atEnd = true;
                    continue;
                }
            }
            const char ch = m_block[m_pos++];
            // A CR ends its line at once, and the LF of a CR LF pair is dropped by the next call.
            // The flag is a member, so this also works when the pair is split between two blocks.
            // "a", CR, LF, "b" gives two lines, while "a", LF, LF, "b" gives three, the middle one
            // empty.
            if (m_skipLf) {
                m_skipLf = false;
                if (ch == '\n') continue;
            }
            if (ch == '\r' || ch == '\n') {
                m_skipLf = ch == '\r';
                m_pendingLine = false;
                return TRUE;
            }
            m_pendingLine = true;
            // The bytes past the limit are still consumed up to the line end, so the following
            // line starts at the right place.
            if (line.size() < kMaxLineBytes) line += ch;
        }
    }

private:
    BOOL Finish() {
        m_pendingLine = false;
        return TRUE;
    }

    CFile& m_file;
    char m_block[kBlockSize];
    UINT m_size = 0;
    UINT m_pos = 0;
    bool m_atEnd = false;
    bool m_skipLf = false;
    bool m_pendingLine = false;
};

}  // namespace

// The base copy constructor leaves out the loaded values and the answer, so a constructed copy
// shares only the options and the link; assignment takes over the values as well.
AtFilePickListPrompt::AtFilePickListPrompt(const AtFilePickListPrompt& other)
    : AtPickListPrompt(other), m_link(other.m_link) {}

AtFilePickListPrompt& AtFilePickListPrompt::operator=(const AtFilePickListPrompt& other) {
    if (&other == this) return *this;
    AtPickListPrompt::operator=(other);
    m_link = other.m_link;
    return *this;
}

BOOL AtFilePickListPrompt::IsEqual(const AtPrompt* other) const {
    const auto* f = other != nullptr ? DYNAMIC_DOWNCAST(AtFilePickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return f != nullptr && AtPickListPrompt::IsEqual(other) && StringsMatch(GetFilePath(), f->GetFilePath(), TRUE) &&
           StringsMatch(GetFileBasePath(), f->GetFileBasePath(), TRUE);
}

BOOL AtFilePickListPrompt::IsIncompatible(const AtPrompt* other) const {
    const auto* f = other != nullptr ? DYNAMIC_DOWNCAST(AtFilePickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    if (f == nullptr || AtPickListPrompt::IsIncompatible(other)) return TRUE;
    return !StringsMatch(GetFilePath(), f->GetFilePath(), TRUE) ||
           !StringsMatch(GetFileBasePath(), f->GetFileBasePath(), TRUE);
}

CString AtFilePickListPrompt::GetDefinitionTextV1() const {
    return AtPickListPrompt::GetDefinitionTextV1() + ",2," + QuoteText(GetFilePath()) + "," +
           DataTypeDigit(GetDataType());
}

// SortWordField brings its own leading comma, so none is written before it.
CString AtFilePickListPrompt::GetDefinitionText() const {
    return AtPickListPrompt::GetDefinitionText() + "," + LoadPromptString(IDS_PROMPT_KIND_FILE_PICKLIST) + "," +
           QuoteText(GetFilePath()) + "," + DataTypeWord(GetDataType()) + SortWordField();
}

int AtFilePickListPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitFilePickList(*this); }
int AtFilePickListPrompt::Accept(AtPromptTask& task) { return task.VisitFilePickList(*this); }

BOOL AtFilePickListPrompt::LoadPickValues(CStringList*, POSITION*) {
    if (AreValuesLoaded()) return TRUE;
    BeginLoading();
    const int maxValues = PrefGetMaxPickListValues();
    CString path;
    if (!m_link.Resolve(path, GetCurrentCatalogSession().IsInteractive(), IDS_PROMPT_FIND_DATA_FILE_TITLE, ZEL_LINK_PICKLIST_FILE)) {
        return FALSE;
    }
    BOOL loaded = FALSE;
    try {
        loaded = ReadValueFile(path, maxValues);
    } catch (CFileException&) {
        loaded = FALSE;
    } catch (CMemoryException&) {
        loaded = FALSE;
    }
    // An exception can come after some lines were added, so the partial list is dropped before the
    // flag is set.
    if (!loaded) EmptyLists();
    SetValuesLoaded(loaded);
    return loaded;
}

BOOL AtFilePickListPrompt::ReadValueFile(const CString& path, int maxValues) {
    CFile file(path, CFile::modeRead | CFile::shareDenyWrite);
    LineReader reader(file);
    const char delimiter = PrefGetPickListDelimiter();
    const char delimiters[2] = {delimiter, '\0'};
    std::string line;
    BOOL pairs = FALSE;
    for (int count = 0; count < maxValues && reader.Next(line); ++count) {
        const CString text(line.c_str());
        if (count == 0) {
            pairs = line.find(delimiter) != std::string::npos;
            SetUseValuesApart(pairs);
        }
        if (!pairs) {
            AddLoadedValue(ExtractBetween(text, '"'));
            continue;
        }
        CStringList fields;
        SplitToStringList(text, fields, delimiters);
        if (fields.IsEmpty()) {
            EmptyLists();
            ZelMessageBoxById(IDS_PROMPT_DATA_FILE_LINE_WITHOUT_VALUE, MB_OK | MB_ICONSTOP, path);
            return FALSE;
        }
        const CString use = ExtractBetween(fields.GetHead(), '"');
        const CString display = fields.GetCount() > 1 ? ExtractBetween(fields.GetAt(fields.FindIndex(1)), '"') : use;
        AddLoadedPair(display, use);
    }
    // Has to come before FinishLoading, which sorts with it. Pairs compare as text, so 10 comes
    // before 9; single values compare by the prompt's own data type.
    SetPickValueComparisonType(pairs ? PromptType::String : GetDataType());
    FinishLoading(pairs);
    return TRUE;
}

// The base part may stop early when the archive keeps no answers, but the link follows it in
// either case.
void AtFilePickListPrompt::Serialize(MFCArchive& ar) {
    AtPickListPrompt::Serialize(ar);
    m_link.Serialize(ar);
}
