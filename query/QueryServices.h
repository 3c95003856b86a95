// The query model's side of the services the layers below it call: the
// expression library makes query-column references and invalid-expression
// errors through it, and the catalog's column items report lost and denied
// columns through it. It also installs the settings-state table over the
// open catalog, through which every run applies the active user class's
// governor. A program calls InstallQueryServices once at start,
// after InstallCatalogServices; later calls do nothing.
#pragma once

void InstallQueryServices();
