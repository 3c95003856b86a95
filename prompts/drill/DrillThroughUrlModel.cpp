/*
 * Turns the row a user drilled from into the query and filter values of a web drill-through, and
 * keeps the state of the dialog that shows and sends them. QueryDrillRowSource collects the row's
 * values for the columns a target links and lets a temporary drill filter work out which of them
 * apply. GetDrillFilterParam writes those values as one text, which GetDrillUrlParams puts into
 * form fields and DrillThroughUrlModel::Select puts into the displayed address. Submit does not
 * send that address: it builds the fields again from the selected target and the row source.
 */
#include "DrillThroughUrlModel.h"

#include <memory>

#include "AtQCol.h"
#include "AtQuery.h"
#include "ColumnDrillValues.h"
#include "DrillDownPath.h"
#include "DrillFilter.h"
#include "DrillFilterBuilder.h"
#include "DrillValueList.h"
#include "layout/format/AtDataFormat.h"
#include "DrillFilterLines.h"
#include "DrillThroughUrl.h"
#include "PathUtils.h"

BOOL QueryDrillRowSource::GetAppliedValues(const DrillDownPath& target, std::vector<DrillFilterElement>& rDetail,
                                           std::vector<DrillFilterElement>& rSummary) {
    DrillSourceColumns columns;
    target.CollectLinkedColumns(columns, m_query, m_columnName);
    CObList values;
    for (POSITION pos = columns.GetColumns().GetHeadPosition(); pos != nullptr;)
        CollectDrillValues(*static_cast<AtQCol*>(columns.GetColumns().GetNext(pos)), values, m_dwRow,
                           GetSqlFormatName());
    // The filter keeps a copy of the values.
    DrillFilterBuilder builder;
    std::unique_ptr<DrillFilter> filter(
        builder.Build(values, m_query.GetDetailFilter(), m_query.GetSummaryFilter(), m_query.GetColumnList()));
    // The list made for this call owns its values, so they are freed here, ahead of the test
    // below, and both ways out leave nothing behind.
    FreeDrillValueList(values);
    // On FALSE neither output vector has been touched.
    if (filter == nullptr || !filter->HasConditions()) return FALSE;
    filter->GetAppliedValues(rDetail, rSummary);
    return TRUE;
}

CString GetDrillFilterParam(const DrillDownPath* pTarget, IDrillRowSource* pSource, BOOL bHtml) {
    if (pTarget == nullptr || pSource == nullptr) return CString();
    std::vector<DrillFilterElement> detail;
    std::vector<DrillFilterElement> summary;
    if (!pSource->GetAppliedValues(*pTarget, detail, summary)) return CString();
    std::vector<DrillLinePart> parts;
    // Detail and summary go into the same part list, detail first, so the text holds both sides in
    // that order.
    WalkDrillFilterLines(parts, detail, true);
    WalkDrillFilterLines(parts, summary, true);
    return WriteDrillFilterParam(parts, bHtml);
}

int GetDrillUrlParams(const DrillDownPath* pTarget, IDrillRowSource* pSource, std::vector<WebFormField>* pFields,
                      BOOL bHtml) {
    if (pFields == nullptr || pTarget == nullptr || pSource == nullptr) return 0;
    CString query = GetDrillQueryParam(pTarget->GetTargetPath());
    query.MakeLower();
    pFields->push_back(WebFormField{"query", query});
    pFields->push_back(WebFormField{"filter", GetDrillFilterParam(pTarget, pSource, bHtml)});
    // The count includes fields the caller already had: a list that came with one field answers 3.
    return static_cast<int>(pFields->size());
}

BOOL SendWebDrillThrough(const DrillDownPath& target, IDrillRowSource& source) {
    // The page writer escapes every field for HTML, so the fields go in
    // their plain form.
    std::vector<WebFormField> fields;
    if (GetDrillUrlParams(&target, &source, &fields, FALSE) == 0) return FALSE;
    return LaunchWebQuery(GetDrillThroughBaseURL(), fields);
}

DrillThroughUrlModel::DrillThroughUrlModel(IDrillRowSource* pSource, const CObList& targets) : m_pSource(pSource) {
    for (POSITION pos = targets.GetHeadPosition(); pos != nullptr;) {
        auto* pCopy = new DrillDownPath(*static_cast<DrillDownPath*>(targets.GetNext(pos)));
        // This is the reference that the destructor gives back with Release.
        pCopy->AddRef();
        m_targets.AddTail(pCopy);
    }
}

DrillThroughUrlModel::~DrillThroughUrlModel() {
    while (!m_targets.IsEmpty()) static_cast<DrillDownPath*>(m_targets.RemoveHead())->Release();
}

const DrillDownPath* DrillThroughUrlModel::TargetAt(int nIndex) const {
    // The selection starts at -1, so a Submit before any Select gets null here and sends nothing.
    POSITION pos = nIndex >= 0 ? m_targets.FindIndex(nIndex) : nullptr;
    return pos != nullptr ? static_cast<const DrillDownPath*>(m_targets.GetAt(pos)) : nullptr;
}

CString DrillThroughUrlModel::GetItemText(int nIndex) const {
    const DrillDownPath* pTarget = TargetAt(nIndex);
    return pTarget != nullptr ? GetFileNamePart(pTarget->GetTargetPath()) : CString();
}

void DrillThroughUrlModel::Initialize() {
    if (!m_targets.IsEmpty()) Select(0);
}

void DrillThroughUrlModel::Select(int nIndex) {
    const DrillDownPath* pTarget = TargetAt(nIndex);
    // An index without a target leaves both the selection and the address as they were.
    if (pTarget == nullptr) return;
    m_nSelection = nIndex;
    // Without a source the selection still moves, but the address keeps its former text.
    if (m_pSource == nullptr) return;
    m_address = BuildDrillThroughAddress(GetDrillThroughBaseURL(), GetDrillQueryParam(pTarget->GetTargetPath()),
                                         GetDrillFilterParam(pTarget, m_pSource, FALSE));
}

BOOL DrillThroughUrlModel::Submit() {
    const DrillDownPath* pTarget = TargetAt(m_nSelection);
    if (m_pSource == nullptr || pTarget == nullptr) return FALSE;
    return SendWebDrillThrough(*pTarget, *m_pSource);
}
