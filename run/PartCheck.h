#pragma once
// What a part of a split session must have written before its output may be merged: complete
// runs without damage, as many seasons as its slice of the reruns, those reruns' names in
// order (so that an output copied from another part or another split is not taken), and the
// summary files that its run options ask for, each complete.
#include <filesystem>
#include <string>
#include <vector>

struct TPartExpect {
    int Reruns = 0, Seasons = 0;
    bool WaterLimited = false;  // IPRODL 2 or 3
    bool Pps = false, Wps = false, Sum = false;
    std::vector<std::string> RunNames;  // the slice's run names in order; empty without reruns
};

// What a part's run options and rerun file (in its folder) ask of its output.
TPartExpect ReadPartExpect(const std::filesystem::path& partFolder, int reruns, int seasons);

// Why the part's output cannot be merged ("<label>: ..."), or empty. out is its detailed output.
std::string PartOutputFault(const std::filesystem::path& out, const TPartExpect& expect, const std::string& label);
