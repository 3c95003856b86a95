// Start-up of the prompt layer: the expression library creates prompt,
// catalog prompt reference and data-set tokens through the classes of this
// layer, and stored expressions read back with the prompt layer's rules
// (a stored data set becomes a prompt token holding a data-set prompt; in
// old reports a backslash-named prompt becomes a catalog prompt reference);
// data sets build their sub-queries through the prompt layer's builder.
#pragma once

// Registers the token classes, puts the prompt layer's expression
// environment on top of the one installed, gives queries the prompt layer's
// prompt lists and their runs its collecting, asking and marker binding,
// and installs the prompt services over the query run (install it before
// queries are made or read). Further calls do nothing.
void InstallPromptLayer();
