/*
 * Parses the model's output text as whitespace-separated words. Days takes day-table rows only
 * inside a WATER LIMITED section, matching each word to the YEAR heading above it by position; a
 * blank line clears that heading, and a POTENTIAL or new RUNNAM line leaves the section. Seasons
 * takes the .wps rows under the heading whose second word is RUNNAM, keyed by the run in that
 * column. Of the .pps file only the heading is kept.
 */
#include "tests/calibrate/ObservedOutputText.h"

#include <sstream>

#include "tests/support/TempDir.h"

namespace {

std::vector<std::string> Words(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> w;
    std::string s;
    while (in >> s) w.push_back(s);
    return w;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// Exactly four digits: "2001" passes, while "-001" and "20011" do not.
bool IsYear(const std::string& w) { return w.size() == 4 && w.find_first_not_of("0123456789") == std::string::npos; }

}  // namespace

TOutputText ReadOutputText(const std::string& outFile, const std::string& wpsFile, const std::string& ppsFile)
{
    TOutputText t;
    std::string run;
    bool water = false;
    std::vector<std::string> names;
    for (const std::string& line : Lines(ReadWholeFile(outFile))) {
        const std::vector<std::string> w = Words(line);
        if (w.empty()) {
            names.clear();
            continue;
        }
        // The run name is the third word of the line.
        if (w[0] == "RUNNAM" && w.size() >= 3) run = w[2], water = false;
        if (w[0] == "WATER" && w.size() > 1 && w[1] == "LIMITED") water = true;
        if (w[0] == "POTENTIAL") water = false;
        // The second word of a data row is taken as its day number.
        if (water && w[0] == "YEAR") names = w;
        else if (water && !names.empty() && IsYear(w[0]))
            for (std::size_t k = 0; k < w.size() && k < names.size(); ++k)
                t.Days[{run, std::stoi(w[0]), std::stoi(w[1]), names[k]}] = w[k];
    }
    for (const std::string& line : Lines(ReadWholeFile(wpsFile))) {
        const std::vector<std::string> w = Words(line);
        if (w.size() > 2 && w[1] == "RUNNAM") t.WpsHeading = w;
        if (w.size() > 2 && IsYear(w[0]) && !t.WpsHeading.empty())
            for (std::size_t k = 0; k < w.size() && k < t.WpsHeading.size(); ++k)
                t.Seasons[{w[1], std::stoi(w[0]), t.WpsHeading[k]}] = w[k];
    }
    for (const std::string& line : Lines(ReadWholeFile(ppsFile))) {
        const std::vector<std::string> w = Words(line);
        if (w.size() > 2 && w[1] == "RUNNAM") t.PpsHeading = w;
    }
    return t;
}
