#include "tables/stampapc.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/copiarecord.h"
#include "common/errori.h"
#include "common/money.h"
#include "common/shared.h"

namespace {

const QString blanchi(int quanti) {
    return QString(quanti, QLatin1Char(' '));
}

// Lines and page breaks: a page breaks only when the counter, compared after an entry's line,
// exceeds the lines per page.
class Composizione {
public:
    explicit Composizione(const DatiStampaPc& dati) : dati_(dati) { intestazione(); }

    void riga(const QString& testo) {
        pagine_.back().append(testo);
        ++contatore_;
    }
    void controlla() {
        if (contatore_ <= dati_.righepagina) return;
        pagine_.back().append(lineastampa());
        intestazione();
    }
    std::vector<QStringList> chiudi() {
        pagine_.back().append(lineastampa());
        return std::move(pagine_);
    }

private:
    void intestazione() {
        pagine_.emplace_back();
        pagine_.back() << lineastampa()
                       << titolostampapc(dati_.data, static_cast<int>(pagine_.size()))
                       << dati_.azienda << lineastampa() << testatastampapc();
        contatore_ = 5;
    }

    const DatiStampaPc& dati_;
    std::vector<QStringList> pagine_;
    int contatore_ = 0;
};

// The account's total; sommaimporticonto reads the registers only, so the chart's cursor
// stays where it was.
QString importoconto(const QString& codice) {
    chiavetrovata = codice;
    totaleconto = 0.0;
    sommaimporticonto();
    return formattaimporto(Importo::dadouble(totaleconto)).rightJustified(20);
}

void alfabetico(Composizione& stampa) {
    VmxBOF(hpc, 1);
    leggirecord(hpc, 1, vmx::ModeEqual, QString(), letturapc);
    QString codice;
    while (leggirecord(hpc, 1, vmx::ModeNext, QString(), letturapc, nullptr, &codice) == 0) {
        const RecPc voce = letturapc;
        chiavetrovata = codice;
        if (voce.tipo == QLatin1String("cc")) {
            const QString importo = importoconto(codice);
            stampa.riga(QLatin1Char(' ') + voce.descrizione.leftJustified(30) + importo +
                        blanchi(28) + voce.quadro_re);
        } else if (voce.tipo == QLatin1String("m")) {
            stampa.riga(QLatin1Char('*') + voce.descrizione.leftJustified(32) + blanchi(46) +
                        voce.quadro_re);
        }
        stampa.controlla();
    }
}

void permastro(Composizione& stampa, const QString& segno) {
    VmxBOF(hpc, 13);
    leggirecord(hpc, 13, vmx::ModeEqual, QStringLiteral("0"), letturapc);
    QString codice;
    QString mastrocorrente;
    bool primo = true;
    while (leggirecord(hpc, 13, vmx::ModeNext, QString(), letturapc, nullptr, &codice) == 0) {
        const RecPc voce = letturapc;
        if (voce.costi_ricavi != segno) continue;
        if (voce.tipo != QLatin1String("m") && voce.tipo != QLatin1String("cc")) continue;
        if (primo || voce.mastro != mastrocorrente) stampa.riga(QString());
        primo = false;
        mastrocorrente = voce.mastro;
        if (voce.tipo == QLatin1String("m")) {
            stampa.riga(voce.descrizione.leftJustified(32) + blanchi(48) + voce.quadro_re);
        } else {
            const QString importo = importoconto(codice);
            stampa.riga((QLatin1Char(' ') + voce.descrizione + QLatin1Char(' ')).leftJustified(32) +
                        importo + blanchi(28) + voce.quadro_re);
        }
        stampa.controlla();
    }
}

} // namespace

QString lineastampa() {
    return QString(95, QChar(0x00AF));
}

QString titolostampapc(const QString& data, int pagina) {
    return QStringLiteral("Data: ") + data + blanchi(26) + QStringLiteral("PIANO DEI CONTI") +
           blanchi(31) + QStringLiteral("Pag. ") + numerotesto(pagina);
}

QString testatastampapc() {
    return QStringLiteral("Descrizione").leftJustified(36) +
           QStringLiteral("Totale importi registrati (iva)").leftJustified(37) +
           QStringLiteral("Rif. quadro RE");
}

std::vector<QStringList> paginestampapc(const DatiStampaPc& dati) {
    Composizione stampa(dati);
    if (dati.alfabetico) {
        alfabetico(stampa);
    } else {
        permastro(stampa, QStringLiteral("r"));
        stampa.riga(QString());
        permastro(stampa, QStringLiteral("c"));
    }
    return stampa.chiudi();
}
