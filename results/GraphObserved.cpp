/*
 * Makes one observed series for each plotted line series whose variable has matching field
 * observations. A point is kept when its variable matches, its run matches (an empty run matches
 * any), and InSeason places it in the series' season. Its day is then expressed on the series' own
 * x scale. owner is filled alongside the result, so owner[k] is the index in plotted of the series
 * that out[k] belongs to.
 */
#include "results/GraphObserved.h"

#include <cmath>
#include <limits>
#include <string>

#include "observed/ObservedData.h"
#include "textio/Paths.h"

namespace {

bool InSeason(const TObservation& o, const TPlotSeries& p)
{
    // A first year of 0 means the table holds no years, so the season is known only from the
    // weather label.
    if (p.FirstYear == 0) {
        // Without years in the table the weather label names the season's year, if it is one.
        const std::string year = std::to_string(o.Year);
        // An empty or non-numeric label accepts every year; a label of digits accepts only the
        // year it spells, such as "1987" for 1987.
        return p.Weather.empty() || p.Weather.find_first_not_of("0123456789") != std::string::npos ||
               p.Weather == year;
    }
    if (o.Year == p.FirstYear) return true;
    if (p.X.empty()) return false;
    const double at = static_cast<double>(DaysToNewYear(o.Year) + o.Day - 1);
    // Otherwise the point's date serial must lie between the date serials of the series' first and
    // last points.
    return at >= p.DateSerial(0) && at <= p.DateSerial(p.X.size() - 1);
}

}  // namespace

std::vector<TPlotSeries> MatchObservations(const TObservedData& observed, const std::vector<TPlotSeries>& plotted,
                                           std::vector<std::size_t>& owner)
{
    std::vector<TPlotSeries> out;
    owner.clear();
    for (std::size_t i = 0; i < plotted.size(); ++i) {
        const TPlotSeries& p = plotted[i];
        // Bars, series that are already observed, and series without a variable get no
        // observations.
        if (p.Bars || p.Observed || p.Variable.empty()) continue;
        TPlotSeries s;
        s.Title = p.Title + " observed";
        s.Chart = p.Chart;
        s.Axis = p.Axis;
        s.FirstYear = p.FirstYear;
        s.RunName = p.RunName;
        s.Weather = p.Weather;
        s.Variable = p.Variable;
        s.Observed = true;
        bool anySD = false;
        for (const TObservation& o : observed.Points) {
            // Points with a day of 0 or less are never drawn.
            if (o.Day <= 0 || !dx::SameText(o.Variable, p.Variable)) continue;
            if (!o.RunName.empty() && !dx::SameText(o.RunName, p.RunName)) continue;
            if (!InSeason(o, p)) continue;
            // Counted from 1 January of the series' first year, as the series' own days are.
            const double x = p.FirstYear == 0
                                 ? static_cast<double>(o.Day)
                                 : static_cast<double>(DaysToNewYear(o.Year) - DaysToNewYear(p.FirstYear) + o.Day);
            s.X.push_back(x);
            s.Y.push_back(o.Value);
            s.Labels.push_back(std::to_string(o.Day));
            // NaN keeps SD aligned with X for points without a deviation.
            s.SD.push_back(o.SD ? *o.SD : std::numeric_limits<double>::quiet_NaN());
            anySD = anySD || o.SD.has_value();
        }
        // Series without points are dropped and get no owner entry, which keeps owner parallel to
        // out.
        if (s.X.empty()) continue;
        // An empty SD therefore means that no point has a deviation.
        if (!anySD) s.SD.clear();
        out.push_back(std::move(s));
        owner.push_back(i);
    }
    return out;
}
