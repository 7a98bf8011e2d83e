// How crops differ in their response to a wet soil.
#include <algorithm>

#include "model/SoilWater.h"

// Roots lack oxygen once the air-filled pore space falls below a critical content, some
// 0.1 cm3/cm3 (Wesseling, J., van Wijk, W.R. 1957. Soil physical conditions in relation to
// drain depth. In: Luthin, J.N. (ed.), Drainage of Agricultural Lands, Agronomy 7: 461-504).
// Crops differ: potato suffers first and most, sugar beet and maize soon, the small-grain
// cereals bear several days of waterlogging (Kozlowski, T.T. 1984. Flooding and Plant Growth.
// Academic Press; Setter, T.L., Waters, I. 2003. Review of prospects for germplasm
// improvement for waterlogging tolerance in wheat, barley and oats. Plant and Soil 253:
// 1-34). The crop's factor raises the soil's critical air content, so a sensitive crop
// lacks air already with a deeper water table; it stays below the pore space of the soil.
// The soil at field capacity stays aired enough for every crop: the factor raises the critical
// air content at most to nine tenths of the air that the soil holds at field capacity.
double TSoilWater::CriticalAir(double cropFactor) const
{
    const double atFieldCapacity = std::max(m_soil.CRAIRC, 0.9 * (m_soil.SM0 - m_soil.SMFCF));
    return std::clamp(m_soil.CRAIRC * std::max(0.0, cropFactor), 0.001, atFieldCapacity);
}

// Waterlogging in winter harms a crop far less than in spring and summer: roots and soil
// microbes use oxygen at a rate that rises steeply with temperature, so a cold saturated soil
// keeps enough of it for longer (Cannell, R.Q., Belford, R.K., Gales, K., Dennis, C.W.,
// Prew, R.D. 1980. Effects of waterlogging at different stages of development on the growth
// and yield of winter wheat. Journal of the Science of Food and Agriculture 31: 117-132;
// Setter & Waters 2003). Taken as linear from no demand at 0 degC to the full one at 15 degC.
double TSoilWater::OxygenDemand(double temp) { return std::clamp(temp / 15.0, 0.0, 1.0); }
