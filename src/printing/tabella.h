// The table a surface holds between iniziatabella and chiuditabella.
#pragma once

#include "printing/superficie.h"

#include <QImage>
#include <QString>
#include <optional>
#include <vector>

struct Superficie::CellaTabella {
    QString testo;
    std::optional<QString> nome;
    std::optional<double> dimensione;
    bool grassetto = false;
    bool corsivo = false;
    bool sottolineato = false;
    uint32_t coloretesto = colorenero;
    std::optional<uint32_t> sfondo;
    int allineamento = AltoSinistra;
    QImage immagine;
    int allineamentoimmagine = ImmagineSinistra;
};

struct Superficie::TabellaAperta {
    double rientro = 0.0;
    int righe = 0;
    int colonne = 0;
    BordoTabella bordo = BordoTabella::Nessuno;
    std::vector<std::optional<double>> larghezze; // per column; unset shares the rest
    std::vector<std::optional<double>> altezze;   // per row; unset follows the content
    std::vector<CellaTabella> celle;              // row by row

    CellaTabella& cella(int riga, int colonna) { return celle[riga * colonne + colonna]; }
};
