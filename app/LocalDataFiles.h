// The local data files the catalog's metadata reader lists: hotfiles, and
// report files of the open catalog that carry a local snapshot (their
// saved rows serve as a table like a hotfile's).
#pragma once

// Installed by InstallApplicationServices, over the snapshot layer's
// answers, which know no report files.
void InstallLocalDataFiles();
