// AtBorder: the four lines around a report object, in the order top, right,
// bottom, left. Drawing and insetting by a border belong to the drawing
// layer.
#pragma once

#include "layout/props/CLine.h"

#include "CString.h"
#include "ZelObject.h"
#include "wintypes.h"

class MFCArchive;
class ReportObjectVisitor;

enum : int {
    BORDER_SIDE_TOP = 0,
    BORDER_SIDE_RIGHT = 1,
    BORDER_SIDE_BOTTOM = 2,
    BORDER_SIDE_LEFT = 3,
    BORDER_SIDE_COUNT = 4,
};

class AtBorder : public ZelObject {
    DECLARE_SERIAL(AtBorder)
public:
    // Four sides of style 0, colour 0.
    AtBorder();
    AtBorder(const AtBorder& other);
    AtBorder& operator=(const AtBorder& other);
    ~AtBorder() override;

    // The visitor's border operation with this border, and its answer.
    virtual BOOL Accept(ReportObjectVisitor& visitor);

    void SetAll(int nStyle, COLORREF colour);
    // A side outside 0 to 3 changes nothing.
    void SetSide(int nSide, int nStyle, COLORREF colour);
    void CopySides(const AtBorder& other);
    // Side by side as CLine::MergeWith.
    void MergeWith(const AtBorder& other);
    // All four sides the same line (CLine::IsSameLine), or not.
    BOOL IsEqual(const AtBorder& other) const;
    BOOL Differs(const AtBorder& other) const { return !IsEqual(other); }

    // A side 0 to 3 (any other index answers the top side).
    const CLine& GetSide(int nSide) const;
    CLine& GetSide(int nSide);

    // Text form: the four line texts in side order joined by ",". FromText
    // reads the sides in order and stops at the first that does not read:
    // that side and those after it stay as they were.
    void FromText(const CString& text);
    CString ToText() const;

    // The four lines in side order.
    void Serialize(MFCArchive& ar) override;

private:
    CLine m_sides[BORDER_SIDE_COUNT];
};
