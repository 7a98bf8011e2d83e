import os
import sys
out = sys.argv[1] if len(sys.argv) > 1 else "data/cropd"
os.makedirs(out, exist_ok=True)
COMMON_SRC = """* Sources of the parameter values (crop physiology literature):
*  [B] Estimated within the ranges published for the crop: phenology, leaf area, partitioning
*      and senescence (Hay, R.K.M., Porter, J.R. (2006). The Physiology of Crop Yield, 2nd ed.
*      Blackwell, Oxford; Evans, L.T. (1993). Crop Evolution, Adaptation and Yield. Cambridge
*      University Press).
*  [H] Estimated within published ranges of plant properties (specific leaf and stem area,
*      rooting depth and its growth rate), as [B].
*  [P] Penning de Vries, F.W.T., Brunsting, A.H.M., van Laar, H.H. (1974). Products,
*      requirements and efficiency of biosynthesis: a quantitative approach. Journal of
*      Theoretical Biology 45: 339-377 (conversion efficiencies); Penning de Vries, F.W.T. (1975).
*      The cost of maintenance processes in plant cells. Annals of Botany 39: 77-92.
*  [G] Goudriaan, J., van Laar, H.H. (1994). Modelling Potential Crop Growth Processes. Kluwer,
*      Dordrecht (light use, Q10, canopy assimilation).
*  [R] Blum, A. (1998). Improving wheat grain filling under stress by stem reserve
*      mobilisation. Euphytica 100: 77-83; Gebbing, T., Schnyder, H. (1999). Pre-anthesis
*      reserve utilization for protein and carbohydrate synthesis in grains of wheat. Plant
*      Physiology 121: 871-878 (stem reserves of cereals moved to the grain after anthesis).
*  [W] Wesseling, J., van Wijk, W.R. (1957). Soil physical conditions in relation to drain depth.
*      In: Drainage of Agricultural Lands, Agronomy 7: 461-504 (critical air content);
*      Kozlowski, T.T. (1984). Flooding and Plant Growth. Academic Press; Setter, T.L., Waters, I.
*      (2003). Plant and Soil 253: 1-34 (potato most sensitive to waterlogging, sugar beet and
*      maize sensitive, the small-grain cereals bear several days).
*  [SM] Sadras, V.O., Milroy, S.P. (1996). Soil-water thresholds for the responses of leaf
*      expansion and gas exchange: a review. Field Crops Research 47: 253-266 (leaves expand
*      more slowly once some 0.6 of the transpirable soil water is left, before transpiration
*      falls); Hsiao, T.C. (1973). Plant responses to water stress. Annual Review of Plant
*      Physiology 24: 519-570.
*  [T] Darwinkel, A. (1978). Patterns of tillering and grain production of winter wheat at a
*      wide range of plant densities. Netherlands Journal of Agricultural Science 26: 383-398;
*      Spink, J.H. et al. (2000). Effect of sowing date on plant density of winter wheat. Annals
*      of Applied Biology 137: 179-188 (tillers form from emergence to stem elongation, so a late
*      crop carries fewer ears; fewer shoots are partly made up by more grains per ear).
*  Values marked (cal) were adjusted within published ranges so that potential yields at
*  De Bilt 2001-2020 match Dutch potential yield levels.
*
* Layout: NAME = value, blanks around "="; tables x1, y1, x2, y2, ... continue on lines that
* start with a number. Lines starting with "*" are comments.
"""
def table(name, pairs, unit):
    lines = [f"* {unit}"]
    first = True
    for i, (x, y) in enumerate(pairs):
        sep = "," if i < len(pairs) - 1 else ""
        val = f"{x:g}, {y:g}{sep}"
        lines.append((f"{name:<6} = " if first else " " * 9) + val)
        first = False
    return lines

# QUEFTS (Janssen et al. 1990, Geoderma 46: 299-318): storage organ dry matter per kg of nutrient
# taken up at maximum accumulation (A) and maximum dilution (D), and the uptake below which no
# storage organ forms (R). Maize as in Janssen et al. (1990); wheat and barley of the order
# published for wheat (Pathak et al. 2003, Field Crops Res. 80: 223-234); potato and sugar beet
# estimated (est) from the ranges of nutrient concentrations of the whole crop.
QUEFTS = {
    "MAIZE.CRP": ("30", "70", "200", "600", "30", "120", "Janssen et al. 1990"),
    "WWHEAT.CRP": ("28", "62", "140", "450", "24", "96", "Pathak et al. 2003"),
    "SBARLEY.CRP": ("28", "62", "140", "450", "24", "96", "as wheat, Pathak et al. 2003"),
    "POTATO.CRP": ("50", "130", "380", "1000", "35", "100", "est"),
    "SUGBEET.CRP": ("70", "180", "450", "1100", "45", "140", "est"),
    "SUGBEETSP.CRP": ("70", "180", "450", "1100", "45", "140", "est"),
    "MAIZESP.CRP": ("30", "70", "200", "600", "30", "120", "Janssen et al. 1990"),
    "WWHEATSP.CRP": ("28", "62", "140", "450", "24", "96", "Pathak et al. 2003"),
    "BARLEYSP.CRP": ("28", "62", "140", "450", "24", "96", "as wheat, Pathak et al. 2003"),
}

def nutrient_params(fname):
    na, nd, pa, pd, ka, kd, src = QUEFTS[fname]
    return [("#", f"Nutrient use (QUEFTS), storage organ dry matter per kg uptake [{src}]"),
            ("QNA", na, "kg/kg N at maximum accumulation"), ("QND", nd, "kg/kg N at maximum dilution"),
            ("QPA", pa, "kg/kg P at maximum accumulation"), ("QPD", pd, "kg/kg P at maximum dilution"),
            ("QKA", ka, "kg/kg K at maximum accumulation"), ("QKD", kd, "kg/kg K at maximum dilution"),
            ("QNR", "5.0", "uptake of N without storage organ yield (kg/ha)"),
            ("QPR", "0.4", "uptake of P without storage organ yield (kg/ha)"),
            ("QKR", "2.0", "uptake of K without storage organ yield (kg/ha)")]

# Vernalisation (winter cereals): rate by mean temperature from the cardinal temperatures of
# Porter & Gawith (1999, European Journal of Agronomy 10: 23-36: minimum -1.3, optimum 4.9,
# maximum 15.7 degC), taken as full over a plateau between 0 and 7 degC around that optimum;
# saturation and base in days as in Wang & Engel (1998, Agricultural Systems 58: 1-24).
VERRTB_WHEAT = [(-4, 0), (-1.3, 0), (0, 1), (7, 1), (15.7, 0), (20, 0)]

def vern_params(sat, base, dvs, src):
    if sat == 0:
        return [("#", "Vernalisation: none needed"),
                ("VERSAT", "0.0", "vernalisation days needed (0: no requirement)"),
                ("VERBAS", "0.0", "vernalisation days before development starts"),
                ("VERDVS", "0.0", "development stage from which vernalisation no longer acts"),
                ("VERRTB", [(-10, 0), (40, 0)], "vernalisation days per day by mean temperature (degC; d/d)")]
    return [("#", f"Vernalisation [{src}]"),
            ("VERSAT", f"{sat:.1f}", "vernalisation days at which the need is met (d)"),
            ("VERBAS", f"{base:.1f}", "vernalisation days before development starts (d)"),
            ("VERDVS", f"{dvs:.2f}", "development stage from which vernalisation no longer acts"),
            ("VERRTB", VERRTB_WHEAT, "vernalisation days per day by mean temperature (degC; d/d)")]

PARAMS = {}

def override(params, changes):
    """A copy of a crop's parameters with some values (name: value or table) changed."""
    out = []
    for item in params:
        if item[0] in changes:
            new = changes[item[0]]
            item = (item[0], new[0], new[1]) if isinstance(new, tuple) else (item[0], new, item[2])
        out.append(item)
    return out

def crop(fname, desc, notes, params, vern=(0, 0, 0, ""), region=(50.5, 53.5, "the Netherlands")):
    PARAMS[fname] = list(params)
    params = [("#", f"Region the values were set for: {region[2]} (the model warns beyond 5 degrees of it)"),
              ("LATMIN", f"{region[0]:.1f}", "southern latitude of the region (degrees N)"),
              ("LATMAX", f"{region[1]:.1f}", "northern latitude of the region (degrees N)")] + list(params)
    at = next(i for i, p in enumerate(params) if p[0] == "DVSEND") + 1
    params[at:at] = vern_params(*vern)
    if not any(p[0] == "PTQREF" for p in params):
        at = next(i for i, p in enumerate(params) if p[0] == "SOSINK") + 1
        params[at:at] = [("PTQREF", "0.0", "photothermal quotient at which SOSINK holds (0: the grain room does not depend on it)")]
    if not any(p[0] == "TSUMTL" for p in params):
        at = next(i for i, p in enumerate(params) if p[0] == "PTQREF") + 1
        params[at:at] = [("TSUMTL", "0.0", "temperature sum from emergence to stem elongation at which SOSINK holds (0: the ear number does not depend on it)"),
                         ("TILDVS", "0.25", "development stage at which the stem elongates (not used while TSUMTL is 0)")]
    if not any(p[0] == "FTSWLE" for p in params):
        at = next(i for i, p in enumerate(params) if p[0] == "DEPNR") + 1
        params[at:at] = [("FTSWLE", "0.60", "fraction of the transpirable soil water below which leaf expansion slows [SM]")]
    params += nutrient_params(fname)
    L = [f"** SEMORA crop data file: {desc}", f"CRPNAM='{desc}'"]
    L += COMMON_SRC.rstrip("\n").split("\n")
    L += ["*"] + [f"* {n}" for n in notes] + ["*"]
    for item in params:
        if item[0] == "#":
            L += ["*", f"* {item[1]}"]
        elif isinstance(item[1], list):
            L += table(item[0], item[1], item[2])
        else:
            name, val, comment = item
            L.append(f"{name:<6} = {val:<10} ! {comment}")
    with open(os.path.join(out, fname), "w", newline="") as f:
        f.write("\r\n".join(L) + "\r\n")

def shares(xs, fl, fo, src="B"):
    """Leaves, stems and storage organs on the same development stages: stems take the rest, so
    the three always add up to one."""
    fs = [round(1 - a - b, 4) for a, b in zip(fl, fo)]
    return [("FLTB", list(zip(xs, fl)), "fraction of above-ground dry matter to leaves"),
            ("FSTB", list(zip(xs, fs)), "fraction of above-ground dry matter to stems"),
            ("FOTB", list(zip(xs, fo)), "fraction of above-ground dry matter to storage organs")]

def sink(value, src=""):
    if value == 0:
        return ("SOSINK", "0.0", "storage organ room per kg above-ground dry matter at anthesis (0: not limited)")
    return ("SOSINK", f"{value:.2f}", f"storage organ room per kg above-ground dry matter at anthesis: the grain number is set before anthesis {src}")

def reserves(value, src="[R]"):
    """Stem reserves: the part of the stem dry matter at anthesis that is carbohydrate the grain
    can draw on when the day's assimilates fall short of what it would take without drought."""
    if value == 0:
        return ("STMRES", "0.0", "fraction of the stem dry matter at anthesis moved to the storage organs under stress (0: none)")
    return ("STMRES", f"{value:.2f}", f"fraction of the stem dry matter at anthesis that is reserve for the grain under stress {src}")

def oxygen(factor, days):
    """Oxygen shortage [W]: factor on the soil's critical air content and days until the full effect."""
    return [("CRAIRF", f"{factor:.1f}", "factor on the critical air content of the soil: air the roots need [W]"),
            ("OXDAYS", f"{days:.0f}", "days of oxygen shortage until its effect is full [W]")]

def common_tail(cvl, cvo, cvr, cvs, rml, rmo, rmr, rms, src):
    return [
        ("#", f"Conversion of assimilates into dry matter (kg/kg) and maintenance respiration [{src}]"),
        ("CVL", f"{cvl:.3f}", "efficiency of conversion into leaves"),
        ("CVO", f"{cvo:.3f}", "efficiency of conversion into storage organs"),
        ("CVR", f"{cvr:.3f}", "efficiency of conversion into roots"),
        ("CVS", f"{cvs:.3f}", "efficiency of conversion into stems"),
        ("Q10", "2.0", "relative increase of respiration per 10 degC"),
        ("RML", f"{rml:.4f}", "maintenance respiration of leaves (kg CH2O/kg/d)"),
        ("RMO", f"{rmo:.4f}", "maintenance respiration of storage organs (kg CH2O/kg/d)"),
        ("RMR", f"{rmr:.4f}", "maintenance respiration of roots (kg CH2O/kg/d)"),
        ("RMS", f"{rms:.4f}", "maintenance respiration of stems (kg CH2O/kg/d)"),
        ("RFSETB", [(0, 1), (2, 1)], "reduction of maintenance with senescence, by development stage"),
    ]

# Winter wheat
crop("WWHEAT.CRP", "Winter wheat, Netherlands",
     ["Winter wheat, sown in autumn; day length slows development before anthesis [B], [H]."],
     [("#", "Emergence and phenology [B]"),
      ("TBASEM", "0.0", "lower threshold temperature for emergence (degC)"),
      ("TEFFMX", "30.0", "maximum effective temperature for emergence (degC)"),
      ("TSUMEM", "120.0", "temperature sum from sowing to emergence (degC d)"),
      ("IDSL", "1", "development depends on temperature and day length"),
      ("DLO", "16.0", "optimum day length for development (h)"),
      ("DLC", "8.0", "critical day length, lower threshold (h)"),
      ("TSUM1", "950.0", "temperature sum from emergence to anthesis (degC d) (cal)"),
      ("TSUM2", "1150.0", "temperature sum from anthesis to maturity (degC d) (cal)"),
      ("DTSMTB", [(0, 0), (30, 30), (45, 30)], "daily increase of the temperature sum by mean temperature (degC; degC d/d)"),
      ("DVSI", "0.0", "development stage at emergence"),
      ("DVSEND", "2.0", "development stage at maturity"),
      ("#", "Initial values and leaf area [B]"),
      ("TDWI", "210.0", "initial total crop dry weight (kg/ha)"),
      ("LAIEM", "0.1365", "leaf area index at emergence (ha/ha)"),
      ("RGRLAI", "0.00817", "maximum relative increase of leaf area index (ha/ha/d per degC)"),
      ("SLATB", [(0, 0.00212), (0.5, 0.00212), (2, 0.00212)], "specific leaf area by development stage (ha/kg)"),
      ("SPAN", "35.0", "life span of leaves growing at 35 degC (d) (cal)"),
      ("TBASE", "0.0", "lower threshold temperature for ageing of leaves (degC)"),
      ("#", "Assimilation [B], [G]"),
      ("KDIFTB", [(0, 0.6), (2, 0.6)], "extinction coefficient for diffuse visible light by development stage"),
      ("EFFTB", [(0, 0.45), (40, 0.45)], "light use efficiency of single leaves by mean temperature (kg CO2/ha/h per J/m2/s)"),
      ("AMAXTB", [(0, 35.83), (1, 35.83), (1.3, 35.83), (2, 4.48)], "maximum leaf CO2 assimilation by development stage (kg/ha/h)"),
      ("TMPFTB", [(0, 0.03), (10, 0.6), (15, 1), (25, 1), (35, 0)], "reduction factor of maximum assimilation by daytime temperature"),
      ("TMNFTB", [(0, 0), (3, 1)], "reduction of gross assimilation by low minimum temperature (7-day mean)"),
      *common_tail(0.685, 0.709, 0.694, 0.662, 0.03, 0.01, 0.015, 0.015, "B, P"),
      ("#", "Partitioning of dry matter by development stage (fractions) [B]"),
      ("FRTB", [(0, 0.5), (0.1, 0.5), (0.2, 0.4), (0.35, 0.22), (0.4, 0.17), (0.5, 0.13), (0.7, 0.07), (0.9, 0.03), (1.2, 0), (2, 0)], "fraction of total dry matter to roots"),
      *shares([0, 0.1, 0.25, 0.5, 0.646, 0.75, 0.95, 1, 2], [0.65, 0.65, 0.7, 0.5, 0.25, 0.15, 0, 0, 0],
              [0, 0, 0, 0, 0, 0.2, 0.7, 1, 1]),  # ears from DVS 0.65, some 20 % of the crop at anthesis (cal)
      sink(0.72, "(Fischer 1985, J. Agric. Sci. 105: 447-461) (cal)"),
      ("PTQREF", "1.90", "photothermal quotient of the 30 days before anthesis at which SOSINK holds; the grain room changes with it (MJ/m2/d per degC; Fischer 1985) (cal)"),
      # Ears: tillers form from emergence to stem elongation; a mid-October sowing at De Bilt
      # (2000-2019) has some 950 degC d for them, a month's later sowing some 30 % fewer [T].
      ("TSUMTL", "950.0", "temperature sum from emergence to stem elongation at which SOSINK holds: fewer degree days of tillering, fewer ears (degC d; mid-October sowing at De Bilt) [T] (cal)"),
      ("TILDVS", "0.25", "development stage at which the stem elongates and tillering ends: the stems take a growing share from it [B], [T]"),
      reserves(0.30),
      ("#", "Death rates by development stage (1/d) [B]"),
      ("RDRRTB", [(0, 0), (1.5, 0), (1.5001, 0.02), (2, 0.02)], "relative death rate of roots"),
      ("RDRSTB", [(0, 0), (1.5, 0), (1.5001, 0.02), (2, 0.02)], "relative death rate of stems"),
      ("#", "Rooting and transpiration [B], [H]"),
      ("RDI", "10.0", "initial rooting depth (cm)"),
      ("RRI", "1.2", "maximum daily increase of rooting depth (cm/d)"),
      ("RDMCR", "125.0", "maximum rooting depth of the crop (cm)"),
      ("CFET", "1.0", "correction factor of transpiration relative to the reference crop"),
      ("DEPNR", "4.5", "crop group number for soil water depletion"),
      *oxygen(1.0, 6),
     ], vern=(50, 10, 0.3, "Porter & Gawith 1999; Wang & Engel 1998"))

# Spring barley
crop("SBARLEY.CRP", "Spring barley, Netherlands",
     ["Spring barley, sown in March or April [B], [H]."],
     [("#", "Emergence and phenology [B]"),
      ("TBASEM", "0.0", "lower threshold temperature for emergence (degC)"),
      ("TEFFMX", "30.0", "maximum effective temperature for emergence (degC)"),
      ("TSUMEM", "110.0", "temperature sum from sowing to emergence (degC d)"),
      ("IDSL", "0", "development depends on temperature only"),
      ("DLO", "16.0", "optimum day length for development (h)"),
      ("DLC", "8.0", "critical day length, lower threshold (h)"),
      ("TSUM1", "800.0", "temperature sum from emergence to anthesis (degC d)"),
      ("TSUM2", "800.0", "temperature sum from anthesis to maturity (degC d) (cal)"),
      ("DTSMTB", [(0, 0), (30, 30), (45, 30)], "daily increase of the temperature sum by mean temperature (degC; degC d/d)"),
      ("DVSI", "0.0", "development stage at emergence"),
      ("DVSEND", "2.0", "development stage at maturity"),
      ("#", "Initial values and leaf area [B]"),
      ("TDWI", "60.0", "initial total crop dry weight (kg/ha)"),
      ("LAIEM", "0.274", "leaf area index at emergence (ha/ha)"),
      ("RGRLAI", "0.00817", "maximum relative increase of leaf area index (ha/ha/d per degC)"),
      ("SLATB", [(0, 0.003), (0.3, 0.003), (0.9, 0.002), (1.45, 0.002), (2, 0.002)], "specific leaf area by development stage (ha/kg)"),
      ("SPAN", "28.0", "life span of leaves growing at 35 degC (d) (cal)"),
      ("TBASE", "0.0", "lower threshold temperature for ageing of leaves (degC)"),
      ("#", "Assimilation [B], [G]"),
      ("KDIFTB", [(0, 0.69), (2, 0.69)], "extinction coefficient for diffuse visible light by development stage"),
      ("EFFTB", [(0, 0.45), (40, 0.45)], "light use efficiency of single leaves by mean temperature (kg CO2/ha/h per J/m2/s)"),
      ("AMAXTB", [(0, 35), (1, 35), (1.3, 35), (2, 4)], "maximum leaf CO2 assimilation by development stage (kg/ha/h)"),
      ("TMPFTB", [(0, 0.01), (10, 0.6), (15, 1), (25, 1), (35, 0.01)], "reduction factor of maximum assimilation by daytime temperature"),
      ("TMNFTB", [(0, 0), (3, 1)], "reduction of gross assimilation by low minimum temperature (7-day mean)"),
      *common_tail(0.720, 0.740, 0.720, 0.690, 0.03, 0.01, 0.015, 0.015, "B, P"),
      ("#", "Partitioning of dry matter by development stage (fractions) [B]"),
      ("FRTB", [(0, 0.6), (0.4, 0.55), (1, 0.3), (1.1, 0), (2, 0)], "fraction of total dry matter to roots"),
      ("FLTB", [(0, 0.75), (0.33, 0.75), (0.8, 0.25), (1, 0), (2, 0)], "fraction of above-ground dry matter to leaves"),
      ("FSTB", [(0, 0.25), (0.33, 0.25), (0.8, 0.75), (1, 0.7), (1.1, 0), (2, 0)], "fraction of above-ground dry matter to stems"),
      ("FOTB", [(0, 0), (0.8, 0), (1, 0.3), (1.1, 1), (2, 1)], "fraction of above-ground dry matter to storage organs"),
      sink(0),
      reserves(0.25),
      ("#", "Death rates by development stage (1/d) [B]"),
      ("RDRRTB", [(0, 0), (1.5, 0), (1.5001, 0.02), (2, 0.02)], "relative death rate of roots"),
      ("RDRSTB", [(0, 0), (1.5, 0), (1.5001, 0.02), (2, 0.02)], "relative death rate of stems"),
      ("#", "Rooting and transpiration [B], [H]"),
      ("RDI", "10.0", "initial rooting depth (cm)"),
      ("RRI", "1.2", "maximum daily increase of rooting depth (cm/d)"),
      ("RDMCR", "120.0", "maximum rooting depth of the crop (cm)"),
      ("CFET", "1.0", "correction factor of transpiration relative to the reference crop"),
      ("DEPNR", "4.5", "crop group number for soil water depletion"),
      *oxygen(1.0, 6),
     ])

# Grain maize
crop("MAIZE.CRP", "Grain maize, Netherlands",
     ["Grain maize of an early variety for north-western Europe [B], [H]."],
     [("#", "Emergence and phenology [B]"),
      ("TBASEM", "8.0", "lower threshold temperature for emergence (degC)"),
      ("TEFFMX", "30.0", "maximum effective temperature for emergence (degC)"),
      ("TSUMEM", "110.0", "temperature sum from sowing to emergence (degC d)"),
      ("IDSL", "0", "development depends on temperature only"),
      ("DLO", "12.0", "optimum day length for development (h)"),
      ("DLC", "8.0", "critical day length, lower threshold (h)"),
      ("TSUM1", "680.0", "temperature sum from emergence to anthesis (degC d) (cal)"),
      ("TSUM2", "800.0", "temperature sum from anthesis to maturity (degC d) (cal)"),
      ("DTSMTB", [(0, 0), (6, 0), (30, 24), (35, 24)], "daily increase of the temperature sum by mean temperature (degC; degC d/d)"),
      ("DVSI", "0.0", "development stage at emergence"),
      ("DVSEND", "2.0", "development stage at maturity"),
      ("#", "Initial values and leaf area [B]"),
      ("TDWI", "50.0", "initial total crop dry weight (kg/ha)"),
      ("LAIEM", "0.0483", "leaf area index at emergence (ha/ha)"),
      ("RGRLAI", "0.0294", "maximum relative increase of leaf area index (ha/ha/d per degC)"),
      ("SLATB", [(0, 0.0026), (0.78, 0.0012), (2, 0.0012)], "specific leaf area by development stage (ha/kg) (cal)"),
      ("SPAN", "33.0", "life span of leaves growing at 35 degC (d)"),
      ("TBASE", "10.0", "lower threshold temperature for ageing of leaves (degC)"),
      ("#", "Assimilation (C4 photosynthesis) [B], [G]"),
      ("KDIFTB", [(0, 0.6), (2, 0.6)], "extinction coefficient for diffuse visible light by development stage"),
      ("EFFTB", [(0, 0.45), (40, 0.45)], "light use efficiency of single leaves by mean temperature (kg CO2/ha/h per J/m2/s)"),
      ("AMAXTB", [(0, 70), (1.25, 70), (1.5, 63), (1.75, 49), (2, 21)], "maximum leaf CO2 assimilation by development stage (kg/ha/h)"),
      ("TMPFTB", [(0, 0.01), (9, 0.05), (16.5, 0.8), (18, 0.94), (20, 1), (30, 1), (36, 0.95), (42, 0.56)], "reduction factor of maximum assimilation by daytime temperature"),
      ("TMNFTB", [(5, 0), (8, 1)], "reduction of gross assimilation by low minimum temperature (7-day mean)"),
      *common_tail(0.680, 0.671, 0.690, 0.658, 0.03, 0.01, 0.015, 0.015, "B, P"),
      ("#", "Partitioning of dry matter by development stage (fractions) [B]"),
      ("FRTB", [(0, 0.4), (0.1, 0.37), (0.2, 0.34), (0.3, 0.31), (0.4, 0.27), (0.5, 0.23), (0.6, 0.19), (0.7, 0.15), (0.8, 0.1), (0.9, 0.06), (1, 0), (2, 0)], "fraction of total dry matter to roots"),
      *shares([0, 0.33, 0.88, 0.95, 1.1, 1.2, 2], [0.62, 0.62, 0.15, 0.15, 0.1, 0, 0], [0, 0, 0, 0.1, 0.6, 1, 1]),  # (cal)
      sink(0),
      reserves(0.15, "[R], [B]"),
      ("#", "Death rates by development stage (1/d) [B]"),
      ("RDRRTB", [(0, 0), (1.5, 0), (1.5001, 0.02), (2, 0.02)], "relative death rate of roots"),
      ("RDRSTB", [(0, 0), (1.5, 0), (1.5001, 0.02), (2, 0.02)], "relative death rate of stems"),
      ("#", "Rooting and transpiration [B], [H]"),
      ("RDI", "10.0", "initial rooting depth (cm)"),
      ("RRI", "2.2", "maximum daily increase of rooting depth (cm/d)"),
      ("RDMCR", "100.0", "maximum rooting depth of the crop (cm)"),
      ("CFET", "1.0", "correction factor of transpiration relative to the reference crop"),
      ("DEPNR", "4.5", "crop group number for soil water depletion"),
      *oxygen(1.5, 2),
     ])

# Potato
crop("POTATO.CRP", "Potato, ware potatoes, Netherlands",
     ["Ware potato, medium-late variety; the storage organs are the tubers [B], [H].",
      "Potential set to the level of field trials, some 75 t/ha fresh tubers (17 t/ha dry matter),",
      "not the national average of about 45-60 t/ha [HS]:",
      "  [HS] Haverkort, A.J., Struik, P.C. (2015). Yield levels of potato crops: recent achievements",
      "      and future prospects. Field Crops Research 182: 76-85."],
     [("#", "Emergence and phenology [B]"),
      ("TBASEM", "3.0", "lower threshold temperature for emergence (degC)"),
      ("TEFFMX", "18.0", "maximum effective temperature for emergence (degC)"),
      ("TSUMEM", "170.0", "temperature sum from planting to emergence (degC d)"),
      ("IDSL", "0", "development depends on temperature only"),
      ("DLO", "16.0", "optimum day length for development (h)"),
      ("DLC", "8.0", "critical day length, lower threshold (h)"),
      ("TSUM1", "150.0", "temperature sum from emergence to tuber initiation (degC d)"),
      ("TSUM2", "2100.0", "temperature sum from tuber initiation to maturity (degC d): haulm dies in early September, as a medium-late ware variety does [HS] (cal)"),
      ("DTSMTB", [(0, 0), (2, 0), (13, 11), (30, 28)], "daily increase of the temperature sum by mean temperature (degC; degC d/d)"),
      ("DVSI", "0.0", "development stage at emergence"),
      ("DVSEND", "2.0", "development stage at maturity"),
      ("#", "Initial values and leaf area [B]"),
      ("TDWI", "75.0", "initial total crop dry weight (kg/ha)"),
      ("LAIEM", "0.0589", "leaf area index at emergence (ha/ha)"),
      ("RGRLAI", "0.012", "maximum relative increase of leaf area index (ha/ha/d per degC)"),
      ("SLATB", [(0, 0.003), (1.1, 0.003), (2, 0.0015)], "specific leaf area by development stage (ha/kg)"),
      ("SPAN", "37.0", "life span of leaves growing at 35 degC (d)"),
      ("TBASE", "2.0", "lower threshold temperature for ageing of leaves (degC)"),
      ("#", "Assimilation [B], [G]"),
      ("KDIFTB", [(0, 1.0), (2, 1.0)], "extinction coefficient for diffuse visible light by development stage"),
      ("EFFTB", [(0, 0.45), (40, 0.45)], "light use efficiency of single leaves by mean temperature (kg CO2/ha/h per J/m2/s)"),
      ("AMAXTB", [(0, 30), (1.57, 30), (2, 0)], "maximum leaf CO2 assimilation by development stage (kg/ha/h)"),
      ("TMPFTB", [(0, 0.01), (3, 0.01), (10, 0.75), (15, 1), (20, 1), (26, 0.75), (33, 0)], "reduction factor of maximum assimilation by daytime temperature"),
      ("TMNFTB", [(0, 0), (3, 1)], "reduction of gross assimilation by low minimum temperature (7-day mean)"),
      *common_tail(0.720, 0.850, 0.720, 0.690, 0.03, 0.0045, 0.01, 0.015, "B, P"),
      ("#", "Partitioning of dry matter by development stage (fractions) [B]"),
      ("FRTB", [(0, 0.2), (1, 0.2), (1.36, 0), (2, 0)], "fraction of total dry matter to roots"),
      *shares([0, 1, 1.27, 1.6, 2], [0.75, 0.75, 0.12, 0.05, 0.05], [0, 0, 0.85, 0.92, 0.92]),  # haulm keeps growing (cal)
      sink(0),
      reserves(0),
      ("#", "Death rates by development stage (1/d) [B]"),
      ("RDRRTB", [(0, 0), (1.5, 0), (1.5001, 0.02), (2, 0.02)], "relative death rate of roots"),
      ("RDRSTB", [(0, 0), (1.5, 0), (1.5001, 0.02), (2, 0.02)], "relative death rate of stems"),
      ("#", "Rooting and transpiration [B], [H]"),
      ("RDI", "10.0", "initial rooting depth (cm)"),
      ("RRI", "1.2", "maximum daily increase of rooting depth (cm/d)"),
      ("RDMCR", "50.0", "maximum rooting depth of the crop (cm)"),
      ("CFET", "1.0", "correction factor of transpiration relative to the reference crop"),
      ("DEPNR", "3.0", "crop group number for soil water depletion"),
      *oxygen(2.0, 1),
     ])

# Sugar beet
crop("SUGBEET.CRP", "Sugar beet, Netherlands",
     ["Sugar beet; the storage organs are the beet roots, harvested on a fixed day [B], [H].",
      "Beet is biennial and keeps growing until it is lifted: TSUM2 is set beyond any season,",
      "so a later harvest always yields more root (Jaggard & Qi 2006, in Sugar Beet, Blackwell).",
      "Potential set to the level of field trials, some 100 t/ha fresh roots (23 t/ha dry matter),",
      "above the national average of about 80-90 t/ha, by a faster early canopy and leaf",
      "photosynthesis within the published range [JQ]:",
      "  [JQ] Jaggard, K.W., Qi, A. (2006). Agronomy. In: Draycott, A.P. (ed.), Sugar Beet. Blackwell,",
      "      Oxford, 134-168."],
     [("#", "Emergence and phenology [B]"),
      ("TBASEM", "3.0", "lower threshold temperature for emergence (degC)"),
      ("TEFFMX", "20.0", "maximum effective temperature for emergence (degC)"),
      ("TSUMEM", "90.0", "temperature sum from sowing to emergence (degC d)"),
      ("IDSL", "0", "development depends on temperature only"),
      ("DLO", "16.0", "optimum day length for development (h)"),
      ("DLC", "8.0", "critical day length, lower threshold (h)"),
      ("TSUM1", "650.0", "temperature sum from emergence to the end of the juvenile phase (degC d)"),
      ("TSUM2", "3000.0", "temperature sum from there to the end of growth (degC d): beet grows until it is lifted, so no season reaches it"),
      ("DTSMTB", [(0, 0), (3, 0), (21, 18), (35, 18)], "daily increase of the temperature sum by mean temperature (degC; degC d/d)"),
      ("DVSI", "0.0", "development stage at emergence"),
      ("DVSEND", "2.0", "development stage at the end of growth"),
      ("#", "Initial values and leaf area [B]"),
      ("TDWI", "0.51", "initial total crop dry weight (kg/ha)"),
      ("LAIEM", "0.0007", "leaf area index at emergence (ha/ha)"),
      ("RGRLAI", "0.020", "maximum relative increase of leaf area index (ha/ha/d per degC) [JQ] (cal)"),
      ("SLATB", [(0, 0.0020), (2, 0.0020)], "specific leaf area by development stage (ha/kg)"),
      ("SPAN", "35.0", "life span of leaves growing at 35 degC (d)"),
      ("TBASE", "3.0", "lower threshold temperature for ageing of leaves (degC)"),
      ("#", "Assimilation [B], [G]"),
      ("KDIFTB", [(0, 0.69), (2, 0.69)], "extinction coefficient for diffuse visible light by development stage"),
      ("EFFTB", [(0, 0.45), (40, 0.45)], "light use efficiency of single leaves by mean temperature (kg CO2/ha/h per J/m2/s)"),
      ("AMAXTB", [(0, 25), (1, 50), (1.13, 50), (1.8, 40), (2, 40)], "maximum leaf CO2 assimilation by development stage (kg/ha/h) [JQ] (cal)"),
      ("TMPFTB", [(0, 0.01), (3, 0.01), (10, 0.75), (15, 1), (20, 1), (30, 0.95), (35, 0.83), (40, 0.6)], "reduction factor of maximum assimilation by daytime temperature"),
      ("TMNFTB", [(0, 0), (3, 1)], "reduction of gross assimilation by low minimum temperature (7-day mean)"),
      *common_tail(0.720, 0.820, 0.720, 0.690, 0.03, 0.003, 0.01, 0.015, "B, P"),
      ("#", "Partitioning of dry matter by development stage (fractions) [B]"),
      ("FRTB", [(0, 0.2), (0.906, 0.2), (1.004, 0), (2, 0)], "fraction of total dry matter to fibrous roots"),
      ("FLTB", [(0, 0.9), (0.906, 0.6), (1.004, 0.25), (1.2, 0.07), (2, 0.07)], "fraction of above-ground dry matter to leaves"),
      ("FSTB", [(0, 0.1), (0.906, 0.1), (1.004, 0.1), (1.2, 0.1), (2, 0.1)], "fraction of above-ground dry matter to crowns and petioles"),
      ("FOTB", [(0, 0), (0.906, 0.3), (1.004, 0.65), (1.2, 0.83), (2, 0.83)], "fraction of above-ground dry matter to the beet"),
      sink(0),
      reserves(0),
      ("#", "Death rates by development stage (1/d) [B]"),
      ("RDRRTB", [(0, 0), (2, 0)], "relative death rate of roots"),
      ("RDRSTB", [(0, 0), (2, 0)], "relative death rate of stems"),
      ("#", "Rooting and transpiration [B], [H]"),
      ("RDI", "10.0", "initial rooting depth (cm)"),
      ("RRI", "1.2", "maximum daily increase of rooting depth (cm/d)"),
      ("RDMCR", "120.0", "maximum rooting depth of the crop (cm)"),
      ("CFET", "1.0", "correction factor of transpiration relative to the reference crop"),
      ("DEPNR", "2.0", "crop group number for soil water depletion"),
      *oxygen(1.5, 2),
     ])

# Southern Spain (Guadalquivir valley, Sevilla; coastal Murcia). Same physiology as the crops
# above; development, day length and vernalisation of the varieties grown there.
SOUTH_REGION = (36.0, 38.5, "southern Spain, Guadalquivir valley and coastal Murcia")
SOUTH_SRC = [
    "Sources for southern Spain:",
    "  [F] Allen, R.G., Pereira, L.S., Raes, D., Smith, M. (1998). Crop evapotranspiration. FAO",
    "      Irrigation and Drainage Paper 56, Table 11: lengths of the growth stages (maize, Spain:",
    "      sown April, 150 days; wheat, Mediterranean: sown November).",
    "  [FF] Farre, I., Faci, J.M. (2006). Comparative response of maize and sorghum to deficit",
    "      irrigation in a Mediterranean environment. Agricultural Water Management 83: 135-143",
    "      (long-season maize, irrigated grain yields 12-15 t/ha in the Ebro valley).",
    "  [LB] Lopez-Bellido, L., Lopez-Bellido, R.J., Redondo, R. (2005). Nitrogen efficiency in",
    "      wheat under rainfed Mediterranean conditions as affected by split nitrogen application.",
    "      Field Crops Research 94: 86-97 (Cordoba: rain-fed bread wheat 2-5 t/ha, anthesis in April).",
    "  [PG] Porter, J.R., Gawith, M. (1999). Temperatures and the growth and development of wheat:",
    "      a review. European Journal of Agronomy 10: 23-36 (vernalisation temperatures).",
]

crop("MAIZESP.CRP", "Grain maize, long-season hybrid, southern Spain",
     ["Grain maize of a long-season hybrid (FAO 600-700) as sown in April in the Guadalquivir",
      "valley: silking in early July, maturity in early September, some 150 days from sowing [F], [FF].",
      "Physiology as the Dutch grain maize [B]; TSUM1 and TSUM2 from [F] for the Sevilla climate."] + SOUTH_SRC,
     override(PARAMS["MAIZE.CRP"], {
         "TSUM1": ("1250.0", "temperature sum from emergence to anthesis (degC d) [F]"),
         "TSUM2": ("1300.0", "temperature sum from anthesis to maturity (degC d) [F]"),
         "SPAN": ("55.0", "life span of leaves growing at 35 degC (d): stay-green hybrid (cal)"),
         "SLATB": ([(0, 0.0018), (0.78, 0.0010), (2, 0.0010)], "specific leaf area by development stage (ha/kg) (cal)"),
         "AMAXTB": ([(0, 70), (1.25, 70), (1.75, 63), (2, 42)],
                    "maximum leaf CO2 assimilation by development stage (kg/ha/h): stay-green hybrid (cal)"),
         "RMS": ("0.0100", "maintenance respiration of stems (kg CH2O/kg/d) [P]"),
         "RFSETB": ([(0, 1), (1, 1), (1.5, 0.75), (2, 0.5)], "reduction of maintenance with senescence, by development stage [P] (cal)"),
         "FLTB": ([(0, 0.62), (0.33, 0.62), (0.8, 0.2), (1, 0.1), (1.2, 0), (2, 0)], "fraction of above-ground dry matter to leaves"),
         "FSTB": ([(0, 0.38), (0.33, 0.38), (0.8, 0.8), (1, 0.5), (1.2, 0), (2, 0)], "fraction of above-ground dry matter to stems"),
         "FOTB": ([(0, 0), (0.33, 0), (0.8, 0), (1, 0.4), (1.2, 1), (2, 1)], "fraction of above-ground dry matter to the ears (cal)"),
     }), region=SOUTH_REGION)

crop("WWHEATSP.CRP", "Winter wheat, bread wheat, southern Spain",
     ["Autumn-sown bread wheat of the facultative types grown in Andalusia, sown in November:",
      "a small vernalisation need and a weaker response to day length than Dutch winter wheat;",
      "anthesis in mid April, maturity at the end of May [F], [LB], [PG]."] + SOUTH_SRC + [
      "  [E] Ehdaie, B., Alloush, G.A., Madore, M.A., Waines, J.G. (2006). Genotypic variation for",
      "      stem reserves and mobilization in wheat: I. Postanthesis changes in internode dry matter.",
      "      Crop Science 46: 735-746; Ruuska, S.A. et al. (2006). Genotypic variation in",
      "      water-soluble carbohydrate accumulation in wheat. Functional Plant Biology 33: 799-809",
      "      (the stems keep storing for one to two weeks after anthesis, so more is moved than they",
      "      held at anthesis)."],
     override(PARAMS["WWHEAT.CRP"], {
         "DLO": ("14.0", "optimum day length for development (h) [LB]"),
         "DLC": ("6.0", "critical day length, lower threshold (h) [LB]"),
         "TSUM1": ("1150.0", "temperature sum from emergence to anthesis (degC d) [F], [LB]"),
         "TSUM2": ("800.0", "temperature sum from anthesis to maturity (degC d) [F], [LB]"),
         "RDMCR": ("150.0", "maximum rooting depth of the crop (cm)"),
         # Thicker leaves of the rain-fed varieties: maximum leaf area 6-7 rather than 8 with
         # ample water, within the range of wheat [H].
         "SLATB": ([(0, 0.0018), (2, 0.0018)], "specific leaf area by development stage (ha/kg) [H] (cal)"),
         # Fewer grains per kg of crop at anthesis than in the Netherlands, to the yield level of
         # irrigated wheat in the region [LB] (grain number: Fischer 1985, J. Agric. Sci. 105: 447-461),
         # with the weaker response to the warm weeks before anthesis that the counted ears allow.
         "SOSINK": ("0.49", "storage organ room per kg above-ground dry matter at anthesis (Fischer 1985) (cal)"),
         # The warm winter makes up for the later sowing: some 910 degC d of tillering [T].
         "TSUMTL": ("950.0", "temperature sum from emergence to stem elongation at which SOSINK holds, as the Dutch wheat: a mid-November sowing at Sevilla has some 910 degC d for tillering (degC d) [T]"),
         # Wheats bred for terminal drought store and move more stem reserves [R] (Blum 1998);
         # their stems lose up to half their weight in grain filling [E].
         "STMRES": ("0.45", "fraction of the stem dry matter at anthesis that is reserve for the grain under stress: drought-adapted wheat, whose stems lose up to half their weight in grain filling [R], [E]"),
     }), vern=(20, 5, 0.3, "PG; facultative wheat"), region=SOUTH_REGION)

crop("BARLEYSP.CRP", "Barley, autumn-sown, southern Spain",
     ["Two-row barley of the facultative types sown in November and December in Andalusia:",
      "anthesis from late March to early April, some ten days before wheat, and maturity in",
      "early May [CM], [LR]. Physiology as the Dutch spring barley [B]; day length and a small",
      "vernalisation need as the southern wheat [PG]."] + SOUTH_SRC + [
      "  [CM] Cantero-Martinez, C., Angas, P., Lampurlanes, J. (2003). Growth, yield and water",
      "      productivity of barley (Hordeum vulgare L.) affected by tillage and N fertilization in",
      "      Mediterranean semiarid, rainfed conditions of Spain. Field Crops Research 84: 341-357.",
      "  [LR] Lopez-Castaneda, C., Richards, R.A. (1994). Variation in temperate cereals in rainfed",
      "      environments. I. Grain yield, biomass and agronomic characteristics. Field Crops",
      "      Research 37: 51-62 (barley flowers earlier than wheat and grows faster early on)."],
     override(PARAMS["SBARLEY.CRP"], {
         "IDSL": ("1", "development depends on temperature and day length [CM]"),
         "DLO": ("14.0", "optimum day length for development (h) [CM]"),
         "DLC": ("6.0", "critical day length, lower threshold (h) [CM]"),
         "TSUM1": ("800.0", "temperature sum from emergence to anthesis (degC d) [CM], [LR] (cal)"),
         "TSUM2": ("800.0", "temperature sum from anthesis to maturity (degC d) [CM] (cal)"),
         "RDMCR": ("150.0", "maximum rooting depth of the crop (cm)"),
         "STMRES": ("0.30", "fraction of the stem dry matter at anthesis that is reserve for the grain under stress [R]"),
     }), vern=(20, 5, 0.3, "PG; facultative barley"), region=SOUTH_REGION)

crop("SUGBEETSP.CRP", "Sugar beet, autumn-sown, southern Spain",
     ["Sugar beet of the bolting-resistant varieties sown in October and November in southern Spain",
      "and lifted from June to early August, some 230 days after sowing [F]: it emerges in autumn,",
      "grows slowly through the mild winter and closes its canopy in spring [RV]. Irrigated crops",
      "give some 60-100 t/ha of fresh roots, 15-23 t/ha of dry matter [RV], [JQ]. Physiology as the",
      "Dutch beet before its calibration to Dutch field trials [B], [JQ]; bolting is not simulated."] + SOUTH_SRC + [
      "  [JQ] Jaggard, K.W., Qi, A. (2006). Agronomy. In: Draycott, A.P. (ed.), Sugar Beet. Blackwell,",
      "      Oxford, 134-168.",
      "  [RV] Rinaldi, M., Vonella, A.V. (2006). The response of autumn and spring sown sugar beet",
      "      (Beta vulgaris L.) to irrigation in Southern Italy: water and radiation use efficiency.",
      "      Field Crops Research 95: 103-114."],
     override(PARAMS["SUGBEET.CRP"], {
         "RGRLAI": ("0.016", "maximum relative increase of leaf area index (ha/ha/d per degC) [B]"),
         "AMAXTB": ([(0, 22.5), (1, 45), (1.13, 45), (1.8, 36), (2, 36)],
                    "maximum leaf CO2 assimilation by development stage (kg/ha/h) [B], [JQ]"),
         "FOTB": ([(0, 0), (0.906, 0.3), (1.004, 0.65), (1.2, 0.8), (2, 0.8)], "fraction of above-ground dry matter to the beet [B]"),
         "FSTB": ([(0, 0.1), (0.906, 0.1), (1.004, 0.1), (1.2, 0.13), (2, 0.13)], "fraction of above-ground dry matter to crowns and petioles"),
     }), region=SOUTH_REGION)
