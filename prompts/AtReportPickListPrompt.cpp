#include "AtReportPickListPrompt.h"

#include "AtPromptVisitor.h"
#include "InternalLink.h"
#include "MFCArchive.h"
#include "NotBuilt.h"
#include "PromptStrings.h"
#include "StringUtils.h"
#include "ZelAppContext.h"

IMPLEMENT_SERIAL(AtReportPickListPrompt, AtPickListPrompt, 0)

namespace {
CString Decimal(int n) {
    CString text;
    text.Format("%d", n);
    return text;
}
}  // namespace

AtReportPickListPrompt::AtReportPickListPrompt() : m_pLink(new ZelDocInternalLink) {}

AtReportPickListPrompt::AtReportPickListPrompt(const AtReportPickListPrompt& other)
    : AtPickListPrompt(other),
      m_pLink(new ZelDocInternalLink(*other.m_pLink)),
      m_useColumnName(other.m_useColumnName),
      m_useColumnNumber(other.m_useColumnNumber),
      m_displayColumnName(other.m_displayColumnName),
      m_displayColumnNumber(other.m_displayColumnNumber) {}

AtReportPickListPrompt& AtReportPickListPrompt::operator=(const AtReportPickListPrompt& other) {
    if (&other == this) return *this;
    AtPickListPrompt::operator=(other);
    *m_pLink = *other.m_pLink;
    m_useColumnName = other.m_useColumnName;
    m_useColumnNumber = other.m_useColumnNumber;
    m_displayColumnName = other.m_displayColumnName;
    m_displayColumnNumber = other.m_displayColumnNumber;
    return *this;
}

AtReportPickListPrompt::~AtReportPickListPrompt() {
    DropSourceQuery();
    delete m_pLink;
}

void AtReportPickListPrompt::ResetOptions() {
    AtPickListPrompt::ResetOptions();
    DropSourceQuery();
}

BOOL AtReportPickListPrompt::SourcesEqual(const AtReportPickListPrompt& other) const {
    return StringsMatch(GetReportPath(), other.GetReportPath(), TRUE) &&
           StringsMatch(GetReportBasePath(), other.GetReportBasePath(), TRUE) &&
           StringsMatch(m_useColumnName, other.m_useColumnName, TRUE) &&
           StringsMatch(m_displayColumnName, other.m_displayColumnName, TRUE) &&
           m_useColumnNumber == other.m_useColumnNumber && m_displayColumnNumber == other.m_displayColumnNumber;
}

BOOL AtReportPickListPrompt::IsEqual(const AtPrompt* other) const {
    const auto* r =
        other != nullptr ? DYNAMIC_DOWNCAST(AtReportPickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return r != nullptr && AtPickListPrompt::IsEqual(other) && SourcesEqual(*r);
}

BOOL AtReportPickListPrompt::IsIncompatible(const AtPrompt* other) const {
    const auto* r =
        other != nullptr ? DYNAMIC_DOWNCAST(AtReportPickListPrompt, const_cast<AtPrompt*>(other)) : nullptr;
    return r == nullptr || AtPickListPrompt::IsIncompatible(other) || !SourcesEqual(*r);
}

CString AtReportPickListPrompt::GetDefinitionTextV1() const {
    return AtPickListPrompt::GetDefinitionTextV1() + ",3," + QuoteText(GetReportPath()) + "," +
           DataTypeDigit(GetDataType()) + ",[" + m_useColumnName + "]," + Decimal(m_useColumnNumber) + ",[" +
           m_displayColumnName + "]," + Decimal(m_displayColumnNumber);
}

CString AtReportPickListPrompt::GetDefinitionText() const {
    return AtPickListPrompt::GetDefinitionText() + "," + LoadPromptString(IDS_PROMPT_KIND_REPORT_PICKLIST) + "," +
           QuoteText(GetReportPath()) + "," + DataTypeWord(GetDataType()) + "," + QuoteText(m_useColumnName) + "," +
           Decimal(m_useColumnNumber) + "," + QuoteText(m_displayColumnName) + "," +
           Decimal(m_displayColumnNumber) + SortWordField();
}

int AtReportPickListPrompt::Accept(AtPromptVisitor& visitor) { return visitor.VisitReportPickList(*this); }
int AtReportPickListPrompt::Accept(AtPromptTask& task) { return task.VisitReportPickList(*this); }

BOOL AtReportPickListPrompt::LoadPickValues(CStringList*, POSITION*) {
    // A report that moved is looked for (the user may be asked); without
    // one nothing loads and the list stays as it was.
    CString path;
    if (!m_pLink->Resolve(path, GetZelApp()->IsInteractive(), IDS_PROMPT_FIND_SOURCE_REPORT_TITLE,
                          ZEL_LINK_PICKLIST_REPORT)) {
        return FALSE;
    }
    // Not built yet: running the source report's query (report documents).
    ZEL_NOT_BUILT();
}

CString AtReportPickListPrompt::GetReportPath() const { return m_pLink->GetTargetPath(); }
void AtReportPickListPrompt::SetReportPath(const char* path) { m_pLink->SetTargetPathAsIs(path); }
CString AtReportPickListPrompt::GetReportBasePath() const { return m_pLink->GetBasePath(); }
void AtReportPickListPrompt::AttachToDocument(ZelLinkDocument* document) { m_pLink->SetDocument(document, TRUE); }

void AtReportPickListPrompt::SetUseColumnName(const char* name) {
    m_useColumnName = name != nullptr ? name : "";
    UpdateUseValuesApart();
}

void AtReportPickListPrompt::SetUseColumnNumber(int number) {
    m_useColumnNumber = number;
    UpdateUseValuesApart();
}

void AtReportPickListPrompt::SetDisplayColumnName(const char* name) {
    m_displayColumnName = name != nullptr ? name : "";
    UpdateUseValuesApart();
}

void AtReportPickListPrompt::SetDisplayColumnNumber(int number) {
    m_displayColumnNumber = number;
    UpdateUseValuesApart();
}

void AtReportPickListPrompt::UpdateUseValuesApart() {
    SetUseValuesApart(!StringsMatch(m_useColumnName, m_displayColumnName, TRUE) ||
                      m_useColumnNumber != m_displayColumnNumber);
}

void AtReportPickListPrompt::SetSourceQuery(CObject* query) {
    if (query == m_pSourceQuery) return;
    delete m_pSourceQuery;
    m_pSourceQuery = query;
}

void AtReportPickListPrompt::Serialize(MFCArchive& ar) {
    AtPickListPrompt::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteObject(m_pLink);
        ar.WriteString(m_useColumnName);
        ar.WriteString(m_displayColumnName);
        ar.WriteUInt16(static_cast<UINT>(m_useColumnNumber));
        ar.WriteUInt16(static_cast<UINT>(m_displayColumnNumber));
        return;
    }
    ZelDocInternalLink* link = ReadTypedOwnedObject<ZelDocInternalLink>(ar);
    if (link == nullptr) link = new ZelDocInternalLink;
    delete m_pLink;
    m_pLink = link;
    ar.ReadString(m_useColumnName);
    ar.ReadString(m_displayColumnName);
    m_useColumnNumber = static_cast<int>(ar.ReadUInt16());
    m_displayColumnNumber = static_cast<int>(ar.ReadUInt16());
    DropSourceQuery();
}
