// The texts of a publication folder that the publication manager reads and
// rewrites, as window-free functions over bytes:
// - the base list "OrvDbLst.ini": a base is included by a line beginning
//   "#include", optional blanks, "=", optional blanks and "[St," (the two
//   words in any case), naming the base's ini file up to the next "]",
//   relative to the folder;
// - the version list "DbInfo\Versions.ini": the section "LatestVersions"
//   with a key per base id and the value "version,middle,list file".
// The folder's files are outside input: these functions take any bytes and
// never read outside them.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The version list's section.
constexpr char kVersionsSection[] = "LatestVersions";

// The lines of text without their ends (CR, LF or CR LF).
std::vector<std::string_view> OrvPublishLines(std::string_view text);

// Whether line is an include line, and its path (as written) into path.
bool OrvPublishIncludePath(std::string_view line, std::string* path);

// Whether two include paths name one file: "/" as "\", without case.
bool OrvPublishSamePath(std::string_view first, std::string_view second);

// text without its include lines of relative; every other line stays with
// its own line end.
std::string OrvPublishDropIncludes(std::string_view text, std::string_view relative);

// A "LatestVersions" value split at its first two commas: the version
// field, the middle field and the rest (the list file's name). False when
// the value has fewer than two commas (middle and list name are then empty).
bool OrvPublishSplitVersion(std::string_view value, std::string* version, std::string* middle, std::string* listName);

// The version list text with its "LatestVersions" section holding entries
// (key, value) in their order: the section's place is that of its first
// header (the end of the text without one), its other sections of the
// same name go, every other line stays. Lines end with CR LF.
std::string OrvPublishVersionsText(std::string_view text, const std::vector<std::pair<std::string, std::string>>& entries);
