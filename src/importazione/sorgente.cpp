#include "importazione/sorgente.h"

#include "common/lettore.h"
#include "common/librixls.h"
#include "importazione/sorgenteaccess.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

QString testonumero(double v) {
    if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The workbook stays open in its reader program (librixls.h) from the sheet list on, for each
// sheet chosen; it is read afresh when the file changed since, or when the kept reader failed.
class SorgenteExcel : public SorgenteImportazione {
public:
    explicit SorgenteExcel(const QString& percorso) : percorso_(percorso) {
        if (!QFileInfo(percorso).isFile())
            throw ErroreSorgente(QStringLiteral("Il file ") + percorso +
                                 QStringLiteral(" non esiste."));
    }

    QStringList tabelle() override {
        cartella_ = std::make_unique<CartellaXls>(percorso_);
        comera_ = stato();
        const LetturaXls& l = cartella_->fogli();
        rifiuta(l);
        if (l.esito != LetturaXls::Letto) {
            cartella_.reset();
            throw ErroreSorgente(nonleggibile(percorso_, "una cartella di lavoro Excel"));
        }
        return l.fogli;
    }
    QString avviso() const override { return avviso_; }

    TabellaSorgente leggi(const QString& tabella) override {
        TabellaSorgente letta;
        // The workbook kept open while the file is as it was; afresh otherwise, and once more
        // afresh when the reader kept failed, so that the refusal says what the file is.
        LetturaXls l;
        if (cartella_ && stato() == comera_) l = leggifoglio(tabella, &letta);
        if (l.esito == LetturaXls::Illeggibile) {
            cartella_.reset();
            l = leggifoglio(tabella, &letta);
        }
        rifiuta(l);
        if (l.esito != LetturaXls::Letto)
            throw ErroreSorgente(QStringLiteral("Impossibile leggere il foglio ") + tabella);
        avviso_ = l.avviso;
        return letta;
    }

private:
    // A workbook beyond what a sheet holds, refused as the spreadsheet refuses it.
    void rifiuta(const LetturaXls& l) const {
        if (l.esito == LetturaXls::Oltre || l.esito == LetturaXls::TroppeCelle)
            throw ErroreSorgente(QStringLiteral("Il file ") + QFileInfo(percorso_).fileName() +
                                 QStringLiteral(" non può essere aperto: ") + l.motivo());
    }

    // Row 1 is the header; every row as long as it, the empty cells empty. The cells come
    // row by row: each row is made when its first cell comes, those before it empty.
    LetturaXls leggifoglio(const QString& tabella, TabellaSorgente* letta) {
        *letta = {};
        qint64 colonne = 0;
        bool intestata = false;
        const auto finoa = [&](const LetturaXls& testa, qint64 riga) {
            if (!intestata && testa.righe > 0) {
                intestata = true;
                colonne = testa.colonne;
                letta->intestazioni = QStringList(colonne);
                letta->righe.reserve(testa.righe - 1);
            }
            while (letta->righe.size() < riga - 1)
                letta->righe.emplace_back(colonne);
        };
        const CellaXls cella = [&](const LetturaXls& testa, int riga, int colonna, QVariant v) {
            finoa(testa, riga);
            (riga == 1 ? letta->intestazioni : letta->righe.back())[colonna - 1] =
                v.typeId() == QMetaType::Double ? testonumero(v.toDouble()) : v.toString();
        };
        const LetturaXls l = cartella_ ? cartella_->foglio(tabella, cella)
                                       : leggifoglioxls(percorso_, tabella, cella);
        if (l.esito == LetturaXls::Letto) finoa(l, l.righe); // rows with no cell at the end
        return l;
    }

    // What says that the file changed since it was opened.
    std::pair<qint64, QDateTime> stato() const {
        const QFileInfo f(percorso_);
        return {f.size(), f.lastModified()};
    }

    QString percorso_, avviso_;
    std::unique_ptr<CartellaXls> cartella_;
    std::pair<qint64, QDateTime> comera_;
};

} // namespace

std::unique_ptr<SorgenteImportazione> aprisorgente(bool excel, const QString& percorso) {
    if (excel) return std::make_unique<SorgenteExcel>(percorso);
    return apriaccess(percorso);
}
