#pragma once
// The daily soil water balance of water-limited production, in cm of water.
//
// Without groundwater (IZT 0) the soil down to the maximum rooting depth has two
// compartments, the rooted zone and the zone below it that the roots will reach; water that
// percolates beyond the maximum rooting depth is lost to deep soil ("free drainage"; a
// capacity-type balance, Hillel 1998, Environmental Soil Physics, Academic Press, ch. 16).
//
// With groundwater (IZT 1) the soil column of 10 m below the surface is closed at its bottom;
// below the rooted zone the soil is at equilibrium with the groundwater table (the retention
// curve SMTAB gives the moisture at each height above the table), capillary rise is the
// steady upward flow from the table to the rooted zone through the conductivity curve
// CONTAB (Rijtema 1965, Soil moisture forecasting, ICW Nota 513), and drains (IDRAIN 1) take
// water when the table stands above the drainage depth DD.
#include <string>
#include <vector>

#include "model/CropParameters.h"

class TDataFile;

struct TSoilParameters {
    std::string Description;
    double SMW = 0, SMFCF = 0, SM0 = 0, CRAIRC = 0;  // wilting point, field capacity, saturation, critical air
    double K0 = 0, SOPE = 0, KSUB = 0;               // cm/d
    TTable SMTAB, CONTAB;                            // by pF: moisture (cm3/cm3), 10-log conductivity (cm/d)
    static TSoilParameters Read(const TDataFile& soil);
};

struct TSiteWater {
    int IZT = 0, IFUNRN = 0, IDRAIN = 0, IOXWL = 0;
    double SSMAX = 0, SSI = 0, WAV = 20, SMLIM = 0, NOTINF = 0, ZTI = 999, DD = 20;
};

// Seasonal totals of every flow (cm) and the states at the start.
struct TWaterTotals {
    double Rain = 0, Irrigation = 0, EvapWater = 0, EvapSoil = 0, Transpiration = 0, Runoff = 0, Lost = 0;
    double Infiltration = 0, AddedByRoots = 0, CapillaryRise = 0, Percolation = 0;
    double InitSystem = 0, InitSurface = 0, InitRoot = 0;
};

struct TWaterDay {
    double Rain = 0;       // cm/d
    double ET0 = 0;        // cm/d
    double PotTra = 0;     // potential transpiration of the crop, cm/d
    double SoilCover = 0;  // fraction of the radiation that the canopy intercepts
    double DEPNR = 4.5;    // crop group number for soil water depletion
    bool Crop = false;     // a transpiring crop stands on the field
    double RootDepth = 0;  // cm, today
    double AirFactor = 1;  // the crop's factor on the critical air content (CRAIRF)
    double OxygenDays = 4; // days of oxygen shortage until its effect is full (OXDAYS)
    double Temp = 15;      // mean air temperature (degC): roots need less oxygen in the cold
};

class TSoilWater {
public:
    static constexpr double ColumnDepth = 1000.0;  // cm, the closed column with groundwater

    // rdi: rooting depth at the start, rdm: maximum rooting depth (cm).
    TSoilWater(const TSoilParameters& soil, const TSiteWater& site, double rdi, double rdm);

    // One day. Returns the actual transpiration (cm/d).
    double Step(const TWaterDay& d);

    double SM() const { return m_rd > 0 ? m_w / m_rd : 0.0; }
    double RootDepth() const { return m_rd; }
    double SurfaceStorage() const { return m_ss; }
    double GroundwaterDepth() const;                              // cm below the surface
    double Available() const { return m_w - m_soil.SMW * m_rd; }  // in the rooted zone
    double Reserve() const;                                       // in and below the rooted zone
    double LastTranspiration() const { return m_ta; }
    double LastEvaporation() const { return m_evs + m_evw; }  // soil and water surface, cm/d
    // Depth (cm) of soil below the roots wetter than the wilting point, into which roots grow.
    double WetDepthBelowRoots() const;
    bool WaterStress() const { return m_dry; }
    bool WetStress() const { return m_wet; }

    const TWaterTotals& Totals() const { return m_t; }
    double SystemWater() const;  // rooted zone and below: to RDM, or the 10 m column
    double RootWater() const { return m_w; }
    double CheckSumSystem() const;
    double CheckSumRoot() const;

    // Critical soil moisture below which transpiration is reduced: the fraction of available
    // water that can be depleted before stress, by crop group and evaporative demand
    // (Doorenbos & Kassam 1979, Yield Response to Water).
    static double DepletionFraction(double et0cm, double depnr);

private:
    double Equilibrium(double height) const;  // cumulative water of the profile above the table
    double CriticalAir(double cropFactor) const;  // the crop's critical air content (cm3/cm3)
    static double OxygenDemand(double temp);       // relative oxygen demand of roots (0..1)
    double SubsoilStorage(double zt, double rd) const;
    double DepthFromStorage(double s, double rd) const;
    double CapillaryFlux(double distance, double suction) const;
    double Suction(double sm) const;  // cm, from the retention curve
    void GrowRoots(double rd);
    double NewlyRootedWater(double layer) const;  // water of the next `layer` cm below the roots

    TSoilParameters m_soil;
    TSiteWater m_site;
    double m_rdm;
    double m_rd;
    double m_w = 0;     // rooted zone
    double m_wlow = 0;  // between the rooting depth and the maximum rooting depth (no groundwater)
    double m_sub = 0;   // below the rooted zone down to 10 m (groundwater)
    double m_zt = 999;  // groundwater depth
    double m_ss = 0;
    int m_dslr = 1;        // days since the topsoil was last wetted
    double m_rinPrev = 0;  // infiltration of the day before
    double m_dsos = 0;     // consecutive days of oxygen shortage
    double m_ta = 0, m_evs = 0, m_evw = 0;
    bool m_dry = false, m_wet = false;
    std::vector<double> m_cum;  // cumulative moisture by cm above the table (groundwater)
    TWaterTotals m_t;
};
