/*
 * Writes the session's soil, hydrology and nutrient settings as the site file's key = value lines
 * and reads them back by position. SiteFileBody builds the text that WriteSiteFile passes to
 * WriteInputFile. ReadSiteFile first checks with KeyLinesInPlace that each key in SiteKeys is on
 * its line, then finds the SOFILE line and takes the third word of each following line in turn.
 * SiteKeys, the writer's lines and the reader's setter calls must keep one order, because the
 * reader never looks at a line's key.
 */
#include "modelio/SiteFile.h"

#include "core/SmSession.h"
#include "modelio/FileHeader.h"
#include "textio/DxTextFile.h"
#include "textio/StrUtils.h"

namespace {
// The keys in line order. KeyLinesInPlace and KeyLinesError check a file against this list before
// it is read by position.
constexpr const char* SiteKeys[] = {"SOFILE", "IZT",   "IFUNRN", "IDRAIN", "SSMAX", "WAV",   "ZTI",  "DD",  "RDMSOL",
                                    "NOTINF", "NBASE", "NREC",   "PBASE",  "PREC",  "KBASE", "KREC", "SSI", "SMLIM"};
}  // namespace

std::string SiteFileBody(const TSmSession& session)
{
    const TSmHydrology& h = session.Hydrology;
    const TSmNutrients& n = session.Nutrients;
    std::string out;
    // Each line is its padded prefix, then the value, then CR LF. The blanks in the prefix line up
    // the equals signs, as in "IZT    = 1".
    auto add = [&](const char* prefix, const std::string& value) { out += prefix + value + CrLf; };
    auto real = [&](const char* prefix, double value) { add(prefix, FormatFixed(value, 6)); };
    add("SOFILE = '", session.Soil.SoilFile() + "'");
    add("IZT    = ", std::to_string(h.Groundwater()));
    add("IFUNRN = ", std::to_string(h.TypeOfNonInfiltratingFractionOfRain()));
    add("IDRAIN = ", std::to_string(h.Drainage()));
    real("SSMAX  = ", h.MaximumSurfaceStorage());
    real("WAV    = ", h.InitialAvailableSoilWater());
    real("ZTI    = ", h.InitialGroundWaterTable());
    real("DD     = ", h.DrainageDepth());
    real("RDMSOL = ", h.MaximumRootDepthOfSoil());
    real("NOTINF = ", h.MaxNonInfiltratingFractionOfRain());
    real("NBASE  = ", n.NBase());
    real("NREC   = ", n.Nrec());
    real("PBASE  = ", n.PBase());
    real("PREC   = ", n.Prec());
    real("KBASE  = ", n.KBase());
    real("KREC   = ", n.Krec());
    real("SSI    = ", h.InitialSurfaceStorage());
    real("SMLIM  = ", h.MaximumMoisture());
    return out;
}

void WriteSiteFile(const TSmSession& session)
{
    WriteInputFile(session.FileManager.SiteFullName(), SiteFileBody(session));
}

bool ReadSiteFile(TSmSession& session)
{
    return ReadSiteFile(session, SessionInputFileName(session.FileManager, "si.sit"));
}

std::string SiteFileError(const std::string& fileName) { return KeyLinesError(fileName, SiteKeys); }

bool ReadSiteFile(TSmSession& session, const std::string& fileName)
{
    // The check runs before any setter, so a file that fails it leaves the session unchanged.
    if (!KeyLinesInPlace(fileName, SiteKeys)) return false;
    TDxTextFile file(fileName);
    if (!file.SkipUntil({"SOFILE"})) return false;
    // The value is the third word of a line such as "SOFILE = 'x'": the key and the equals sign
    // are the first two words.
    session.Soil.SetSoilFile(StripQuotes(file.Line().Words(3)));

    auto word = [&] {
        file.NextLine();
        return file.Line().Words(3);
    };
    auto integer = [&] { return StrToIntOrZero(word()); };
    auto real = [&] { return StrToFloatOrZero(word()); };

    TSmHydrology& h = session.Hydrology;
    TSmNutrients& n = session.Nutrients;
    h.SetGroundwater(integer());
    h.SetTypeOfNonInfiltratingFractionOfRain(integer());
    h.SetDrainage(integer());
    h.SetMaximumSurfaceStorage(real());
    h.SetInitialAvailableSoilWater(real());
    h.SetInitialGroundWaterTable(real());
    h.SetDrainageDepth(real());
    h.SetMaximumRootDepthOfSoil(real());
    h.SetMaxNonInfiltratingFractionOfRain(real());
    n.SetNBase(real());
    n.SetNrec(real());
    n.SetPBase(real());
    n.SetPrec(real());
    n.SetKBase(real());
    n.SetKrec(real());
    h.SetInitialSurfaceStorage(real());
    h.SetMaximumMoisture(real());
    return true;
}
