// The sample data set's articles in the text pages' layout language: the
// help pages, the end texts and the in-world logs.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace databuild {

using Article = std::pair<std::string, std::string>;  // file name, bytes

// Loose article files: "helpart.", the end texts after levels 1 and 2, the
// victory's and the new game's, each named with the extension `ext`.
std::vector<Article> SampleArticles(const std::string& ext);
// The logs packed into "logarchive.": "log" + two level digits + the choice.
std::vector<Article> LogArticles(const std::string& ext);

} // namespace databuild
