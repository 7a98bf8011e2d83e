/*
 * Links the observed-data comparison to files on disk and writes its results as CSV. CompareFiles
 * reads the observations first, because their variable names and the output level decide what
 * TSimulatedOutput takes from the detailed and summary output. FindSessionObservedFile falls back
 * on the name recorded in the timer file when the session is the working set.
 */
#include "observed/FitExport.h"

#include <algorithm>
#include <charconv>
#include <ostream>

#include "core/SmFileManager.h"
#include "observed/ObservedData.h"
#include "output/DetailedOutput.h"
#include "output/SummaryOutput.h"
#include "textio/Paths.h"
#include "textio/RegularFile.h"
#include "textio/StrUtils.h"

TFitResult CompareFiles(const std::string& outputFile, const std::string& observedFile, TOutputLevel level)
{
    const TObservedData obs = ReadObservedFile(observedFile);
    TDetailedOutput detailed(outputFile);
    detailed.ReadOutputFile(outputFile);
    TSummaryOutput summary;
    summary.ReadOutputFiles(outputFile);
    const TSimulatedOutput sim(detailed, summary, obs.Variables, level);
    return CompareObserved(obs, sim);
}

std::string TimerSessionName(const std::string& timerFile)
{
    std::string text;
    try {
        text = dx::ReadRegularFile(timerFile);
    } catch (const std::exception&) {
        // A timer file that cannot be read gives an empty name, the same as a file without a
        // RUNNAM line.
        return {};
    }
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::string line = TrimBlanks(std::string_view(text).substr(pos, end - pos));
        pos = end + 1;
        // Only a line that begins with RUNNAM counts; rfind at position 0 is a prefix test. For
        // "RUNNAM  = 'abc'", the text after '=' is trimmed and passed through StripQuotes.
        if (line.rfind("RUNNAM", 0) != 0) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        return StripQuotes(TrimBlanks(line.substr(eq + 1)));
    }
    return {};
}

std::string FindSessionObservedFile(const TSmFileManager& fm)
{
    std::string found = FindSessionObservedFile(fm.RunioPath(), fm.SMXName());
    // The timer file is consulted only when nothing was found under the session's name and that
    // name equals the working set's name, compared with SameText.
    if (found.empty() && dx::SameText(fm.SMXName(), fm.SMXWerkName())) {
        const std::string recorded = TimerSessionName(fm.TimerFullName());
        if (!recorded.empty()) found = FindSessionObservedFile(fm.RunioPath(), recorded);
    }
    return found;
}

const char* FitLevelName(TFitLevel level) { return level == TFitLevel::Day ? "day" : "season"; }

std::string ShortestNumber(double v)
{
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void WriteFitCsv(const TFitResult& fit, std::ostream& os)
{
    os << "variable,level,run";
    for (TFitStat s : AllFitStats()) os << ',' << FitStatName(s);
    os << '\n';
    for (const TFitRow& r : fit.Rows) {
        os << r.Variable << ',' << FitLevelName(r.Level) << ',' << (r.Run.empty() ? PooledRunCaption : r.Run);
        for (TFitStat s : AllFitStats()) {
            const auto v = FitStatValue(r.Stats, s);
            os << ',';
            // n is written from the integer count, so it appears as 12 rather than as a double. An
            // empty optional leaves the field empty between its commas.
            if (v) os << (s == TFitStat::N ? std::to_string(r.Stats.N) : ShortestNumber(*v));
        }
        os << '\n';
    }
}

void WriteRankingCsv(const std::vector<TRunScore>& ranking, TFitStat stat, std::ostream& os)
{
    os << "rank,run," << FitStatName(stat) << '\n';
    for (std::size_t i = 0; i < ranking.size(); ++i)
        os << i + 1 << ',' << ranking[i].Run << ',' << (ranking[i].Score ? ShortestNumber(*ranking[i].Score) : "")
           << '\n';
}
