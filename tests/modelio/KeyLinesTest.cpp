// The positional readers take each value from a fixed line: a file whose keys are not on
// their lines is refused as a whole, naming the file and the line, and changes nothing.
#include <gtest/gtest.h>

#include "modelio/FileHeader.h"

#include <functional>

#include "modelio/RunOptionsFile.h"
#include "modelio/SiteFile.h"
#include "modelio/TimerFile.h"
#include "tests/modelio/InputsWorkspace.h"

namespace {
// Replaces line lineNo (1-based) of a CR LF text by the given lines.
std::string ReplaceLine(const std::string& text, std::size_t lineNo, const std::vector<std::string>& by)
{
    // The line is erased and the new lines are inserted at its place, so an empty `by` deletes the
    // line; lineNo must lie between 1 and the number of lines, and every line comes back ending in
    // CR LF.
    std::vector<std::string> lines = CrLfLines(text);
    lines.erase(lines.begin() + static_cast<long>(lineNo - 1));
    lines.insert(lines.begin() + static_cast<long>(lineNo - 1), by.begin(), by.end());
    std::string out;
    for (const auto& l : lines)
        out += l + "\r\n";
    return out;
}
// Keeps at most the first n lines; a shorter text comes back whole, each line ending in CR LF.
std::string FirstLines(const std::string& text, std::size_t n)
{
    std::vector<std::string> lines = CrLfLines(text);
    std::string out;
    for (std::size_t i = 0; i < n && i < lines.size(); ++i)
        out += lines[i] + "\r\n";
    return out;
}
}  // namespace

TEST(KeyLines, MisplacedKeysAreRefusedNamingTheFileAndTheLine)
{
    struct Case {
        const char* name;
        const char* file;  // in runio/
        std::function<void(TSmSession&)> write;
        std::function<std::string(const std::string&)> damage;
        std::function<bool(TSmSession&)> read;
        std::string error;
    } cases[] = {
        {"timer with one more comment line", "SMXTI.TIM", WriteTimerFile,
         [](const std::string& t) {
             return ReplaceLine(t, 5, {"** a note", CrLfLines(t)[4]});
         },
         [](TSmSession& s) { return ReadTimerFile(s); },
         "../runio/SMXti.tim, line 5: IWEATH expected, found '** a note'.\r\n" + std::string(KeyLinesAdvice)},
        {"timer that ends early", "SMXTI.TIM", WriteTimerFile, [](const std::string& t) { return FirstLines(t, 20); },
         [](TSmSession& s) { return ReadTimerFile(s); },
         "../runio/SMXti.tim, line 21: IDURMX expected, found the end of the file.\r\n" + std::string(KeyLinesAdvice)},
        {"timer without its first key", "SMXTI.TIM", WriteTimerFile,
         [](const std::string& t) { return ReplaceLine(t, 4, {}); }, [](TSmSession& s) { return ReadTimerFile(s); },
         "../runio/SMXti.tim is no timer file: no line begins with RUNNAM.\r\n" + std::string(KeyLinesAdvice)},
        {"site with two lines swapped", "SMXSI.SIT", WriteSiteFile,
         [](const std::string& t) {
             return ReplaceLine(ReplaceLine(t, 15, {CrLfLines(t)[15]}), 16, {CrLfLines(t)[14]});
         },
         [](TSmSession& s) { return ReadSiteFile(s); },
         "../runio/SMXsi.sit, line 15: NREC expected, found 'PBASE  = 10.000000'.\r\n" + std::string(KeyLinesAdvice)},
        {"run options without IPRODL", "RUNOPT.DAT", WriteRunOptionsFile,
         [](const std::string& t) { return ReplaceLine(t, 5, {}); },
         [](TSmSession& s) { return ReadRunOptionsFile(s); },
         "../runio/RUNOPT.DAT, line 5: IPRODL expected, found 'IOXWL  = 0                         ! Type of "
         "water-linited crop growth'.\r\n" + std::string(KeyLinesAdvice)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh workspace for each case keeps the dialog texts and the session of one case out
        // of the next.
        TInputsWorkspace ws;
        TSmSession& s = ws.NewSession();
        // The file is first written by the program itself, so only the damage makes it unreadable.
        c.write(s);
        const std::string written = ws.Read(std::string("runio/") + c.file);
        ws.Write(std::string("runio/") + c.file, c.damage(written));
        // Values other than the defaults show whether the reader changed anything.
        s.Weather.SetYear(2001);
        s.Hydrology.SetDrainageDepth(55.0);
        s.General.SetProductionLevels(3);
        // The reader must refuse and show exactly one error, and the three values set above must
        // survive untouched.
        EXPECT_FALSE(c.read(s));
        EXPECT_EQ(ws.dialogs.Texts("Error"), std::vector<std::string>{c.error});
        EXPECT_EQ(s.Weather.Year(), 2001);
        EXPECT_EQ(s.Hydrology.DrainageDepth(), 55.0);
        EXPECT_EQ(s.General.ProductionLevels(), 3);

        // The file as written reads.
        ws.Write(std::string("runio/") + c.file, written);
        // The same session then reads the undamaged text, which shows that the refusal came from
        // the damage alone.
        EXPECT_TRUE(c.read(s));
    }
}
