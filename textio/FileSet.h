#pragma once
// A set of files replaced as one (an output set: the detailed output, the summary files and
// the log; a saved session). Every new file is first written in full under a temporary name
// beside its target; the commit then writes a journal, which is the moment the new set counts,
// renames the temporary files over their targets, removes what the new set no longer holds and
// removes the journal. A kill before the journal leaves the earlier set whole; a kill after it
// leaves the journal, which readers take as "incomplete" and which the next command that holds
// the run folder's lock completes.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dx {

class TFileSetCommit {
public:
    explicit TFileSetCommit(std::filesystem::path journal);
    // Removes the temporary files of a set that was not committed.
    ~TFileSetCommit();
    TFileSetCommit(const TFileSetCommit&) = delete;
    TFileSetCommit& operator=(const TFileSetCommit&) = delete;

    // At the commit target gets temp, a finished temporary file in the same folder
    // (TAtomicFile::Keep, CopyFileToTemp); from now on this set owns temp.
    void Put(const std::filesystem::path& temp, const std::filesystem::path& target);
    // At the commit target goes, whatever its case; a missing one is no fault.
    void Remove(const std::filesystem::path& target);
    // Throws std::system_error when the journal cannot be written (the earlier set then stays
    // whole) or a rename fails (the journal then stays for the next command). afterStep, for
    // tests, is called after each step: 0 once the journal is written, then 1, 2, ... after
    // each rename or removal.
    void Commit(const std::function<void(int)>& afterStep = {});

private:
    struct TEntry {
        std::filesystem::path Temp, Target;  // no Temp: a removal
        std::uintmax_t Size = 0;
    };
    std::filesystem::path m_journal;
    std::vector<TEntry> m_entries;
    bool m_committed = false;
};

struct TFileSetRecovery {
    bool Found = false;      // a journal was left behind
    bool Completed = false;  // the new set is whole now; else its files were removed
    std::vector<std::string> Files;
};

// Finishes what a killed commit left: the renames still to do, the removals. Call it only
// while holding the run folder's lock, when no commit can still be running. A temporary file
// that is gone while its target is not the new file cannot be completed: then every file of
// the set is removed instead, so that no mixture of two sets remains.
TFileSetRecovery CompleteFileSet(const std::filesystem::path& journal);

// The files of a commit that has not finished (empty when the set is whole): what a reader
// names when it refuses the set.
std::vector<std::string> UnfinishedFileSet(const std::filesystem::path& journal);

// Removes the temporary files that writers of the output set of outFile left when they were
// killed (".SMX.OUT.tmp<process>_<n>" and the like, which can be as large as the output);
// those of a process that still runs stay. Call it only while holding the run folder's lock.
void RemoveLeftTemporaries(const std::string& outFile);

// The journal of the output set whose detailed output is outFile ("SMX.OUT": "SMX.JNL").
std::filesystem::path OutputSetJournal(const std::string& outFile);
// Empty when the output set of outFile is whole; otherwise the message that says it is not
// and names its files.
std::string IncompleteOutputSetMessage(const std::string& outFile);

}  // namespace dx
