#include "importazione/sorgenteaccess.h"

#include "common/lettore.h"
#include "common/rispostaaccess.h"

#include <QFile>
#include <algorithm>

namespace {

// Whole pages, of 2 KiB (Jet 3, version byte 0) or 4 KiB (later versions), at least two.
bool paginecomplete(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray testata = file.read(0x15);
    if (testata.size() < 0x15) return false;
    const qint64 pagina = testata.at(0x14) == 0 ? 2048 : 4096;
    return file.size() >= 2 * pagina && file.size() % pagina == 0;
}

// A table's name as a catalogue holds one: some text, none of it a control, a character the
// reader could not decode or one no character set assigns.
bool nomeleggibile(const QString& nome) {
    if (nome.trimmed().isEmpty()) return false;
    for (const char32_t c : nome.toUcs4()) {
        const QChar::Category categoria = QChar::category(c);
        if (c == QChar::ReplacementCharacter || categoria == QChar::Other_Control ||
            categoria == QChar::Other_NotAssigned || categoria == QChar::Other_Surrogate)
            return false;
    }
    return true;
}

class SorgenteAccess : public SorgenteImportazione {
public:
    explicit SorgenteAccess(const QString& percorso) : file_(QFile::encodeName(percorso)) {
        controllafile(percorso);
        const QString rifiuto = nonleggibile(percorso, "un database Access");
        if (!paginecomplete(percorso)) throw ErroreSorgente(rifiuto);
        bool scaduto = false;
        const int tempo = tempiaccess.catalogo;
        const auto esito = nellettore({QByteArrayLiteral("mdb-tabelle"), file_}, {tempo * 1000},
                                      nullptr, &scaduto);
        if (scaduto) throw ErroreSorgente(nonrisposto(percorso, tempo));
        // A warning while reading the catalogue is a page that was not there or not sound.
        if (!esito || esito->avvisi > 0)
            throw ErroreSorgente(nonletto(percorso, "un database Access"));
        auto tabelle = leggitabelle(esito->uscita);
        if (!tabelle) throw ErroreSorgente(rifiuto);
        // A database cut short or damaged in its catalogue reads as one without tables, or with
        // tables whose names are blank or no text: none of them could be chosen and read.
        if (tabelle->isEmpty() || !std::all_of(tabelle->cbegin(), tabelle->cend(), nomeleggibile))
            throw ErroreSorgente(rifiutofile(percorso, QStringLiteral("non vi si legge alcuna "
                                                                      "tabella, è danneggiato o "
                                                                      "troncato")));
        tabelle_ = std::move(*tabelle);
    }

    QStringList tabelle() override { return tabelle_; }

    TabellaSorgente leggi(const QString& tabella) override {
        if (!tabelle_.contains(tabella))
            throw ErroreSorgente(QStringLiteral("La tabella ") + tabella +
                                 QStringLiteral(" non esiste nel database."));
        const QString rifiuto = QStringLiteral("Impossibile leggere la tabella ") + tabella;
        bool scaduto = false;
        const int tempo = tempiaccess.tabella;
        const auto esito = nellettore({QByteArrayLiteral("mdb-tabella"), file_, tabella.toUtf8()},
                                      {tempo * 1000}, nullptr, &scaduto);
        if (!esito && !motivolettore().isEmpty())
            throw ErroreSorgente(rifiutofile(QFile::decodeName(file_), motivolettore()));
        if (scaduto)
            throw ErroreSorgente(rifiuto + QStringLiteral(": il file non ha risposto entro ") +
                                 secondi(tempo) + QStringLiteral("."));
        if (!esito) throw ErroreSorgente(rifiuto);
        auto letta = leggitabella(esito->uscita);
        // The reader tells a definition that does not hold together, or that counts other rows
        // than the table's pages hold, from rows that did not come.
        if (letta && letta->definizioneguasta)
            throw ErroreSorgente(rifiuto + QStringLiteral(": la sua definizione è in una parte "
                                                          "del file danneggiata."));
        // A warning while reading is a page whose rows did not come, and so are rows other than
        // those the definition counts: never a table shown whole.
        if (esito->avvisi > 0 || (letta && letta->righe.size() != letta->dichiarate))
            throw ErroreSorgente(rifiuto + QStringLiteral(": alcune sue righe sono in una parte "
                                                          "del file danneggiata e non si possono "
                                                          "leggere."));
        if (!letta) throw ErroreSorgente(rifiuto);
        return {std::move(letta->intestazioni), std::move(letta->righe)};
    }

private:
    QByteArray file_;
    QStringList tabelle_;
};

} // namespace

std::unique_ptr<SorgenteImportazione> apriaccess(const QString& percorso) {
    return std::make_unique<SorgenteAccess>(percorso);
}
