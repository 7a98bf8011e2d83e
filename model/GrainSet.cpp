// Grain number of cereals. The grains are set in the weeks before anthesis, and their number
// rises with the photothermal quotient of that time, the radiation per degree above 4.5 degC
// over the 30 days before anthesis: warm weeks hurry the ears through their growth with less
// light to build them (Fischer, R.A. 1985. Number of kernels in wheat crops and the influence
// of solar radiation and temperature. Journal of Agricultural Science 105: 447-461). A crop
// sown late flowers later, in warmer weather, and sets fewer grains. The grain room (SOSINK
// times the above-ground dry matter at anthesis) holds at the reference quotient PTQREF and
// changes with the quotient, within the range of Fischer's crops.
#include <algorithm>

#include "model/PotentialCrop.h"

namespace {

constexpr std::size_t PtqDays = 30;
constexpr double PtqBaseTemp = 4.5;  // degC
// The room changes by half the relative change of the quotient: the grain number of Fischer's
// crops rose less than in proportion to it, and so the potential yields of winter wheat at De
// Bilt vary from year to year as in variety trials, some 10-15 % (cal).
constexpr double PtqResponse = 0.5;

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
    return std::clamp(1.0 + PtqResponse * (rad / degrees / m_p.PTQREF - 1.0), 0.6, 1.4);
}
