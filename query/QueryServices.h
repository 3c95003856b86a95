// The query model's side of the services the layers below it call: the
// expression library makes query-column references and invalid-expression
// errors through it, and the catalog's column items report lost and denied
// columns through it. A program calls InstallQueryServices once at start,
// after InstallCatalogServices; later calls do nothing.
#pragma once

void InstallQueryServices();
