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

    // Potential transpiration (mm/d) from the light the canopy intercepts; 0 before emergence
    // and after maturity.
    double PotentialTranspiration(const TDayWeather& w) const;
    // Fraction of the radiation that the canopy intercepts (shades the soil from evaporation).
    double SoilCover() const;
    double DEPNR() const { return m_p.DEPNR; }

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
    struct TLeafClass {
        double Weight;  // kg/ha
        double Age;     // physiological days
        double Sla;     // ha/kg
    };
    void Initialise();
    double LeafArea() const;
    void KillLeaves(double amount);
    // Stem reserves moved to the grain today (kg/ha of stem dry matter), see StemReserves.cpp.
    double StemReserveTransfer(double grso, double demand) const;
    // Grain set by the weather of the weeks before anthesis, see GrainSet.cpp.
    void RecordPreAnthesisWeather(const TDayWeather& w);
    double PhotothermalGrainFactor() const;
    double GrainRoom() const { return m_p.SOSINK * m_tagpAnthesis * m_grainSet; }

    TCropParameters m_p;
    double m_rdm;
    bool m_sown = false, m_emerged = false;
    double m_tsume = 0;
    double m_dvs = 0, m_tsum = 0;
    double m_vern = 0;
    double m_tagpAnthesis = 0;  // above-ground dry matter at anthesis (sets the storage organs' room)
    double m_reserve = -1;      // stem reserves left for the grain (kg/ha); -1 before anthesis
    double m_grainSet = 1;      // grain room relative to the crop of the reference weather
    std::deque<double> m_ptqRad, m_ptqTemp;  // radiation (MJ/m2/d) and mean temperature of the last days
    bool m_vernalised = false;
    double m_wlv = 0, m_wst = 0, m_wso = 0, m_wrt = 0;
    double m_dwlv = 0, m_dwst = 0, m_dwrt = 0;
    double m_lai = 0, m_laiexp = 0;
    double m_rd = 0;
    double m_gasst = 0, m_mrest = 0, m_transp = 0;
    std::deque<TLeafClass> m_leaves;  // oldest first
    std::deque<double> m_tmin;        // minimum temperatures of the last 7 days
    TCropRates m_rates;
};
