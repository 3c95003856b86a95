#include "ExprTestSupport.h"

IMPLEMENT_SERIAL(TestValue, AtValue, 0)
