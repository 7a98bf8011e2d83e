// Grain number of cereals, ears times grains per ear.
//
// The grains are set in the weeks before anthesis, and their number rises with the
// photothermal quotient of that time, the radiation per degree above 4.5 degC over the 30 days
// before anthesis: warm weeks hurry the ears through their growth with less light to build them
// (Fischer, R.A. 1985. Number of kernels in wheat crops and the influence of solar radiation and
// temperature. Journal of Agricultural Science 105: 447-461). A crop sown late flowers later, in
// warmer weather, and sets fewer grains. The grain room (SOSINK times the above-ground dry
// matter at anthesis) holds at the reference quotient PTQREF and changes with the quotient,
// within the range of Fischer's crops.
//
// The ears are the tillers that survive to stem elongation. A crop forms them from emergence
// until the stem elongates, at a rate set by temperature; a crop sown late has fewer degree days
// for it and carries fewer ears, while the tillers of an early crop beyond what it can feed die
// before they bear ears (Darwinkel, A. 1978. Patterns of tillering and grain production of winter
// wheat at a wide range of plant densities. Netherlands Journal of Agricultural Science 26:
// 383-398; Spink, J.H. et al. 2000. Effect of sowing date on plant density of winter wheat.
// Annals of Applied Biology 137: 179-188). With TSUMTL the room also changes with the
// temperature sum from emergence to TILDVS relative to TSUMTL, that of a crop sown in mid
// October, far less than in proportion: fewer plants and shoots are made up for by more ears
// per plant and more grains per ear.
#include <algorithm>
#include <cmath>

#include "model/PotentialCrop.h"

namespace {

constexpr std::size_t PtqDays = 30;
constexpr double PtqBaseTemp = 4.5;  // degC
// The room changes by half the relative change of the quotient: the grain number of Fischer's
// crops rose less than in proportion to it. Without the ears of the tillering phase the
// quotient also stands for them: the late-sown crop flowers in warmer weeks with fewer ears.
constexpr double PtqResponse = 0.5;
// With the ears counted, the quotient sets only the grains per ear, which follow it far less:
// the potential yields of winter wheat at De Bilt then vary from year to year by some 10 %, as
// trial yields do, rather than 14 % (cal).
constexpr double PtqResponsePerEar = 0.1;
// The room goes with the tillering degree days over TSUMTL to this power: a month's later
// sowing at De Bilt, with some 30 % fewer of them, loses some 5 % of its ears and, with its
// smaller crop at anthesis, some 10 % of its yield (Spink et al. 2000) (cal).
constexpr double TilleringResponse = 0.15;
// An early crop forms more tillers than it can bring to ear (Darwinkel 1978).
constexpr double TilleringMaxFactor = 1.1;

}  // namespace

void TPotentialCrop::RecordPreAnthesisWeather(const TDayWeather& w)
{
    if (m_p.PTQREF <= 0 || (m_emerged && m_dvs >= 1.0)) return;
    m_ptqRad.push_back(w.Rad / 1000.0);
    m_ptqTemp.push_back((w.TMin + w.TMax) / 2.0);
    if (m_ptqRad.size() > PtqDays) {
        m_ptqRad.pop_front();
        m_ptqTemp.pop_front();
    }
}

double TPotentialCrop::PhotothermalGrainFactor() const
{
    if (m_p.PTQREF <= 0 || m_ptqRad.empty()) return 1.0;
    double rad = 0, degrees = 0;
    for (std::size_t i = 0; i < m_ptqRad.size(); ++i) {
        rad += m_ptqRad[i];
        degrees += std::max(1.0, m_ptqTemp[i] - PtqBaseTemp);
    }
    const double response = m_p.TSUMTL > 0 ? PtqResponsePerEar : PtqResponse;
    return std::clamp(1.0 + response * (rad / degrees / m_p.PTQREF - 1.0), 0.6, 1.4);
}

double TPotentialCrop::TilleringGrainFactor() const
{
    // m_tsumTiller < 0: the crop flowered without passing TILDVS, which a file cannot ask for.
    if (m_p.TSUMTL <= 0 || m_tsumTiller < 0) return 1.0;
    const double ratio = std::max(m_tsumTiller, 1.0) / m_p.TSUMTL;
    return std::min(TilleringMaxFactor, std::pow(ratio, TilleringResponse));
}
