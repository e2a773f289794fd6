#include "vatregisters/registri.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/messaggio.h"
#include "common/money.h"
#include "common/nomiconti.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/slotiva.h"
#include "common/valore.h"
#include "printing/rapporto.h"
#include "vatregisters/progresso.h"

#include <QHash>
#include <QStringBuilder>
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

QString blanchi(int n) {
    return QString(std::max(0, n), QLatin1Char(' '));
}

// One of the 25 VAT-code slots ("0", "01".."24"), with the month's totals of its code.
struct Aliquota {
    QString codice;
    double aliquota = 0.0;
    int16_t indetraibile = 0;
    QString descrizione;
    Importo imponibile;
    Importo iva;
};
using Aliquote = std::array<Aliquota, 25>;

Aliquote leggialiquote(int16_t primaposizione) {
    Aliquote slot;
    const auto letti = leggislotiva(posizionidal(primaposizione));
    for (size_t i = 0; i < letti.size(); ++i)
        if (const auto& r = letti[i]) {
            slot[i].codice = r->codice;
            slot[i].aliquota = r->aliquota;
            slot[i].indetraibile = r->indetraibile;
            slot[i].descrizione = r->descrizione;
        }
    return slot;
}

// The row's amounts go to the first slot of its code.
void sommaaliquota(Aliquote& slot, int indice, double imponibile, double iva) {
    if (indice < 0) return;
    Aliquota& a = slot[static_cast<size_t>(indice)];
    a.imponibile += Importo::dadouble(imponibile);
    a.iva += Importo::dadouble(iva);
}

// Where a register's reads are told when they fail: its rows, the names of its parties.
enum : int16_t {
    PosizioneVendite = 2591,
    PosizioneNomiVendite,
    PosizioneAcquisti,
    PosizioneNomiAcquisti
};

// One print reads each client or supplier and each VAT code once: a register names the same
// few hundred of them over and over. A read that fails is kept in the print's esito.
class Nomi {
public:
    Nomi(EsitoLettura& esito, int16_t posizione) : esito_(esito), conti_(esito, posizione) {}
    QString conto(const QString& codice, const QString& alternativa) {
        return codice.isEmpty() ? alternativa : conti_.nome(codice);
    }
    QString conto(const std::string& codice) { return conti_.nome(codice); }
    // The description of a row's code; a code the table lacks is reported at posizione as every
    // read is, and prints none.
    QString iva(const QString& codice, int16_t posizione) {
        const auto trovato = iva_.constFind(codice);
        if (trovato != iva_.constEnd()) return *trovato;
        statoarchivio = leggirecord(hciva, 1, vmx::ModeEqual, codice, letturaciva);
        if (!esito_.letto(statoarchivio, 9, posizione) && statoarchivio == vmx::NotFound)
            erroriarchivio(OpLettura, 9, posizione);
        const QString descrizione = statoarchivio == 0 ? letturaciva.descrizione : QString();
        statoarchivio = 0;
        iva_.insert(codice, descrizione);
        return descrizione;
    }

private:
    EsitoLettura& esito_;
    NomiConti conti_;
    QHash<QString, QString> iva_;
};

QString importovuoto(double importo) {
    return importo == 0.0 ? QString() : importoregistro(importo);
}

// Appended to riga: testo right-aligned in n columns, or left-aligned, as rightJustified and
// leftJustified write it (whole when longer); primi cuts it to n, as colonnasinistra does.
void adestra(QString& riga, QStringView testo, qsizetype n) {
    if (testo.size() < n) riga.resize(riga.size() + n - testo.size(), QLatin1Char(' '));
    riga.append(testo);
}
void asinistra(QString& riga, QStringView testo, qsizetype n) {
    riga.append(testo);
    if (testo.size() < n) riga.resize(riga.size() + n - testo.size(), QLatin1Char(' '));
}
QStringView primi(const QString& testo, qsizetype n) {
    return QStringView(testo).first(std::min(testo.size(), n));
}

QString aliquotatesto(const QString& aliquota) {
    const double valore = valoretesto(aliquota);
    return valore == 0.0 ? QString() : testovalore(valore);
}

QString totalerapporto(Importo importo, bool vuotoazero) {
    return vuotoazero && importo == Importo() ? QString() : formattaimporto(importo);
}

// The heading of the registers: the optional blank lines, the rule, the title, the company
// block (with the page number on the name line), the rule, then the column heads.
struct Intestazione {
    const OpzioniRegistro& opzioni;
    QString regola;
    QString titolo;
    int larghezzanome = 88;

    QStringList blocco(int pagina) const {
        QStringList linee;
        for (int i = 0; i < opzioni.righeiniziali; ++i)
            linee.append(QString());
        linee.append(regola);
        linee.append(titolo);
        if (opzioni.intestazione) {
            QString nome = letturadataz.ragione_sociale;
            if (opzioni.numerazione) {
                if (opzioni.annopagina)
                    nome = colonnasinistra(nome, 84) + annolavoro + QLatin1Char('/') +
                           QString::number(pagina);
                else
                    nome = colonnasinistra(nome, larghezzanome) + numerotesto(pagina);
            }
            linee << nome << letturadataz.indirizzo << letturadataz.citta
                  << QStringLiteral("P.IVA ") + letturadataz.partita_iva;
        } else {
            linee << QString() << QString() << QString() << QString();
        }
        linee.append(regola);
        return linee;
    }
};

QString titoloregistro(const OpzioniRegistro& opzioni, const QString& registro) {
    if (opzioni.periodo) return blanchi(30) + registro;
    const QString mese =
        opzioni.mese >= 1 && opzioni.mese <= 12 ? nomimesi[opzioni.mese] : QString();
    return blanchi(23) + registro + QStringLiteral("   Mese: ") + mese +
           QStringLiteral("  Anno: ") + annolavoro;
}

// The row's registration date inside the print: the month, or the range (both ends included).
struct Periodo {
    const OpzioniRegistro& opzioni;
    QString dal, al; // yyyymmdd
    QString mese = QStringLiteral("%1").arg(opzioni.mese, 2, 10, QLatin1Char('0'));
    std::string meseutf8 = mese.toStdString();
    bool contiene(const QString& mesedellariga, const QString& data) const {
        if (!opzioni.periodo) return mesedellariga == mese;
        const QString d = dataaaaammgg(data);
        return d >= dal && d <= al;
    }
    // The same of the values as the engine gives them.
    bool contiene(const std::string& mesedellariga, const std::string& data) const {
        if (!opzioni.periodo) return mesedellariga == meseutf8;
        return contiene(QString(), QString::fromStdString(data));
    }
};

// The stretch of the date index (registration yyyymmdd, then the number or protocol) that holds
// the print's rows: the month of the working year, or the range. Rows outside it are not read.
struct Tratto {
    QString inizio; // "" from the first row
    QString fine;   // the last value's leading characters, "" for no end
    std::string fineutf8 = fine.toStdString();
    bool oltre(const QString& chiave) const {
        return !fine.isEmpty() && chiave.left(fine.size()) > fine;
    }
    // The same of a key value as the engine gives it; the dates that end a stretch are digits.
    bool oltre(const std::string& chiave) const {
        return !fineutf8.empty() && chiave.compare(0, fineutf8.size(), fineutf8) > 0;
    }
};

Tratto trattoperiodo(const OpzioniRegistro& opzioni, const QString& dal, const QString& al) {
    if (opzioni.periodo) return {dal, al};
    const QString mese =
        annolavoro + QStringLiteral("%1").arg(opzioni.mese, 2, 10, QLatin1Char('0'));
    return {mese, mese};
}

// The first row of the stretch, read by leggi(modo, valore); then ModeNext goes on.
template <typename L>
int16_t primadeltratto(int32_t handle, int16_t chiave, const Tratto& tratto, L&& leggi) {
    if (tratto.inizio.isEmpty()) {
        if (const int16_t stato = VmxBOF(handle, chiave); stato != 0) return stato;
        return leggi(vmx::ModeNext, QString());
    }
    // The walk stops at the first row past the stretch: nothing further is read ahead.
    if (const int16_t stato = VmxWalkUpTo(handle, chiave, tratto.fineutf8); stato != 0)
        return stato;
    const int16_t stato = leggi(vmx::ModeEqual, tratto.inizio);
    return stato == vmx::NotFound ? leggi(vmx::ModeNext, QString()) : stato;
}

// The same into r.
template <typename R>
int16_t primadeltratto(int32_t handle, int16_t chiave, const Tratto& tratto,
                       const std::vector<int16_t>& campi, R& r) {
    return primadeltratto(handle, chiave, tratto, [&](int16_t modo, const QString& valore) {
        return leggicampi(handle, chiave, modo, valore, campi, r);
    });
}

QString salto(const char* testo, double precedente, double numero) {
    return QString::fromUtf8(testo) + numerotesto(static_cast<long>(precedente)) +
           QLatin1Char('-') + numerotesto(static_cast<long>(numero));
}

bool esalto(const QString& numero, const QString& precedente) {
    const double valore = valoretesto(numero);
    const double prima = valoretesto(precedente);
    return valore != 0.0 && prima > 0.0 && numero != precedente && prima + 1 != valore;
}

// A register as read, whatever the lines a page: the heading, each document's rows as they
// print, the totals after them; the progressive number and the gaps are the rows' own.
struct RegistroLetto {
    QString regola;
    QString titolo;
    QStringList colonne; // the column heads under the heading
    std::vector<std::vector<QStringList>> documenti;
    QStringList totali;      // after the closing rule under the last row
    bool totalisoli = false; // the totals on a page of their own
    int spaziototali = 0;    // or on a new page unless the page has this many lines left
    QStringList sottototali; // what follows the heading of the totals' page
    int32_t ultimoprogressivo = 0;
    QStringList salti;
    bool fallita = false; // a read failed, told: nothing of it is the register
};

// The walk of the rows: the progressive number and the previous document or protocol, each
// document's lines, the gaps found.
struct Lettura {
    RegistroLetto& letto;
    const char* testosalto;
    int32_t progressivo;
    QString precedente = QStringLiteral("0");
    QString separatore{letto.regola.size(), QLatin1Char('-')};

    Lettura(RegistroLetto& l, const OpzioniRegistro& opzioni, const char* t)
        : letto(l), testosalto(t), progressivo(opzioni.progressivo - 1) {}

    // One row: a separator before a new document; the document's two lines, or a continuation
    // line under the same progressive number, or (propria) an entry of its own closed by a
    // separator; then the gap check.
    void voce(const QString& numero, bool propria, const QString& prima, const QString& seconda,
              const QString& continuazione) {
        if (precedente != numero || letto.documenti.empty()) letto.documenti.emplace_back();
        QStringList riga;
        riga.reserve(3);
        if (!precedente.isEmpty() && precedente != numero) riga.append(separatore);
        if (propria)
            riga << prima << seconda << separatore;
        else if (precedente != numero)
            riga << prima << seconda;
        else {
            riga.append(continuazione);
            --progressivo;
        }
        letto.documenti.back().push_back(std::move(riga));
        if (esalto(numero, precedente))
            letto.salti.append(salto(testosalto, valoretesto(precedente), valoretesto(numero)));
        precedente = numero;
    }
    // The line of a row under the same progressive number: its amounts and notes alone.
    static QString continuazione(const QString& importi, const QString& coda) {
        return blanchi(36) % importi % blanchi(10) % coda;
    }
    // Whether the row goes on the previous document's entry, as voce prints it.
    bool continua(const QString& numero, bool propria) const {
        return !propria && precedente == numero;
    }
    QString numeroprogressivo() const {
        if (progressivo < 0 || progressivo > 99999)
            return QStringLiteral("%1").arg(progressivo, 5, 10, QLatin1Char('0'));
        QString numero(5, QLatin1Char('0'));
        for (int32_t n = progressivo, i = 4; n > 0; n /= 10, --i)
            numero[i] = QLatin1Char(static_cast<char>('0' + n % 10));
        return numero;
    }
    // After the last row.
    void fine() { letto.ultimoprogressivo = progressivo; }
};

// The pages of a register read, for righeperpagina counted lines a page.
class Impaginazione {
public:
    Impaginazione(const OpzioniRegistro& opzioni, const RegistroLetto& letto, int righeperpagina)
        : opzioni_(opzioni), letto_(letto), intestazione_{opzioni, letto.regola, letto.titolo},
          righeperpagina_(righeperpagina) {}

    std::vector<QStringList> pagine() {
        pagina_ = opzioni_.pagina;
        pagine_.scrivi(intestazione_.blocco(pagina_) + letto_.colonne);
        for (const std::vector<QStringList>& documento : letto_.documenti)
            scrividocumento(documento);
        pagine_.scrivi(letto_.regola);
        // A page that its last row filled leaves the totals to the next.
        if (letto_.totalisoli || pagine_.contatore() > righeperpagina_ ||
            (letto_.spaziototali > 0 &&
             pagine_.contatore() > righeperpagina_ - letto_.spaziototali))
            nuovapagina(letto_.sottototali);
        pagine_.scrivi(letto_.totali);
        return pagine_.pagine();
    }

private:
    // What a page's heading counts before its first row.
    int righetestata() const { return opzioni_.righeiniziali + 9; }
    // A new page with the heading; sotto follows the heading in place of the column heads.
    void nuovapagina(const QStringList& sotto) {
        pagine_.nuovapagina();
        if (opzioni_.numerazione) ++pagina_;
        pagine_.scrivi(intestazione_.blocco(pagina_) + sotto);
        pagine_.azzera(righetestata());
    }
    // A document's rows, the page breaking before a row when the one before it passed the
    // page's last line (so that the closing rule never stands alone under a heading). A document
    // whose rows would pass it starts a new page instead, where one page holds them, so that it
    // stands on one sheet.
    void scrividocumento(const std::vector<QStringList>& documento) {
        int primadellultima = 0;
        for (size_t i = 0; i + 1 < documento.size(); ++i)
            primadellultima += static_cast<int>(documento[i].size());
        const bool intero = righetestata() + primadellultima <= righeperpagina_;
        for (size_t i = 0; i < documento.size(); ++i) {
            if (pagine_.contatore() > righeperpagina_ ||
                (i == 0 && intero && pagine_.contatore() + primadellultima > righeperpagina_)) {
                pagine_.scrivi(intestazione_.regola);
                nuovapagina(letto_.colonne);
            }
            pagine_.scrivi(documento[i]);
        }
    }

    const OpzioniRegistro& opzioni_;
    const RegistroLetto& letto_;
    const Intestazione intestazione_;
    const int righeperpagina_;
    PagineRapporto pagine_;
    int pagina_ = 0;
};

RegistroComposto impaginaregistro(const OpzioniRegistro& opzioni, const RegistroLetto& letto,
                                  int righeperpagina) {
    if (letto.fallita) return {{}, 0, {}, true};
    return {Impaginazione(opzioni, letto, righeperpagina).pagine(), letto.ultimoprogressivo,
            letto.salti};
}

} // namespace

QString importoregistro(double importo) {
    return formattaimporto(Importo::dadouble(importo)).remove(QLatin1Char('.'));
}

namespace {

RegistroLetto leggiregistrovendite(const OpzioniRegistro& opzioni) {
    EsitoLettura esito;
    Aliquote slot = leggialiquote(777);
    esito.riportata(statoarchivio);
    if (esito.fallita()) return dalettura(RegistroLetto{}, esito);
    SlotCodici slotcodici(slot);
    Nomi nomi(esito, PosizioneNomiVendite);
    RegistroLetto letto;
    letto.regola = rigarapporto(97);
    letto.titolo =
        titoloregistro(opzioni, opzioni.sezionale ? QStringLiteral("REGISTRO IVA VENDITE 2")
                                                  : QStringLiteral("REGISTRO IVA VENDITE "));
    letto.colonne = {
        (opzioni.numeroanno ? QStringLiteral("N.    Data reg.   Fatt.      Data")
                            : QStringLiteral("N.    Data reg.   Fatt. Data"))
            .leftJustified(91),
        QStringLiteral(
            "      Ragione sociale/Descrizione   Imponibile Aliq.  Imposta Tot.Fatt. Note") +
            blanchi(12)};
    Lettura corsa{letto, opzioni, "Salto fattura dal numero:"};

    const QString dal = dataaaaammgg(opzioni.dal), al = dataaaaammgg(opzioni.al);
    const Periodo periodo{opzioni, dal, al};
    Importo splitimponibile, splitiva;
    if (!esito.apri(apriiv)) return dalettura(RegistroLetto{}, esito);
    // The register of one state, also when another workstation registers meanwhile.
    std::optional<vmx::Snapshot> lettura(std::in_place, hiv);
    const Tratto tratto = trattoperiodo(opzioni, dal, al);
    // What the entry lines and the totals show.
    const std::vector<int16_t> campi{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 17, 22, 23};
    RecIv r;
    for (statoarchivio = primadeltratto(hiv, 13, tratto, campi, r);
         statoarchivio == 0 && !tratto.oltre(r.data_numero);
         statoarchivio = leggicampi(hiv, 13, vmx::ModeNext, QString(), campi, r)) {
        if (!periodo.contiene(r.mese, r.data_registrazione)) continue;
        if (opzioni.sezionale != r.numero_documento.startsWith(QLatin1Char('2'))) continue;

        const QString nome = nomi.conto(r.cliente, r.annotazione);
        const QString imponibile = importovuoto(r.imponibile);
        const QString iva = importovuoto(r.iva);
        QString totale = importoregistro(r.ritenuta + r.totale_documento);
        if (totale.size() > 10) totale = totale.right(10);
        const QString extra = importovuoto(r.importo_aggiuntivo);
        const double valorenumero = r.numero_documento.startsWith(QLatin1Char('2'))
                                        ? valoretesto(r.numero_documento.right(4))
                                        : valoretesto(r.numero_documento);
        const QString numero =
            valoretesto(r.numero_documento) == 0.0 ? QString() : testovalore(valorenumero);
        const QString aliquota = aliquotatesto(r.aliquota);
        QString nota;
        if (!r.codice_iva.isEmpty()) {
            nota = nomi.iva(r.codice_iva, 803);
            sommaaliquota(slot, slotcodici.slot(r.codice_iva.toStdString()), r.imponibile, r.iva);
        }
        if (r.split_payment == QLatin1String("1")) {
            splitimponibile += Importo::dadouble(r.imponibile);
            splitiva += Importo::dadouble(r.iva);
            nota = QStringLiteral("Split payment");
        }
        ++corsa.progressivo;
        const QString importi = imponibile.rightJustified(10) % QLatin1Char(' ') %
                                aliquota.rightJustified(4) % iva.rightJustified(10);
        const QString coda =
            QLatin1Char(' ') % colonnasinistra(nota, 15) % extra.rightJustified(10);
        // Only the lines that the entry prints: a document's first row, or a continuation.
        const bool propria = r.importo_aggiuntivo != 0.0;
        QString documento, rigonome, continuazione;
        if (corsa.continua(r.numero_documento, propria)) {
            continuazione = Lettura::continuazione(importi, coda);
        } else {
            documento = corsa.numeroprogressivo() % QLatin1Char(' ') % r.data_registrazione %
                        QStringLiteral("  ") % numero.rightJustified(5);
            if (opzioni.numeroanno && !r.numero_documento.isEmpty())
                documento += QLatin1Char('/') % annolavoro % QLatin1Char(' ') % r.data_documento;
            else
                documento += QLatin1Char(' ') % r.data_documento;
            rigonome =
                blanchi(6) % colonnasinistra(nome, 30) % importi % totale.rightJustified(10) % coda;
        }

        corsa.voce(r.numero_documento, propria, documento, rigonome, continuazione);
        if (esito.fallita()) break;
    }
    esito.letto(statoarchivio, 5, PosizioneVendite);
    if (esito.fallita()) {
        lettura.reset();
        chiudiiv();
        return dalettura(RegistroLetto{}, esito);
    }
    corsa.fine();

    // On a page of their own where fewer than 15 lines are left.
    letto.spaziototali = 15;
    letto.sottototali = {QString()};
    QStringList& totali = letto.totali;
    const QString corta = rigarapporto(50);
    totali << QStringList{QStringLiteral("T O T A L I"),
                          QStringLiteral("Aliquota             Imponibile       Imposta")};
    Importo totaleimponibile, totaleiva;
    for (const Aliquota& a : slot) {
        if (a.imponibile == Importo() && a.iva == Importo()) continue;
        const QString testa = a.aliquota == 0.0
                                  ? colonnasinistra(a.descrizione, 17)
                                  : testovalore(a.aliquota).leftJustified(4) + blanchi(13);
        totali << testa + totalerapporto(a.imponibile, true).rightJustified(14) +
                      totalerapporto(a.iva, true).rightJustified(14);
        totaleimponibile += a.imponibile;
        totaleiva += a.iva;
    }
    totali << QStringList{corta,
                          blanchi(17) + totalerapporto(totaleimponibile, true).rightJustified(14) +
                              totalerapporto(totaleiva, true).rightJustified(14),
                          corta};
    if (splitiva != Importo())
        totali << QStringList{QString(),
                              QStringLiteral("Split payment    ") +
                                  formattaimporto(splitimponibile).rightJustified(14) +
                                  formattaimporto(splitiva).rightJustified(14),
                              corta};
    lettura.reset();
    chiudiiv();
    return letto;
}

RegistroLetto leggiregistroacquisti(const OpzioniRegistro& opzioni) {
    EsitoLettura esito;
    Aliquote slot = leggialiquote(807);
    esito.riportata(statoarchivio);
    if (esito.fallita()) return dalettura(RegistroLetto{}, esito);
    SlotCodici slotcodici(slot);
    Nomi nomi(esito, PosizioneNomiAcquisti);
    RegistroLetto letto;
    letto.regola = rigarapporto(98);
    letto.titolo = titoloregistro(opzioni, QStringLiteral("REGISTRO IVA ACQUISTI "));
    letto.colonne = {
        QStringLiteral("N.    Data Reg.   N.Prot. Data doc.   N.doc.").leftJustified(90),
        QStringLiteral(
            "Ragione sociale/Descrizione         Imponibile Aliq.  Imposta  Tot.Fatt. Note")
            .leftJustified(88)};
    Lettura corsa{letto, opzioni, "Salto protocollo dal numero:"};

    const QString dal = dataaaaammgg(opzioni.dal), al = dataaaaammgg(opzioni.al);
    const Periodo periodo{opzioni, dal, al};
    if (!esito.apri(apriia)) return dalettura(RegistroLetto{}, esito);
    std::optional<vmx::Snapshot> lettura(std::in_place, hia);
    const Tratto tratto = trattoperiodo(opzioni, dal, al);
    // What the entry lines and the totals show, as the engine gives it: only what is printed
    // becomes text. The date and protocol is the walk's key value.
    const std::vector<int16_t> campi{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 20};
    enum : size_t {
        IaMese,
        IaProtocollo,
        IaDocumento,
        IaDataDocumento,
        IaFornitore,
        IaImponibile,
        IaCodice,
        IaAliquota,
        IaIva,
        IaRegistrazione,
        IaIndetraibile,
        IaCausale,
        IaTotale
    };
    vmx::Record r;
    std::string dataprotocollo;
    const auto leggi = [&](int16_t modo, const QString& valore) {
        return leggivalori(hia, 14, modo, valore.toStdString(), campi, r, &dataprotocollo);
    };
    const auto testo = [&r](size_t i) { return QString::fromStdString(testocampo(r, i)); };
    const auto numero = [&r](size_t i) { return numerocampo<double>(r, i); };
    // Of each code met, its description and its slot, found once.
    std::unordered_map<std::string, std::pair<QString, int>> codici;
    for (statoarchivio = primadeltratto(hia, 14, tratto, leggi);
         statoarchivio == 0 && !tratto.oltre(dataprotocollo);
         statoarchivio = leggi(vmx::ModeNext, QString())) {
        if (!periodo.contiene(testocampo(r, IaMese), testocampo(r, IaRegistrazione))) continue;

        const std::string& fornitore = testocampo(r, IaFornitore);
        const QString nome = fornitore.empty() ? testo(IaCausale) : nomi.conto(fornitore);
        const QString imponibile = importovuoto(numero(IaImponibile));
        const QString iva = importovuoto(numero(IaIva));
        const QString registrazione = importovuoto(numero(IaIndetraibile));
        const QString numeroprotocollo = testo(IaProtocollo);
        const QString aliquota = aliquotatesto(testo(IaAliquota));
        QString descrizione;
        if (const std::string& codice = testocampo(r, IaCodice); !codice.empty()) {
            auto letto = codici.find(codice);
            if (letto == codici.end()) {
                const QString c = QString::fromStdString(codice);
                letto = codici.emplace(codice, std::pair(nomi.iva(c, 833), slotcodici.slot(codice)))
                            .first;
            }
            descrizione = letto->second.first;
            sommaaliquota(slot, letto->second.second, numero(IaImponibile), numero(IaIva));
        }
        ++corsa.progressivo;
        // The amounts, the document's total (blank on a continuation line) and the notes,
        // written straight into the line that shows them.
        const auto importiecoda = [&](QString& riga, const QString& totale) {
            adestra(riga, imponibile, 10);
            riga.append(QLatin1String("  "));
            asinistra(riga, aliquota, 4);
            adestra(riga, iva, 10);
            adestra(riga, totale, 10);
            riga.append(QLatin1Char(' '));
            asinistra(riga, primi(descrizione, 15), 15);
            adestra(riga, registrazione, 10);
        };
        const bool propria = numero(IaIndetraibile) != 0.0;
        QString prima, seconda, continuazione;
        if (corsa.continua(numeroprotocollo, propria)) {
            continuazione.reserve(128);
            continuazione.resize(36, QLatin1Char(' '));
            importiecoda(continuazione, QString());
        } else {
            const double valoreprotocollo = valoretesto(numeroprotocollo);
            const QString protocollo =
                valoreprotocollo == 0.0 ? QString() : testovalore(valoreprotocollo);
            prima = corsa.numeroprogressivo() % QLatin1Char(' ') % testo(IaRegistrazione) %
                    protocollo.rightJustified(6) % QLatin1String("    ") % testo(IaDataDocumento) %
                    QLatin1String("  ") % testo(IaDocumento);
            seconda.reserve(128);
            seconda.resize(6, QLatin1Char(' '));
            asinistra(seconda, primi(nome, 30), 30);
            importiecoda(seconda, importoregistro(numero(IaTotale)));
        }

        corsa.voce(numeroprotocollo, propria, prima, seconda, continuazione);
        if (esito.fallita()) break;
    }
    esito.letto(statoarchivio, 6, PosizioneAcquisti);
    if (esito.fallita()) {
        lettura.reset();
        chiudiia();
        return dalettura(RegistroLetto{}, esito);
    }
    corsa.fine();
    letto.totalisoli = opzioni.totaliseparati;
    QStringList& totali = letto.totali;

    const QString corta = rigarapporto(50);
    const QString testa = QStringLiteral("Aliquota             Imponibile       Imposta");
    const auto sezione = [&](const QString& titolo, bool indetraibile) {
        totali << QStringList{titolo, testa};
        Importo somma, sommaiva;
        for (const Aliquota& a : slot) {
            if (a.aliquota == 0.0 || (a.indetraibile > 0) != indetraibile) continue;
            if (a.imponibile == Importo() && a.iva == Importo()) continue;
            totali << testovalore(a.aliquota).leftJustified(4) + blanchi(13) +
                          totalerapporto(a.imponibile, indetraibile).rightJustified(14) +
                          totalerapporto(a.iva, indetraibile).rightJustified(14);
            somma += a.imponibile;
            sommaiva += a.iva;
        }
        totali << QStringList{corta,
                              blanchi(17) + totalerapporto(somma, indetraibile).rightJustified(14) +
                                  totalerapporto(sommaiva, indetraibile).rightJustified(14),
                              corta};
    };
    totali << blanchi(2);
    sezione(QStringLiteral("IVA NORMALE"), false);
    totali << QStringList{blanchi(2), blanchi(2)};
    sezione(QStringLiteral("IVA INDETRAIBILE"), true);
    totali << QStringList{blanchi(2), blanchi(2), QStringLiteral("ESENTE - NON SOGGETTO"),
                          QStringLiteral("Articolo           Imponibile  ")};
    Importo esente;
    for (const Aliquota& a : slot) {
        if (a.aliquota != 0.0 || a.imponibile == Importo()) continue;
        totali << colonnasinistra(a.descrizione, 15) +
                      formattaimporto(a.imponibile).rightJustified(14);
        esente += a.imponibile;
    }
    totali << QStringList{corta, blanchi(15) + totalerapporto(esente, true).rightJustified(14),
                          corta};
    lettura.reset();
    chiudiia();
    return letto;
}

} // namespace

RegistroComposto componiregistrovendite(const OpzioniRegistro& opzioni, int righeperpagina) {
    return impaginaregistro(opzioni, leggiregistrovendite(opzioni), righeperpagina);
}

RegistroComposto componiregistroacquisti(const OpzioniRegistro& opzioni, int righeperpagina) {
    return impaginaregistro(opzioni, leggiregistroacquisti(opzioni), righeperpagina);
}

namespace {

bool stampa(const OpzioniRegistro& opzioni, bool anteprima, bool definitiva, bool vendite) {
    if (opzioni.numerazione && opzioni.pagina == 0) {
        messaggio(QStringLiteral("Il numero di pagina iniziale non può essere zero"), 48,
                  QStringLiteral("Errore"));
        return false;
    }
    // Read once: a sheet that cannot hold righepagina lines gets its pages laid out again, with
    // the same numbering and gaps.
    const RegistroLetto registro =
        vendite ? leggiregistrovendite(opzioni) : leggiregistroacquisti(opzioni);
    if (registro.fallita) return false;
    const std::vector<QStringList> pagine = pagineadatte(
        [&](int righe) { return impaginaregistro(opzioni, registro, righe).pagine; }, righepagina);
    for (const QString& s : registro.salti)
        messaggio(s, 64, QStringLiteral("Tarvo"));
    const bool uscito = stampapagine(opzioni.nomestampa, pagine, anteprima);
    if (definitiva && definitivadaregistrare(uscito)) {
        const QString chiave = !vendite            ? QStringLiteral("regia1")
                               : opzioni.sezionale ? QStringLiteral("regiv2")
                                                   : QStringLiteral("regiv1");
        const QString testo = opzioni.periodo
                                  ? opzioni.al
                                  : QStringLiteral("%1").arg(opzioni.mese, 2, 10, QLatin1Char('0'));
        scriviprogresso(chiave, registro.ultimoprogressivo, testo, vendite ? 804 : 834);
    }
    return uscito;
}

} // namespace

bool stamparegistrovendite(const OpzioniRegistro& opzioni, bool anteprima, bool definitiva) {
    return stampa(opzioni, anteprima, definitiva, true);
}

bool stamparegistroacquisti(const OpzioniRegistro& opzioni, bool anteprima, bool definitiva) {
    return stampa(opzioni, anteprima, definitiva, false);
}
