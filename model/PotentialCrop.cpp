#include "model/PotentialCrop.h"

#include <algorithm>
#include <cmath>

#include "model/Exp.h"

namespace {

// The canopy at one instant. laic: leaf area above the three Gauss layers; ekdif: the diffuse
// light's extinction exp(-kdif * laic) at them, which does not change during the day.
double Canopy(double amax, double eff, double lai, double kdif, const THourLight& h, const double (&laic)[3],
              const double (&ekdif)[3])
{
    const double sinb = h.SinB, parDir = h.ParDir, parDif = h.ParDif;
    if (amax <= 0 || lai <= 0 || sinb <= 0) return 0.0;
    constexpr double scv = LeafScattering;
    const double sq = std::sqrt(1.0 - scv);
    const double refs = h.Refs;
    const double kdirbl = h.HalfOverSinB * kdif / (0.8 * sq);
    const double kdirt = kdirbl * sq;
    const double amaxEff = std::max(2.0, amax);
    // Sunlit leaves get the same direct light at every depth.
    const double vispp = h.Vispp;
    const double esun = vispp > 0 ? ExpNoErrno(-vispp * eff / amaxEff) : 0.0;
    // The exponentials of the three layers are taken together, each step for all layers: fewer
    // values live across the calls.
    double edir[3], fslla[3], visshd[3], eshd[3];
    for (int i = 0; i < 3; ++i) {
        edir[i] = ExpNoErrno(-kdirt * laic[i]);
        fslla[i] = ExpNoErrno(-kdirbl * laic[i]);  // fraction of sunlit leaves
    }
    for (int i = 0; i < 3; ++i) {
        const double visdf = (1.0 - refs) * parDif * kdif * ekdif[i];
        const double vist = (1.0 - refs) * parDir * kdirt * edir[i];
        const double visd = (1.0 - scv) * parDir * kdirbl * fslla[i];
        visshd[i] = visdf + vist - visd;
    }
    for (int i = 0; i < 3; ++i)
        eshd[i] = ExpNoErrno(-visshd[i] * eff / amaxEff);
    double fgros = 0;
    for (int i = 0; i < 3; ++i) {
        const double fgrsh = amax * (1.0 - eshd[i]);
        double fgrsun = fgrsh;
        if (vispp > 0) fgrsun = amax * (1.0 - (amax - fgrsh) * (1.0 - esun) / (eff * vispp));
        fgros += (fslla[i] * fgrsun + (1.0 - fslla[i]) * fgrsh) * WGauss[i];
    }
    return fgros * lai;
}

void Layers(double lai, double kdif, double (&laic)[3], double (&ekdif)[3])
{
    for (int i = 0; i < 3; ++i) {
        laic[i] = lai * XGauss[i];
        ekdif[i] = ExpNoErrno(-kdif * laic[i]);
    }
}

}  // namespace

double CanopyAssimilation(double amax, double eff, double lai, double kdif, double sinb, double parDir, double parDif)
{
    double laic[3], ekdif[3];
    Layers(lai, kdif, laic, ekdif);
    return Canopy(amax, eff, lai, kdif, HourLight(sinb, parDir, parDif), laic, ekdif);
}

double DailyGrossAssimilation(const TDayLight& l, double amax, double eff, double lai, double kdif)
{
    if (l.Dark || amax <= 0 || lai <= 0) return 0.0;
    double laic[3], ekdif[3];
    Layers(lai, kdif, laic, ekdif);
    double dtga = 0;
    for (int i = 0; i < 3; ++i)
        dtga += Canopy(amax, eff, lai, kdif, l.Hour[i], laic, ekdif) * WGauss[i];
    return dtga * l.Astro.DayLength;
}

double DailyGrossAssimilation(const TAstro& a, double avrad, double amax, double eff, double lai, double kdif)
{
    return DailyGrossAssimilation(DayLight(a, avrad), amax, eff, lai, kdif);
}

TPotentialCrop::TPotentialCrop(const TCropParameters& p, double maxRootDepth)
    : m_p(p), m_rdm(std::max(p.RDI, std::min(p.RDMCR, maxRootDepth)))
{
}

void TPotentialCrop::Sow() { m_sown = true; }

void TPotentialCrop::Emerge()
{
    m_sown = true;
    Initialise();
}

void TPotentialCrop::Initialise()
{
    m_emerged = true;
    m_dvs = m_p.DVSI;
    m_tsum = 0;
    m_vern = 0;
    m_tagpAnthesis = 0;
    m_reserve = -1;
    m_grainSet = 1;
    m_tsumTiller = -1;
    m_vernalised = m_p.VERSAT <= 0;
    const double fr = m_p.FRTB(m_dvs);
    m_wrt = fr * m_p.TDWI;
    const double above = m_p.TDWI - m_wrt;
    m_wlv = m_p.FLTB(m_dvs) * above;
    m_wst = m_p.FSTB(m_dvs) * above;
    m_wso = m_p.FOTB(m_dvs) * above;
    const double sla = m_wlv > 0 ? m_p.LAIEM / m_wlv : m_p.SLATB(m_dvs);
    m_leaves.clear();
    m_leaves.reserve(256);  // a class a day while they live, and the dead ones until a clean-up
    m_leaves.push_back(m_wlv, 0.0, sla);
    m_lai = LeafArea();
    m_laiexp = m_p.LAIEM;
    m_rd = m_p.RDI;
}

double TPotentialCrop::LeafArea()
{
    double weight, lai;
    m_leaves.Sums(weight, lai);
    return lai;
}

void TPotentialCrop::KillLeaves(double amount)
{
    while (amount > 0 && !m_leaves.empty()) {
        double weight = m_leaves.FrontWeight();
        const double d = std::min(amount, weight);
        weight -= d;
        m_leaves.SetFrontWeight(weight);
        amount -= d;
        m_dwlv += d;
        if (weight <= 1e-12) m_leaves.pop_front();
    }
}

double TPotentialCrop::SoilCover() const
{
    if (!m_emerged) return 0.0;
    // Asked for several times a day (evaporation, transpiration, the soil's shade).
    if (!(m_cover.Dvs == m_dvs && m_cover.Lai == m_lai)) {
        m_cover.Dvs = m_dvs;
        m_cover.Lai = m_lai;
        m_cover.Value = 1.0 - ExpNoErrno(-0.75 * m_p.KDIFTB(m_dvs) * m_lai);
    }
    return m_cover.Value;
}

double TPotentialCrop::PotentialTranspiration(const TDayWeather& w) const
{
    if (!m_emerged || Mature()) return 0.0;
    return m_p.CFET * w.ET0 * SoilCover();
}

void TPotentialCrop::Step(const TDayWeather& w, const TAstro& astro, double transpirationRatio, double maxDmi)
{
    Step(w, DayLight(astro, w.Rad * 1000.0), transpirationRatio, maxDmi);
}

const TPotentialCrop::TDayRecord& TPotentialCrop::Today(std::size_t day, const TDayLight& light, double temp,
                                                        double dtemp, double tminra)
{
    TDayRecord& r = m_today;
    r.Dvs = m_dvs;
    r.Lai = m_lai;
    const TDayRecord* in = m_recordIn && day < m_recordIn->size() ? &(*m_recordIn)[day] : nullptr;
    TDayTerms& t = r.Terms;
    if (in && in->Dvs == m_dvs) {
        t = in->Terms;
    } else {
        // The tables by development stage are looked up where they were the day before.
        std::size_t* at = m_segment;
        t.Dtsum = m_p.DTSMTB(temp);
        t.Amax = m_p.AMAXTB(m_dvs, at[0]) * m_p.TMPFTB(dtemp);
        t.Kdif = m_p.KDIFTB(m_dvs, at[1]);
        t.Eff = m_p.EFFTB(temp);
        t.Tmnf = m_p.TMNFTB(tminra);
        t.Rfse = m_p.RFSETB(m_dvs, at[2]);
        t.Q10f = PowMemo(m_p.Q10, (temp - 25.0) / 10.0);
        t.Fr = m_p.FRTB(m_dvs, at[3]), t.Fl = m_p.FLTB(m_dvs, at[4]), t.Fs = m_p.FSTB(m_dvs, at[5]);
        t.Fo = m_p.FOTB(m_dvs, at[6]);
        t.Cvf = 1.0 / ((t.Fl / m_p.CVL + t.Fs / m_p.CVS + t.Fo / m_p.CVO) * (1.0 - t.Fr) + t.Fr / m_p.CVR);
        t.Rdrrt = m_p.RDRRTB(m_dvs, at[7]);
        t.Rdrst = m_p.RDRSTB(m_dvs, at[8]);
        t.Slat = m_p.SLATB(m_dvs, at[9]);
    }
    // The same stage on the same day gives the same amax, eff and kdif; the light is the day's.
    if (in && in->Dvs == m_dvs && in->Lai == m_lai)
        r.Dtga = in->Dtga;
    else
        r.Dtga = DailyGrossAssimilation(light, t.Amax, t.Eff, m_lai, t.Kdif);
    if (m_recordOut) {
        if (m_recordOut->size() <= day) m_recordOut->resize(day + 1);
        (*m_recordOut)[day] = r;
    }
    return r;
}

void TPotentialCrop::Step(const TDayWeather& w, const TDayLight& light, double transpirationRatio, double maxDmi)
{
    const std::size_t day = m_day++;
    const double ratio = std::clamp(transpirationRatio, 0.0, 1.0);
    m_rates = {};
    if (m_tminCount == 7) std::copy(m_tmin + 1, m_tmin + 7, m_tmin), --m_tminCount;
    m_tmin[m_tminCount++] = w.TMin;
    RecordPreAnthesisWeather(w);
    const double temp = (w.TMin + w.TMax) / 2.0;
    if (!m_sown) return;
    if (!m_emerged) {
        m_tsume += std::clamp(temp - m_p.TBASEM, 0.0, m_p.TEFFMX - m_p.TBASEM);
        if (m_tsume >= m_p.TSUMEM) Initialise();
        return;
    }
    if (Mature()) return;

    const double dtemp = (w.TMax + temp) / 2.0;  // daytime
    const double tminra = [&] {
        double s = 0;
        for (int k = 0; k < m_tminCount; ++k)
            s += m_tmin[k];
        return s / static_cast<double>(m_tminCount);
    }();
    const TDayRecord& today = Today(day, light, temp, dtemp, tminra);
    const TDayTerms& t = today.Terms;

    // Development: temperature sum, before anthesis slowed down by short days if the crop
    // is sensitive to day length.
    const double dtsum = t.Dtsum;
    double dvr;
    if (m_dvs < 1.0) {
        double dvred = 1.0;
        if (m_p.IDSL == 1) dvred = std::clamp((light.Astro.DayLengthP - m_p.DLC) / (m_p.DLO - m_p.DLC), 0.0, 1.0);
        // A winter cereal develops only as far as the cold has vernalised it; past VERDVS
        // the need is taken as met (Wang & Engel 1998, Agricultural Systems 58: 1-24).
        if (!m_vernalised && m_dvs < m_p.VERDVS) {
            m_vern += m_p.VERRTB(temp);
            dvred *= std::clamp((m_vern - m_p.VERBAS) / (m_p.VERSAT - m_p.VERBAS), 0.0, 1.0);
            if (m_vern >= m_p.VERSAT) m_vernalised = true;
        } else {
            m_vernalised = true;
        }
        dvr = dtsum * dvred / m_p.TSUM1;
    } else {
        dvr = dtsum / m_p.TSUM2;
    }

    // Gross assimilation (AMAXTB by TMPFTB of the daytime temperature, EFFTB, KDIFTB), reduced
    // by low night temperatures (TMNFTB of the mean minimum of the last seven days).
    const double kdif = t.Kdif;
    const double dtga = today.Dtga;
    const double gass = dtga * 30.0 / 44.0 * t.Tmnf * ratio;

    // Maintenance respiration (RFSETB) with its Q10 temperature effect, ageing with the development.
    const double rmres = (m_p.RMR * m_wrt + m_p.RML * m_wlv + m_p.RMS * m_wst + m_p.RMO * m_wso) * t.Rfse;
    const double mres = std::min(gass, rmres * t.Q10f);

    // Conversion of the remaining assimilates into structural dry matter (cvf) and partitioning.
    // A drying soil slows leaf expansion before it closes the stomata: what the leaves do not
    // take goes to the stems (see LeafExpansion.cpp).
    const double fr = t.Fr, fo = t.Fo;
    const double lex = LeafExpansion();
    const double fl = t.Fl * lex, fs = t.Fs + t.Fl - fl;
    const double cvf = fl == t.Fl && fs == t.Fs
                           ? t.Cvf
                           : 1.0 / ((fl / m_p.CVL + fs / m_p.CVS + fo / m_p.CVO) * (1.0 - fr) + fr / m_p.CVR);
    double dmi = std::min(cvf * (gass - mres), std::max(0.0, maxDmi));
    const double admi = (1.0 - fr) * dmi;
    const double grrt = fr * dmi, grlv = fl * admi, grst = fs * admi;
    double grso = fo * admi;
    // The number of grains is set before anthesis: storage organs take no more than SOSINK
    // times the above-ground dry matter at anthesis. What they cannot take is not formed: a
    // crop whose sinks are full slows its photosynthesis.
    if (m_p.SOSINK > 0 && m_tagpAnthesis > 0) {
        const double room = std::max(0.0, GrainRoom() - m_wso);
        if (grso > room) {
            dmi -= grso - room;
            grso = room;
        }
    }
    // After anthesis stem reserves make up what today's assimilates leave of the grain growth
    // that the crop without water shortage reaches on the same day.
    const double fromStems = StemReserveTransfer(grso, fo * (1.0 - fr) * maxDmi);
    const double drrt = m_wrt * t.Rdrrt;
    const double drst = m_wst * t.Rdrst;

    // Potential transpiration from the light the canopy intercepts.
    const double tra = m_p.CFET * w.ET0 * SoilCover() * ratio;

    // Leaf area of the new leaves: in the juvenile phase limited by a temperature-driven
    // exponential expansion, later by the specific leaf area.
    const double slat = t.Slat;
    double slaNew = slat;
    if (m_laiexp < 6.0 && m_dvs < 1.0) {
        const double glaiex = m_laiexp * m_p.RGRLAI * std::max(0.0, temp - m_p.TBASE) * lex;
        const double glasol = grlv * slat;
        const double gla = std::min(glaiex, glasol);
        if (grlv > 0) slaNew = gla / grlv;
        m_laiexp += glaiex;
    }

    // Leaf death by self-shading (oldest leaves first) and by age.
    const double laicr = 3.2 / kdif;
    // Leaves die of drought at up to 3 % a day (van Keulen & Wolf 1986).
    const double dslv = m_wlv * std::max(std::clamp(0.03 * (m_lai - laicr) / laicr, 0.0, 0.03), 0.03 * (1.0 - ratio));
    KillLeaves(dslv);
    const double fysage = std::max(0.0, (temp - m_p.TBASE) / (35.0 - m_p.TBASE));
    m_leaves.AddAge(fysage);
    while (!m_leaves.empty() && m_leaves.FrontAge() > m_p.SPAN) {
        m_dwlv += m_leaves.FrontWeight();
        m_leaves.pop_front();
    }
    if (grlv > 0) m_leaves.push_back(grlv, 0.0, slaNew);

    // Integration.
    m_leaves.Sums(m_wlv, m_lai);
    m_wst += grst - drst;
    m_dwst += drst;
    m_wso += grso;
    if (fromStems > 0) {
        m_wst -= fromStems;
        m_wso += ReserveToGrain(fromStems);
        m_reserve -= fromStems;
    }
    m_wrt += grrt - drrt;
    m_dwrt += drrt;
    if (m_p.TSUMTL > 0 && m_tsumTiller < 0 && m_dvs + dvr >= m_p.TILDVS) m_tsumTiller = m_tsum + dtsum;
    if (m_dvs < 1.0 && m_dvs + dvr >= 1.0) {
        m_tagpAnthesis = TAGP();
        m_grainSet = PhotothermalGrainFactor() * TilleringGrainFactor();
        m_reserve = m_p.STMRES * m_wst;
    }
    m_dvs = std::min(m_p.DVSEND, m_dvs + dvr);
    m_tsum += dtsum;
    // Roots do not grow into soil at the wilting point (see CropWaterResponse.cpp).
    m_rd = std::min(m_rdm, m_rd + std::min(m_p.RRI, std::max(0.0, m_rootRoom)));
    m_gasst += gass;
    m_mrest += mres;
    m_transp += tra;
    m_rates = {gass, mres, dmi, tra};
}
