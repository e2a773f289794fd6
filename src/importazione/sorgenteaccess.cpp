#include "importazione/sorgenteaccess.h"

#include "common/lettore.h"

#include <QDataStream>
#include <QFile>

namespace {

// The catalogue of a sound database takes a moment; a table as long as it needs, within bounds.
constexpr int tempocatalogo = 1500;
constexpr int tempotabella = 30000;

// Whole pages, of 2 KiB (Jet 3, version byte 0) or 4 KiB (later versions), at least two.
bool paginecomplete(const QString& percorso) {
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray testata = file.read(0x15);
    if (testata.size() < 0x15) return false;
    const qint64 pagina = testata.at(0x14) == 0 ? 2048 : 4096;
    return file.size() >= 2 * pagina && file.size() % pagina == 0;
}

class SorgenteAccess : public SorgenteImportazione {
public:
    explicit SorgenteAccess(const QString& percorso) : file_(QFile::encodeName(percorso)) {
        controllafile(percorso);
        const QString rifiuto = nonleggibile(percorso, "un database Access");
        if (!paginecomplete(percorso)) throw ErroreSorgente(rifiuto);
        const auto esito = nellettore({QByteArrayLiteral("mdb-tabelle"), file_}, {tempocatalogo});
        // A warning while reading the catalogue is a page that was not there or not sound.
        if (!esito || esito->avvisi > 0)
            throw ErroreSorgente(nonletto(percorso, "un database Access"));
        QDataStream flusso(esito->uscita);
        flusso >> tabelle_;
    }

    QStringList tabelle() override { return tabelle_; }

    TabellaSorgente leggi(const QString& tabella) override {
        if (!tabelle_.contains(tabella))
            throw ErroreSorgente(QStringLiteral("La tabella ") + tabella +
                                 QStringLiteral(" non esiste nel database."));
        const auto esito =
            nellettore({QByteArrayLiteral("mdb-tabella"), file_, tabella.toUtf8()}, {tempotabella});
        if (!esito && !motivolettore().isEmpty())
            throw ErroreSorgente(rifiutofile(QFile::decodeName(file_), motivolettore()));
        if (!esito)
            throw ErroreSorgente(QStringLiteral("Impossibile leggere la tabella ") + tabella);
        // A warning while reading is a page whose rows did not come: never a table shown whole.
        if (esito->avvisi > 0)
            throw ErroreSorgente(QStringLiteral("Impossibile leggere la tabella ") + tabella +
                                 QStringLiteral(": alcune sue righe sono in una parte del file "
                                                "danneggiata e non si possono leggere."));
        TabellaSorgente letta;
        QDataStream flusso(esito->uscita);
        flusso >> letta.intestazioni >> letta.righe;
        return letta;
    }

private:
    QByteArray file_;
    QStringList tabelle_;
};

} // namespace

std::unique_ptr<SorgenteImportazione> apriaccess(const QString& percorso) {
    return std::make_unique<SorgenteAccess>(percorso);
}
