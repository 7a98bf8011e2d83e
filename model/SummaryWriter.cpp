/*
 * Builds the text of the ".pps", ".wps" and ".sum" summary files from the season results of each
 * run. Each whole-text function writes a heading, adds every run's part in run order and, for
 * ".pps" and ".wps", finishes by trimming the blank lines after the last run. The append functions
 * let a caller write run by run and then free that run's seasons. Year rows come from the
 * TSeasonResult fields. When Series is set, StatsBlock adds the means, sample standard deviations
 * and variation coefficients that Statistics works out. Every line ends in CR LF.
 */
#include "model/SummaryWriter.h"

#include <cmath>
#include <functional>

#include "model/FixedFormat.h"
#include "textio/StrUtils.h"

namespace {

// Every line ends in CR LF, and WithoutTrailingBlankLines looks for exactly this pair.
constexpr const char* Eol = "\r\n";
// Printed for a date or span that did not occur, as the file heading states.
constexpr int Missing = -99;

void Line(std::string& out, const std::string& s)
{
    out += s;
    out += Eol;
}

std::string F(double v, int dec) { return FixedText(v, dec); }

// A run name is one word of the year rows.
std::string Word(std::string s)
{
    // Blanks and tabs would split the run name into several fields of a row, so each one becomes
    // an underscore.
    for (char& c : s)
        if (c == ' ' || c == '\t') c = '_';
    // An empty name would leave its column empty and shift every later field, so it is written as
    // a dash.
    return s.empty() ? "-" : s;
}

// The readers take a blank line after the last run for one more, empty run.
std::string WithoutTrailingBlankLines(std::string s)
{
    // Each pass drops one CR LF while the text ends in two of them. Text ending in three CR LF
    // pairs loses two, which leaves a single line end after the last run.
    while (s.size() >= 4 && s.compare(s.size() - 4, 4, "\r\n\r\n") == 0)
        s.resize(s.size() - 2);
    return s;
}

// A date whose Year is zero was never reached, so it is printed as the missing mark.
int Doy(const TDate& d) { return d.Year ? d.Doy : Missing; }

// A span needs both ends. If either date was not reached, the result is the missing mark rather
// than a count taken from a zero date.
int Days(const TDate& from, const TDate& to) { return from.Year && to.Year ? DaysBetween(from, to) : Missing; }

// Duration of the crop: from emergence (or the start when it did not emerge) to the end.
int Duration(const TSeasonResult& r) { return DaysBetween(r.Emergence.Year ? r.Emergence : r.Start, r.Halt); }

// A reference of zero or less gives 0 rather than a division by zero. A potential TWSO of 0, for
// example, gives RYLD 0.
double RelativeTo(double v, double ref) { return ref > 0 ? v / ref : 0.0; }

// One column of a statistics block: its label, its decimals for the mean and SD, and a getter that
// returns the column's value for a season index.
struct TColumn {
    const char* Name;
    int Decimals;
    // Receives the index of the season within the run's vector and returns that season's value as
    // a double.
    std::function<double(std::size_t)> Value;  // season index of the run
};

// Gathers the n values of each column, then adds that column's mean, SD and CV to three lines
// built side by side, so column k of every line belongs to the same quantity. CV always has one
// decimal, whatever the column's own setting.
void StatsBlock(std::string& out, const std::vector<TColumn>& cols, std::size_t n, const std::string& meansLead,
                const std::string& sdLead, const std::string& cvLead)
{
    std::string m = meansLead, sd = sdLead, cv = cvLead;
    for (const auto& c : cols) {
        std::vector<double> v;
        for (std::size_t i = 0; i < n; ++i)
            v.push_back(c.Value(i));
        const TStats s = Statistics(v);
        m += " " + F(s.Mean, c.Decimals);
        sd += " " + F(s.SD, c.Decimals);
        cv += " " + F(s.CV, 1);
    }
    Line(out, m);
    Line(out, sd);
    Line(out, cv);
}

// Shared opening of ".pps" and ".wps": title, session, a unit note and the OUTPUT keyword. The
// ".sum" heading is written separately.
void Heading(std::string& out, const std::string& title, const TSummaryOptions& o)
{
    Line(out, "** SEMORA crop growth model, " + title);
    Line(out, "** Session: " + o.Session);
    Line(out,
         "** One line per year and run; weights in kg/ha dry matter, water in mm, days of the year (-99: did not "
         "occur).");
    Line(out, "OUTPUT");
}

// Runs are numbered from 1 in the file, although the index passed in counts from 0.
void RunHead(std::string& out, const TRunSeasons& run, std::size_t index, const char* level)
{
    Line(out, "**SEMORA run " + std::to_string(index + 1) + ": " + Word(run.Header.RunName) + ", " + level);
    AppendRunDescription(out, run.Header);
    Line(out, run.Header.GroundwaterText);
    Line(out, "");
}

}  // namespace

TStats Statistics(const std::vector<double>& v)
{
    TStats s;
    if (v.empty()) return s;
    double sum = 0;
    for (double x : v)
        sum += x;
    s.Mean = sum / v.size();
    if (v.size() > 1) {
        double q = 0;
        for (double x : v)
            q += (x - s.Mean) * (x - s.Mean);
        s.SD = std::sqrt(q / (v.size() - 1));
    }
    // CV is taken against the absolute mean, so a negative mean still gives a positive percentage.
    // A zero mean gives CV 0 instead of dividing by zero.
    s.CV = s.Mean != 0 ? 100.0 * s.SD / std::fabs(s.Mean) : 0.0;
    return s;
}

std::string PotentialSummaryText(const std::vector<TRunSeasons>& runs, const TSummaryOptions& o)
{
    std::string out = PotentialSummaryHeading(o);
    for (std::size_t k = 0; k < runs.size(); ++k)
        AppendPotentialSummaryRun(out, runs[k], k, o);
    // The run parts are finished as one text, so only the blank lines after the last run are
    // dropped.
    return FinishSummary(std::move(out));
}

std::string PotentialSummaryHeading(const TSummaryOptions& o)
{
    std::string out;
    Heading(out, "summary of potential production", o);
    return out;
}

void AppendPotentialSummaryRun(std::string& out, const TRunSeasons& run, std::size_t k, const TSummaryOptions& o)
{
    RunHead(out, run, k, "potential production");
    // The "-->" column is a fixed marker between sowing and emergence. Each year row prints the
    // same literal in the same place.
    AppendFormatLine(out, "%4s %-8s %3s %4s %3s %4s %4s %4s %4s %4s %6s %6s %6s %6s %6s %5s %6s %6s %7s %7s %6s %6s",
                     "YR", "RUNNAM", "SET", "SOW", "-->", "EM", "ANT", "FLWR", "DUR", "HALT", "TWRT", "TWLV",
                     "TWST", "TWSO", "TAGP", "LAIM", "HINDEX", "TRC", "GASST", "MREST", "TRANSP", "EVSOL");
    const auto& p = run.Potential;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const TSeasonResult& r = p[i];
        AppendFormatLine(out, "%4d %-8s %3d %4d %3s %4d %4d %4d %4d %4d %6.0f %6.0f %6.0f %6.0f %6.0f %5.2f %6.3f %6.1f "
                         "%7.0f %7.0f "
                         "%6.1f %6.1f",
                         run.Years[i], Word(run.Header.RunName).c_str(), static_cast<int>(i + 1), Doy(r.Sowing),
                         "-->", Doy(r.Emergence), Doy(r.Anthesis), Days(r.Emergence, r.Anthesis), Duration(r),
                         Doy(r.Halt), r.TWRT, r.TWLV, r.TWST, r.TWSO, r.TAGP, r.MaxLAI, r.HINDEX, r.TRC, r.GASST,
                         r.MREST, r.TRANSP, r.EVSOL);
    }
    // The statistics are skipped when there are no potential seasons, because StatsBlock would
    // otherwise print zero means over 0 years.
    if (o.Series && !p.empty()) {
        // In ".pps" the statistics lines are prefixed with "**".
        Line(out, "**");
        const std::vector<TColumn> cols = {
            {"DUR", 1, [&](std::size_t i) { return double(Duration(p[i])); }},
            {"TWLV", 0, [&](std::size_t i) { return p[i].TWLV; }},
            {"TWST", 0, [&](std::size_t i) { return p[i].TWST; }},
            {"TWSO", 0, [&](std::size_t i) { return p[i].TWSO; }},
            {"TAGP", 0, [&](std::size_t i) { return p[i].TAGP; }},
            {"LAIM", 2, [&](std::size_t i) { return p[i].MaxLAI; }},
            {"HINDEX", 3, [&](std::size_t i) { return p[i].HINDEX; }},
            {"TRC", 1, [&](std::size_t i) { return p[i].TRC; }},
            {"TRANSP", 1, [&](std::size_t i) { return p[i].TRANSP; }},
            {"EVSOL", 1, [&](std::size_t i) { return p[i].EVSOL; }},
        };
        // The statistics lines carry no labels of their own, so this line names their columns in
        // order.
        std::string names = "**  columns:";
        for (const auto& c : cols)
            names += std::string(" ") + c.Name;
        Line(out, names);
        StatsBlock(out, cols, p.size(), "** MEANS over " + std::to_string(p.size()) + " years :",
                   "** STANDARD DEVIATION :", "** VAR.COEF. (%) :");
    }
    Line(out, "");
}

std::string WaterLimitedSummaryText(const std::vector<TRunSeasons>& runs, const TSummaryOptions& o)
{
    std::string out = WaterLimitedSummaryHeading(o);
    for (std::size_t k = 0; k < runs.size(); ++k)
        AppendWaterLimitedSummaryRun(out, runs[k], k, o);
    return FinishSummary(std::move(out));
}

std::string WaterLimitedSummaryHeading(const TSummaryOptions& o)
{
    std::string out;
    Heading(out, "summary of water-limited production", o);
    return out;
}

void AppendWaterLimitedSummaryRun(std::string& out, const TRunSeasons& run, std::size_t k, const TSummaryOptions& o)
{
    RunHead(out, run, k, "water-limited production");
    AppendFormatLine(out, "%4s %-8s %3s %4s %4s %4s %6s %6s %6s %6s %5s %6s %6s %6s %6s %6s %6s %6s %6s %5s %5s", "YEAR",
                     "RUNNAM", "SET", "SOW", "EM", "DUR", "TWLV", "TWST", "TWSO", "TAGP", "LAIM", "HINDEX", "TRC",
                     "RAINT", "DELWAT", "TRAT", "EVSOL", "LOSST", "TSR", "RYLD", "RAGP");
    const auto& w = run.Water;
    const auto& p = run.Potential;
    // Change in stored water over the season (final minus initial, system plus surface), scaled by
    // ten like the other water totals to the millimetres the heading announces.
    auto delwat = [&](std::size_t i) {
        const auto& b = w[i].Water;
        return 10.0 * (b.FinalSystem + b.FinalSurface - b.Totals.InitSystem - b.Totals.InitSurface);
    };
    // Pairs each water-limited season with the potential season of the same index.
    auto ryld = [&](std::size_t i) { return RelativeTo(w[i].TWSO, p[i].TWSO); };
    auto ragp = [&](std::size_t i) { return RelativeTo(w[i].TAGP, p[i].TAGP); };
    // Rows are driven by the water-limited seasons. A run without water-limited production writes
    // only its column header and a blank line.
    for (std::size_t i = 0; i < w.size(); ++i) {
        const TSeasonResult& r = w[i];
        const TWaterTotals& t = r.Water.Totals;
        AppendFormatLine(out, "%4d %-8s %3d %4d %4d %4d %6.0f %6.0f %6.0f %6.0f %5.2f %6.3f %6.1f %6.1f %6.1f %6.1f "
                         "%6.1f %6.1f %6.1f "
                         "%5.2f %5.2f",
                         run.Years[i], Word(run.Header.RunName).c_str(), static_cast<int>(i + 1), Doy(r.Sowing),
                         Doy(r.Emergence), Duration(r), r.TWLV, r.TWST, r.TWSO, r.TAGP, r.MaxLAI, r.HINDEX, r.TRC,
                         10.0 * t.Rain, delwat(i), 10.0 * t.Transpiration, 10.0 * (t.EvapSoil + t.EvapWater),
                         10.0 * t.Lost, 10.0 * t.Runoff, ryld(i), ragp(i));
    }
    Line(out, "");
    // Unlike ".pps", the ".wps" statistics come after the blank line, carry no "**" prefix and
    // have no column-name line. They reuse the row lambdas, so their means match the printed rows.
    if (o.Series && !w.empty()) {
        const std::vector<TColumn> cols = {
            {"DUR", 1, [&](std::size_t i) { return double(Duration(w[i])); }},
            {"TWLV", 0, [&](std::size_t i) { return w[i].TWLV; }},
            {"TWST", 0, [&](std::size_t i) { return w[i].TWST; }},
            {"TWSO", 0, [&](std::size_t i) { return w[i].TWSO; }},
            {"TAGP", 0, [&](std::size_t i) { return w[i].TAGP; }},
            {"LAIM", 2, [&](std::size_t i) { return w[i].MaxLAI; }},
            {"HINDEX", 3, [&](std::size_t i) { return w[i].HINDEX; }},
            {"TRC", 1, [&](std::size_t i) { return w[i].TRC; }},
            {"RAINT", 1, [&](std::size_t i) { return 10.0 * w[i].Water.Totals.Rain; }},
            {"DELWAT", 1, delwat},
            {"TRAT", 1, [&](std::size_t i) { return 10.0 * w[i].Water.Totals.Transpiration; }},
            {"EVSOL", 1,
             [&](std::size_t i) { return 10.0 * (w[i].Water.Totals.EvapSoil + w[i].Water.Totals.EvapWater); }},
            {"LOSST", 1, [&](std::size_t i) { return 10.0 * w[i].Water.Totals.Lost; }},
            {"RYLD", 2, ryld},
            {"RAGP", 2, ragp},
        };
        StatsBlock(out, cols, w.size(), "MEANS over " + std::to_string(w.size()) + " years :",
                   "STANDARD DEVIATION :", "VAR.COEF. (%) :");
        Line(out, "");
    }
}

// Only the ".pps" and ".wps" texts go through this step; StatisticsText returns its text
// untrimmed.
std::string FinishSummary(std::string text) { return WithoutTrailingBlankLines(std::move(text)); }

std::string StatisticsText(const std::vector<TRunSeasons>& runs, const TSummaryOptions& o)
{
    std::string out = StatisticsHeading(o);
    for (const TRunSeasons& run : runs)
        AppendStatisticsRun(out, run);
    return out;
}

std::string StatisticsHeading(const TSummaryOptions& o)
{
    std::string out;
    Line(out, "** SEMORA crop growth model, summary of long term simulated yield statistics");
    Line(out, "** Session: " + o.Session);
    Line(out,
         "** PS production situation (1 potential, 2 water-limited); means over the years of a run; var% variation "
         "coefficient (%) of the column before it");
    AppendFormatLine(out, "%-4s %-8s %3s %4s %4s %5s %6s %6s %6s %5s %6s %5s %5s %6s %5s %5s %6s %6s", "**PS", "RUNNAM",
                     "IZT", "SOW", "EM", "DUR", "TWLV", "TWST", "TWSO", "var%", "TAGP", "var%", "LAIM", "HINDEX",
                     "RYLD", "RAGP", "TRC", "RDMSOL");
    return out;
}

void AppendStatisticsRun(std::string& out, const TRunSeasons& run)
{
    // Level 1 is potential and level 2 water-limited production, matching the PS column. A level
    // without seasons prints no line.
    for (int level = 1; level <= 2; ++level) {
        const auto& s = level == 1 ? run.Potential : run.Water;
        if (s.empty()) continue;
        std::vector<double> sow, em, dur, twlv, twst, twso, tagp, laim, hi, ryld, ragp, trc;
        for (std::size_t i = 0; i < s.size(); ++i) {
            const TSeasonResult& r = s[i];
            // Only seasons that were sown count toward the mean sowing day. If none were sown, the
            // column shows -99.
            if (r.Sowing.Year) sow.push_back(r.Sowing.Doy);
            // Emergence after the start, so that emergence in the next year counts on.
            em.push_back(r.Start.Doy + DaysBetween(r.Start, r.Emergence.Year ? r.Emergence : r.Start));
            // Seasons that never emerged still add a duration, measured from their start, as
            // Duration defines.
            dur.push_back(Duration(r));
            twlv.push_back(r.TWLV);
            twst.push_back(r.TWST);
            twso.push_back(r.TWSO);
            tagp.push_back(r.TAGP);
            laim.push_back(r.MaxLAI);
            hi.push_back(r.HINDEX);
            trc.push_back(r.TRC);
            // For level 1 the season is compared with itself, so RYLD and RAGP come out as 1, or 0
            // when the potential value is not positive.
            ryld.push_back(RelativeTo(r.TWSO, run.Potential[i].TWSO));
            ragp.push_back(RelativeTo(r.TAGP, run.Potential[i].TAGP));
        }
        const int year = run.Years.empty() ? 2001 : run.Years.front();
        // Rounds the mean emergence day. Wrapping after averaging keeps emergence days on both
        // sides of the new year from averaging to mid-year.
        const int emDoy = static_cast<int>(std::lround(Statistics(em).Mean));
        // With the first year having 365 days, a mean of 385 is printed as day 20.
        const int emWrapped = emDoy > DaysInYear(year) ? emDoy - DaysInYear(year) : emDoy;
        AppendFormatLine(out, "%-4d %-8s %3d %4d %4d %5.1f %6.0f %6.0f %6.0f %5.1f %6.0f %5.1f %5.2f %6.3f %5.2f %5.2f "
                         "%6.1f %6.1f",
                         level, Word(run.Header.RunName).c_str(), run.Header.IZT,
                         sow.empty() ? Missing : static_cast<int>(std::lround(Statistics(sow).Mean)), emWrapped,
                         Statistics(dur).Mean, Statistics(twlv).Mean, Statistics(twst).Mean, Statistics(twso).Mean,
                         Statistics(twso).CV, Statistics(tagp).Mean, Statistics(tagp).CV, Statistics(laim).Mean,
                         Statistics(hi).Mean, Statistics(ryld).Mean, Statistics(ragp).Mean, Statistics(trc).Mean,
                         run.Header.RDMSOL);
    }
}
