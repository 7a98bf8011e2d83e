/*
 * Replaces a set of files as one through a journal. TFileSetCommit gathers put and removal entries
 * with absolute paths. Commit resolves each target's case and records each temporary's size, then
 * writes the whole journal in one atomic write. After that it performs the renames and removals in
 * entry order and deletes the journal. CompleteFileSet reads a journal left behind and either
 * finishes the remaining steps or removes every file of the set when a put can no longer be
 * checked. UnfinishedFileSet and IncompleteOutputSetMessage only read a journal to report a
 * stalled set, and RemoveLeftTemporaries clears writer temporaries whose process has ended.
 */
#include "textio/FileSet.h"

#include <cerrno>
#include <system_error>

#include "textio/FileUtils.h"
#include "textio/LockFile.h"
#include "textio/Paths.h"
#include "textio/Platform.h"
#include "textio/RegularFile.h"
#include "textio/StrUtils.h"

namespace fs = std::filesystem;

namespace dx {

namespace {
// The first line of every journal; ReadJournal rejects a file whose first line differs from it.
constexpr const char* Heading = "SEMORA file set";

struct TJournalEntry {
    std::string Temp, Target;  // no Temp: a removal
    std::uintmax_t Size = 0;
};

// When absolute fails, the path as given is kept; either way the result is normalized lexically,
// so "a/./b/../c" becomes "a/c".
fs::path Absolute(const fs::path& p)
{
    std::error_code ec;
    const fs::path abs = fs::absolute(p, ec);
    return (ec ? p : abs).lexically_normal();
}

// The journal holds tab-separated fields, one entry per line, so a name with a tab or a line break
// would read back as the wrong fields. Commit calls this before the journal is written, so a throw
// here leaves the earlier set untouched.
void CheckName(const fs::path& p)
{
    const std::string s = plat::PathText(p);
    if (s.find_first_of("\t\r\n") != std::string::npos)
        throw std::system_error(EINVAL, std::generic_category(), "a file name holds a tab or a line break: " + s);
}

// Splits at every tab and keeps empty fields: "put\t12\t\t" gives four fields, the last two empty,
// and a line without a tab gives one field.
std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        out.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos) return out;
        start = tab + 1;
    }
}

// False when the journal is not one that a commit wrote whole.
bool ReadJournal(const fs::path& journal, std::vector<TJournalEntry>& entries)
{
    std::string text;
    try {
        text = ReadRegularFile(plat::PathText(journal));
    } catch (const std::exception&) {
        return false;
    }
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) return false;  // every line of a whole journal ends
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    // A journal needs at least the heading and "end"; one with nothing between them is whole but
    // yields no entries.
    if (lines.size() < 2 || lines.front() != Heading || lines.back() != "end") return false;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        const std::vector<std::string> f = Fields(lines[i]);
        // A put line is "put", size, temp, target; the IsInteger check comes before stoull so a
        // bad size rejects the journal. Entries read before a bad line stay in the vector even
        // though false is returned.
        if (f.size() == 4 && f[0] == "put" && IsInteger(f[1]))
            entries.push_back({f[2], f[3], static_cast<std::uintmax_t>(std::stoull(f[1]))});
        else if (f.size() == 2 && f[0] == "remove")
            entries.push_back({"", f[1], 0});
        else
            return false;
    }
    return true;
}

// symlink_status makes a dangling link count as existing; on error the status reports not
// existing.
bool Exists(const fs::path& p)
{
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// Recovery removes what it can: one file that cannot be removed must not stop the removal of the
// others.
void RemoveQuietly(const fs::path& p)
{
    try {
        RemoveFile(plat::PathText(p), true);
    } catch (const std::exception&) {
    }
}
}  // namespace

TFileSetCommit::TFileSetCommit(fs::path journal) : m_journal(Absolute(journal)) {}

// m_committed is set only once the journal is written, so the temporaries are removed here only
// when no journal refers to them.
TFileSetCommit::~TFileSetCommit()
{
    if (m_committed) return;
    std::error_code ec;
    for (const TEntry& e : m_entries)
        if (!e.Temp.empty()) fs::remove(e.Temp, ec);
}

void TFileSetCommit::Put(const fs::path& temp, const fs::path& target)
{
    TEntry e;
    e.Temp = Absolute(temp);
    e.Target = Absolute(target);
    m_entries.push_back(std::move(e));
}

void TFileSetCommit::Remove(const fs::path& target)
{
    TEntry e;
    e.Target = Absolute(target);
    m_entries.push_back(std::move(e));
}

void TFileSetCommit::Commit(const std::function<void(int)>& afterStep)
{
    // The whole journal text is built before anything is written, so a CheckName or file_size
    // failure throws with no journal and no file changed.
    std::string text = std::string(Heading) + "\n";
    for (TEntry& e : m_entries) {
        // A file found under another case is the one replaced or removed.
        e.Target = ResolveCase(e.Target);
        CheckName(e.Target);
        if (e.Temp.empty()) {
            text += "remove\t" + plat::PathText(e.Target) + "\n";
        } else {
            CheckName(e.Temp);
            // CompleteFileSet compares this size with the target's to tell whether this rename
            // already happened.
            e.Size = fs::file_size(e.Temp);
            text += "put\t" + std::to_string(e.Size) + "\t" + plat::PathText(e.Temp) + "\t" + plat::PathText(e.Target) +
                    "\n";
        }
    }
    text += "end\n";
    WriteFileAtomic(m_journal, text);
    // From here the temporary files belong to the journal: a failure leaves them for the next
    // command to complete the set with.
    m_committed = true;
    if (afterStep) afterStep(0);
    int step = 0;
    for (const TEntry& e : m_entries) {
        if (e.Temp.empty())
            RemoveFile(plat::PathText(e.Target), true);
        else
            CommitReplace(e.Temp, e.Target);
        // The steps are numbered from 1 in entry order, after the 0 reported for the journal.
        if (afterStep) afterStep(++step);
    }
    std::error_code ec;
    // fs::remove returns false with no error for a journal already gone, which is not a failure.
    if (!fs::remove(m_journal, ec) && ec) throw std::system_error(ec, plat::PathText(m_journal));
}

TFileSetRecovery CompleteFileSet(const fs::path& journalName)
{
    TFileSetRecovery r;
    const fs::path journal = ResolveCase(journalName);
    if (!Exists(journal)) return r;
    r.Found = true;
    std::vector<TJournalEntry> entries;
    // A journal that is not whole is never completed; the entries read before its first bad line
    // are still removed below.
    const bool whole = ReadJournal(journal, entries);
    bool complete = whole;
    for (const TJournalEntry& e : entries) {
        r.Files.push_back(e.Target);
        // A removal, or a put whose temporary still exists, can still be done. Otherwise the
        // rename counts as done only if the target's size equals the recorded one: with 4096
        // recorded, a target of 4096 passes, and one of 4000 or a missing target marks the set
        // incomplete.
        if (e.Temp.empty() || Exists(plat::PathOf(e.Temp))) continue;
        // Renamed before the kill, unless the target is another file than the one written.
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(plat::PathOf(e.Target), ec);
        if (ec || size != e.Size) complete = false;
    }
    // Every removal is redone and each temporary still present is renamed; targets whose temporary
    // is gone are left as they are.
    if (complete) {
        for (const TJournalEntry& e : entries) {
            if (e.Temp.empty())
                RemoveFile(e.Target, true);
            else if (Exists(plat::PathOf(e.Temp)))
                CommitReplace(plat::PathOf(e.Temp), plat::PathOf(e.Target));
        }
    } else {
        // Targets are removed too, including those that still hold the earlier set's files.
        for (const TJournalEntry& e : entries) {
            if (!e.Temp.empty()) RemoveQuietly(plat::PathOf(e.Temp));
            RemoveQuietly(plat::PathOf(e.Target));
        }
    }
    r.Completed = complete;
    std::error_code ec;
    // The journal is removed in both branches, so a second call finds none and returns Found
    // false.
    if (!fs::remove(journal, ec) && ec) throw std::system_error(ec, plat::PathText(journal));
    return r;
}

std::vector<std::string> UnfinishedFileSet(const fs::path& journalName)
{
    const fs::path journal = ResolveCase(journalName);
    if (!Exists(journal)) return {};
    std::vector<TJournalEntry> entries;
    // An unreadable or malformed journal is named itself, and so is a whole one with no entries,
    // so a non-empty result always means a journal is left.
    if (!ReadJournal(journal, entries)) return {plat::PathText(journal)};
    std::vector<std::string> files;
    for (const TJournalEntry& e : entries)
        files.push_back(e.Target);
    if (files.empty()) files.push_back(plat::PathText(journal));
    return files;
}

void RemoveLeftTemporaries(const std::string& outFile)
{
    const fs::path out = Absolute(ResolveCase(outFile));
    std::vector<std::string> prefixes;
    // For outFile "smx.out" this gives ".SMX.OUT.TMP", ".SMX.PPS.TMP" and so on; they are compared
    // with the upper-cased directory names, so the case of a name does not matter.
    for (const char* ext : {".OUT", ".PPS", ".WPS", ".SUM", ".JNL"})
        prefixes.push_back("." + UpperCase(ChangeFileExt(plat::PathText(out.filename()), ext)) + ".TMP");
    std::error_code ec;
    // Iteration stops without an error at the first failure, and the entries not yet visited stay.
    for (fs::directory_iterator it(out.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = plat::PathText(it->path().filename());
        const std::string upper = UpperCase(name);
        for (const std::string& prefix : prefixes) {
            if (upper.rfind(prefix, 0) != 0) continue;
            // The writer's process id follows ".tmp"; a writer that still runs keeps its file.
            const std::string rest = name.substr(prefix.size());
            // For ".SMX.OUT.tmp1234_7", rest is "1234_7" and pid is "1234". A pid that is not an
            // integer, or one whose process is alive, keeps the file. The break ends the prefix
            // loop once one prefix has matched.
            const std::string pid = rest.substr(0, rest.find('_'));
            if (!IsInteger(pid) || ProcessAlive(StrToIntOrZero(pid))) break;
            std::error_code removeEc;
            fs::remove(it->path(), removeEc);
            break;
        }
    }
}

fs::path OutputSetJournal(const std::string& outFile) { return plat::PathOf(ChangeFileExt(outFile, ".JNL")); }

std::string IncompleteOutputSetMessage(const std::string& outFile)
{
    const std::vector<std::string> files = UnfinishedFileSet(OutputSetJournal(outFile));
    if (files.empty()) return {};
    std::string names;
    for (const std::string& f : files)
        names += (names.empty() ? "" : ", ") + f;
    return "The output is incomplete: a run or merge was stopped while it replaced " + names +
           ". The next run, merge or save in this workspace puts it right.";
}

}  // namespace dx
