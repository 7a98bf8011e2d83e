// semora-batch split, slurm and merge: a session's reruns run in parts (one after another, with
// GNU parallel, or as a Slurm job array) and their output joined again.
#include "SplitCommands.h"

#include <CLI/CLI.hpp>
#include <cstring>
#include <filesystem>
#include <iostream>

#include "BatchCommand.h"
#include "SessionCommands.h"
#include "core/SmSession.h"
#include "run/PartsMerge.h"
#include "run/RunScript.h"
#include "run/RunSplit.h"
#include "run/SplitFiles.h"
#include "textio/Paths.h"
#include "textio/Platform.h"

namespace fs = std::filesystem;

namespace {

// Used so the merge job can call this program. When the executable's path is unknown, the bare
// name is left for the shell's PATH search.
std::string ThisProgram()
{
    const std::string exe = plat::ExecutablePath();
    return exe.empty() ? std::string("semora-batch") : exe;
}

// A value that goes into a script line: no blanks, quotes or line ends.
bool PlainValue(const std::string& v)
{
    // Accepts only non-empty text made of letters, digits and _ . , : - +. For example, "2:00:00"
    // passes and "2 h" fails on the blank. It checks the Slurm values and the job ids.
    return !v.empty() && v.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_.,:-+") ==
                             std::string::npos;
}

// Carries the split result and the session's name to the printing and script functions.
struct TSplitDone {
    TSplitResult Split;
    std::string Session;
};

// Opens the session and writes the split; the exit code, with done filled in on success.
int Split(const TSplitOptions& o, TSplitDone& done)
{
    // Start-up changes the current folder.
    const std::string given = o.Dir.empty() ? std::string() : plat::PathText(fs::absolute(plat::PathOf(o.Dir)));
    // Runs under the run folder's lock. A missing model returns ExitFailure before anything is
    // written.
    return WithSession(o.Session, [&](TSmSession& session) {
        const TSmFileManager& fm = session.FileManager;
        const fs::path model = dx::ResolveCase(AbsolutePath(fm, fm.ModelFullName()));
        if (!dx::FileExists(model)) {
            std::cerr << "semora-batch: '" << plat::PathText(model) << "' not found!\n";
            return int(ExitFailure);
        }
        // Without --dir, the folder is the run folder's "parts", made absolute.
        const std::string dir = given.empty() ? plat::PathText(AbsolutePath(fm, fm.RunioPath() + "parts")) : given;
        done.Split = WriteSplit(session, dir, o.Parts, plat::PathText(model));
        done.Session = fm.SMXName();
        // When the session has fewer runs than parts asked for, this is only a warning and the
        // exit code stays ExitOk.
        if (done.Split.Parts.size() < static_cast<std::size_t>(o.Parts))
            std::cerr << "semora-batch: " << done.Split.Parts.size() << " part(s) only: the session has no more runs\n";
        return int(ExitOk);
    });
}

void PrintParts(const TSplitDone& d)
{
    std::cout << "Split session " << d.Session << " into " << d.Split.Parts.size() << " part(s) in " << d.Split.Dir
              << '\n';
    for (std::size_t p = 0; p < d.Split.Parts.size(); ++p) {
        const TSplitPart& part = d.Split.Parts[p];
        // Runs are shown counting from 1: FirstRerun 0 with Reruns 3 prints "runs 1-3".
        std::cout << "  " << PartFolderName(static_cast<int>(p)) << "  runs " << part.FirstRerun + 1 << "-"
                  << part.FirstRerun + part.Reruns << "  " << part.Seasons << " season(s)\n";
    }
}

std::string ArrayScript(const TSplitDone& d, const TSplitOptions& o)
{
    const std::string& dir = d.Split.Dir;
    std::string s = "#!/bin/sh\n# SEMORA session " + d.Session + ": its parts as one job array (semora-batch slurm).\n";
    s += "#SBATCH --job-name=semora-" + d.Session + "\n";
    // One array task per part, numbered from 0: four parts give --array=0-3. Each task execs the
    // part script with its own task id.
    s += "#SBATCH --array=0-" + std::to_string(d.Split.Parts.size() - 1) + "\n";
    s += "#SBATCH --output=" + dir + "logs/part-%a.out\n";
    // Partition and Time are written only when given; RunSlurm has already checked them with
    // PlainValue.
    if (!o.Partition.empty()) s += "#SBATCH --partition=" + o.Partition + "\n";
    if (!o.Time.empty()) s += "#SBATCH --time=" + o.Time + "\n";
    s += "exec " + ShellQuote(dir + RunPartScriptName) + " \"$SLURM_ARRAY_TASK_ID\"\n";
    return s;
}

std::string MergeScript(const TSplitDone& d, const TSplitOptions& o)
{
    std::string s = "#!/bin/sh\n# SEMORA session " + d.Session + ": joins the parts' output (semora-batch slurm).\n";
    s += "#SBATCH --job-name=semora-" + d.Session + "-merge\n";
    s += "#SBATCH --output=" + d.Split.Dir + "logs/merge.out\n";
    if (!o.Partition.empty()) s += "#SBATCH --partition=" + o.Partition + "\n";
    // The merge job runs this program's merge on the split folder. It gets no time limit.
    s += "exec " + ShellQuote(ThisProgram()) + " merge " + ShellQuote(d.Split.Dir) + "\n";
    return s;
}

// Runs sbatch with args; its standard output, or false (its messages went to standard error).
bool Sbatch(const std::vector<std::string>& args, std::string& out)
{
    std::vector<std::string> all{"sbatch"};
    all.insert(all.end(), args.begin(), args.end());
    std::string error;
    // A non-empty error means sbatch could not be started at all. Its refusals go to standard
    // error.
    const bool ok = plat::RunForOutput(all, out, error);
    if (!error.empty()) std::cerr << "semora-batch: sbatch cannot be started: " << error << '\n';
    return ok;
}

// "--parsable" prints the job id, with ";cluster" on a federation.
std::string JobId(const std::string& out)
{
    // "12345;cluster\n" gives "12345". An id that is not plain gives an empty string, which the
    // callers treat as not accepted.
    std::string id = out.substr(0, out.find_first_of(";\r\n"));
    return PlainValue(id) ? id : std::string();
}

}  // namespace

namespace {
// Split parts are run by POSIX shell scripts; a system whose run scripts are batch files has none.
bool Refused(const char* command)
{
    // On systems whose scripts are batch files, the message is printed and the caller exits with
    // ExitUsage before any session is opened.
    if (!plat::BatchFileScripts()) return false;
    std::cerr << "semora-batch: " << command
              << " is not available on Windows: its parts are run by POSIX shell scripts. Run the session with "
                 "semora-batch run, or split it on Linux.\n";
    return true;
}
}  // namespace

int RunSplit(const TSplitOptions& o)
{
    if (Refused("split")) return ExitUsage;
    TSplitDone d;
    const int rc = Split(o, d);
    if (rc != ExitOk) return rc;
    PrintParts(d);
    // With four parts this prints "INDEX (0 to 3)" and "seq 0 3".
    std::cout << "Run each part with " << d.Split.Dir << RunPartScriptName << " INDEX (0 to "
              << d.Split.Parts.size() - 1 << "), for example\n  parallel "
              << ShellQuote(d.Split.Dir + RunPartScriptName) << " ::: $(seq 0 " << d.Split.Parts.size() - 1
              << ")\nthen join their output with\n  semora-batch merge " << ShellQuote(d.Split.Dir) << '\n';
    return ExitOk;
}

int RunSlurm(const TSplitOptions& o)
{
    if (Refused("slurm")) return ExitUsage;
    // The values are checked before the split, so a bad value leaves nothing written.
    for (const std::string* v : {&o.Partition, &o.Time})
        if (!v->empty() && !PlainValue(*v)) {
            std::cerr << "semora-batch: not a Slurm value: '" << *v << "'\n";
            return ExitUsage;
        }
    TSplitDone d;
    const int rc = Split(o, d);
    if (rc != ExitOk) return rc;
    PrintParts(d);
    // Both scripts send sbatch output into logs, so the folder is created here.
    fs::create_directories(plat::PathOf(d.Split.Dir + "logs"));
    const std::string array = d.Split.Dir + "semora.sbatch", merge = d.Split.Dir + "merge.sbatch";
    // Both scripts are written whether or not they are submitted.
    dx::WriteFileAtomic(array, ArrayScript(d, o));
    dx::WriteFileAtomic(merge, MergeScript(d, o));
    if (!o.Submit) {
        std::cout << "Submit with\n  job=$(sbatch --parsable " << ShellQuote(array) << ")\n"
                  << "  sbatch --dependency=afterok:$job " << ShellQuote(merge) << '\n';
        return ExitOk;
    }
    std::string out;
    // The array goes first. A refusal or a missing id ends with ExitFailure, and the merge is not
    // submitted.
    if (!Sbatch({"--parsable", array}, out) || JobId(out).empty()) {
        std::cerr << "semora-batch: sbatch did not accept " << array << (out.empty() ? "" : ": ") << out << '\n';
        return ExitFailure;
    }
    const std::string arrayJob = JobId(out);
    out.clear();
    // With afterok, the merge starts only when every array task succeeds. If this submission
    // fails, the array is already queued, so the message says to merge by hand.
    if (!Sbatch({"--parsable", "--dependency=afterok:" + arrayJob, merge}, out) || JobId(out).empty()) {
        std::cerr << "semora-batch: sbatch did not accept " << merge << "; the array job " << arrayJob
                  << " runs without its merge: run semora-batch merge " << ShellQuote(d.Split.Dir) << " after it\n";
        return ExitFailure;
    }
    std::cout << "Array job: " << arrayJob << " (" << d.Split.Parts.size() << " tasks)\nMerge job: " << JobId(out)
              << " (after the array job succeeds)\n";
    return ExitOk;
}

int RunMerge(const std::string& dir)
{
    // Errors from MergeParts propagate to main, which reports ExitFailure.
    const TMergeResult r = MergeParts(dir);
    std::cout << "Merged " << r.Parts << " part(s): " << r.Runs << " run(s), " << r.Seasons << " season(s)\n";
    for (const std::string& f : r.Files)
        std::cout << f << '\n';
    return ExitOk;
}

namespace {
void AddSplitOptions(CLI::App* sub, TSplitOptions& o)
{
    sub->add_option("SESSION", o.Session.Session, "A saved session file (.smx) in the run folder");
    // --parts must lie between 1 and 100000.
    sub->add_option("--parts", o.Parts, "Number of parts (at most one per run)")
        ->required()
        ->check(CLI::Range(1, 100000));
    sub->add_option("--dir", o.Dir, "The split folder (default: the run folder's \"parts\")");
    // Unlike write, run and save, this binds the split's own TSessionOptions.
    sub->add_flag("--no-wait", o.Session.NoWait,
                  "Fail (exit code 1) instead of waiting while another run uses the run folder");
}
}  // namespace

TBatchCommand AddSplitCommand(CLI::App& app, TSplitOptions& o)
{
    TBatchCommand c;
    c.Sub = app.add_subcommand("split",
                               "Write the session's input files as part folders, each running a contiguous slice of "
                               "the reruns, balanced by seasons; run them with run-part.sh, then merge.");
    AddSplitOptions(c.Sub, o);
    // o is captured by reference and must outlive the command.
    c.Run = [&o] { return RunSplit(o); };
    return c;
}

TBatchCommand AddSlurmCommand(CLI::App& app, TSplitOptions& o)
{
    TBatchCommand c;
    c.Sub = app.add_subcommand("slurm",
                               "As split, then write a Slurm job array over the parts and a merge job that "
                               "depends on it; --submit submits both and prints their job ids.");
    AddSplitOptions(c.Sub, o);
    c.Sub->add_option("--partition", o.Partition, "Slurm partition of the jobs");
    c.Sub->add_option("--time", o.Time, "Slurm time limit of each array task (for example 2:00:00)");
    c.Sub->add_flag("--submit", o.Submit, "Submit the jobs with sbatch");
    c.Run = [&o] { return RunSlurm(o); };
    return c;
}

TBatchCommand AddMergeCommand(CLI::App& app, std::string& dir)
{
    TBatchCommand c;
    c.Sub = app.add_subcommand("merge",
                               "Join the output of a split session's parts into the session's output files; a "
                               "missing or failed part stops the merge and nothing is written.");
    c.Sub->add_option("DIR", dir, "The split folder")->required();
    c.Run = [&dir] { return RunMerge(dir); };
    return c;
}
