#pragma once
// The Nutrients tab: basic soil supply and apparent recovery of N, P and K.
#include <QWidget>

class QLabel;
class TDxFloatMemo;
class TSmNutrients;

class TTabNutrients : public QWidget {
    Q_OBJECT
public:
    explicit TTabNutrients(QWidget* parent = nullptr);

    void Load(const TSmNutrients& nutrients);
    // Written through the session's range checks, which drop values outside the ranges.
    void Store(TSmNutrients& nutrients);

    TDxFloatMemo* mmNBase;
    TDxFloatMemo* mmPBase;
    TDxFloatMemo* mmKBase;
    TDxFloatMemo* mmNRec;
    TDxFloatMemo* mmPRec;
    TDxFloatMemo* mmKRec;
    QLabel* lblBaseSupply;
};
