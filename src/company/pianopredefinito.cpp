/*
 * Builds the opening entries of a chart and inserts them into an archive. pianopredefinito fills
 * the shared section tables, then numbers the entries in the order it adds them, each record
 * coming from mastro under a name nomemastro picks. scrivipianopredefinito opens the archive,
 * inserts the list and closes it, with the status of each call left in the shared statoarchivio
 * for erroriarchivio to report.
 */
#include "company/pianopredefinito.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/errori.h"
#include "common/quadrore.h"
#include "common/rec_conti.h"
#include "common/shared.h"

namespace {

constexpr int lunghezzadescrizione = 30; // the description's key length

// The mastro's own name where its line's text does not fit the name: short enough to be read
// whole in the chart and its lists; the line of section RE keeps the full text.
QString nomemastro(const QString& quadro, const QString& testoriga) {
    // The longest names here, RE15's among them, have exactly 30 characters, the length mastro
    // cuts to; a longer one would lose its end.
    static const std::pair<const char*, const char*> brevi[] = {
        {"RE2", "Compensi professionali"},          {"RE5", "Compensi non annotati"},
        {"RE7", "Ammortamento beni <= 516,46"},     {"RE8", "Canoni di leasing beni mobili"},
        {"RE9", "Canoni di locazione e noleggio"},  {"RE11", "Spese per lavoro dipendente"},
        {"RE12", "Compensi corrisposti a terzi"},   {"RE15", "Spese alberghiere e ristoranti"},
        {"RE17", "Spese per convegni e congressi"},
    };
    for (const auto& [codice, nome] : brevi)
        if (quadro == QLatin1String(codice)) return QString::fromUtf8(nome);
    return testoriga;
}

RecPc mastro(const QString& codice, const QString& descrizione, const QString& costiricavi,
             const QString& quadro) {
    RecPc voce;
    // Trimmed after the cut, so that a cut falling just after a space leaves no blank at the end.
    voce.descrizione = descrizione.left(lunghezzadescrizione).trimmed();
    voce.mastro = codice;
    voce.tipo = QStringLiteral("m");
    voce.costi_ricavi = costiricavi;
    voce.codice_completo = codice + QStringLiteral("00000");
    voce.quadro_re = quadro;
    return voce;
}

} // namespace

std::vector<std::pair<QString, RecPc>> pianopredefinito() {
    riempiquadrore();
    std::vector<std::pair<QString, RecPc>> voci;
    const auto aggiungi = [&voci](const QString& descrizione, const QString& costiricavi,
                                  const QString& quadro) {
        const QString codice = chiavecinque(static_cast<int32_t>(voci.size()) + 1);
        voci.emplace_back(codice, mastro(codice, descrizione, costiricavi, quadro));
    };
    aggiungi(QStringLiteral("Clienti"), QString(), QString());
    aggiungi(QStringLiteral("Fornitori"), QString(), QString());
    // Lines 2 to 5 are revenues, 7 to 19 costs; 6 holds none.
    for (int indice = 2; indice < static_cast<int>(codiciquadrore.size()); ++indice) {
        if (codiciquadrore[indice].isEmpty()) continue;
        aggiungi(nomemastro(codiciquadrore[indice], descrizioniquadrore[indice]),
                 indice < 6 ? QStringLiteral("r") : QStringLiteral("c"), codiciquadrore[indice]);
    }
    return voci;
}

void scrivipianopredefinito(const QString& nome) {
    int32_t handle = 0;
    statoarchivio = apriarchivio(nome, handle, passwordarchivio);
    erroriarchivio(OpApertura, 1, 662);
    if (statoarchivio != 0) return;
    for (const auto& [codice, voce] : pianopredefinito()) {
        // A failed insert is reported and the loop still tries the entries after it.
        statoarchivio = scrivirecord(handle, codice, voce, vmx::PutInsert);
        erroriarchivio(OpRegistrazione, 1, 662);
    }
    // Overwrites the status of the inserts, so the close's status does not show whether one of
    // them failed.
    statoarchivio = VmxClose(handle);
    erroriarchivio(OpChiusura, 1, 662);
}
