// The query model's side of the services the layers below it call: the
// expression library makes query-column references and invalid-expression
// errors through it, and the catalog's column items report lost and denied
// columns through it. It also installs the settings-state table over the
// open catalog, through which every run applies the active user class's
// governor, and the query model's own forms of the services that the
// layers above replace (each a ZelService): the message-box run presenter,
// queries without prompts (the prompt layer installs its own over them) and
// catalog values without report documents. A program calls
// InstallQueryServices once at start, after InstallCatalogServices; later
// calls do nothing.
#pragma once

void InstallQueryServices();

// Only the query model's own forms of the services the layers above replace
// (part of InstallQueryServices): for test programs of a layer above that
// run it over the bare query model, without the catalog's governor and the
// expression library's query hooks.
void InstallQueryModelForms();
