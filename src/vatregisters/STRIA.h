// The window "Stampa registro iva acquisti": the purchase VAT register of a month or of a range
// of registration dates.
#pragma once

#include "vatregisters/finestraregistro.h"

class STRIA : public FinestraRegistro {
    Q_OBJECT
public:
    explicit STRIA(QWidget* parent = nullptr);

    QCheckBox* Check7; // "Stampa totali in pagina separata"

protected:
    void stampa(bool periodo) override;
};
