#pragma once
// The parameters of one crop, read from its crop data file with their physical ranges.
// Names follow the usual notation of the crop physiology literature (Goudriaan & van Laar 1994).
#include <string>
#include <vector>

class TDataFile;

// A table y(x) interpolated linearly, constant beyond its ends.
class TTable {
public:
    TTable() = default;
    explicit TTable(std::vector<double> xy) : m_xy(std::move(xy))
    {
        for (std::size_t i = 2; i + 1 < m_xy.size(); i += 2)
            if (!(m_xy[i - 2] < m_xy[i])) m_increasing = false;
    }
    // Inline: the crop looks up some fifteen tables a day.
    double operator()(double x) const
    {
        const double* xy = m_xy.data();
        const std::size_t n = m_xy.size();
        if (n < 2) return 0.0;
        if (x <= xy[0]) return xy[1];
        for (std::size_t i = 2; i + 1 < n; i += 2)
            if (x <= xy[i]) return Between(i, x);
        return xy[n - 1];
    }
    // The same, first trying the segment where the x of the last call lay (`segment`, which
    // the call updates): a crop looks its tables up by a development stage that moves slowly.
    double operator()(double x, std::size_t& segment) const
    {
        const std::size_t i = segment;
        // With x increasing, the first x value of the table not below x is that segment's end.
        if (m_increasing && i >= 2 && i + 1 < m_xy.size() && m_xy[i - 2] < x && x <= m_xy[i]) return Between(i, x);
        const double* xy = m_xy.data();
        const std::size_t n = m_xy.size();
        if (n < 2) return 0.0;
        if (x <= xy[0]) return xy[1];
        for (std::size_t k = 2; k + 1 < n; k += 2)
            if (x <= xy[k]) return Between(segment = k, x);
        return xy[n - 1];
    }
    bool empty() const { return m_xy.empty(); }

private:
    // Linear between the points i - 2 and i.
    double Between(std::size_t i, double x) const
    {
        const double x0 = m_xy[i - 2], y0 = m_xy[i - 1], x1 = m_xy[i], y1 = m_xy[i + 1];
        return y0 + (y1 - y0) * (x - x0) / (x1 - x0);
    }
    std::vector<double> m_xy;
    bool m_increasing = true;  // the x values rise
};

struct TCropParameters {
    std::string Description;
    double LATMIN = -90, LATMAX = 90;  // latitudes (degrees N) of the region the values were set for
    // Phenology
    double TBASEM = 0, TEFFMX = 0, TSUMEM = 0;  // emergence: base, maximum effective temperature, sum
    int IDSL = 0;                               // 0 temperature only, 1 with day length before anthesis
    double DLO = 0, DLC = 0;                    // optimum and critical day length (h)
    double TSUM1 = 0, TSUM2 = 0;                // emergence to anthesis, anthesis to maturity (degree days)
    TTable DTSMTB;                              // daily temperature sum increase by mean temperature
    double DVSI = 0, DVSEND = 2;                // development stage at emergence and at maturity
    // Vernalisation of winter cereals: until VERSAT vernalisation days have accumulated
    // (VERRTB: days per day by mean temperature) development before anthesis slows by the
    // fraction reached beyond VERBAS; from stage VERDVS on it no longer acts. VERSAT 0:
    // no requirement.
    double VERSAT = 0, VERBAS = 0, VERDVS = 0.3;
    TTable VERRTB;
    // Initial state and leaf area
    double TDWI = 0, LAIEM = 0, RGRLAI = 0;  // initial dry weight, LAI at emergence, max relative LAI growth
    TTable SLATB;                            // specific leaf area by DVS (ha/kg)
    double SPAN = 0, TBASE = 0;              // leaf life span (d at 35 degC), base temperature of ageing
    // Assimilation
    TTable KDIFTB, EFFTB, AMAXTB, TMPFTB, TMNFTB;
    // Conversion and respiration
    double CVL = 0, CVO = 0, CVR = 0, CVS = 0;
    double Q10 = 2, RML = 0, RMO = 0, RMR = 0, RMS = 0;
    TTable RFSETB;
    // Partitioning
    TTable FRTB, FLTB, FSTB, FOTB;
    double SOSINK = 0;  // storage organ room per kg above-ground dry matter at anthesis; 0: no limit
    double STMRES = 0;  // fraction of the stem dry matter at anthesis that is reserve for the grain; 0: none
    // Photothermal quotient (MJ/m2/d per degC, 30 days before anthesis) at which SOSINK holds;
    // 0: the grain room does not depend on it.
    double PTQREF = 0;
    // Ear number: the temperature sum from emergence to TILDVS, the development stage at which
    // the stem elongates, at which SOSINK holds (degC d); a crop with fewer degree days to form
    // tillers carries fewer ears. 0: the grain room does not depend on it.
    double TSUMTL = 0, TILDVS = 0.25;
    // Death
    TTable RDRRTB, RDRSTB;
    // Roots and transpiration
    double RDI = 0, RRI = 0, RDMCR = 0;
    double CFET = 1;
    double DEPNR = 4.5;  // crop group for soil water depletion (1 sensitive .. 5 tolerant)
    // Fraction of the transpirable soil water below which leaf expansion slows, in proportion
    // to what is left; 0: leaf expansion does not respond to the soil directly.
    double FTSWLE = 0;
    // Oxygen shortage: factor on the soil's critical air content (larger: the crop needs more
    // air), and the days of shortage after which its effect is full.
    double CRAIRF = 1.0, OXDAYS = 4.0;

    // Throws EModelError naming the file, line and variable.
    static TCropParameters Read(const TDataFile& f);
};
