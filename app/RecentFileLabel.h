// How the File menu names a recent report: "&<n> " and its path, a long
// path shortened so that the menu stays narrow (the file name kept, the
// folders after the first dropped from the middle: "/home/.../a.zmr"), the
// path's '&' doubled so that it shows as itself.
#pragma once

#include <cstddef>
#include <string>

std::string AbbreviatedRecentPath(const std::string& path, std::size_t nMaxLength = 30);
// nIndex counts from 0; the item shows it from 1.
std::string RecentFileMenuLabel(std::size_t nIndex, const std::string& path);
