// The administration's environment over the catalog file in use.
#pragma once

// Makes it the administration's default environment. Part of
// InstallCatalogServices.
void InstallCatFileAdminEnvironment();
