#include "importazione/sorgente.h"

#include "common/lettore.h"
#include "common/librixls.h"
#include "importazione/sorgenteaccess.h"

#include <QFileInfo>

namespace {

QString testonumero(double v) {
    if (v == static_cast<double>(static_cast<long long>(v)) && v > -1e15 && v < 1e15)
        return QString::number(static_cast<long long>(v));
    return QString::number(v, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Each call reads the workbook afresh in the reader program (librixls.h), which takes a sheet
// by its name: choosing a sheet reads the file once.
class SorgenteExcel : public SorgenteImportazione {
public:
    explicit SorgenteExcel(const QString& percorso) : percorso_(percorso) {
        if (!QFileInfo(percorso).isFile())
            throw ErroreSorgente(QStringLiteral("Il file ") + percorso +
                                 QStringLiteral(" non esiste."));
    }

    QStringList tabelle() override {
        const LetturaXls l = fogliexls(percorso_);
        rifiuta(l);
        if (l.esito != LetturaXls::Letto)
            throw ErroreSorgente(nonleggibile(percorso_, "una cartella di lavoro Excel"));
        return l.fogli;
    }
    QString avviso() const override { return avviso_; }

    TabellaSorgente leggi(const QString& tabella) override {
        TabellaSorgente letta;
        // Row 1 is the header; every row as long as it, the empty cells empty.
        bool pronta = false;
        const auto prepara = [&letta, &pronta](const LetturaXls& l) {
            if (pronta || l.righe == 0) return;
            pronta = true;
            letta.intestazioni = QStringList(l.colonne);
            letta.righe = QList<QStringList>(l.righe - 1, QStringList(l.colonne));
        };
        const LetturaXls l = leggifoglioxls(
            percorso_, tabella, [&](const LetturaXls& testa, int riga, int colonna, QVariant v) {
                prepara(testa);
                (riga == 1 ? letta.intestazioni : letta.righe[riga - 2])[colonna - 1] =
                    v.typeId() == QMetaType::Double ? testonumero(v.toDouble()) : v.toString();
            });
        rifiuta(l);
        if (l.esito != LetturaXls::Letto)
            throw ErroreSorgente(QStringLiteral("Impossibile leggere il foglio ") + tabella);
        avviso_ = l.avviso;
        prepara(l); // a sheet whose cells are all empty
        return letta;
    }

private:
    // A workbook beyond what a sheet holds, refused as the spreadsheet refuses it.
    void rifiuta(const LetturaXls& l) const {
        if (l.esito == LetturaXls::Oltre || l.esito == LetturaXls::TroppeCelle)
            throw ErroreSorgente(QStringLiteral("Il file ") + QFileInfo(percorso_).fileName() +
                                 QStringLiteral(" non può essere aperto: ") + l.motivo());
    }

    QString percorso_, avviso_;
};

} // namespace

std::unique_ptr<SorgenteImportazione> aprisorgente(bool excel, const QString& percorso) {
    if (excel) return std::make_unique<SorgenteExcel>(percorso);
    return apriaccess(percorso);
}
