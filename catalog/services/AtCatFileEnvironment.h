// The administration's environment over the catalog file in use.
#pragma once

// Installs it as the administration's environment unless one is installed
// already. Part of InstallCatalogServices.
void InstallCatFileAdminEnvironment();
