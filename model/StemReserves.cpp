// Stem reserves of cereals. Before anthesis the stems store carbohydrates (mainly fructans);
// after anthesis these are moved to the grain, and under terminal drought, when the leaves can
// no longer assimilate, they fill much of the grain (Blum, A. 1998. Improving wheat grain
// filling under stress by stem reserve mobilisation. Euphytica 100: 77-83; Gebbing, T.,
// Schnyder, H. 1999. Pre-anthesis reserve utilization for protein and carbohydrate synthesis in
// grains of wheat. Plant Physiology 121: 871-878). A crop that assimilates what the grain
// can take keeps its reserves, so potential production is that of the crop without them.
#include <algorithm>
#include <cmath>

#include "model/PotentialCrop.h"

// The reserves are carbohydrate and are converted into grain as fresh assimilates are. They
// are mainly fructans, chains of fructose units (C6H10O5, 162 g/mol) that each give a hexose
// (180 g/mol) when broken down: a kg of reserve is 180/162 kg of the assimilates (CH2O) that
// the conversion efficiency CVO refers to, as a kg of starch is (Goudriaan & van Laar 1994).
double TPotentialCrop::ReserveToGrain(double reserve) const { return reserve * ReserveGlucose * m_p.CVO; }

double TPotentialCrop::StemReserveTransfer(double grso, double demand) const
{
    // m_reserve < 0: anthesis not reached; a demand without bound: no unstressed crop to follow.
    if (m_reserve <= 0 || !std::isfinite(demand) || demand <= grso || m_p.CVO <= 0) return 0.0;
    double grain = demand - grso;
    if (m_p.SOSINK > 0 && m_tagpAnthesis > 0) grain = std::min(grain, GrainRoom() - m_wso - grso);
    return std::clamp(grain / (ReserveGlucose * m_p.CVO), 0.0, std::min(m_reserve, m_wst));
}
