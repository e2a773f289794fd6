/*
 * Produces two documents from the archives: the register of receipts and payments and the list of
 * invoices still unpaid. Each is made in two stages: registroletto or nonpagateletto reads the
 * records and turns the entries into groups of fixed-width lines, then componi spreads the groups
 * over pages. A failed open or read is kept in an EsitoLettura shared with the party lookup, and
 * turns the whole printout into a failed one without pages. Headings are built only at layout
 * time, from a copy of the options and from the shared letturadataz and annolavoro.
 */
#include "cashbook/stampe.h"

#include "cashbook/scadenzeaperte.h"
#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/money.h"
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/shared.h"
#include "printing/rapporto.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <string>
#include <unordered_map>

namespace {

// The register's amount lines fill it exactly: 6 of indent, 43 of name and seven amounts of 13
// make 140.
constexpr int larghezza = 140;
// Where the printouts' reads are told when they fail.
enum : int16_t { PosizioneRegistro = 2601, PosizioneNomi, PosizioneClienti, PosizioneFornitori };
constexpr int rigachiusura = 55; // a page closes after the entry that reaches it

QString spazi(int n) {
    return QString(std::max(0, n), u' ');
}

// Cuts as well as pads, so the result has n characters whatever the text; nonpagateletto reads its
// lines back by position and depends on it.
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

bool ascii(const std::string& testo) {
    return std::all_of(testo.begin(), testo.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// colonna()'s form appended to a line under construction.
void accodacolonna(QString& riga, QStringView testo, int n) {
    const QStringView parte = testo.left(n);
    riga.append(parte);
    riga.resize(riga.size() + n - parte.size(), u' ');
}

// The same of a stored text, made a QString first only when it is not plain ASCII.
void accodacolonna(QString& riga, const std::string& testo, int n) {
    // Bytes and characters are the same count only in ASCII: "Generalità" takes 11 bytes for 10
    // characters, so cutting and padding by bytes would misplace the next column.
    if (!ascii(testo)) return accodacolonna(riga, QString::fromStdString(testo), n);
    const qsizetype k = std::min<qsizetype>(static_cast<qsizetype>(testo.size()), n);
    riga.append(QLatin1StringView(testo.data(), k));
    riga.resize(riga.size() + n - k, u' ');
}

void accodaspazi(QString& riga, int n) {
    riga.resize(riga.size() + n, u' ');
}

// A stored yyyymmdd date as dd/mm/yyyy.
void accodadata(QString& riga, const std::string& data) {
    if (data.size() != 8 || !ascii(data)) {
        riga.append(dataconbarre(dataggmmaaaa(QString::fromStdString(data))));
        return;
    }
    // Bytes 6-7 are the day, 4-5 the month and 0-3 the year. The array has no closing zero, so its
    // size is the 10 characters to append.
    const char barrata[] = {data[6], data[7], '/',     data[4], data[5],
                            '/',     data[0], data[1], data[2], data[3]};
    riga.append(QLatin1StringView(barrata, sizeof barrata));
}

// A number in decimal digits, as QString::number writes it.
std::string cifredecimali(long long n) {
    char testo[24];
    const auto fine = std::to_chars(testo, testo + sizeof testo, n).ptr;
    return std::string(testo, fine);
}

// The number of an entry: five digits at least, zero-padded on the left as rightJustified pads.
void accodaprogressivo(QString& riga, int n) {
    const std::string cifre = cifredecimali(n);
    // 42 becomes "00042", while 123456 keeps its six digits: the max stops resize from cutting the
    // line already built.
    riga.resize(riga.size() + std::max<qsizetype>(0, 5 - static_cast<qsizetype>(cifre.size())),
                u'0');
    riga.append(QLatin1StringView(cifre.data(), static_cast<qsizetype>(cifre.size())));
}

// numeroiniziale of a stored text, with no QString for a plain ASCII one.
long long numeroinizialeutf8(const std::string& numero) {
    if (!ascii(numero)) return numeroiniziale(QString::fromStdString(numero));
    size_t i = 0;
    while (i < numero.size() && numero[i] == ' ')
        ++i;
    long long n = 0;
    // Blanks, digits and the bound must follow numeroiniziale, or one number would read
    // differently depending on whether its text is ASCII.
    while (i < numero.size() && numero[i] >= '0' && numero[i] <= '9' && n < 100000000000000LL)
        n = n * 10 + (numero[i++] - '0');
    return n;
}

QStringList datiazienda(const OpzioniStampa& o, int pagina) {
    // Four empty lines stand in for the company's, so the heading keeps its height whether or not
    // the company is shown.
    if (!o.intestazione) return {QString(), QString(), QString(), QString()};
    return {rigaazienda(o, pagina), letturadataz.indirizzo, letturadataz.citta,
            QStringLiteral("P.IVA ") + letturadataz.partita_iva};
}

// Every page headed by the blank lines asked and the nine lines of testata, numbered from the
// first page asked; the last one closed by the rule, then the totals when asked.
StampaLetta letta(const OpzioniStampa& o, std::function<QStringList(int pagina)> testata) {
    StampaLetta l;
    l.saltorighe = std::max(0, o.saltorighe);
    l.schema.lunghezzariga = larghezza;
    l.schema.intestazione = [o, testata = std::move(testata)](int pagina) {
        QStringList righe;
        for (int i = 0; i < o.saltorighe; ++i)
            righe.append(QString());
        // Pages are counted from 1, so with primapagina 5 the third is numbered 7.
        return righe + testata(o.numerazione ? o.primapagina + pagina - 1 : o.primapagina);
    };
    return l;
}

// A printout names the same few hundred parties over and over: each is read once, its name
// and its address lines, these indented as the printout shows them.
class Anagrafiche {
public:
    struct Voce {
        QString codice; // as found, "" when not
        QString nome;
        QStringList indirizzo;
    };
    // A read that fails is kept in esito.
    Anagrafiche(int rientro, EsitoLettura& esito) : rientro_(rientro), esito_(esito) {}
    // Returns a reference into the map, which stays valid when later parties are added, since
    // unordered_map does not move its elements. Codes that are empty, missing or failed are kept
    // as well, with empty name and address, so they are not looked up again.
    const Voce& voce(const std::string& codice) {
        const auto trovata = voci_.find(codice);
        if (trovata != voci_.end()) return trovata->second;
        Voce v;
        RecPc p;
        if (!codice.empty() &&
            esito_.letto(leggicampi(hpc, 0, vmx::ModeEqual, QString::fromStdString(codice),
                                    {1, 2, 3, 4, 5, 6}, p, nullptr, &v.codice),
                         1, PosizioneNomi)) {
            v.nome = p.descrizione;
            const QString rientro(rientro_, u' ');
            if (!p.descrizione2.trimmed().isEmpty()) v.indirizzo << rientro + p.descrizione2;
            v.indirizzo << rientro + p.indirizzo
                        << rientro + p.cap + u' ' + p.citta + u' ' + p.provincia;
        }
        return voci_.emplace(codice, std::move(v)).first->second;
    }
    const Voce& voce(const QString& codice) { return voce(codice.toStdString()); }

private:
    int rientro_;
    EsitoLettura& esito_;
    std::unordered_map<std::string, Voce> voci_;
};

QString numerodocumento(const QString& numero) {
    // A number that is none is shown as stored.
    const long long n = numeroiniziale(numero);
    return n == 0 ? numero.trimmed() : QString::number(n);
}

} // namespace

// With 2 blank lines and a chiusura of 55 the count passed on is 48: an entry that brings the
// lines to 44 makes 5 + 44 = 49 and goes past it, just when 2 + 9 + 44 reaches 55.
std::vector<QStringList> StampaLetta::pagine(int chiusura) const {
    // The frame counts 5 for any heading and breaks once past its count: these pages count
    // their blank lines and nine of heading, and close after the entry that reaches chiusura.
    return voci.pagine(schema, chiusura - saltorighe - 5);
}

namespace {

StampaComposta componi(const StampaLetta& letta) {
    if (letta.fallita) return {{}, 0, true};
    // The closing line is a parameter of the layout, so pagineadatte can ask for pages closed
    // elsewhere without the archives being read again.
    return {pagineadatte([&](int chiusura) { return letta.pagine(chiusura); }, rigachiusura,
                         int16_t{1}),
            letta.ultimoprogressivo};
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

StampaLetta registroletto(const OpzioniStampa& o) {
    const QString regola = rigarapporto(larghezza);
    const QString titolo = spazi(52) + QStringLiteral("REGISTRO INCASSI E PAGAMENTI");
    const QString colonne1 = QStringLiteral("N.    Data       N. documento     Data doc. ");
    const QString colonne2 =
        QStringLiteral("      Generalità                                       Incasso    "
                       "Pagamento   Imp. netto  Rit.acconto   Spese ant.  Cassa prev.         "
                       "IVA");
    StampaLetta l = letta(o, [=](int pagina) {
        QStringList t{regola, titolo};
        t << datiazienda(o, pagina);
        t << regola << colonne1 << colonne2;
        return t;
    });
    GruppiRapporto& pagine = l.voci;
    // In yyyymmdd form a plain text comparison is a comparison of dates, which the range test
    // below relies on.
    const std::string dal = dataaaaammgg(o.dal).toStdString();
    const std::string al = dataaaaammgg(o.al).toStdString();
    // One less than the first number, as the count rises before an entry is written: from 101
    // three entries end at 103, and none leaves 100.
    int progressivo = o.progressivo - 1;
    Importo incassi, pagamenti, netto, ritenute, spese, cassa, iva;
    const QString separa = separatore();

    EsitoLettura esito;
    if (!esito.apri(apripp)) return dalettura(StampaLetta{}, esito);
    const int16_t archiviopp = archiviocatalogo("pp").numero;
    {
        // The year's entries of one state, read under one lock.
        vmx::Snapshot lettura(hpp);
        Anagrafiche anagrafiche(6, esito);
        // What the printout shows of an entry and the year's totals add up, in this order.
        const std::vector<int16_t> campi{1, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 18};
        // These are positions in v, not field numbers: Netto is 6 here and holds field 11. A field
        // added in the middle of campi needs its name at the same place here.
        enum : size_t {
            Data,
            Numero,
            DataDocumento,
            Tipo,
            Parte,
            Descrizione,
            Netto,
            Iva,
            Spese,
            Cassa,
            Ritenuta,
            Pagato,
            Origine
        };
        vmx::Record v;
        const auto successiva = [&] {
            return esito.letto(leggivalori(hpp, 1, vmx::ModeNext, std::string(), campi, v),
                               archiviopp, PosizioneRegistro);
        };
        esito.letto(VmxBOF(hpp, 1), archiviopp, PosizioneRegistro);
        // The party lookup inside the loop records its failures in the same esito, so the test
        // comes before each further read; it also stops the walk when the move to the start
        // failed.
        while (!esito.fallita() && successiva()) {
            const std::string& data = testocampo(v, Data);
            if (data.empty()) continue;
            const std::string& tipo = testocampo(v, Tipo);
            const bool incasso = tipo == "c";
            const bool pagamento = tipo == "f";
            const auto importo = [&v](size_t i) {
                return Importo::dadouble(numerocampo<double>(v, i));
            };
            const Importo pagato = importo(Pagato);
            // The totals are of the whole year, not only of the entries printed.
            if (incasso) incassi += pagato;
            if (pagamento) pagamenti += pagato;
            // In the order of the printed columns, which is not that of the record's fields; the
            // sums and the amount loop below rely on it.
            const std::array<Importo, 5> facoltativi{importo(Netto), importo(Ritenuta),
                                                     importo(Spese), importo(Cassa), importo(Iva)};
            netto += facoltativi[0];
            ritenute += facoltativi[1];
            spese += facoltativi[2];
            cassa += facoltativi[3];
            iva += facoltativi[4];
            // Tested after the sums and before the numbering: an entry outside the range counts in
            // the totals but takes no progressive number.
            if (data < dal || data > al) continue;

            // An entry with origin 2 shows its own description in place of the party's name and
            // leaves out document number, document date and address.
            const bool altro = numerocampo<int16_t>(v, Origine) == 2;
            pagine.scrivi(separa);
            ++progressivo;
            QString riga;
            riga.reserve(larghezza);
            accodaprogressivo(riga, progressivo);
            riga.append(u' ');
            accodadata(riga, data);
            riga.append(u' ');
            if (altro)
                accodaspazi(riga, 17);
            else if (incasso)
                accodacolonna(riga, cifredecimali(numeroinizialeutf8(testocampo(v, Numero))), 17);
            else
                accodacolonna(riga, testocampo(v, Numero), 17);
            if (altro)
                accodaspazi(riga, 10);
            else
                accodacolonna(riga, testocampo(v, DataDocumento), 10);
            riga.append(u' ');
            pagine.scrivi(std::move(riga));

            const Anagrafiche::Voce& parte = anagrafiche.voce(testocampo(v, Parte));
            riga = QString();
            riga.reserve(larghezza);
            accodaspazi(riga, 6);
            if (altro)
                accodacolonna(riga, testocampo(v, Descrizione), 43);
            else
                accodacolonna(riga, parte.nome, 43);
            if (incasso)
                accodaimporto(riga, pagato, 13);
            else
                accodaspazi(riga, 13);
            if (pagamento)
                accodaimporto(riga, pagato, 13);
            else
                accodaspazi(riga, 13);
            for (const Importo valore : facoltativi)
                if (valore == Importo())
                    accodaspazi(riga, 13);
                else
                    accodaimporto(riga, valore, 13);
            pagine.scrivi(std::move(riga));
            if (!altro)
                for (const QString& r : parte.indirizzo)
                    pagine.scrivi(r);
            pagine.salto();
        }
    }
    // The snapshot's block has ended by now, so it is released before its archive is closed.
    chiudipp();
    // A register or totals short of what a read could not give are none of the year's.
    if (esito.fallita()) return dalettura(StampaLetta{}, esito);

    // The label takes 49, the 6 and 43 that precede the amounts of an entry, so each total falls
    // under its own column.
    if (o.totali)
        l.schema.rigafinale = colonna(QStringLiteral("Totali progressivi:"), 49) +
                              cifra(incassi, 13) + cifra(pagamenti, 13) + cifra(netto, 13) +
                              cifra(ritenute, 13) + cifra(spese, 13) + cifra(cassa, 13) +
                              cifra(iva, 13);
    l.ultimoprogressivo = progressivo;
    return l;
}

StampaComposta componiregistro(const OpzioniStampa& opzioni) {
    return componi(registroletto(opzioni));
}

// Client and supplier invoices are first gathered in lavoro as lines that sort by date, then
// numbered and printed from there: date in 8, blank, number in 17, name in 32, two amounts of 14,
// blank, party code in 5. The later steps take the parts back by these positions.
StampaLetta nonpagateletto(const OpzioniStampa& o) {
    QStringList lavoro;
    Importo clienti, fornitori;
    EsitoLettura esito;
    // 34 is where the name starts in the printed line: 5 + 1 + 10 + 1 + 17.
    Anagrafiche anagrafiche(34, esito);
    QString codice;
    const auto nome = [&anagrafiche, &codice](const QString& parte) {
        const Anagrafiche::Voce& v = anagrafiche.voce(parte);
        codice = v.codice;
        return v.nome;
    };
    // Each archive's walk from its start to its end, or to a read that fails.
    const auto scorri = [&esito](int32_t handle, int16_t archivio, int16_t posizione, auto& r,
                                 auto&& voce) {
        // voce works on the record just read into r and may look up a name, which can fail through
        // the same esito; the loop therefore tests fallita besides the outcome of its own read.
        if (!esito.letto(VmxBOF(handle, 0), archivio, posizione)) return;
        while (
            esito.letto(leggirecord(handle, 0, vmx::ModeNext, QString(), r), archivio, posizione) &&
            !esito.fallita())
            voce();
    };
    const bool clientiaperti = esito.apri(aprisd);
    RecSd s;
    if (clientiaperti)
        scorri(hsd, archiviocatalogo("sd").numero, PosizioneClienti, s, [&] {
            if (!s.scd_data_pag.isEmpty()) return;
            // Called before the line is built because it also sets codice, and the operands of a
            // sum have no fixed order of evaluation.
            const QString n = nome(s.scd_cliente);
            lavoro << colonna(s.scd_data_fatt, 8) + u' ' +
                          colonna(numerodocumento(s.scd_num_fatt), 17) + colonna(n, 32) +
                          cifra(s.scd_importo, 14) + spazi(14) + u' ' + colonna(codice, 5);
            clienti += Importo::dadouble(s.scd_importo);
        });
    // Closed before the failure is looked at, so the return below does not leave the archive open.
    if (clientiaperti) chiudisd();
    if (esito.fallita()) return dalettura(StampaLetta{}, esito);
    const bool fornitoriaperti = esito.apri(aprisf);
    RecSf f;
    if (fornitoriaperti)
        scorri(hsf, archiviocatalogo("sf").numero, PosizioneFornitori, f, [&] {
            if (!f.sfd_data_pag.isEmpty()) return;
            const QString n = nome(f.sfd_forn);
            lavoro << colonna(f.sfd_data_fatt, 8) + u' ' + colonna(f.sfd_num_fatt, 17) +
                          colonna(n, 32) + spazi(14) + cifra(f.sfd_importo, 14) + u' ' +
                          colonna(codice, 5);
            fornitori += Importo::dadouble(f.sfd_importo);
        });
    if (fornitoriaperti) chiudisf();
    if (esito.fallita()) return dalettura(StampaLetta{}, esito);
    // Each line begins with yyyymmdd, so text order is date order and mixes the two archives;
    // equal dates follow the number as text, where "10" comes before "9".
    std::sort(lavoro.begin(), lavoro.end());

    StampaLetta l = letta(o, [o](int pagina) {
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
    });
    GruppiRapporto& pagine = l.voci;
    int numero = o.progressivo - 1;
    for (const QString& riga : lavoro) {
        pagine.scrivi(separatore());
        ++numero;
        pagine.scrivi(QString::number(numero).rightJustified(5, u'0') + u' ' +
                      dataconbarre(dataggmmaaaa(riga.left(8))) + u' ' + riga.mid(9, 78));
        // The code at the end finds the party again; blank when the party was not found, it gives
        // no address lines.
        for (const QString& r : anagrafiche.voce(riga.right(5).trimmed()).indirizzo)
            pagine.scrivi(r);
        pagine.salto();
    }
    // 66 characters come before the first amount: 17 for entry number and date, 17 for the
    // document and 32 for the name.
    if (o.totali)
        l.schema.rigafinale = colonna(QStringLiteral("Totali progressivi:"), 66) +
                              cifra(clienti, 14) + cifra(fornitori, 14);
    l.ultimoprogressivo = numero;
    return l;
}

StampaComposta componinonpagate(const OpzioniStampa& opzioni) {
    return componi(nonpagateletto(opzioni));
}

int leggiregia9() {
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, QStringLiteral("regia9"), letturapr);
    erroriarchivio(OpLettura, 4, 835);
    return letturapr.valore;
}

bool registraregia9(int valore) {
    vmx::Transaction transazione(hpr);
    statoarchivio = transazione.status();
    // statoarchivio carries the first step that fails, be it start, write or commit, so one call
    // reports them all.
    if (statoarchivio == 0) {
        scritturapr = RecPr{};
        scritturapr.valore = valore;
        statoarchivio =
            scrivirecord(hpr, QStringLiteral("regia9"), scritturapr, vmx::PutInsertOrReplace);
        if (statoarchivio == 0) statoarchivio = transazione.commit();
    }
    erroriarchivio(OpRegistrazione, 4, 834);
    if (statoarchivio != 0) return false;
    // By now the number is committed, so the outcome of the flush stays in statoarchivio and does
    // not change the answer.
    statoarchivio = VmxFlush(hpr);
    return true;
}
