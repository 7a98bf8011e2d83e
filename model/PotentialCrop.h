#pragma once
// Potential crop growth: light and temperature determine growth, water and nutrients do not
// limit it. Daily time step: canopy photosynthesis by Gaussian integration over the canopy and
// the day (Goudriaan 1986, Agricultural and Forest Meteorology 38: 249-254; Goudriaan & van Laar
// 1994, Modelling Potential Crop Growth Processes), growth and maintenance respiration (Penning
// de Vries et al. 1974, Journal of Theoretical Biology 45: 339-377), leaves kept in age classes
// that die when they reach their life span.
#include <deque>
#include <limits>
#include <vector>

#include "model/Astro.h"
#include "model/CropParameters.h"
#include "model/Weather.h"

// Instantaneous canopy gross assimilation (kg CO2/ha/h) by three-point Gaussian integration
// over the canopy depth, with sunlit and shaded leaves (Goudriaan 1986; Spitters 1986).
// amax kg CO2/ha leaf/h, eff kg CO2/ha/h per J/m2/s, par in J/m2/s.
double CanopyAssimilation(double amax, double eff, double lai, double kdif, double sinb, double parDir, double parDif);

// Daily canopy gross assimilation (kg CO2/ha/d) by three-point Gaussian integration over the
// day. avrad: global radiation in J/m2/d.
double DailyGrossAssimilation(const TAstro& astro, double avrad, double amax, double eff, double lai, double kdif);
double DailyGrossAssimilation(const TDayLight& light, double amax, double eff, double lai, double kdif);

struct TCropRates {
    double GASS = 0;  // gross assimilation, kg CH2O/ha/d
    double MRES = 0;  // maintenance respiration, kg CH2O/ha/d
    double DMI = 0;   // dry matter increase, kg/ha/d
    double TRA = 0;   // potential transpiration, mm/d
};

class TPotentialCrop {
public:
    TPotentialCrop(const TCropParameters& p, double maxRootDepth);

    // Sown: waits for its temperature sum to emerge. Emerged: starts at once.
    void Sow();
    void Emerge();

    // One day. transpirationRatio: actual over potential transpiration of the day (1 without
    // water shortage); it scales gross assimilation down and lets leaves die of drought.
    // maxDmi: the dry matter increase of the potential crop on the same day, which a crop
    // short of water does not exceed.
    void Step(const TDayWeather& w, const TAstro& astro, double transpirationRatio = 1.0,
              double maxDmi = std::numeric_limits<double>::infinity());
    // The same with the day's light worked out before (DayLight of the day and its radiation).
    void Step(const TDayWeather& w, const TDayLight& light, double transpirationRatio = 1.0,
              double maxDmi = std::numeric_limits<double>::infinity());

    // The fraction of the transpirable soil water (between wilting point and field capacity)
    // left in the rooted zone, for the next Step; 1 (the default) for a crop without drought.
    void SetTranspirableWater(double fraction) { m_ftsw = fraction; }
    // Depth (cm) of moist soil below the roots that they can grow into on the next Step;
    // without a limit (the default) they grow at their maximum rate.
    void SetRootRoom(double cm) { m_rootRoom = cm; }

    // Potential transpiration (mm/d) from the light the canopy intercepts; 0 before emergence
    // and after maturity.
    double PotentialTranspiration(const TDayWeather& w) const;
    // Fraction of the radiation that the canopy intercepts (shades the soil from evaporation).
    double SoilCover() const;
    double DEPNR() const { return m_p.DEPNR; }

    // What a day's growth takes from the crop's tables and the weather (and nothing else): the
    // same on the same day for the same development stage.
    struct TDayTerms {
        double Dtsum = 0, Amax = 0, Kdif = 0, Eff = 0, Tmnf = 0, Rfse = 0, Q10f = 0;
        double Fr = 0, Fl = 0, Fs = 0, Fo = 0, Cvf = 0, Rdrrt = 0, Rdrst = 0, Slat = 0;
    };
    // A day of a crop: its development stage and leaf area, the terms of that stage and the
    // canopy assimilation of those leaves (kg CO2/ha/d).
    struct TDayRecord {
        double Dvs = -1, Lai = -1, Dtga = 0;
        TDayTerms Terms;
    };
    // Keeps each day from now on in `days`, by day of the season.
    void Record(std::vector<TDayRecord>* days) { m_recordOut = days; }
    // Takes a day's terms from `days` (recorded by a crop of the same parameters on the same
    // days) when this crop has the development stage they were worked out for, which does not
    // depend on water, and the canopy assimilation when it has the same leaf area too: the
    // water-limited crop keeps the potential crop's leaves until it first lacks water.
    void Follow(const std::vector<TDayRecord>* days) { m_recordIn = days; }

    bool Sown() const { return m_sown; }
    bool Emerged() const { return m_emerged; }
    bool Mature() const { return m_emerged && m_dvs >= m_p.DVSEND; }
    bool Flowered() const { return m_emerged && m_dvs >= 1.0; }
    double DVS() const { return m_dvs; }
    double TSUM() const { return m_tsum; }
    double VERN() const { return m_vern; }  // vernalisation days accumulated
    bool Vernalised() const { return m_vernalised; }
    double LAI() const { return m_lai; }
    double WLV() const { return m_wlv; }
    double WST() const { return m_wst; }
    double WSO() const { return m_wso; }
    double WRT() const { return m_wrt; }
    double TWLV() const { return m_wlv + m_dwlv; }
    double TWST() const { return m_wst + m_dwst; }
    double TWSO() const { return m_wso; }
    double TWRT() const { return m_wrt + m_dwrt; }
    double TAGP() const { return TWLV() + TWST() + TWSO(); }
    double RootDepth() const { return m_rd; }
    double GASST() const { return m_gasst; }
    double MREST() const { return m_mrest; }
    double TRANSP() const { return m_transp; }
    const TCropRates& Rates() const { return m_rates; }

private:
    // The leaf classes, oldest first, as three arrays: the daily loops run through them in order.
    // Their weight and area are summed from the oldest class on; while the older classes stay
    // as they are, a new class adds to the sums of the day before, which is the same sum.
    class TLeafClasses {
    public:
        bool empty() const { return m_first == m_weight.size(); }
        void clear()
        {
            m_weight.clear(), m_age.clear(), m_sla.clear();
            m_first = 0;
            m_summed = false;
        }
        // Room for n classes, so that the arrays do not grow a class at a time.
        void reserve(std::size_t n) { m_weight.reserve(n), m_age.reserve(n), m_sla.reserve(n); }
        void push_back(double weight, double age, double sla)
        {
            m_weight.push_back(weight), m_age.push_back(age), m_sla.push_back(sla);
            if (m_summed) {
                m_sumWeight += weight;
                m_sumArea += weight * sla;
            }
        }
        void pop_front()
        {
            m_summed = false;
            // The dead classes' room is given back now and then, not on every death.
            if (++m_first >= 32 && 2 * m_first >= m_weight.size()) {
                m_weight.erase(m_weight.begin(), m_weight.begin() + m_first);
                m_age.erase(m_age.begin(), m_age.begin() + m_first);
                m_sla.erase(m_sla.begin(), m_sla.begin() + m_first);
                m_first = 0;
            }
        }
        double FrontWeight() const { return m_weight[m_first]; }
        void SetFrontWeight(double w)
        {
            m_summed = false;
            m_weight[m_first] = w;
        }
        double FrontAge() const { return m_age[m_first]; }
        void AddAge(double days)
        {
            double* age = m_age.data();
            for (std::size_t k = m_first, n = m_age.size(); k < n; ++k)
                age[k] += days;
        }
        // The leaf weight (kg/ha) and leaf area index.
        void Sums(double& weight, double& area)
        {
            if (!m_summed) {
                double w = 0, a = 0;
                for (std::size_t k = m_first, n = m_weight.size(); k < n; ++k) {
                    w += m_weight[k];
                    a += m_weight[k] * m_sla[k];
                }
                m_sumWeight = w, m_sumArea = a;
                m_summed = true;
            }
            weight = m_sumWeight, area = m_sumArea;
        }

    private:
        std::vector<double> m_weight, m_age, m_sla;  // kg/ha, physiological days, ha/kg
        std::size_t m_first = 0;                     // classes before it are dead
        bool m_summed = false;                       // the sums hold the living classes
        double m_sumWeight = 0, m_sumArea = 0;
    };
    void Initialise();
    // The day's terms and canopy assimilation, taken from the crop followed where they can be.
    const TDayRecord& Today(std::size_t day, const TDayLight& light, double temp, double dtemp, double tminra);
    double LeafArea();
    void KillLeaves(double amount);
    // Stem reserves moved to the grain today (kg/ha of stem dry matter), see StemReserves.cpp.
    double StemReserveTransfer(double grso, double demand) const;
    double ReserveToGrain(double reserve) const;  // grain dry matter from stem reserves (kg/ha)
    static constexpr double ReserveGlucose = 180.0 / 162.0;  // kg hexose per kg of reserve
    // Leaf expansion relative to a crop without drought (0..1), see LeafExpansion.cpp.
    double LeafExpansion() const;
    // Grain set by the weather of the weeks before anthesis, see GrainSet.cpp.
    void RecordPreAnthesisWeather(const TDayWeather& w);
    double PhotothermalGrainFactor() const;
    // Ear number by the temperature sum of the tillering phase, see GrainSet.cpp.
    double TilleringGrainFactor() const;
    double GrainRoom() const { return m_p.SOSINK * m_tagpAnthesis * m_grainSet; }

    TCropParameters m_p;
    double m_rdm;
    bool m_sown = false, m_emerged = false;
    double m_tsume = 0;
    double m_dvs = 0, m_tsum = 0;
    double m_vern = 0;
    double m_tagpAnthesis = 0;  // above-ground dry matter at anthesis (sets the storage organs' room)
    double m_reserve = -1;      // stem reserves left for the grain (kg/ha); -1 before anthesis
    double m_grainSet = 1;      // grain room relative to SOSINK: by the weather before anthesis and the ears
    double m_tsumTiller = -1;   // temperature sum from emergence to TILDVS (degC d); -1 before it
    double m_ftsw = 1;          // fraction of transpirable soil water in the rooted zone
    double m_rootRoom = std::numeric_limits<double>::infinity();  // moist soil below the roots (cm)
    std::deque<double> m_ptqRad, m_ptqTemp;  // radiation (MJ/m2/d) and mean temperature of the last days
    bool m_vernalised = false;
    double m_wlv = 0, m_wst = 0, m_wso = 0, m_wrt = 0;
    double m_dwlv = 0, m_dwst = 0, m_dwrt = 0;
    double m_lai = 0, m_laiexp = 0;
    double m_rd = 0;
    double m_gasst = 0, m_mrest = 0, m_transp = 0;
    TLeafClasses m_leaves;
    double m_tmin[7] = {};  // minimum temperatures of the last 7 days, oldest first
    int m_tminCount = 0;
    TCropRates m_rates;
    std::size_t m_day = 0;  // days stepped
    TDayRecord m_today;
    std::size_t m_segment[10] = {};  // where the stage lay in the tables by stage the day before
    std::vector<TDayRecord>* m_recordOut = nullptr;
    const std::vector<TDayRecord>* m_recordIn = nullptr;
    struct TCover {
        double Dvs = -1, Lai = -1, Value = 0;
    };
    mutable TCover m_cover;  // SoilCover() of the state it was last worked out for
};
