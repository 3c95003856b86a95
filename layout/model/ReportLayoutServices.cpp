/*
 * Supplies the base form of the layout services: defaults are read from the preferences by kind at
 * each call, while the style functions raise an error. The current object sits in one ZelService
 * slot, which the free functions below read and replace.
 */
#include "layout/model/ReportLayoutServices.h"

#include "NotBuilt.h"
#include "ZelService.h"
#include "layout/props/DefaultObjectFormats.h"

// These three raise when called on the base class, so a service that is to supply styles must
// override them.
ZVStyle* ReportLayoutServices::FindStyle(const CString&) { ZEL_NOT_BUILT(); }
void ReportLayoutServices::ClearConditionStyles() { ZEL_NOT_BUILT(); }
void ReportLayoutServices::AddConditionStyle(const ZVStyle&) { ZEL_NOT_BUILT(); }
// The defaults of new objects are the preferences'.
const AtBorder& ReportLayoutServices::GetDefaultObjectBorder() { return PrefGetDefaultBorder(DefaultBorderKind::Object); }
const AtPattrn& ReportLayoutServices::GetDefaultObjectPattern() {
    return PrefGetDefaultPattern(DefaultPatternKind::Object);
}
const AtBorder& ReportLayoutServices::GetDefaultRectangleBorder() {
    return PrefGetDefaultBorder(DefaultBorderKind::Rectangle);
}
const AtPattrn& ReportLayoutServices::GetDefaultRectanglePattern() {
    return PrefGetDefaultPattern(DefaultPatternKind::Rectangle);
}
// Form frames, like list frames, have their own kinds and do not share the Object defaults.
const AtBorder& ReportLayoutServices::GetDefaultFormBorder() { return PrefGetDefaultBorder(DefaultBorderKind::FormFrame); }
const AtPattrn& ReportLayoutServices::GetDefaultFormPattern() {
    return PrefGetDefaultPattern(DefaultPatternKind::FormFrame);
}
const AtBorder& ReportLayoutServices::GetDefaultPictureBorder() { return PrefGetDefaultBorder(DefaultBorderKind::Picture); }
const AtBorder& ReportLayoutServices::GetDefaultOleObjectBorder() {
    return PrefGetDefaultBorder(DefaultBorderKind::OleObject);
}
const AtBorder& ReportLayoutServices::GetDefaultListBorder() { return PrefGetDefaultBorder(DefaultBorderKind::ListFrame); }
const AtPattrn& ReportLayoutServices::GetDefaultListPattern() {
    return PrefGetDefaultPattern(DefaultPatternKind::ListFrame);
}

ReportLayoutServices* GetReportLayoutServices() { return &ZelService<ReportLayoutServices>::Get(); }

ReportLayoutServices* SetReportLayoutServices(ReportLayoutServices* pServices) {
    return ZelService<ReportLayoutServices>::Install(pServices);
}

void InstallReportLayoutServices() {
    // Static because the slot does not own what it holds: the object must outlive its
    // installation.
    static ReportLayoutServices s_productServices;
    // Find answers null for an empty slot where Get would raise. Services installed earlier stay
    // in place, so a repeated call changes nothing.
    if (ZelService<ReportLayoutServices>::Find() == nullptr) SetReportLayoutServices(&s_productServices);
}
