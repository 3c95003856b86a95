// Runtime class of the collection tests' sample object.
#include "CollTestSupport.h"

IMPLEMENT_SERIAL(ZelCollTestItem, CObject, 0)
