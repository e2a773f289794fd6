// The window "Stampa registro iva vendite": the sales VAT register of a month or of a range of
// registration dates, the main register or the separate one of the "2" series.
#pragma once

#include "vatregisters/finestraregistro.h"

class STRIV : public FinestraRegistro {
    Q_OBJECT
public:
    explicit STRIV(QWidget* parent = nullptr);

    QCheckBox* Check9;  // "Stampa numero fattura/anno"
    QCheckBox* Check15; // "Registro sezionale separato "

protected:
    void stampa(bool periodo) override;
};
