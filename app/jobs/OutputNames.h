// File names of the jobs' outputs, built from the output folder and the
// source's base name. Names are never cut to fit a buffer: a name the file
// system can't hold (a component over NAME_MAX bytes, a path over
// PATH_MAX) is refused, and the job skips that output.
#pragma once

#include <optional>
#include <string>

namespace tolvane {

// The source file name without its folder and its extension
// ("/a/b/report.v2.pdf" -> "report.v2").
std::string SourceBaseName(const std::string &sourcePath);

// The folder with a trailing '/' ("" stays "", the current folder).
std::string WithTrailingSlash(const std::string &folder);

// folder + base + "_" + k with at least four digits + ".pdf"
// ("out/", "report", 7 -> "out/report_0007.pdf").
std::optional<std::string> NumberedOutputName(const std::string &folder, const std::string &base, int k);
// folder + base + "_extract.pdf".
std::optional<std::string> ExtractOutputName(const std::string &folder, const std::string &base);

// The path, or nullopt when the file system can't hold it.
std::optional<std::string> CheckedPath(std::string path);

}  // namespace tolvane
