/*
 * Holds six nutrient supply values (a base and a rec for N, P and K), each with its own range.
 * Every setter passes through Store, which leaves the field untouched when the value falls outside
 * its range. Reset, in contrast, writes the defaults straight into the fields.
 */
#pragma once
// The nutrient supply of a session. Each value is stored only when it lies within its range;
// a value outside is dropped without a word, so the caller goes on.

class TSmNutrients {
public:
    // Reads the ranges once, then resets.
    TSmNutrients();
    void Reset();

    double NBase() const { return FNbase; }
    // For example, with a range of 0 to 200, SetNBase(250) keeps the current value and
    // SetNBase(200) stores it.
    void SetNBase(double v) { Store(FNbase, v, FNbaseMin, FNbaseMax); }
    double NBaseMin() const { return FNbaseMin; }
    double NBaseMax() const { return FNbaseMax; }
    double Nrec() const { return FNrec; }
    void SetNrec(double v) { Store(FNrec, v, FNrecMin, FNrecMax); }
    double NRecMin() const { return FNrecMin; }
    double NRecMax() const { return FNrecMax; }
    double PBase() const { return FPbase; }
    void SetPBase(double v) { Store(FPbase, v, FPbaseMin, FPbaseMax); }
    double PBaseMin() const { return FPbaseMin; }
    double PBaseMax() const { return FPbaseMax; }
    double Prec() const { return FPrec; }
    void SetPrec(double v) { Store(FPrec, v, FPrecMin, FPrecMax); }
    double PRecMin() const { return FPrecMin; }
    double PRecMax() const { return FPrecMax; }
    double KBase() const { return FKbase; }
    void SetKBase(double v) { Store(FKbase, v, FKbaseMin, FKbaseMax); }
    double KBaseMin() const { return FKbaseMin; }
    double KBaseMax() const { return FKbaseMax; }
    double Krec() const { return FKrec; }
    void SetKrec(double v) { Store(FKrec, v, FKrecMin, FKrecMax); }
    double KRecMin() const { return FKrecMin; }
    double KRecMax() const { return FKrecMax; }

private:
    // Both bounds are inclusive. A NaN fails both comparisons and is ignored. A range with lo
    // above hi refuses every value, and a range of 0 to 0 accepts only 0.
    static void Store(double& field, double v, double lo, double hi)
    {
        if (lo <= v && v <= hi) field = v;
    }

    // The values start at Reset's defaults; each range starts at 0 to 0 until the constructor
    // reads it.
    double FNbase = 60.0;
    double FNbaseMin = 0;
    double FNbaseMax = 0;
    double FNrec = 0.5;
    double FNrecMin = 0;
    double FNrecMax = 0;
    double FPbase = 10.0;
    double FPbaseMin = 0;
    double FPbaseMax = 0;
    double FPrec = 0.1;
    double FPrecMin = 0;
    double FPrecMax = 0;
    double FKbase = 60.0;
    double FKbaseMin = 0;
    double FKbaseMax = 0;
    double FKrec = 0.5;
    double FKrecMin = 0;
    double FKrecMax = 0;
};
