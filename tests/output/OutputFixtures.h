#pragma once
// Small detailed and summary output files in the layout the model writes, built from parts
// so that each test can leave out or change the block it is about.
#include <ostream>
#include <string>
#include <vector>

#include "textio/Str16.h"

// Readable values in test failures.
inline void PrintTo(const Str16& s, std::ostream* os) { *os << '"' << s.view() << '"'; }

namespace fixture {

struct TRunSpec {
    std::string name = "R1";
    std::string year = "1990";
    bool water = false;            // water-limited rather than potential
    bool threeLineRain = false;
    std::vector<std::string> days = {"280 1990 0.10 12.5", "281 1990 0.12 14.0"};
    std::string summary = "320 1500 2.5";
    bool balance = true;           // water-limited runs: whole-system block
    bool rootZone = true;          // water-limited runs: root-zone block
    bool groundwater = false;
};

std::string Header(const TRunSpec& run);
std::string Table(const TRunSpec& run);
std::string Balance(const TRunSpec& run);
std::string Run(const TRunSpec& run);
// A nutrient block whose values begin with the given base (N1 field 1 is "Nbas = <base>").
std::string Nutrients(int base);

// The ".pps"/".wps" files: first run with its header, every run with its year rows and means.
struct TSumRun {
    std::string name = "R1";
    std::vector<std::string> years = {"1990", "1991"};
    bool means = true;
};
std::string Pps(const std::vector<TSumRun>& runs, bool threeLineRain = false);
std::string Wps(const std::vector<TSumRun>& runs, bool threeLineRain = false);

// Joins lines with CR LF.
std::string Lines(const std::vector<std::string>& lines);

}  // namespace fixture
