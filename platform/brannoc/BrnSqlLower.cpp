#include "BrnSqlLower.h"

bool BrnSqlLower(BrnSqlQuery&, BrnEngine, bool& lowered, BrnSqlError&) {
    lowered = false;
    return true;
}
