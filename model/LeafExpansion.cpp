// Leaf expansion of a crop on a drying soil. Cells stop expanding at a smaller loss of turgor
// than stomata close, so a crop's leaf area grows more slowly once part of the transpirable
// soil water is used, while its transpiration and photosynthesis go on unchanged for a while
// (Hsiao, T.C. 1973. Plant responses to water stress. Annual Review of Plant Physiology 24:
// 519-570; Sadras, V.O., Milroy, S.P. 1996. Soil-water thresholds for the responses of leaf
// expansion and gas exchange: a review. Field Crops Research 47: 253-266). Below the
// threshold fraction FTSWLE expansion falls in proportion to the water left. The assimilates
// that the leaves cannot take are stored in the stems, as the stems of a droughted cereal
// store more soluble carbohydrate (Blum 1998, Euphytica 100: 77-83). The smaller canopy
// transpires less before anthesis and leaves more water for the grain.
#include <algorithm>

#include "model/PotentialCrop.h"

double TPotentialCrop::LeafExpansion() const
{
    if (m_p.FTSWLE <= 0 || m_ftsw >= m_p.FTSWLE) return 1.0;
    return std::clamp(m_ftsw / m_p.FTSWLE, 0.0, 1.0);
}
