/*
 * Runs several bounded Nelder-Mead searches from NLopt in lockstep, one thread each, so that every
 * round gathers one point from each search still going and evaluates them all in a single batch
 * call. RunSearch checks the bounds, builds the starting points and hands them to TLockstep::Run,
 * which starts the searches and then acts as coordinator on the calling thread. Each search's
 * objective, Ask, posts its point into its slot and blocks. Coordinate waits until every slot is
 * asking or done, then rounds and deduplicates the points, evaluates the new ones and answers the
 * slots. It repeats until the budget is spent or every search has ended. One mutex and condition
 * variable guard the slots, the stop flag and the result.
 */
#include "CalibrationSearch.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <exception>
#include <map>
#include <mutex>
#include <nlopt.hpp>
#include <random>
#include <stdexcept>
#include <thread>

namespace {

// A loss for points that could not be judged: far worse than any real one, yet finite, since
// the simplex arithmetic must stay finite.
constexpr double Unjudged = 1e300;

// One search's exchange with the coordinator.
struct TSlot {
    // Ask moves a slot from Running to Asking, Coordinate moves it to Answered, and Ask returns it
    // to Running; Search sets Done once, when its search ends for any reason.
    enum State { Running, Asking, Answered, Done } St = Running;
    TPoint X;
    double Loss = 0;
};

class TLockstep {
public:
    TLockstep(const std::vector<TSearchParameter>& params, const TSearchOptions& o, const TBatchEvaluator& evaluate,
              const TRoundReport& report)
        : m_params(params), m_options(o), m_evaluate(evaluate), m_report(report)
    {
    }

    TSearchResult Run(const std::vector<TPoint>& starts)
    {
        // The slots must exist before any thread starts, since each search writes m_slots[k] from
        // its first Ask.
        m_slots.assign(starts.size(), TSlot{});
        // Each search may use the whole budget: one that ends early leaves its share to the others.
        const int each = std::max(1, m_options.MaxEvaluations);
        std::vector<std::thread> workers;
        for (std::size_t k = 0; k < starts.size(); ++k)
            workers.emplace_back([this, k, each, &starts] { Search(k, starts[k], each); });
        std::exception_ptr failure;
        try {
            Coordinate();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_cv.notify_all();
        for (std::thread& t : workers) t.join();
        if (failure) std::rethrow_exception(failure);
        return m_result;
    }

private:
    // Integers are rounded before clamping: for Low 1 and High 5, the value 5.6 becomes 6 and then
    // 5. The result is both the cache key and the point evaluated.
    TPoint Rounded(TPoint x) const
    {
        for (std::size_t i = 0; i < x.size(); ++i) {
            if (m_params[i].Integer) x[i] = std::round(x[i]);
            x[i] = std::clamp(x[i], m_params[i].Low, m_params[i].High);
        }
        return x;
    }

    // One Nelder-Mead search; its objective hands each point to the coordinator and waits.
    void Search(std::size_t k, const TPoint& start, int maxEvaluations)
    {
        const std::size_t n = m_params.size();
        try {
            nlopt::opt opt(nlopt::LN_NELDERMEAD, static_cast<unsigned>(n));
            std::vector<double> lo(n), hi(n), step(n), xtol(n);
            for (std::size_t i = 0; i < n; ++i) {
                lo[i] = m_params[i].Low;
                hi[i] = m_params[i].High;
                const double range = hi[i] - lo[i];
                // The first step is a quarter of the range, at least one unit for integers: a
                // range of 2 gives 0.5 for a real parameter and 1 for an integer one.
                step[i] = m_params[i].Integer ? std::max(1.0, 0.25 * range) : 0.25 * range;
                // An integer search ends once its steps fall below half a unit, since smaller
                // moves round to the same value; a real one with range 2 and Tolerance 1e-3 ends
                // below 0.002.
                xtol[i] = m_params[i].Integer ? 0.5 : m_options.Tolerance * range;
            }
            opt.set_lower_bounds(lo);
            opt.set_upper_bounds(hi);
            opt.set_initial_step(step);
            opt.set_xtol_abs(xtol);
            opt.set_maxeval(maxEvaluations);
            // The pair stays on this stack for the whole optimize call and tells the captureless
            // callback which object and slot to use.
            std::pair<TLockstep*, std::size_t> me(this, k);
            opt.set_min_objective(
                [](unsigned, const double* x, double*, void* data) {
                    auto* who = static_cast<std::pair<TLockstep*, std::size_t>*>(data);
                    return who->first->Ask(who->second, x);
                },
                &me);
            std::vector<double> x = start;
            double f = 0;
            try {
                opt.optimize(x, f);
            } catch (const nlopt::forced_stop&) {
            } catch (const std::exception&) {
                // Round-off limits and the like end this search; the best point is kept by the coordinator.
            }
        } catch (...) {
        }
        // Done is set on every exit path, so Coordinate's wait for all slots to be asking or done
        // never hangs on this search.
        std::lock_guard lock(m_mutex);
        m_slots[k].St = TSlot::Done;
        m_cv.notify_all();
    }

    double Ask(std::size_t k, const double* x)
    {
        std::unique_lock lock(m_mutex);
        TSlot& s = m_slots[k];
        s.X.assign(x, x + m_params.size());
        s.St = TSlot::Asking;
        m_cv.notify_all();
        m_cv.wait(lock, [&] { return s.St == TSlot::Answered || m_stop; });
        // After a stop the loss is not delivered; forced_stop unwinds NLopt back into Search.
        if (m_stop) throw nlopt::forced_stop();
        s.St = TSlot::Running;
        return s.Loss;
    }

    void Coordinate()
    {
        // Keyed by the rounded point, this holds every loss already evaluated, so a point asked
        // again, or by two searches at once, costs no second model run.
        std::map<TPoint, std::optional<double>> tried;
        for (int round = 1;; ++round) {
            std::unique_lock lock(m_mutex);
            // A running search either asks or finishes, so every round holds one point from each
            // live search. The points are taken in slot order, which keeps the rounds repeatable.
            m_cv.wait(lock, [&] {
                return std::all_of(m_slots.begin(), m_slots.end(),
                                   [](const TSlot& s) { return s.St == TSlot::Asking || s.St == TSlot::Done; });
            });
            std::vector<std::size_t> asking;
            for (std::size_t k = 0; k < m_slots.size(); ++k)
                if (m_slots[k].St == TSlot::Asking) asking.push_back(k);
            if (asking.empty()) return;
            TSearchRound r;
            r.Round = round;
            std::vector<TPoint> keys;
            for (std::size_t k : asking) {
                keys.push_back(Rounded(m_slots[k].X));
                if (!tried.count(keys.back()) &&
                    std::find(r.Points.begin(), r.Points.end(), keys.back()) == r.Points.end())
                    r.Points.push_back(keys.back());
            }
            // The model runs without the lock; no slot changes meanwhile, since each live search
            // is waiting in Ask.
            lock.unlock();
            // The last round tries only what the budget has left; the searches end after it.
            const std::size_t left = std::size_t(std::max(0, m_options.MaxEvaluations - m_result.Evaluations));
            // Example: with MaxEvaluations 100, 98 points already used and three new points, only
            // the first two in slot order are run.
            if (r.Points.size() > left) r.Points.resize(left);
            if (!r.Points.empty()) {
                r.Losses = m_evaluate(r.Points);
                if (r.Losses.size() != r.Points.size()) throw std::logic_error("the evaluation lost points");
                for (std::size_t i = 0; i < r.Points.size(); ++i) {
                    tried[r.Points[i]] = r.Losses[i];
                    ++m_result.Evaluations;
                    const std::optional<double>& l = r.Losses[i];
                    if (l && std::isfinite(*l) && (!m_result.BestLoss || *l < *m_result.BestLoss)) {
                        m_result.BestLoss = *l;
                        m_result.Best = r.Points[i];
                    }
                }
                m_result.Rounds = round;
                r.Best = m_result.Best;
                r.BestLoss = m_result.BestLoss;
                r.Evaluations = m_result.Evaluations;
                if (m_report) m_report(r);
            } else {
                --round;  // every point was tried before: no model run, no round
            }
            lock.lock();
            for (std::size_t i = 0; i < asking.size(); ++i) {
                TSlot& s = m_slots[asking[i]];
                // A point dropped by the budget has no entry, so this lookup adds an empty one and
                // its search gets Unjudged; the stop set below ends that search anyway.
                const std::optional<double>& l = tried[keys[i]];
                s.Loss = l && std::isfinite(*l) ? *l : Unjudged;
                s.St = TSlot::Answered;
            }
            const bool spent = m_result.Evaluations >= m_options.MaxEvaluations;
            // The stop is set under the same lock as the answers, so every woken search sees it
            // and throws forced_stop instead of going on.
            if (spent) m_stop = true;
            lock.unlock();
            m_cv.notify_all();
            if (spent) return;
        }
    }

    const std::vector<TSearchParameter>& m_params;
    const TSearchOptions& m_options;
    const TBatchEvaluator& m_evaluate;
    const TRoundReport& m_report;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::vector<TSlot> m_slots;
    bool m_stop = false;
    TSearchResult m_result;
};

}  // namespace

TSearchResult RunSearch(const std::vector<TSearchParameter>& parameters, const TPoint& start,
                        const TSearchOptions& options, const TBatchEvaluator& evaluate, const TRoundReport& report)
{
    if (parameters.empty()) throw std::invalid_argument("nothing to vary");
    if (start.size() != parameters.size()) throw std::invalid_argument("the starting point has the wrong size");
    for (const TSearchParameter& p : parameters)
        if (!(p.Low < p.High) || !std::isfinite(p.Low) || !std::isfinite(p.High))
            throw std::invalid_argument(p.Name + ": the lower bound must lie below the upper bound");
    // A fixed generator and a fixed way from its numbers to [0, 1), so a seed gives the same
    // starting points everywhere.
    std::mt19937_64 rng(options.Seed);
    std::vector<TPoint> starts;
    TPoint first = start;
    // A non-finite coordinate becomes the midpoint, and every coordinate is clamped: for bounds 0
    // and 10, 12 becomes 10 and NaN becomes 5.
    for (std::size_t i = 0; i < first.size(); ++i)
        first[i] = std::clamp(std::isfinite(first[i]) ? first[i] : (parameters[i].Low + parameters[i].High) / 2,
                              parameters[i].Low, parameters[i].High);
    starts.push_back(first);
    for (int k = 1; k < std::max(1, options.Starts); ++k) {
        TPoint x(parameters.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            // The top 53 bits of the draw, scaled by 2^-53, give a double in [0, 1) that never
            // rounds up to 1.
            const double u = double(rng() >> 11) * 0x1.0p-53;
            x[i] = parameters[i].Low + u * (parameters[i].High - parameters[i].Low);
        }
        starts.push_back(std::move(x));
    }
    TLockstep lockstep(parameters, options, evaluate, report);
    return lockstep.Run(starts);
}
