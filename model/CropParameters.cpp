/*
 * Reads every crop parameter from a TDataFile, each through f.Real, f.Int or f.Table with its
 * allowed range. Table values are wrapped in TTable for interpolation. Optional keys that are
 * absent keep the defaults set in TCropParameters. All values are read before the rules that tie
 * several parameters together are checked, so those checks see final values. Each failed check
 * passes f.Fail the line of the variable it names.
 */
#include "model/CropParameters.h"

#include <cmath>

#include "model/DataFile.h"
#include "model/ModelError.h"
#include "textio/StrUtils.h"

TCropParameters TCropParameters::Read(const TDataFile& f)
{
    TCropParameters p;
    p.Description = f.Text("CRPNAM");
    // Files without a region fit everywhere.
    if (f.Has("LATMIN") || f.Has("LATMAX")) {
        // When either latitude key is present both are read. Otherwise the region stays -90 to 90.
        p.LATMIN = f.Real("LATMIN", -90, 90);
        p.LATMAX = f.Real("LATMAX", -90, 90);
        if (p.LATMAX < p.LATMIN) f.Fail(f.Find("LATMAX"), "LATMAX", "must not be smaller than LATMIN");
    }
    p.TBASEM = f.Real("TBASEM", -10, 20);
    p.TEFFMX = f.Real("TEFFMX", 10, 40);
    p.TSUMEM = f.Real("TSUMEM", 0, 500);
    p.IDSL = f.Int("IDSL", 0, 1);
    p.DLO = f.Real("DLO", 0, 24);
    p.DLC = f.Real("DLC", 0, 24);
    p.TSUM1 = f.Real("TSUM1", 10, 3000);
    p.TSUM2 = f.Real("TSUM2", 10, 3000);
    p.DTSMTB = TTable(f.Table("DTSMTB", 0, 60));
    p.DVSI = f.Real("DVSI", 0, 2);
    p.DVSEND = f.Real("DVSEND", 1, 2.5);
    // Crop files written before vernalisation and the grain sink existed stay valid: without
    // VERSAT the crop needs no vernalisation, without SOSINK its grain room is not limited.
    if (f.Has("VERSAT")) p.VERSAT = f.Real("VERSAT", 0, 100);
    // VERBAS, VERDVS and VERRTB are read only when VERSAT is above 0. With VERSAT absent or 0 they
    // keep VERBAS 0, VERDVS 0.3 and an empty VERRTB.
    if (p.VERSAT > 0) {
        p.VERBAS = f.Real("VERBAS", 0, 100);
        p.VERDVS = f.Real("VERDVS", 0, 1);
        p.VERRTB = TTable(f.Table("VERRTB", 0, 1));
    }
    p.TDWI = f.Real("TDWI", 0.01, 5000);
    p.LAIEM = f.Real("LAIEM", 0.0001, 2);
    p.RGRLAI = f.Real("RGRLAI", 0.001, 0.1);
    p.SLATB = TTable(f.Table("SLATB", 0.0005, 0.01));
    p.SPAN = f.Real("SPAN", 5, 100);
    p.TBASE = f.Real("TBASE", -10, 20);
    p.KDIFTB = TTable(f.Table("KDIFTB", 0.2, 1.2));
    p.EFFTB = TTable(f.Table("EFFTB", 0.1, 0.8));
    p.AMAXTB = TTable(f.Table("AMAXTB", 0, 100));
    p.TMPFTB = TTable(f.Table("TMPFTB", 0, 1));
    p.TMNFTB = TTable(f.Table("TMNFTB", 0, 1));
    p.CVL = f.Real("CVL", 0.3, 1);
    p.CVO = f.Real("CVO", 0.3, 1);
    p.CVR = f.Real("CVR", 0.3, 1);
    p.CVS = f.Real("CVS", 0.3, 1);
    p.Q10 = f.Real("Q10", 1, 4);
    p.RML = f.Real("RML", 0, 0.1);
    p.RMO = f.Real("RMO", 0, 0.1);
    p.RMR = f.Real("RMR", 0, 0.1);
    p.RMS = f.Real("RMS", 0, 0.1);
    p.RFSETB = TTable(f.Table("RFSETB", 0, 1));
    p.FRTB = TTable(f.Table("FRTB", 0, 1));
    p.FLTB = TTable(f.Table("FLTB", 0, 1));
    p.FSTB = TTable(f.Table("FSTB", 0, 1));
    p.FOTB = TTable(f.Table("FOTB", 0, 1));
    if (f.Has("SOSINK")) p.SOSINK = f.Real("SOSINK", 0, 5);
    if (f.Has("STMRES")) p.STMRES = f.Real("STMRES", 0, 0.6);
    if (f.Has("PTQREF")) p.PTQREF = f.Real("PTQREF", 0, 5);
    // Files without TSUMTL: the ear number does not depend on the tillering phase.
    if (f.Has("TSUMTL")) p.TSUMTL = f.Real("TSUMTL", 0, 3000);
    // TILDVS is read when TSUMTL is above 0 or the file has the key. Otherwise it stays 0.25.
    if (p.TSUMTL > 0 || f.Has("TILDVS")) p.TILDVS = f.Real("TILDVS", 0.05, 0.95);
    p.RDRRTB = TTable(f.Table("RDRRTB", 0, 1));
    p.RDRSTB = TTable(f.Table("RDRSTB", 0, 1));
    p.RDI = f.Real("RDI", 0, 100);
    p.RRI = f.Real("RRI", 0, 10);
    p.RDMCR = f.Real("RDMCR", 10, 400);
    p.CFET = f.Real("CFET", 0.5, 1.5);
    p.DEPNR = f.Real("DEPNR", 1.0, 5.0);
    if (f.Has("FTSWLE")) p.FTSWLE = f.Real("FTSWLE", 0.0, 1.0);
    // Older files: every crop as sensitive to oxygen shortage as the soil's critical air says.
    if (f.Has("CRAIRF")) p.CRAIRF = f.Real("CRAIRF", 0.5, 3.0);
    // OXDAYS and CRAIRF are read independently; either one may appear without the other.
    if (f.Has("OXDAYS")) p.OXDAYS = f.Real("OXDAYS", 1.0, 20.0);
    // Checked here and not at VERBAS's read, since both values must be known first.
    if (p.VERSAT > 0 && p.VERBAS >= p.VERSAT)
        f.Fail(f.Find("VERBAS"), "VERBAS", "must be smaller than VERSAT when VERSAT > 0");
    // The tillering stage must come after emergence only when the ear number depends on it.
    if (p.TSUMTL > 0 && p.TILDVS <= p.DVSI)
        f.Fail(f.Find("TILDVS"), "TILDVS", "must be larger than DVSI (the stage at emergence) when TSUMTL > 0");
    // With day-length response on, the optimum must exceed the critical day length. With IDSL 0
    // these values are not compared.
    if (p.IDSL == 1 && p.DLO <= p.DLC) f.Fail(f.Find("DLO"), "DLO", "must be larger than DLC when IDSL = 1");
    // The above-ground fractions must share out all above-ground dry matter.
    for (int i = 0; i <= 40; ++i) {
        // Stages 0 to 2 are checked in 41 steps of 0.05, whatever DVSEND is.
        const double dvs = i * 0.05;
        const double sum = p.FLTB(dvs) + p.FSTB(dvs) + p.FOTB(dvs);
        // Example: FLTB 0.3, FSTB 0.4 and FOTB 0.25 at stage 1 sum to 0.95, which is off by more
        // than 0.01. The message then reads "0.950 instead of 1 at development stage 1.00".
        if (std::fabs(sum - 1.0) > 0.01)
            f.Fail(f.Find("FLTB"), "FLTB",
                   "+ FSTB + FOTB is " + FormatFixed(sum, 3) + " instead of 1 at development stage " +
                       FormatFixed(dvs, 2));
    }
    return p;
}
