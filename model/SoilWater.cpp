#include "model/SoilWater.h"

#include <algorithm>
#include <cmath>

#include "model/DataFile.h"

namespace {

// Drain resistance: days to drain a groundwater head of 1 cm above the drains by 1 cm of water.
constexpr double DrainResistance = 50.0;
// Surface water deeper than this evaporates before the soil does.
constexpr double SurfaceWaterFirst = 0.1;
// Infiltration of the day before (cm) that resets the drying of the topsoil.
constexpr double WettingRain = 1.0;

// Fraction of the non-infiltrating part that applies to a storm of this size (cm), IFUNRN 1.
double StormFraction(double rain) { return std::clamp((rain - 0.5) / 1.0, 0.0, 1.0); }

}  // namespace

TSoilParameters TSoilParameters::Read(const TDataFile& soil)
{
    TSoilParameters p;
    p.Description = soil.TextOr("SOLNAM", "");
    p.SMW = soil.Real("SMW", 0.0, 0.6);
    p.SMFCF = soil.Real("SMFCF", 0.05, 0.9);
    p.SM0 = soil.Real("SM0", 0.2, 0.95);
    p.CRAIRC = soil.Real("CRAIRC", 0.01, 0.3);
    p.K0 = soil.Real("K0", 0.1, 1000);
    p.SOPE = soil.Real("SOPE", 0.0, 1000);
    p.KSUB = soil.Real("KSUB", 0.0, 1000);
    p.SMTAB = TTable(soil.Table("SMTAB", 0.0, 0.95));
    p.CONTAB = TTable(soil.Table("CONTAB", -10.0, 5.0));
    if (!(p.SMW < p.SMFCF && p.SMFCF < p.SM0)) soil.Fail(soil.Find("SMFCF"), "SMFCF", "must lie between SMW and SM0");
    return p;
}

double TSoilWater::DepletionFraction(double et0cm, double depnr)
{
    // Easily available fraction of the available water by the evaporative demand (cm/d) and
    // the crop group; groups 1 and 2 deplete less under a low demand.
    double sweaf = 1.0 / (0.76 + 1.5 * et0cm) - (5.0 - depnr) * 0.10;
    if (depnr < 3.0) sweaf += (et0cm - 0.6) / (depnr * (depnr + 3.0));
    return std::clamp(sweaf, 0.10, 0.95);
}

TSoilWater::TSoilWater(const TSoilParameters& soil, const TSiteWater& site, double rdi, double rdm)
    : m_soil(soil), m_site(site), m_rdm(std::max(rdi, rdm)), m_rd(std::min(rdi, m_rdm))
{
    const double smw = m_soil.SMW, sm0 = m_soil.SM0;
    m_ss = std::max(0.0, site.SSI);
    if (m_site.IZT == 1) {
        // Cumulative moisture of the equilibrium profile by cm of height above the table.
        m_cum.assign(static_cast<std::size_t>(ColumnDepth) + 1, 0.0);
        for (std::size_t i = 1; i < m_cum.size(); ++i) {
            const double h = i - 0.5;
            m_cum[i] = m_cum[i - 1] + m_soil.SMTAB(std::log10(std::max(h, 1.0)));
        }
        m_zt = std::clamp(site.ZTI, m_rd, ColumnDepth);
        m_w = Equilibrium(m_zt) - Equilibrium(m_zt - m_rd);
        m_sub = SubsoilStorage(m_zt, m_rd);
    } else {
        const double smlim = std::clamp(site.SMLIM, smw, sm0);
        m_w = std::clamp(smw * m_rd + site.WAV, smw * m_rd, smlim * m_rd);
        const double rest = std::max(0.0, site.WAV - (m_w - smw * m_rd));
        m_wlow = std::clamp(smw * (m_rdm - m_rd) + rest, 0.0, sm0 * (m_rdm - m_rd));
        m_zt = 999.0;
    }
    m_t.InitSystem = SystemWater();
    m_t.InitSurface = m_ss;
    m_t.InitRoot = m_w;
}

double TSoilWater::Equilibrium(double height) const
{
    if (height <= 0) return 0.0;
    if (height >= ColumnDepth) return m_cum.back() + (height - ColumnDepth) * m_soil.SMTAB(3.0);
    const auto i = static_cast<std::size_t>(height);
    const double f = height - i;
    return m_cum[i] + f * (m_cum[std::min(i + 1, m_cum.size() - 1)] - m_cum[i]);
}

double TSoilWater::SubsoilStorage(double zt, double rd) const
{
    zt = std::clamp(zt, rd, ColumnDepth);
    return Equilibrium(zt - rd) + m_soil.SM0 * (ColumnDepth - zt);
}

double TSoilWater::DepthFromStorage(double s, double rd) const
{
    if (s >= SubsoilStorage(rd, rd)) return rd;
    if (s <= SubsoilStorage(ColumnDepth, rd)) return ColumnDepth;
    double lo = rd, hi = ColumnDepth;  // storage falls as the table sinks
    for (int i = 0; i < 40; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (SubsoilStorage(mid, rd) > s)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

double TSoilWater::Suction(double sm) const
{
    double lo = 0.0, hi = 4.2;  // pF; moisture falls with pF
    if (sm >= m_soil.SMTAB(lo)) return 1.0;
    if (sm <= m_soil.SMTAB(hi)) return std::pow(10.0, hi);
    for (int i = 0; i < 30; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (m_soil.SMTAB(mid) > sm)
            lo = mid;
        else
            hi = mid;
    }
    return std::pow(10.0, 0.5 * (lo + hi));
}

double TSoilWater::CapillaryFlux(double distance, double suction) const
{
    distance = std::max(distance, 1.0);  // a table at the bottom of the rooted zone
    if (suction <= distance) return 0.0;
    // Steady upward flow q: the height reached is the integral of dh / (1 + q / K(h)) from the
    // table (h = 0) to the suction of the rooted zone; solved for q by bisection.
    constexpr int n = 24;
    const double top = std::log10(std::max(suction, 1.0));
    double kh[n + 1], hh[n + 1], dh[n + 1];
    kh[0] = std::pow(10.0, m_soil.CONTAB(0.0));
    hh[0] = 0.5;
    dh[0] = 1.0;  // from 0 to 1 cm at saturated conductivity
    for (int i = 1; i <= n; ++i) {
        const double u = top * (i - 0.5) / n;
        hh[i] = std::pow(10.0, u);
        dh[i] = hh[i] * std::log(10.0) * top / n;
        kh[i] = std::pow(10.0, m_soil.CONTAB(u));
    }
    auto height = [&](double q) {
        double s = 0;
        for (int i = 0; i <= n; ++i)
            s += dh[i] / (1.0 + q / kh[i]);
        return s;
    };
    double lo = 0.0, hi = 2.0;
    if (height(hi) >= distance) return hi;
    for (int i = 0; i < 30; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (height(mid) > distance)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

void TSoilWater::GrowRoots(double rd)
{
    rd = std::min(rd, m_rdm);
    if (rd <= m_rd) return;
    double add = 0;
    if (m_site.IZT == 1) {
        add = SubsoilStorage(m_zt, m_rd) - SubsoilStorage(m_zt, rd);
        m_sub -= add;
    } else {
        add = NewlyRootedWater(rd - m_rd);
        m_wlow -= add;
    }
    m_w += add;
    m_t.AddedByRoots += add;
    m_rd = rd;
    if (m_site.IZT == 1) m_zt = DepthFromStorage(m_sub, m_rd);
}

double TSoilWater::GroundwaterDepth() const
{
    if (m_site.IZT != 1) return m_zt;
    // With the soil below saturated the table stands in the rooted zone: as high as the water
    // above field capacity there fills the pores.
    if (m_sub < SubsoilStorage(m_rd, m_rd) - 1e-9 || m_zt > m_rd + 1e-9) return m_zt;
    const double excess = std::max(0.0, m_w - m_soil.SMFCF * m_rd);
    return std::clamp(m_rd - excess / (m_soil.SM0 - m_soil.SMFCF), 0.0, m_rd);
}

double TSoilWater::Reserve() const
{
    if (m_site.IZT == 1) return Available();
    return m_w + m_wlow - m_soil.SMW * m_rdm;
}

double TSoilWater::SystemWater() const { return m_w + (m_site.IZT == 1 ? m_sub : m_wlow); }

double TSoilWater::CheckSumSystem() const
{
    const double in = m_t.InitSystem + m_t.InitSurface + m_t.Irrigation + m_t.Rain;
    const double out = SystemWater() + m_ss + m_t.EvapWater + m_t.EvapSoil + m_t.Transpiration + m_t.Runoff + m_t.Lost;
    return in - out;
}

double TSoilWater::CheckSumRoot() const
{
    const double in = m_t.InitRoot + m_t.Infiltration + m_t.AddedByRoots + m_t.CapillaryRise;
    const double out = m_w + m_t.EvapSoil + m_t.Transpiration + m_t.Percolation;
    return in - out;
}

double TSoilWater::Step(const TWaterDay& d)
{
    const TSoilParameters& s = m_soil;
    GrowRoots(d.RootDepth);
    const double rd = m_rd;
    const double sm = SM();
    const double rain = std::max(0.0, d.Rain);
    const double bare = std::clamp(1.0 - d.SoilCover, 0.0, 1.0);
    const double es0 = d.ET0 * bare;         // potential evaporation of the soil under the canopy
    const double ew0 = 1.05 * d.ET0 * bare;  // of open water on the surface

    // Transpiration, reduced by drought and, with IOXWL 1, by oxygen shortage.
    double ta = 0;
    m_dry = m_wet = false;
    if (d.Crop && d.PotTra > 0) {
        const double p = DepletionFraction(d.ET0, d.DEPNR);
        const double smcr = (1.0 - p) * (s.SMFCF - s.SMW) + s.SMW;
        const double rfws = std::clamp((sm - s.SMW) / (smcr - s.SMW), 0.0, 1.0);
        double rfos = 1.0;
        // Crops differ in the air their roots need and in the days of shortage they bear;
        // see CriticalAir and OxygenDemand in CropWaterResponse.cpp.
        const double crairc = CriticalAir(d.AirFactor);
        const double smair = s.SM0 - crairc;
        if (m_site.IOXWL == 1) {
            if (sm >= smair) {
                const double days = std::max(1.0, d.OxygenDays);
                m_dsos = std::min(m_dsos + 1.0, days);
                const double rfosmx = std::clamp((s.SM0 - sm) / crairc, 0.0, 1.0);
                rfos = rfosmx + (1.0 - m_dsos / days) * (1.0 - rfosmx);
                rfos = 1.0 - (1.0 - rfos) * OxygenDemand(d.Temp);
            } else {
                m_dsos = 0;
            }
        }
        ta = d.PotTra * rfws * rfos;
        m_dry = rfws < 1.0;
        m_wet = rfos < 1.0;
    }

    // Evaporation: from surface water first, else from the soil, falling with the days since
    // the topsoil was last wetted (square root of time).
    double evw = 0, evs = 0;
    if (m_ss > SurfaceWaterFirst) {
        evw = std::min(m_ss, ew0);
    } else {
        if (m_rinPrev >= WettingRain) {
            m_dslr = 1;
            evs = es0;
        } else {
            ++m_dslr;
            evs = std::min(es0, es0 * (std::sqrt(double(m_dslr)) - std::sqrt(double(m_dslr - 1))) + m_rinPrev);
        }
    }
    // The rooted zone does not dry out below air dry (a third of the wilting point).
    const double avail = std::max(0.0, m_w - s.SMW / 3.0 * rd);
    if (ta + evs > avail) {
        const double f = (ta + evs) > 0 ? avail / (ta + evs) : 0.0;
        ta *= f;
        evs *= f;
    }

    // With groundwater: capillary rise towards a rooted zone below field capacity and drainage
    // of a high table.
    double cr = 0, drain = 0;
    if (m_site.IZT == 1) {
        const double need = s.SMFCF * rd - (m_w - ta - evs);
        if (need > 0) cr = std::min(need, CapillaryFlux(m_zt - rd, Suction(sm)));
        const double zt = GroundwaterDepth();
        if (m_site.IDRAIN == 1 && zt < m_site.DD) drain = (m_site.DD - zt) / DrainResistance;
    }
    // Percolation out of the rooted zone: at most SOPE, and no more than the soil below takes
    // (the zone down to the maximum rooting depth passes at most KSUB on to deep soil; with
    // groundwater the column of 10 m holds what it holds).
    double percMax = s.SOPE;
    if (m_site.IZT == 1)
        percMax = std::min(percMax, std::max(0.0, s.SM0 * (ColumnDepth - rd) - m_sub + cr + drain));
    else if (m_rdm - rd < 1e-9)
        percMax = std::min(percMax, s.KSUB);
    else
        percMax = std::min(percMax, std::max(0.0, s.SM0 * (m_rdm - rd) - m_wlow + s.KSUB));

    // Infiltration: rain less its non-infiltrating part, and water stored on the surface, as
    // far as the rooted zone takes it, passing on what percolates the same day, and as far as
    // the topsoil lets it through.
    const double fni = m_site.IFUNRN == 0 ? m_site.NOTINF : m_site.NOTINF * StormFraction(rain);
    m_ss -= evw;
    const double rinpre = m_ss + (1.0 - fni) * rain;
    const double rinmx = std::max(0.0, s.SM0 * rd - m_w + ta + evs + percMax - cr);
    const double rin = std::max(0.0, std::min({rinpre, rinmx, s.K0}));
    m_ss += rain - rin;
    const double runoff = std::max(0.0, m_ss - m_site.SSMAX);
    m_ss -= runoff;
    if (m_ss < 1e-12) m_ss = 0;

    // Water above field capacity percolates.
    const double perc = std::clamp(m_w + rin + cr - ta - evs - s.SMFCF * rd, 0.0, percMax);
    double loss = 0;
    if (m_site.IZT == 1) {
        drain = std::min(drain, std::max(0.0, m_sub + perc - cr - SubsoilStorage(m_site.DD, rd)));
    } else if (m_rdm - rd < 1e-9) {
        loss = perc;
    } else {
        loss = std::clamp(m_wlow + perc - s.SMFCF * (m_rdm - rd), 0.0, s.KSUB);
    }

    m_w += rin - ta - evs - perc + cr;
    if (m_site.IZT == 1) {
        m_sub += perc - cr - drain;
        m_zt = DepthFromStorage(m_sub, rd);
    } else {
        m_wlow += perc - loss;
    }

    m_rinPrev = rin;
    m_ta = ta;
    m_evs = evs;
    m_evw = evw;
    m_t.Rain += rain;
    m_t.EvapWater += evw;
    m_t.EvapSoil += evs;
    m_t.Transpiration += ta;
    m_t.Runoff += runoff;
    m_t.Lost += m_site.IZT == 1 ? drain : loss;
    m_t.Infiltration += rin;
    m_t.CapillaryRise += cr;
    m_t.Percolation += perc;
    return ta;
}
