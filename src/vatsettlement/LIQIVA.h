// The windows "Liquidazione Iva": the standard one and its alternative form, which the
// parameters choose. Both run the same settlement; they differ in what their period options
// enable.
#pragma once

#include "vatsettlement/finestraliquidazione.h"

class LIQIVA : public FinestraLiquidazione {
    Q_OBJECT
public:
    explicit LIQIVA(QWidget* parent = nullptr);
};

class LIQIVAXX : public FinestraLiquidazione {
    Q_OBJECT
public:
    explicit LIQIVAXX(QWidget* parent = nullptr);
};
