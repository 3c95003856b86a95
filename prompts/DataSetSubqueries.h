// The prompt layer's builder of data-set sub-queries: it finds the data
// set's report, which may have moved together with the report that uses
// it, and records a report that is gone as an error of the query being
// prepared, whose statement then carries an empty sub-query that is kept
// until the data set is reset. Opening the report and reducing its query
// to the column come with report documents.
#pragma once

#include "AtExprDataSetToken.h"

class ReportDataSetBuilder : public IDataSetSubqueryBuilder {
public:
    BOOL BuildSubquery(AtExprDataSetToken& token, const CStringArray& values, DataSetSubqueryTexts& out) override;
};
