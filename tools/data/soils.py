import os, math
import sys
out = sys.argv[1] if len(sys.argv) > 1 else "data/soild"
os.makedirs(out, exist_ok=True)
SRC = """* Sources: water retention and hydraulic conductivity of European soil texture classes,
*  Woesten, J.H.M., Lilly, A., Nemes, A., Le Bas, C. (1999). Development and use of a database
*  of hydraulic properties of European soils. Geoderma 90: 169-185. The tables at pF 0 to 4.2
*  are computed from Mualem-van Genuchten parameters close to those of the class named below
*  (van Genuchten 1980, Soil Sci. Soc. Am. J. 44: 892-898); they are representative values, not
*  a copy of a published table. Surface and subsoil conductivities: representative values for
*  the texture class (Hillel, D. (1998). Environmental Soil Physics. Academic Press, San Diego).
*
* Layout: NAME = value, blanks around "="; tables continue on lines that start with a number.
"""
def vg(h, tr, ts, a, n):
    m = 1 - 1 / n
    return tr + (ts - tr) / (1 + (a * h) ** n) ** m
def kvg(h, ks, a, n, l):
    m = 1 - 1 / n
    se = 1 / (1 + (a * h) ** n) ** m
    return ks * se ** l * (1 - (1 - se ** (1 / m)) ** m) ** 2
def soil(fname, desc, tr, ts, a, n, ks, l, crairc, k0, sope, ksub, notes):
    pfs = [0.0, 1.0, 1.3, 1.7, 2.0, 2.3, 2.4, 2.7, 3.0, 3.4, 3.7, 4.0, 4.2]
    sm = [(pf, vg(10 ** pf if pf > 0 else 0.0, tr, ts, a, n)) for pf in pfs]
    kt = [(pf, math.log10(max(1e-9, kvg(10 ** pf if pf > 0 else 0.0, ks, a, n, l)))) for pf in pfs]
    smw = vg(10 ** 4.2, tr, ts, a, n); smfc = vg(10 ** 2.0, tr, ts, a, n)
    L = [f"** SEMORA soil data file: {desc}", f"SOLNAM='{desc}'"] + SRC.rstrip("\n").split("\n")
    L += ["*", f"* {notes} Representative of Dutch soils of this texture.", "*"]
    L += [f"SMW    = {smw:.3f}      ! soil moisture content at wilting point, pF 4.2 (cm3/cm3)",
          f"SMFCF  = {smfc:.3f}      ! soil moisture content at field capacity, pF 2.0 (cm3/cm3)",
          f"SM0    = {ts:.3f}      ! soil moisture content at saturation (cm3/cm3)",
          f"CRAIRC = {crairc:.3f}      ! critical air content for root aeration (cm3/cm3)",
          f"K0     = {k0:.2f}     ! hydraulic conductivity of saturated soil (cm/d)",
          f"SOPE   = {sope:.2f}      ! maximum percolation rate of the root zone (cm/d)",
          f"KSUB   = {ksub:.2f}      ! maximum percolation rate to the subsoil (cm/d)",
          f"RDMSO  = 150.0      ! maximum rooting depth that the soil allows (cm)",
          "* soil moisture content (cm3/cm3) by pF (log10 of suction in cm)"]
    for i, (pf, v) in enumerate(sm):
        sep = "," if i < len(sm) - 1 else ""
        L.append(("SMTAB  = " if i == 0 else " " * 9) + f"{pf:4.1f}, {v:.3f}{sep}")
    L.append("* 10-log of hydraulic conductivity (cm/d) by pF")
    for i, (pf, v) in enumerate(kt):
        sep = "," if i < len(kt) - 1 else ""
        L.append(("CONTAB = " if i == 0 else " " * 9) + f"{pf:4.1f}, {v:.3f}{sep}")
    with open(os.path.join(out, fname), "w", newline="") as f:
        f.write("\r\n".join(L) + "\r\n")
    print(fname, round(smw,3), round(smfc,3), ts)
#     file, desc, theta_r, theta_s, alpha(1/cm), n, Ks(cm/d), l, crairc, K0, SOPE, KSUB
soil("SAND.SOL", "Sand, humus-poor (NL)", 0.02, 0.43, 0.0234, 1.801, 12.52, 0.000, 0.10, 12.52, 10.0, 10.0, "Loose, weakly loamy sand.")
soil("LOAM.SOL", "Silt loam (NL)", 0.00, 0.45, 0.0069, 1.296, 3.10, -1.484, 0.04, 3.10, 1.50, 1.50, "Silt loam of river and loess deposits.")
soil("CLAY.SOL", "Clay, heavy (NL)", 0.00, 0.56, 0.0221, 1.095, 5.46, -5.000, 0.04, 5.46, 0.55, 0.55, "Heavy marine clay.")
soil("PEAT.SOL", "Peat (NL)", 0.00, 0.80, 0.0119, 1.272, 6.01, -1.249, 0.06, 6.01, 1.00, 1.00, "Peat soil of the western Netherlands.")
