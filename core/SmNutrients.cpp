/*
 * Reads the ranges of the six nutrient supply values from the variable table once, at
 * construction, then sets the defaults. A later Reset restores the values but keeps the ranges.
 */
#include "core/SmNutrients.h"

#include "reruns/VariableTable.h"

namespace {
// Both return RoundBound's result as a double, so each nutrient range holds whole-number bounds.
double Lower(const char* name) { return RoundBound(GetVarMin(name)); }
double Upper(const char* name) { return RoundBound(GetVarMax(name)); }
}  // namespace

TSmNutrients::TSmNutrients()
{
    FNbaseMin = Lower("NBASE");
    FNbaseMax = Upper("NBASE");
    FNrecMin = Lower("NREC");
    FNrecMax = Upper("NREC");
    FPbaseMin = Lower("PBASE");
    FPbaseMax = Upper("PBASE");
    FPrecMin = Lower("PREC");
    FPrecMax = Upper("PREC");
    FKbaseMin = Lower("KBASE");
    FKbaseMax = Upper("KBASE");
    FKrecMin = Lower("KREC");
    FKrecMax = Upper("KREC");
    // Called last, after every range has been read.
    Reset();
}

// The defaults are set directly: they need not lie within the table's ranges.
void TSmNutrients::Reset()
{
    FNbase = 60.0;
    FNrec = 0.5;
    FPbase = 10.0;
    FPrec = 0.1;
    FKbase = 60.0;
    FKrec = 0.5;
}
