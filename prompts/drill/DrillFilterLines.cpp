/*
 * Turns nested drill values into text in two steps. WalkDrillFilterLines flattens the tree into a
 * sequence of parts, and AppendDrillFilterLines or WriteDrillFilterParam then writes that sequence
 * without looking at the nesting again. The parts point at the caller's elements instead of
 * copying them, so the value vectors must stay alive and unchanged until the writing is done.
 */
#include "DrillFilterLines.h"

#include "DrillValueList.h"
#include "PromptValueExpr.h"
#include "StringUtils.h"
#include "ZelStrings.h"
#include "ZelTextIds.h"

#include <memory>

namespace {

CString ConnectorText(int nLevel) {
    return ZelGetString(nLevel == 0 ? IDS_DRILL_AND_CONNECTOR : IDS_DRILL_OR_CONNECTOR);
}

// A connector is due unless nothing was written yet, or a "(" or another
// connector was last.
bool ConnectorDue(const std::vector<DrillLinePart>& parts) {
    return !parts.empty() && parts.back().kind != DrillLinePart::open && parts.back().kind != DrillLinePart::connector;
}

// The value's display text, as the prompt value writes it.
CString ValueText(const DrillFilterElement& element) {
    std::unique_ptr<PromptValueExpr> pValue(MakePromptValue(element));
    CString text;
    // A value for which no prompt value is made gives an empty text; the display list still gets a
    // line for it.
    if (pValue != nullptr) pValue->GetText(text);
    return text;
}

}  // namespace

void WalkDrillFilterLines(std::vector<DrillLinePart>& rParts, const std::vector<DrillFilterElement>& values,
                          bool bConnectors, int nLevel) {
    // With connectors, the values A, [B, C], D become A, AND, open, B, OR, C, close, AND, D. Each
    // nesting step flips the level with 1 - nLevel, so a walk started at 0 meets only 0 and 1.
    for (size_t i = 0; i < values.size(); ++i) {
        const DrillFilterElement& e = values[i];
        if (e.kind != DrillFilterElement::list) {
            if (bConnectors && ConnectorDue(rParts)) rParts.push_back({DrillLinePart::connector, nullptr, nLevel});
            rParts.push_back({DrillLinePart::value, &e, nLevel});
            continue;
        }
        if (!bConnectors) {
            WalkDrillFilterLines(rParts, e.elements, false, 1 - nLevel);
            continue;
        }
        if (ConnectorDue(rParts)) rParts.push_back({DrillLinePart::connector, nullptr, nLevel});
        rParts.push_back({DrillLinePart::open, nullptr, nLevel});
        WalkDrillFilterLines(rParts, e.elements, true, 1 - nLevel);
        rParts.push_back({DrillLinePart::close, nullptr, nLevel});
        // Written ahead of the next element, which then finds a connector last and adds none of
        // its own. After the last element no connector follows the bracket.
        if (i + 1 < values.size()) rParts.push_back({DrillLinePart::connector, nullptr, nLevel});
    }
}

void AppendDrillFilterLines(CStringList& rLines, const std::vector<DrillLinePart>& parts) {
    for (const DrillLinePart& part : parts) {
        switch (part.kind) {
            case DrillLinePart::value: {
                CString text = ValueText(*part.element);
                text.TrimRight(' ');
                rLines.AddTail(text);
                break;
            }
            case DrillLinePart::connector: rLines.AddTail(ConnectorText(part.level)); break;
            case DrillLinePart::open: rLines.AddTail("("); break;
            case DrillLinePart::close: rLines.AddTail(")"); break;
        }
    }
}

CString WriteDrillFilterParam(const std::vector<DrillLinePart>& applied, BOOL bHtml) {
    const CString quote = bHtml ? "&quot;" : "\"";
    const CString apostrophe = bHtml ? "&#39;" : "'";
    auto item = [&](const DrillFilterElement& e) {
        CString name = e.name;
        name.Trim();
        // Quotes are doubled before the HTML escaping, while they are still plain characters that
        // the replacement can find.
        ReplaceAll(name, "\"", "\"\"");
        return quote + (bHtml ? EscapeHtmlText(name) : name) + quote;
    };
    CString text;
    for (const DrillLinePart& part : applied) {
        switch (part.kind) {
            case DrillLinePart::value: {
                const DrillFilterElement& e = *part.element;
                if (e.kind == DrillFilterElement::nb || e.kind == DrillFilterElement::null) {
                    text += "(" + item(e) + (e.kind == DrillFilterElement::nb ? " is NB)" : " is NULL)");
                    break;
                }
                // A range from 1 to 9 becomes the single quoted value '( 1, 9 )', so quotes and
                // backslashes in either bound are doubled along with the rest.
                CString value = e.kind == DrillFilterElement::range ? "( " + e.value + ", " + e.end + " )" : e.value;
                value.Trim();
                ReplaceAll(value, "'", "''");
                ReplaceAll(value, "\\", "\\\\");
                text += "(" + item(e) + " = " + apostrophe + (bHtml ? EscapeHtmlText(value) : value) + apostrophe + ")";
                break;
            }
            case DrillLinePart::connector: {
                CString word = ConnectorText(part.level);
                word.Trim();
                text += word;
                break;
            }
            case DrillLinePart::open: text += "("; break;
            case DrillLinePart::close: text += ")"; break;
        }
    }
    // Counts parts, not values: a lone value is one part and gets no outer brackets, while two
    // values and their connector are three parts and do.
    return applied.size() > 1 ? "(" + text + ")" : text;
}
