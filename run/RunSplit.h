#pragma once
// A session's reruns split into part folders, each a complete run folder for the model with a
// contiguous slice of the reruns, so that the parts can run one after another, side by side or
// as a cluster's job array; MergeParts (PartsMerge.h) joins their output again.
//
// The split folder holds "split.ini" (what the merge needs), "run-part.sh INDEX" (runs one
// part) and the folders part000, part001, ...: DIRECT.INI (data folders of the workspace, run
// folder "./", output folder "out/"), the run options, timer, site and rerun files and the
// model's log. Paths inside the split folder are relative where they can be, so the workspace
// can move as a whole.
#include <string>
#include <vector>

class TSmSession;

struct TSplitPart {
    int FirstRerun = 0;  // 0-based index into the session's reruns
    int Reruns = 0;
    int Seasons = 0;
};

// Each rerun's number of seasons, as the model counts them from the timer values after the
// rerun's own values; one entry for a session without reruns in use.
std::vector<int> RerunSeasons(const TSmSession& session);

// Contiguous slices, in order, none empty, with the largest number of seasons in one part as
// small as it can be. At most min(parts, seasons.size()) parts; none for no reruns.
std::vector<TSplitPart> BalanceParts(const std::vector<int>& seasons, int parts);

// The name of part index ("part000") and the file that records a split.
std::string PartFolderName(int index);
inline constexpr const char* SplitManifestName = "split.ini";
inline constexpr const char* RunPartScriptName = "run-part.sh";

struct TSplitResult {
    std::string Dir;  // absolute, with a trailing "/"
    std::vector<TSplitPart> Parts;
};

// Writes the session's input files (validating and completing its reruns, as a run does),
// then the split into dir. A folder that holds something other than an earlier split is
// refused (ESmError), so nothing of the user's is overwritten; an earlier split is replaced.
// modelFile is the model program the parts run.
TSplitResult WriteSplit(TSmSession& session, const std::string& dir, int parts, const std::string& modelFile);
