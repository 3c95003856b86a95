/*
 * Supplies the fall-back chain of the prompt visitors and the collections that gather prompts
 * through it. A prompt's Accept lands in the slot of its own kind, and the call moves to more
 * general slots until one is overridden; a collection overrides the slots it wants and appends the
 * prompt there. Kinds it does not want end in VisitPrompt, which answers 1 and gathers nothing.
 */
#include "AtPromptVisitor.h"

#include "AtCatalogPickListPrompt.h"
#include "AtDataSetPrompt.h"
#include "AtFilePickListPrompt.h"
#include "AtParameterPrompt.h"
#include "AtReportPickListPrompt.h"
#include "AtTypeInPrompt.h"

// The fall-backs, the same for visitors and tasks.
#define ZEL_PROMPT_FALLBACKS(cls)                                                                  \
    int cls::VisitDataSet(AtDataSetPrompt& p) { return VisitPrompt(p); }                           \
    int cls::VisitParameter(AtParameterPrompt& p) { return VisitPrompt(p); }                       \
    int cls::VisitCatalogPickList(AtCatalogPickListPrompt& p) { return VisitPickList(p); }         \
    int cls::VisitReportPickList(AtReportPickListPrompt& p) { return VisitPickList(p); }           \
    int cls::VisitFilePickList(AtFilePickListPrompt& p) { return VisitPickList(p); }               \
    int cls::VisitPickList(AtPickListPrompt& p) { return VisitPrompt(p); }                         \
    int cls::VisitTypeIn(AtTypeInPrompt& p) { return VisitPrompt(p); }

ZEL_PROMPT_FALLBACKS(V_PromptVisitor)
ZEL_PROMPT_FALLBACKS(V_PromptTask)
#undef ZEL_PROMPT_FALLBACKS

AtPromptCollection& AtPromptCollection::operator=(const AtPromptCollection& other) {
    if (&other != this) m_prompts = other.m_prompts;
    return *this;
}

int AtPromptCollection::Add(AtPromptHolder& holder) {
    // There is no check for duplicates: a prompt visited twice is gathered twice. The answer 0 is
    // not negative, so a list's AcceptAll goes on to the next member.
    m_prompts.AddTail(holder);
    return 0;
}

int AtPromptCollection::AddPrompt(AtPrompt& prompt) {
    // The temporary holder may go at the end of the call, since the list puts in one of its own.
    AtPromptHolder holder(&prompt);
    return Add(holder);
}

int AtPromptCollection::GetPrompts(AtPromptHolder::List& list) const {
    list = m_prompts;
    return 0;
}

// Parameters have no override here and so are left out; catalog, report and file pick lists all
// arrive through VisitPickList.
int V_LivePromptCollection::VisitDataSet(AtDataSetPrompt& p) { return AddPrompt(p); }
int V_LivePromptCollection::VisitPickList(AtPickListPrompt& p) { return AddPrompt(p); }
int V_LivePromptCollection::VisitTypeIn(AtTypeInPrompt& p) { return AddPrompt(p); }
int V_PickListPromptCollection::VisitPickList(AtPickListPrompt& p) { return AddPrompt(p); }
// Overriding the specific slot keeps the other pick lists out: they fall through to VisitPrompt.
int V_ReportPickListPromptCollection::VisitReportPickList(AtReportPickListPrompt& p) { return AddPrompt(p); }
int V_ParameterPromptCollection::VisitParameter(AtParameterPrompt& p) { return AddPrompt(p); }
int V_DataSetPromptCollection::VisitDataSet(AtDataSetPrompt& p) { return AddPrompt(p); }
