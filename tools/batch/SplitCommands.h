#pragma once
// semora-batch split, slurm and merge.
#include <string>

#include "SessionCommands.h"

struct TSplitOptions {
    TSessionOptions Session;  // the session to split, as for write
    int Parts = 0;
    std::string Dir;        // the split folder; empty: the run folder's "parts"
    std::string Partition;  // slurm: the jobs' partition
    std::string Time;       // slurm: each task's time limit
    bool Submit = false;    // slurm: submit with sbatch
};

// Each returns a TBatchExit code.
int RunSplit(const TSplitOptions& options);
int RunSlurm(const TSplitOptions& options);
int RunMerge(const std::string& dir);
