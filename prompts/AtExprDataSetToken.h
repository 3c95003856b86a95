// The data-set token: the values of one column of another report's query,
// used where an expression needs a list of values from the database (the
// right side of "in", after "any" or "all", the operand of "exists"). It
// names the report file, the column by name and position, and the column's
// data type, and builds an SQL sub-query: the report's query reduced to that
// column, its own prompts answered by the values handed in.
//
// Inside expressions a data set travels in a prompt token whose prompt is a
// data-set prompt, which owns one of these tokens. A built sub-query is kept
// (as its two texts) and answered again until the cache is cleared.
#pragma once

#include "AtExprToken.h"
#include "CollArrays.h"
#include "CString.h"

class AtExprDataSetToken;

// What a sub-query build yields: the SQL written between "(" and ")", and
// the text the node compares itself by.
struct DataSetSubqueryTexts {
    CString sqlText;
    CString secondText;
};

// Builds a data set's sub-query: opens the report, answers its prompts,
// reduces its query to the column and generates its SQL, with the recursion
// and loop checks. The prompt layer installs its own at start-up
// (DataSetSubqueries.h); without one, building fails loudly.
class IDataSetSubqueryBuilder {
public:
    virtual ~IDataSetSubqueryBuilder() = default;
    // FALSE on any failure (the errors are recorded by the builder).
    virtual BOOL BuildSubquery(AtExprDataSetToken& token, const CStringArray& values, DataSetSubqueryTexts& out) = 0;
};
IDataSetSubqueryBuilder* SetDataSetSubqueryBuilder(IDataSetSubqueryBuilder* builder);
IDataSetSubqueryBuilder* GetDataSetSubqueryBuilder();

class AtExprDataSetToken : public AtExprToken {
    DECLARE_SERIAL(AtExprDataSetToken)
public:
    // typeMask: the types the data set may yield (0: any value type, 252).
    explicit AtExprDataSetToken(WORD typeMask = 0);
    ~AtExprDataSetToken() override;

    const CString& GetFileName() const { return m_fileName; }
    void SetFileName(const char* name) { m_fileName = name != nullptr ? name : ""; }
    const CString& GetColumnName() const { return m_columnName; }
    void SetColumnName(const char* name) { m_columnName = name != nullptr ? name : ""; }
    // From 1; 0 means the data set is not defined.
    int GetColumnPosition() const { return m_columnPosition; }
    void SetColumnPosition(int position) { m_columnPosition = position; }
    // Copies the definition (type, mask, file, column) of another token.
    void CopyDefinition(const AtExprDataSetToken& other);

    // Forgets the kept sub-query; the next build opens the report again.
    void ClearCachedSubquery();
    BOOL HasCachedSubquery() const { return m_hasCache; }
    // The sub-query node (the caller owns it), or null: nothing for an
    // undefined data set; the kept one when there is one; else a new build.
    CExpr* BuildSubquery(const CStringArray& values);

    // Without a context: " dataset "; with one: " [file, column] ".
    BOOL GetText(CString& text, const void* context) const override;
    CExpr* BuildRequestNode(CObArray& operands, WORD flags) override;
    // Same file name, column name and position (the type is not compared).
    BOOL IsEqual(const AtExprToken& other) const override;
    // File name, column name, position (16 bits), data type (16 bits).
    void SerializeValue(MFCArchive& ar) override;
    void Serialize(MFCArchive& ar) override;

private:
    CString m_fileName;
    CString m_columnName;
    int m_columnPosition = 0;
    BOOL m_hasCache = FALSE;
    DataSetSubqueryTexts m_cache;
};
