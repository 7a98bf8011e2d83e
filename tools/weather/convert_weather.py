#!/usr/bin/env python3
"""Converts the observed station data of ../shared/weather into the model's weather files.

Standard library only. Writes, per station:
  meteo/nivawe/<BASE>.<YYYY>  format 2: daily weather, one file per year
  meteo/climd/<BASE>.MON      format 0: monthly values of individual years
  meteo/climd/<BASE>.CLI      format 1: long-term monthly averages (SMXYEARS=1000)
  meteo/climd/<BASE>.RAI      format 99: daily rainfall of a rainfall station

Usage: convert_weather.py <source folder (shared/weather)> <workspace data folder>
The converted files are committed, so a build never needs to run this script.
"""
import calendar
import csv
import gzip
import math
import os
import sys

MISSING = -99.0

STATIONS = [
    # base name, kind, source file, years, description, lat, lon, elev, Angstrom A, B, source text
    dict(base="DEBILT", kind="knmi", src="knmi/etmgeg_260.txt", years=(2000, 2021),
         name="De Bilt (NL)", lat=52.10, lon=5.18, elev=2.0, anga=0.18, angb=0.55,
         source="KNMI (Royal Netherlands Meteorological Institute), daily station data, station 260 De Bilt. Source: KNMI"),
    dict(base="HUPSEL", kind="knmi", src="knmi/etmgeg_283.txt", years=(1995, 2021),
         name="Hupsel (NL)", lat=52.07, lon=6.66, elev=29.0, anga=0.18, angb=0.55,
         source="KNMI (Royal Netherlands Meteorological Institute), daily station data, station 283 Hupsel. Source: KNMI"),
    dict(base="SEVILLA", kind="aemet", src="aemet/5783.csv.gz", years=(1991, 2011),
         name="Sevilla Aeropuerto (ES)", lat=37.42, lon=-5.88, elev=34.0, anga=0.25, angb=0.50,
         source="AEMET (Agencia Estatal de Meteorologia), station 5783 Sevilla Aeropuerto. Information elaborated by AEMET"),
    dict(base="SJAVIER", kind="aemet", src="aemet/7031.csv.gz", years=(1991, 2011),
         name="San Javier Aeropuerto, Murcia (ES)", lat=37.79, lon=-0.80, elev=4.0, anga=0.25, angb=0.50,
         source="AEMET (Agencia Estatal de Meteorologia), station 7031 San Javier Aeropuerto. Information elaborated by AEMET"),
]

FIELDS = ["rad", "tmin", "tmax", "vap", "wind", "rain", "sun"]


def sat_vap(t):
    """Saturated vapour pressure (kPa) at t degC (FAO-56 eq. 11)."""
    return 0.6108 * math.exp(17.27 * t / (t + 237.3))


def wind_10_to_2(u10):
    """Logarithmic wind profile, 10 m to 2 m (FAO-56 eq. 47)."""
    return u10 * 4.87 / math.log(67.8 * 10.0 - 5.42)


def knmi_value(text, scale, trace=False):
    """A KNMI value; trace: rain and sunshine, where -1 stands for an amount below 0.05."""
    text = text.strip()
    if text == "":
        return None
    v = int(text)
    if trace and v == -1:
        return 0.0
    return v * scale


def read_knmi(path):
    days = {}
    with open(path, encoding="latin-1") as f:
        for line in f:
            s = line.strip()
            if not s or not s[0].isdigit():
                continue
            p = [x.strip() for x in s.split(",")]
            date = p[1]
            y, m, d = int(date[:4]), int(date[4:6]), int(date[6:8])
            tn = knmi_value(p[12], 0.1)
            tx = knmi_value(p[14], 0.1)
            sq = knmi_value(p[18], 0.1, trace=True)
            q = knmi_value(p[20], 10.0)  # J/cm2 -> kJ/m2
            rh = knmi_value(p[22], 0.1, trace=True)
            fg = knmi_value(p[4], 0.1)
            ux = knmi_value(p[36], 1.0)
            un = knmi_value(p[38], 1.0)
            ev24 = knmi_value(p[40], 0.1)  # Makkink reference evaporation, mm
            vap = None
            if None not in (tn, tx, ux, un):
                # FAO-56 eq. 17: from the extremes of temperature and relative humidity
                vap = (sat_vap(tn) * ux / 100.0 + sat_vap(tx) * un / 100.0) / 2.0
            days[(y, m, d)] = dict(rad=q, tmin=tn, tmax=tx, vap=vap,
                                   wind=None if fg is None else wind_10_to_2(fg), rain=rh, sun=sq, ev24=ev24)
    return days


def read_aemet(path):
    days = {}

    def num(r, k):
        t = r[k].strip()
        return float(t) if t else None

    with gzip.open(path, "rt", encoding="utf-8") as f:
        for r in csv.DictReader(f):
            y, m, d = int(r["date"][0:4]), int(r["date"][5:7]), int(r["date"][8:10])
            tn = num(r, "temperature_min[C]")
            u10 = num(r, "windspeed_avg[m/s]")  # measured at 10 m
            # No humidity is measured: the dew point is taken as the minimum temperature.
            days[(y, m, d)] = dict(rad=None, tmin=tn, tmax=num(r, "temperature_max[C]"),
                                   vap=None if tn is None else sat_vap(tn),
                                   wind=None if u10 is None else wind_10_to_2(u10), rain=num(r, "rainfall[mm]"),
                                   sun=num(r, "sun[h]"))
    return days


def date_list(y0, y1):
    out = []
    for y in range(y0, y1 + 1):
        for m in range(1, 13):
            for d in range(1, calendar.monthrange(y, m)[1] + 1):
                out.append((y, m, d))
    return out


def fill_gaps(days, dates, fields):
    """Fills missing values by linear interpolation between the nearest observed days.
    Returns the number of filled values per field."""
    filled = {}
    for k in fields:
        series = [days.get(dt, {}).get(k) for dt in dates]
        idx = [i for i, v in enumerate(series) if v is not None]
        if not idx:
            raise SystemExit(f"no values at all for {k}")
        count = 0
        for i, v in enumerate(series):
            if v is not None:
                continue
            before = max((j for j in idx if j < i), default=None)
            after = min((j for j in idx if j > i), default=None)
            if before is None:
                val = series[after]
            elif after is None:
                val = series[before]
            else:
                w = (i - before) / (after - before)
                val = series[before] * (1 - w) + series[after] * w
            days.setdefault(dates[i], {})[k] = val
            count += 1
        filled[k] = count
    return filled


def fmt(v, dec):
    if v is None:
        v = MISSING
    s = f"{v:.{dec}f}"
    return "0.0" if s in ("-0.0", "-0.00") else s


def header(st, fmtno, years_key, years_val, what, filled):
    lines = [
        f"** SMXDESCRIPTION={st['name']}, {what}",
        f"** SMXFORMAT={fmtno}",
        f"** {years_key}={years_val}",
        f"** Source: {st['source']}.",
        "** Converted by tools/weather/convert_weather.py of SEMORA Control Vivura.",
    ]
    gaps = ", ".join(f"{k.upper()} {n}" for k, n in filled.items() if n)
    lines.append("** Days filled by linear interpolation in the source years: " + (gaps or "none") + ".")
    return lines


def station_lines(st):
    return [
        f"STATION = '{st['base']}'",
        f"LAT = {st['lat']:.2f}",
        f"LON = {st['lon']:.2f}",
        f"ELEV = {st['elev']:.1f}",
        f"ANGA = {st['anga']:.2f}",
        f"ANGB = {st['angb']:.2f}",
    ]


def write(path, lines):
    with open(path, "w", newline="", encoding="latin-1") as f:
        f.write("\r\n".join(lines) + "\r\n")


def convert(st, src_root, out_root):
    y0, y1 = st["years"]
    path = os.path.join(src_root, st["src"])
    days = read_knmi(path) if st["kind"] == "knmi" else read_aemet(path)
    dates = date_list(y0, y1)
    fields = ["tmin", "tmax", "vap", "wind", "rain", "sun"] + (["rad"] if st["kind"] == "knmi" else [])
    filled = fill_gaps(days, dates, fields)
    nivawe = os.path.join(out_root, "meteo", "nivawe")
    climd = os.path.join(out_root, "meteo", "climd")
    os.makedirs(nivawe, exist_ok=True)
    os.makedirs(climd, exist_ok=True)
    units = "** Units: RAD kJ/m2/d, TMIN and TMAX degC, VAP kPa, WIND m/s at 2 m, RAIN mm/d, SUN h/d; -99 = missing."

    # Format 2: one file per year.
    for y in range(y0, y1 + 1):
        lines = header(st, 2, "SMXYEARNR", str(y), "daily weather", filled)
        if st["kind"] == "knmi":
            ev = [days[dt].get("ev24") for dt in dates if dt[0] == y]
            known = [v for v in ev if v is not None]
            note = (f"** KNMI Makkink reference evaporation (EV24), total of the year: {sum(known):.1f} mm"
                    f" on {len(known)} days (for comparison with the model's ET0).")
        else:
            note = "** Radiation of -99 is computed by the model from sunshine (Angstrom)."
        lines += [units, note, "** YEAR DAY RAD TMIN TMAX VAP WIND RAIN SUN"]
        lines += station_lines(st)
        doy = 0
        for dt in dates:
            if dt[0] != y:
                continue
            doy += 1
            v = days[dt]
            lines.append(f"{y} {doy:3d} {fmt(v.get('rad'), 0):>6} {fmt(v['tmin'], 1):>5} {fmt(v['tmax'], 1):>5} "
                         f"{fmt(v['vap'], 3):>6} {fmt(v['wind'], 1):>4} {fmt(v['rain'], 1):>5} {fmt(v['sun'], 1):>4}")
        write(os.path.join(nivawe, f"{st['base']}.{y}"), lines)

    # Monthly values of individual years (format 0) and their long-term means (format 1).
    monthly = {}
    for y in range(y0, y1 + 1):
        for m in range(1, 13):
            vs = [days[dt] for dt in dates if dt[0] == y and dt[1] == m]
            n = len(vs)
            rec = {k: sum(v[k] for v in vs) / n for k in ["tmin", "tmax", "vap", "wind", "sun"]}
            rec["rad"] = sum(v["rad"] for v in vs) / n if st["kind"] == "knmi" else None
            rec["rain"] = sum(v["rain"] for v in vs)
            rec["rdays"] = sum(1 for v in vs if v["rain"] >= 1.0)
            monthly[(y, m)] = rec
    cols = "** YEAR MONTH RAD TMIN TMAX VAP WIND RAIN RDAYS SUN"
    munits = ("** Units: RAD kJ/m2/d (mean), TMIN and TMAX degC, VAP kPa, WIND m/s at 2 m, SUN h/d (means); "
              "RAIN mm (month total); RDAYS days with at least 1 mm; -99 = missing.")

    def mline(y, m, r):
        return (f"{y} {m:2d} {fmt(r['rad'], 0):>6} {fmt(r['tmin'], 1):>5} {fmt(r['tmax'], 1):>5} {fmt(r['vap'], 3):>6} "
                f"{fmt(r['wind'], 1):>4} {fmt(r['rain'], 1):>6} {fmt(r['rdays'], 1):>5} {fmt(r['sun'], 1):>4}")

    lines = header(st, 0, "SMXYEARS", f"{y0}-{y1}", "monthly weather", filled) + [munits, cols] + station_lines(st)
    for y in range(y0, y1 + 1):
        for m in range(1, 13):
            lines.append(mline(y, m, monthly[(y, m)]))
    write(os.path.join(climd, f"{st['base']}.MON"), lines)

    lines = header(st, 1, "SMXYEARS", "1000", f"climate {y0}-{y1}", filled)
    lines += [munits, "** Long-term means; the year column holds 1000 for every month.", cols] + station_lines(st)
    ny = y1 - y0 + 1
    for m in range(1, 13):
        recs = [monthly[(y, m)] for y in range(y0, y1 + 1)]
        avg = {k: (None if recs[0][k] is None else sum(r[k] for r in recs) / ny) for k in recs[0]}
        lines.append(mline(1000, m, avg))
    write(os.path.join(climd, f"{st['base']}.CLI"), lines)

    # Format 99: daily rainfall.
    lines = header(st, 99, "SMXYEARS", f"{y0}-{y1}", "daily rainfall", filled)
    lines += ["** Units: RAIN mm/d.", "** YEAR DAY RAIN"] + station_lines(st)
    doy, year = 0, None
    for dt in dates:
        if dt[0] != year:
            year, doy = dt[0], 0
        doy += 1
        lines.append(f"{dt[0]} {doy:3d} {fmt(days[dt]['rain'], 1):>5}")
    write(os.path.join(climd, f"{st['base']}.RAI"), lines)
    print(f"{st['base']}: {y0}-{y1}, filled {filled}")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    for st in STATIONS:
        convert(st, sys.argv[1], sys.argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main())
