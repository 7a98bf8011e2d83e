#pragma once
// The model's output files read the plain way, word by word under their headings, so that the
// tests judge the comparison against values that did not pass through it.
#include <map>
#include <string>
#include <tuple>
#include <vector>

struct TOutputText {
    // (run, year, day, column) -> the word the water-limited day table holds there
    std::map<std::tuple<std::string, int, int, std::string>, std::string> Days;
    // (run, year, column) -> the word of the ".wps" year row
    std::map<std::tuple<std::string, int, std::string>, std::string> Seasons;
    std::vector<std::string> WpsHeading, PpsHeading;
};

TOutputText ReadOutputText(const std::string& outFile, const std::string& wpsFile, const std::string& ppsFile);
