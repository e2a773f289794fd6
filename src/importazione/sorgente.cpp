#include "importazione/sorgente.h"

#include "common/lettore.h"
#include "common/librixls.h"
#include "importazione/sorgenteaccess.h"

#include <QDateTime>
#include <QFileInfo>
#include <cmath>

namespace {

QString testonumero(double v) {
    // A number that is none (NaN, infinite) is the error a workbook shows for it.
    if (!std::isfinite(v)) return QStringLiteral("#NUM!");
    if (v > -1e15 && v < 1e15 && v == static_cast<double>(static_cast<long long>(v)))
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// The workbook stays open in its reader program (librixls.h) from the sheet list on, for each
// sheet chosen; it is read afresh when the file changed since, or when the kept reader failed.
class SorgenteExcel : public SorgenteImportazione {
public:
    explicit SorgenteExcel(const QString& percorso) : percorso_(percorso) {
        controllafile(percorso);
    }

    QStringList tabelle() override {
        cartella_ = std::make_unique<CartellaXls>(percorso_);
        comera_ = stato();
        const LetturaXls l = cartella_->fogli();
        if (l.esito != LetturaXls::Letto) {
            cartella_.reset();
            throw ErroreSorgente(l.rifiuto(percorso_));
        }
        return l.fogli;
    }
    QString avviso() const override { return avviso_; }

    TabellaSorgente leggi(const QString& tabella) override {
        TabellaSorgente letta;
        // The workbook kept open while the file is as it was; afresh otherwise, and once more
        // afresh when the reader kept failed, so that the refusal says what the file is; not
        // when it ran out of its time, which a second reader would only wait through again.
        LetturaXls l;
        if (cartella_ && stato() == comera_) l = leggifoglio(tabella, &letta);
        if (l.esito == LetturaXls::Illeggibile && !l.scaduto) {
            cartella_.reset();
            l = leggifoglio(tabella, &letta);
        }
        // The workbook read, but the sheet no longer in it; anything else refused as the
        // spreadsheet refuses it.
        if (l.esito == LetturaXls::NonXls && !l.fogli.isEmpty() && !l.fogli.contains(tabella))
            throw ErroreSorgente(QStringLiteral("Impossibile leggere il foglio %1: non è più nel "
                                                "file %2.")
                                     .arg(tabella, QFileInfo(percorso_).fileName()));
        if (l.esito != LetturaXls::Letto) throw ErroreSorgente(l.rifiuto(percorso_));
        avviso_ = l.avviso;
        return letta;
    }

private:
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

void controllafile(const QString& percorso) {
    // Missing, a pipe, a device or a folder by that name, or a file that cannot be read: in the
    // spreadsheet's words.
    if (const QString rifiuto = nonordinario(percorso); !rifiuto.isEmpty())
        throw ErroreSorgente(rifiuto);
}

std::unique_ptr<SorgenteImportazione> aprisorgente(bool excel, const QString& percorso) {
    if (excel) return std::make_unique<SorgenteExcel>(percorso);
    return apriaccess(percorso);
}
