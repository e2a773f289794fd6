/*
 * Prints numbered blank sheets in three steps: a check of the input, the building of each sheet's
 * lines as plain text, and the printing of those lines. stampanumerazione does not repeat the
 * check, so controllanumerazione has to be called first and must have returned an empty message.
 * foglinumerazione touches no printer and takes the year as an argument; stampanumerazione passes
 * it the shared annolavoro.
 */
#include "company/numerazione.h"

#include "common/archivi.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "printing/superficie.h"

#include <algorithm>

namespace {

// The pattern "###": a whole number without leading zeros; zero prints no digits.
QString numerosenzazeri(int numero) {
    return numero == 0 ? QString() : QString::number(numero);
}

} // namespace

QString controllanumerazione(const DatiNumerazione& dati) {
    if (dati.numeroiniziale == 0) return QStringLiteral("Non è stato inserito il numero iniziale");
    if (dati.numerofinale == 0) return QStringLiteral("Non è stato inserito il numero finale");
    if (dati.numeroiniziale > dati.numerofinale)
        return QStringLiteral("Il numero finale è minore del numero iniziale");
    if (dati.colonna == 0)
        return QStringLiteral(
            "Non è stato inserito il numero della colonna di stampa della numerazione ");
    // A column equal to the trimmed length passes and puts no padding between the text and the
    // number.
    if (dati.colonna < dati.riga1.trimmed().size())
        return QStringLiteral("il numero della colonna di stampa della numerazione è errato. "
                              "Deve essere maggiore della lunghezza della prima riga.");
    return {};
}

std::vector<QStringList> foglinumerazione(const DatiNumerazione& dati, const QString& anno) {
    std::vector<QStringList> fogli;
    // Leading and trailing blanks are printed but not counted.
    const int blanchi = std::max<int>(0, dati.colonna - dati.riga1.trimmed().size());
    const QString prefisso = dati.conanno ? anno + QLatin1Char('/') : QString();
    for (int n = dati.numeroiniziale; n <= dati.numerofinale; ++n) {
        QStringList foglio;
        for (int i = 0; i < dati.saltorighe; ++i)
            foglio << QString();
        // With riga1 "Registro" (8 characters), colonna 12, year 2024 and number 7 the line is the
        // text, 4 blanks and "2024/7".
        foglio << dati.riga1 + QString(blanchi, QLatin1Char(' ')) + prefisso + numerosenzazeri(n);
        foglio << dati.riga2 << dati.riga3 << dati.riga4;
        fogli.push_back(std::move(foglio));
    }
    return fogli;
}

void stampanumerazione(Superficie& superficie, const DatiNumerazione& dati) {
    superficie.impostamargini(Margine::Alto, marginealto);
    superficie.impostamargini(Margine::Sinistro, marginesinistro);
    superficie.impostaorientamento(letturaparam.pg_orientamento);
    superficie.impostaanteprima(false);
    superficie.iniziadocumento(dati.nomestampa);
    superficie.impostacarattere(caratterestampa, dimensionecarattere);
    const auto fogli = foglinumerazione(dati, annolavoro);
    for (size_t i = 0; i < fogli.size(); ++i) {
        // The break goes before each sheet but the first, so no empty page follows the last one.
        if (i > 0) superficie.nuovapagina();
        for (const QString& riga : fogli[i])
            superficie.scrivitesto(riga);
    }
    superficie.chiudidocumento();
}
