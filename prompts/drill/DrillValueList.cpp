/*
 * Builds, copies, searches and frees nested lists of prompt values, and converts them to and from
 * the plain DrillFilterElement form. Nearly every walk has the same shape: an element is tested by
 * its runtime class, a value is handled at once and a nested list is handled by recursion. A
 * filter text is parsed into plain elements first and made into objects afterwards, and a copy
 * takes the same way through AppendDrillFilterElements and MakeDrillValueList. The caller must
 * know which kind of list it holds, because FreeDrillValueList releases the values while
 * FreeDrillListStructure leaves them alone.
 */
#include "DrillValueList.h"

#include "DrillFilterParser.h"
#include "PromptValueExpr.h"

#include <memory>

PromptValueExpr* AsDrillValue(CObject* pElement) { return DYNAMIC_DOWNCAST(PromptValueExpr, pElement); }

CObList* AsDrillValueList(CObject* pElement) { return DYNAMIC_DOWNCAST(CObList, pElement); }

// Goes depth first: a list holding a, a nested list of b and c, then d gives a, b, c, d. The
// pointers are borrowed, with no reference added, so they last only as long as the list's values
// do.
void FlattenDrillValues(const CObList& list, std::vector<PromptValueExpr*>& rValues) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CObject* pElement = list.GetNext(pos);
        if (PromptValueExpr* pValue = AsDrillValue(pElement))
            rValues.push_back(pValue);
        else if (const CObList* pNested = AsDrillValueList(pElement))
            FlattenDrillValues(*pNested, rValues);
    }
}

BOOL DrillListHolds(const CObList& list, const PromptValueExpr* pValue) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CObject* pElement = list.GetNext(pos);
        if (pElement == pValue) return TRUE;
        if (const CObList* pNested = AsDrillValueList(pElement); pNested != nullptr && DrillListHolds(*pNested, pValue))
            return TRUE;
    }
    return FALSE;
}

void RemoveDrillValuesIn(CObList& list, const CObList& others) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        // GetNext moves pos on before anything is removed, so taking out the node at here does not
        // disturb the walk.
        const POSITION here = pos;
        CObject* pElement = list.GetNext(pos);
        if (CObList* pNested = AsDrillValueList(pElement)) {
            RemoveDrillValuesIn(*pNested, others);
            // The nested list is cleaned first, so emptiness travels upwards: with a and a nested
            // list of b, removing b frees the nested list and leaves just a. A nested list that
            // was empty from the start goes as well.
            if (pNested->IsEmpty()) {
                list.RemoveAt(here);
                delete pNested;
            }
        } else if (const PromptValueExpr* pValue = AsDrillValue(pElement); pValue != nullptr && DrillListHolds(others, pValue)) {
            list.RemoveAt(here);
        }
    }
}

void FreeDrillListStructure(CObList& list) {
    while (!list.IsEmpty()) {
        // A value fails this cast and merely leaves the list; whoever owns it still has to release
        // it.
        if (CObList* pNested = AsDrillValueList(list.RemoveHead())) {
            FreeDrillListStructure(*pNested);
            delete pNested;
        }
    }
}

void FreeDrillValueList(CObList& list) {
    while (!list.IsEmpty()) {
        // The element is unlinked before it is released, so the list holds no pointer to a freed
        // object at any step.
        CObject* pElement = list.RemoveHead();
        if (CObList* pNested = AsDrillValueList(pElement)) {
            DeleteDrillValueList(pNested);
        } else if (PromptValueExpr* pValue = AsDrillValue(pElement)) {
            pValue->Release();
        }
    }
}

void DeleteDrillValueList(CObList* pList) {
    if (pList == nullptr) return;
    FreeDrillValueList(*pList);
    delete pList;
}

PromptValueExpr* MakePromptValue(const DrillFilterElement& element) {
    std::unique_ptr<PromptValueExpr> pValue;
    switch (element.kind) {
        case DrillFilterElement::pair:
            pValue = std::make_unique<PromptValuePair>(element.name, element.value, element.trim, nullptr);
            break;
        case DrillFilterElement::range:
            pValue = std::make_unique<PromptValueRange>(element.name, element.value, element.end, nullptr);
            break;
        case DrillFilterElement::nb: pValue = std::make_unique<PromptValueNB>(element.name, nullptr); break;
        case DrillFilterElement::null: pValue = std::make_unique<PromptValueNULL>(element.name, nullptr); break;
        // MakeDrillValueList handles list elements itself and does not come here with one.
        case DrillFilterElement::list: return nullptr;
    }
    // Set for all four value kinds in one place, since the constructors above are not given the
    // id.
    pValue->SetCatalogId(&element.catalogId);
    return pValue.release();
}

CObList* MakeDrillValueList(const std::vector<DrillFilterElement>& elements) {
    auto* pList = new CObList;
    // If a value or a nested list fails to build, the part made so far is freed before the
    // exception goes on, so the caller has nothing to clean up.
    try {
        for (const DrillFilterElement& element : elements) {
            if (element.kind == DrillFilterElement::list)
                // As one element: AddTail of a list would append its elements.
                pList->AddTail(static_cast<CObject*>(MakeDrillValueList(element.elements)));
            else
                pList->AddTail(MakePromptValue(element));
        }
    } catch (...) {
        DeleteDrillValueList(pList);
        throw;
    }
    return pList;
}

int ReadDrillValueList(std::string_view text, CObList*& rpValues) {
    // Cleared first, so an error return leaves null rather than the caller's old pointer.
    rpValues = nullptr;
    DrillFilterParser parser;
    std::vector<DrillFilterElement> elements;
    const int nError = parser.Parse(text, elements);
    // Parser code 1 becomes 24666 + 1 = 24667. No value object has been made at this point, so
    // there is nothing to free.
    if (nError != DrillFilterParser::none) return kDrillTextErrorBase + nError;
    rpValues = MakeDrillValueList(elements);
    return 0;
}

CObList* CopyDrillValueList(const CObList& list) {
    std::vector<DrillFilterElement> elements;
    AppendDrillFilterElements(list, elements);
    return MakeDrillValueList(elements);
}

void AppendDrillFilterElements(const CObList& list, std::vector<DrillFilterElement>& rElements) {
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        CObject* pElement = list.GetNext(pos);
        DrillFilterElement element;
        if (const CObList* pNested = AsDrillValueList(pElement)) {
            element.kind = DrillFilterElement::list;
            // The nested values go into the element's own vector, which keeps the depth, and with
            // it the AND and OR levels, intact. An empty nested list still yields one element.
            AppendDrillFilterElements(*pNested, element.elements);
            rElements.push_back(std::move(element));
            continue;
        }
        const PromptValueExpr* pValue = AsDrillValue(pElement);
        // An element that is neither a list nor a prompt value is skipped, so the result can be
        // shorter than the list.
        if (pValue == nullptr) continue;
        element.name = pValue->GetItemName();
        element.catalogId = pValue->GetCatalogId();
        // By class: a stored kind word could disagree with it.
        if (const auto* pPair = DYNAMIC_DOWNCAST(PromptValuePair, const_cast<PromptValueExpr*>(pValue))) {
            element.kind = DrillFilterElement::pair;
            element.value = pPair->GetValue();
            element.trim = pPair->IsTrimmed() != FALSE;
        } else if (const auto* pRange = DYNAMIC_DOWNCAST(PromptValueRange, const_cast<PromptValueExpr*>(pValue))) {
            element.kind = DrillFilterElement::range;
            element.value = pRange->GetStart();
            element.end = pRange->GetEnd();
        } else if (pValue->IsKindOf(RUNTIME_CLASS(PromptValueNB))) {
            element.kind = DrillFilterElement::nb;
        } else {
            // Reached by every value that is not a pair, a range or an NB value; a new value class
            // needs its own branch above, or it is written as null.
            element.kind = DrillFilterElement::null;
        }
        rElements.push_back(std::move(element));
    }
}
