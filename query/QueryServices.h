// The query model's side of the services the layers below it call: the
// expression library makes query-column references and invalid-expression
// errors through it, and the catalog's column items report lost and denied
// columns through it. Installed once at start-up (before main, when the
// library is loaded); the call below makes sure of it and is idempotent.
#pragma once

void InstallQueryServices();
