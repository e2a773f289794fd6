#include "cashbook/stampe.h"

#include "cashbook/scadenzeaperte.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/money.h"
#include "common/rec_cassa.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/rapporto.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <optional>

namespace {

constexpr int larghezza = 140;
constexpr int rigachiusura = 55; // a page closes after the entry that reaches it

QString spazi(int n) {
    return QString(std::max(0, n), u' ');
}

QString colonna(const QString& testo, int n) {
    return testo.left(n).leftJustified(n, u' ');
}

QString cifra(double valore, int n) {
    return formattaimporto(Importo::dadouble(valore)).rightJustified(n, u' ').left(n);
}

QString cifra(Importo valore, int n) {
    return formattaimporto(valore).rightJustified(n, u' ').left(n);
}

QString separatore() {
    return QString(larghezza, u'-');
}

// The pages as they fill: the heading on every page, a page closed once its lines reach 55.
class Impaginazione {
public:
    Impaginazione(const OpzioniStampa& opzioni, std::function<QStringList(int pagina)> testata)
        : opzioni_(opzioni), testata_(std::move(testata)), pagina_(opzioni.primapagina) {
        apri();
    }
    void aggiungi(const QString& riga) {
        pagine_.back().append(riga);
        ++righe_;
    }
    // After a whole entry.
    void finevoce() {
        if (righe_ < rigachiusura) return;
        pagine_.back().append(rigarapporto(larghezza));
        if (opzioni_.numerazione) ++pagina_;
        apri();
    }
    std::vector<QStringList> chiudi(const std::optional<QString>& finale) {
        pagine_.back().append(rigarapporto(larghezza));
        if (finale) pagine_.back().append(*finale);
        return std::move(pagine_);
    }

private:
    void apri() {
        pagine_.emplace_back();
        for (int i = 0; i < opzioni_.saltorighe; ++i)
            pagine_.back().append(QString());
        pagine_.back().append(testata_(pagina_));
        righe_ = static_cast<int>(pagine_.back().size());
    }
    const OpzioniStampa& opzioni_;
    std::function<QStringList(int)> testata_;
    std::vector<QStringList> pagine_;
    int pagina_;
    int righe_ = 0;
};

QStringList datiazienda(const OpzioniStampa& o, int pagina) {
    if (!o.intestazione) return {QString(), QString(), QString(), QString()};
    return {rigaazienda(o, pagina), letturadataz.indirizzo, letturadataz.citta,
            QStringLiteral("P.IVA ") + letturadataz.partita_iva};
}

// The party's address lines.
QStringList righeindirizzo(const RecPc& p) {
    QStringList righe;
    if (!p.descrizione2.trimmed().isEmpty()) righe << p.descrizione2;
    righe << p.indirizzo << p.cap + u' ' + p.citta + u' ' + p.provincia;
    return righe;
}

// A printout names the same few hundred parties over and over: each is read once, its name
// and its address lines.
class Anagrafiche {
public:
    struct Voce {
        QString codice; // as found, "" when not
        QString nome;
        QStringList indirizzo;
    };
    const Voce& voce(const QString& codice) {
        const auto trovata = voci_.constFind(codice);
        if (trovata != voci_.constEnd()) return *trovata;
        Voce v;
        RecPc p;
        if (!codice.isEmpty() && leggicampi(hpc, 0, vmx::ModeEqual, codice, {1, 2, 3, 4, 5, 6}, p,
                                            nullptr, &v.codice) == 0) {
            v.nome = p.descrizione;
            v.indirizzo = righeindirizzo(p);
        }
        return *voci_.insert(codice, std::move(v));
    }

private:
    QHash<QString, Voce> voci_;
};

QString numerodocumento(const QString& numero) {
    // A number that is none is shown as stored.
    const long long n = numeroiniziale(numero);
    return n == 0 ? numero.trimmed() : QString::number(n);
}

} // namespace

QString rigaazienda(const OpzioniStampa& o, int pagina) {
    const QString nome = letturadataz.ragione_sociale;
    if (!o.numerazione) return nome;
    if (o.annonumero)
        return nome.leftJustified(120, u' ') + annolavoro + u'/' + QString::number(pagina);
    return nome.leftJustified(125, u' ') +
           (pagina < 0 ? QStringLiteral("-") : QStringLiteral(" ")) +
           QString::number(std::abs(pagina));
}

StampaComposta componiregistro(const OpzioniStampa& o) {
    const auto testata = [&o](int pagina) {
        QStringList t{rigarapporto(larghezza),
                      spazi(52) + QStringLiteral("REGISTRO INCASSI E PAGAMENTI")};
        t << datiazienda(o, pagina);
        t << rigarapporto(larghezza)
          << QStringLiteral("N.    Data       N. documento     Data doc. ")
          << QStringLiteral("      Generalità                                       Incasso    "
                            "Pagamento   Imp. netto  Rit.acconto   Spese ant.  Cassa prev.         "
                            "IVA");
        return t;
    };
    Impaginazione pagine(o, testata);
    const QString dal = dataaaaammgg(o.dal);
    const QString al = dataaaaammgg(o.al);
    int progressivo = o.progressivo - 1;
    Importo incassi, pagamenti, netto, ritenute, spese, cassa, iva;

    apripp();
    {
        // The year's entries of one state, read under one lock.
        vmx::Snapshot lettura(hpp);
        Anagrafiche anagrafiche;
        // What the printout shows of an entry and the year's totals add up.
        const std::vector<int16_t> campi{1, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 18};
        RecPp v;
        VmxBOF(hpp, 1);
        while (leggicampi(hpp, 1, vmx::ModeNext, QString(), campi, v) == 0) {
            if (v.data_registrazione.isEmpty()) continue;
            const bool incasso = v.tipo == u"c";
            // The totals are of the whole year, not only of the entries printed.
            if (incasso) incassi += Importo::dadouble(v.importo_pagato);
            if (v.tipo == u"f") pagamenti += Importo::dadouble(v.importo_pagato);
            netto += Importo::dadouble(v.importo_netto);
            ritenute += Importo::dadouble(v.ritenuta);
            spese += Importo::dadouble(v.spese);
            cassa += Importo::dadouble(v.cassa_previdenza);
            iva += Importo::dadouble(v.iva);
            if (v.data_registrazione < dal || v.data_registrazione > al) continue;

            const bool altro = v.origine == 2;
            pagine.aggiungi(separatore());
            ++progressivo;
            const QString numero = altro     ? QString()
                                   : incasso ? QString::number(numeroiniziale(v.numero_documento))
                                             : v.numero_documento;
            pagine.aggiungi(QString::number(progressivo).rightJustified(5, u'0') + u' ' +
                            dataconbarre(dataggmmaaaa(v.data_registrazione)) + u' ' +
                            colonna(numero, 17) +
                            colonna(altro ? QString() : v.data_documento, 10) + u' ');
            const auto facoltativa = [](double valore) {
                return Importo::dadouble(valore) == Importo() ? spazi(13) : cifra(valore, 13);
            };
            const Anagrafiche::Voce& parte = anagrafiche.voce(v.anagrafica);
            pagine.aggiungi(spazi(6) + colonna(altro ? v.descrizione : parte.nome, 43) +
                            (incasso ? cifra(v.importo_pagato, 13) : spazi(13)) +
                            (v.tipo == u"f" ? cifra(v.importo_pagato, 13) : spazi(13)) +
                            facoltativa(v.importo_netto) + facoltativa(v.ritenuta) +
                            facoltativa(v.spese) + facoltativa(v.cassa_previdenza) +
                            facoltativa(v.iva));
            if (!altro)
                for (const QString& r : parte.indirizzo)
                    pagine.aggiungi(spazi(6) + r);
            pagine.finevoce();
        }
    }
    chiudipp();

    std::optional<QString> finale;
    if (o.totali)
        finale = colonna(QStringLiteral("Totali progressivi:"), 49) + cifra(incassi, 13) +
                 cifra(pagamenti, 13) + cifra(netto, 13) + cifra(ritenute, 13) + cifra(spese, 13) +
                 cifra(cassa, 13) + cifra(iva, 13);
    return {pagine.chiudi(finale), progressivo};
}

StampaComposta componinonpagate(const OpzioniStampa& o) {
    QStringList lavoro;
    Importo clienti, fornitori;
    Anagrafiche anagrafiche;
    QString codice;
    const auto nome = [&anagrafiche, &codice](const QString& parte) {
        const Anagrafiche::Voce& v = anagrafiche.voce(parte);
        codice = v.codice;
        return v.nome;
    };
    aprisd();
    RecSd s;
    VmxBOF(hsd, 0);
    while (leggirecord(hsd, 0, vmx::ModeNext, QString(), s) == 0) {
        if (!s.scd_data_pag.isEmpty()) continue;
        const QString n = nome(s.scd_cliente);
        lavoro << colonna(s.scd_data_fatt, 8) + u' ' +
                      colonna(numerodocumento(s.scd_num_fatt), 17) + colonna(n, 32) +
                      cifra(s.scd_importo, 14) + spazi(14) + u' ' + colonna(codice, 5);
        clienti += Importo::dadouble(s.scd_importo);
    }
    chiudisd();
    aprisf();
    RecSf f;
    VmxBOF(hsf, 0);
    while (leggirecord(hsf, 0, vmx::ModeNext, QString(), f) == 0) {
        if (!f.sfd_data_pag.isEmpty()) continue;
        const QString n = nome(f.sfd_forn);
        lavoro << colonna(f.sfd_data_fatt, 8) + u' ' + colonna(f.sfd_num_fatt, 17) +
                      colonna(n, 32) + spazi(14) + cifra(f.sfd_importo, 14) + u' ' +
                      colonna(codice, 5);
        fornitori += Importo::dadouble(f.sfd_importo);
    }
    chiudisf();
    std::sort(lavoro.begin(), lavoro.end());

    const auto testata = [&o](int pagina) {
        QStringList t{rigarapporto(larghezza),
                      spazi(29) +
                          QStringLiteral("REGISTRO INCASSI E PAGAMENTI - ELENCO FATTURE NON "
                                         "INCASSATE/PAGATE NELL'ANNO ") +
                          annolavoro};
        t << datiazienda(o, pagina);
        t << rigarapporto(larghezza)
          << QStringLiteral("N.    Data doc.  N. documento     Generalità                       "
                            "Non incassato    Non pagato");
        return t;
    };
    Impaginazione pagine(o, testata);
    int numero = o.progressivo - 1;
    for (const QString& riga : lavoro) {
        pagine.aggiungi(separatore());
        ++numero;
        pagine.aggiungi(QString::number(numero).rightJustified(5, u'0') + u' ' +
                        dataconbarre(dataggmmaaaa(riga.left(8))) + u' ' + riga.mid(9, 78));
        for (const QString& r : anagrafiche.voce(riga.right(5).trimmed()).indirizzo)
            pagine.aggiungi(spazi(34) + r);
        pagine.finevoce();
    }
    std::optional<QString> finale;
    if (o.totali)
        finale = colonna(QStringLiteral("Totali progressivi:"), 66) + cifra(clienti, 14) +
                 cifra(fornitori, 14);
    return {pagine.chiudi(finale), numero};
}

int leggiregia9() {
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("regia9"), letturapr);
    erroriarchivio(OpLettura, 4, 835);
    return letturapr.valore;
}

bool registraregia9(int valore) {
    vmx::Transaction transazione(hpr);
    statoarchivio = transazione.status();
    if (statoarchivio == 0) {
        scritturapr = RecPr{};
        scritturapr.valore = valore;
        statoarchivio =
            scrivirecord(hpr, QStringLiteral("regia9"), scritturapr, vmx::PutInsertOrReplace);
        if (statoarchivio == 0) statoarchivio = transazione.commit();
    }
    erroriarchivio(OpRegistrazione, 4, 834);
    if (statoarchivio != 0) return false;
    statoarchivio = VmxFlush(hpr);
    return true;
}
