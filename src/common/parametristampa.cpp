/*
 * Copies the record's font, size, page length and two margins into the shared print settings, the
 * margins as text with their unit.
 */
#include "common/parametristampa.h"

#include "common/rec_param.h"
#include "common/shared.h"

QString marginemm(int16_t millimetri) {
    return QString::number(millimetri) + QStringLiteral("mm");
}

void impostaparametristampa(const RecParam& parametri) {
    caratterestampa = parametri.pg_carattere_stampa;
    dimensionecarattere = parametri.pg_dimensioni_carattere;
    righepagina = parametri.pg_lunghezza_modulo;
    marginesinistro = marginemm(parametri.pg_margine_sinistro);
    marginealto = marginemm(parametri.pg_margine_alto);
}
