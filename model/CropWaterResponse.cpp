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

// Without groundwater the soil below the roots is filled from the top, as a capacity-type
// balance fills its layers (Hillel 1998, Environmental Soil Physics, ch. 16): water that
// percolates out of the rooted zone wets the soil just below it to field capacity before it
// goes deeper, so that after a dry summer autumn rain makes a wetting front rather than a
// film spread over the whole depth. Roots hardly elongate in soil at the wilting point (Gregory,
// P.J. 2006. Plant Roots: Growth, Activity and Interaction with Soils. Blackwell, ch. 4): they
// grow down behind the wetting front, and the rooted zone stays as moist as the soil they use.
double TSoilWater::WetDepthBelowRoots() const
{
    if (m_site.IZT == 1) return m_rdm - m_rd;
    const double below = m_rdm - m_rd;
    if (below <= 0) return 0.0;
    const double wet = m_wlow - m_soil.SMW * below;
    return std::clamp(wet / (m_soil.SMFCF - m_soil.SMW), 0.0, below);
}

double TSoilWater::NewlyRootedWater(double layer) const
{
    const double below = m_rdm - m_rd;
    if (below <= 0 || layer <= 0) return 0.0;
    // Wetter than field capacity throughout: the excess is spread over the whole depth.
    if (m_wlow >= m_soil.SMFCF * below) return m_wlow * std::min(layer, below) / below;
    layer = std::min(layer, below);
    const double wet = m_wlow - m_soil.SMW * below;
    return m_soil.SMW * layer + std::clamp(wet, 0.0, (m_soil.SMFCF - m_soil.SMW) * layer);
}
