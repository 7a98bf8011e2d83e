#include "model/OutputWriter.h"

#include "textio/StrUtils.h"

namespace {

constexpr const char* Eol = "\r\n";

void Line(std::string& out, const std::string& s)
{
    out += s;
    out += Eol;
}

std::string RainLine(const TRunHeader& h)
{
    // One line: the description from word 3, the rain year as word 8.
    const std::string y = std::to_string(h.RainYear);
    switch (h.RainOption) {
    case 0: return "RAIN -> generated from monthly statistics, year " + y;
    case 1: return "RAIN -> spread over rainy days, year " + y;
    default: return "RAIN -> as in weather data, year " + y;
    }
}

}  // namespace

std::string OutputFileHeader(const std::string& session)
{
    std::string out;
    Line(out, "** SEMORA crop growth model, detailed output");
    Line(out, "** Session: " + session);
    Line(out, "");
    return out;
}

void AppendPotentialRun(std::string& out, const TRunHeader& h, const TSeasonResult& r)
{
    Line(out, "RUNNAM -> " + h.RunName);
    Line(out, "WEATHER-> station: " + h.WeatherName);
    Line(out, "   file: " + h.WeatherFile + " start year: " + std::to_string(h.RunYear));
    if (h.RainOption == 2) {
        Line(out, "RAIN -> name: " + h.RainName);
        Line(out, "   file: " + h.RainFile);
        Line(out, "   year: " + std::to_string(h.RainYear));
    } else {
        Line(out, RainLine(h));
    }
    Line(out, "CROP -> name: " + h.CropName);
    Line(out, "   file: " + h.CropFile);
    Line(out, "SOIL -> name: " + h.SoilName);
    Line(out, "   file: " + h.SoilFile);
    Line(out, "START -> " + h.StartText);
    Line(out, "");
    Line(out, "DATES: start day: " + std::to_string(h.StartDay) + " ; sowing date: " + FormatDate(r.Sowing) +
                  " ; emergence date: " + FormatDate(r.Emergence));
    Line(out, "");
    Line(out, "POTENTIAL CROP PRODUCTION");
    Line(out, Format("%5s %4s %5s %5s %7s %7s %7s %7s %7s %6s %6s %7s %7s %7s", "YEAR", "DAY", "IDSEM", "DVS", "TSUM", "WLV",
                     "WST", "WSO", "TAGP", "LAI", "TRA", "GASS", "MRES", "DMI"));
    Line(out, Format("%5s %4s %5s %5s %7s %7s %7s %7s %7s %6s %6s %7s %7s %7s", "", "", "", "", "degrd", "kg/ha", "kg/ha",
                     "kg/ha", "kg/ha", "m2/m2", "mm/d", "CH2O", "CH2O", "kg/ha/d"));
    for (const auto& row : r.Rows)
        Line(out, Format("%5d %4d %5d %5.2f %7.1f %7.0f %7.0f %7.0f %7.0f %6.2f %6.2f %7.1f %7.1f %7.1f", row.Year, row.Doy,
                         row.Idsem, row.DVS, row.TSUM, row.WLV, row.WST, row.WSO, row.TAGP, row.LAI, row.TRA, row.GASS,
                         row.MRES, row.DMI));
    Line(out, "");
    Line(out, Format("%5s %5s %7s %7s %7s %7s %7s %6s %7s %7s %8s %8s", "HALT", "ANTH", "TWRT", "TWLV", "TWST", "TWSO", "TAGP",
                     "HINDEX", "TRANSP", "TRC", "GASST", "MREST"));
    Line(out, Format("%5s %5s %7s %7s %7s %7s %7s %6s %7s %7s %8s %8s", "doy", "doy", "kg/ha", "kg/ha", "kg/ha", "kg/ha",
                     "kg/ha", "-", "mm", "l/kg", "kg/ha", "kg/ha"));
    Line(out, Format("%5d %5d %7.0f %7.0f %7.0f %7.0f %7.0f %6.3f %7.1f %7.1f %8.0f %8.0f", r.Halt.Doy,
                     r.Anthesis.Year ? r.Anthesis.Doy : -99, r.TWRT, r.TWLV, r.TWST, r.TWSO, r.TAGP, r.HINDEX, r.TRANSP, r.TRC,
                     r.GASST, r.MREST));
    Line(out, "");
}
