/*
 * Turns the rows of a VAT register into list rows, one for each qualifying document. percorri
 * reads the register, dariga brings either layout to one shape, and Raccolta sums consecutive rows
 * until the registration or number changes, then looks up the counterpart and builds the cells.
 * This rests on the rows of a document being next to each other in the index. Register reads and
 * account lookups share one EsitoLettura, so a failure in either stops the walk and reaches
 * dalettura with the rows.
 */
#include "vatlist/raccolta.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/money.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "common/valore.h"

#include <QHash>
#include <cstdlib>
#include <optional>

namespace {

// One register row as the collection reads it, from either register.
struct RigaRegistro {
    QString numero; // sales document number or purchase protocol
    QString registrazione;
    QString documento; // the supplier's document number ("" on the sales side)
    QString conto;     // the counterpart's account
    QString codice;
    QString data;
    double imponibile = 0.0;
    double iva = 0.0;
};

// Values meet the fields by position, so a field added or moved in RigaRegistro changes both
// overloads.
RigaRegistro dariga(const RecIv& r) {
    return {r.numero_documento, r.numero_registrazione, QString(),    r.cliente,
            r.codice_iva,       r.data_registrazione,   r.imponibile, r.iva};
}
RigaRegistro dariga(const RecIa& r) {
    return {r.protocollo, r.numero_registrazione, r.numero_documento, r.fornitore,
            r.codice_iva, r.data_registrazione,   r.imponibile,       r.iva};
}

// The open document: the sums of its rows and what its last row said.
struct Documento {
    RigaRegistro ultima;
    Importo imponibile;
    Importo iva;
};

struct Controparte {
    QString nome, partitaiva, codicefiscale;
};

// Where the collection's reads are told when they fail.
enum : int16_t { PosizioneRegistro = 2621, PosizioneConti };

// Each account is read once: a year's register names the same counterparts over and over. A
// read that fails is kept in esito, never taken for an account the chart lacks.
class Conti {
public:
    explicit Conti(EsitoLettura& esito) : esito_(esito) {}
    // Null means an empty code, an account not found or a failed read. That answer is kept too, so
    // a missing account is not read twice. The pointer looks into the hash, where a later insert
    // can move its target: use it before the next call.
    const Controparte* leggi(const QString& codice) {
        auto trovato = conti_.constFind(codice);
        if (trovato == conti_.constEnd()) {
            RecPc r;
            std::optional<Controparte> c;
            if (!codice.isEmpty() &&
                esito_.letto(leggirecord(hpc, 0, vmx::ModeEqual, codice, r), 1, PosizioneConti))
                c = Controparte{r.descrizione, r.partita_iva.trimmed(), r.codice_fiscale.trimmed()};
            trovato = conti_.insert(codice, c);
        }
        return trovato->has_value() ? &**trovato : nullptr;
    }

private:
    EsitoLettura& esito_;
    QHash<QString, std::optional<Controparte>> conti_;
};

// An option left empty matches nothing; otherwise rows without a code would be marked.
bool uguale(const QString& codice, const QString& scelto) {
    return !scelto.isEmpty() && codice == scelto;
}

// Whole euros toward zero; the credit-note lists show "-" and the absolute value.
QString euro(Importo importo, bool note) {
    // 1234.56 is 12345600 ten-thousandths and gives 1234. In a note, -1234.56 gives "-1234", a
    // positive 5 gives "-5" and -0.75 gives a plain "0", since the cents are cut before the sign
    // is put.
    const long long intero = importo.diecimillesimi() / 10000;
    if (!note) return QString::number(intero);
    const long long assoluto = std::llabs(intero);
    return assoluto == 0 ? QStringLiteral("0") : QStringLiteral("-") + QString::number(assoluto);
}

QString numerointero(const QString& numero) {
    return testovalore(valoretesto(numero));
}

QString spunta(bool si) {
    return si ? QStringLiteral("X") : QString();
}

class Raccolta {
public:
    // codici and esito are kept by reference and must outlive the object. The company's VAT number
    // is trimmed because the counterparts' are, and chiudi compares the two.
    Raccolta(Lista lista, const CodiciIva& codici, EsitoLettura& esito)
        : lista_(lista), codici_(codici), conti_(esito) {
        partitaivaazienda_ = letturadataz.partita_iva.trimmed();
    }

    // Case is ignored, and blank exclusions are passed over so that rows without a code stay in.
    bool esclusa(const QString& codice) const {
        const QString maiuscolo = codice.toUpper();
        for (const QString& e : codici_.esclusi)
            if (!e.isEmpty() && maiuscolo == e.toUpper()) return true;
        return false;
    }

    void aggiungi(const RigaRegistro& r) {
        // A row left out here does not close the open document: rows of 100, an excluded one and
        // 50 under the same registration and number still make one document of 150.
        if (r.data.right(4) != annolavoro || esclusa(r.codice)) return;
        if (aperto_ && (r.registrazione != documento_.ultima.registrazione ||
                        valoretesto(r.numero) != valoretesto(documento_.ultima.numero))) {
            chiudi();
        }
        if (!aperto_) {
            documento_ = Documento{};
            aperto_ = true;
        }
        // The last accepted row wins: if its code is a reverse-charge one, a received invoice is
        // marked so whatever its earlier rows had.
        documento_.ultima = r;
        documento_.imponibile += Importo::dadouble(r.imponibile);
        documento_.iva += Importo::dadouble(r.iva);
    }

    // No later row comes to close the last document, so it is closed here. The result is moved
    // out: call this once, at the end.
    EsitoRaccolta fine() {
        chiudi();
        return std::move(esito_);
    }

private:
    bool note() const { return lista_ == Lista::NoteEmesse || lista_ == Lista::NoteRicevute; }
    bool vendite() const { return lista_ == Lista::FattureEmesse || lista_ == Lista::NoteEmesse; }

    void chiudi() {
        if (!aperto_) return;
        // Lowered first, so that each return below leaves the next row free to start a new
        // document.
        aperto_ = false;
        const Documento& d = documento_;
        // 100 with VAT 22 belongs to the invoices, -100 with -22 to the credit notes; zero in both
        // belongs to neither. The test precedes the lookup, so senzaconto names only documents of
        // this list's sign.
        const bool segno = note() ? (d.imponibile < Importo() || d.iva < Importo())
                                  : (d.imponibile > Importo() || d.iva > Importo());
        if (!segno) return;
        const Controparte* c = conti_.leggi(d.ultima.conto);
        if (!c) {
            esito_.senzaconto << numerointero(d.ultima.numero);
            return;
        }
        // Purchases need a VAT number, while sales accept a tax code in its place. A document with
        // neither is dropped without being reported.
        if (c->partitaiva.isEmpty() && (!vendite() || c->codicefiscale.isEmpty())) return;

        const QString codice = d.ultima.codice;
        const bool nonesposta =
            uguale(codice, codici_.nonesposta[0]) || uguale(codice, codici_.nonesposta[1]);
        const bool reverse =
            uguale(codice, codici_.reverse[0]) || uguale(codice, codici_.reverse[1]);
        const bool autofattura =
            !partitaivaazienda_.isEmpty() && c->partitaiva == partitaivaazienda_;
        const QString imponibile = euro(d.imponibile, note());
        const QString iva = euro(d.iva, note());
        const QString numero = numerointero(d.ultima.numero);
        // Given only when the VAT number is missing, so a row carries one identifier or the other.
        const QString codicefiscale = c->partitaiva.isEmpty() ? c->codicefiscale : QString();

        RigaOperazione riga;
        riga.conto = d.ultima.conto;
        const QString nome = nomeinlista(c->nome);
        // The cells must follow each list's columns: 12 for the invoice lists, 9 for the credit
        // notes.
        switch (lista_) {
        case Lista::FattureEmesse:
            riga.celle = {
                nome, c->partitaiva,      codicefiscale,       d.ultima.data, numero,    imponibile,
                iva,  spunta(nonesposta), spunta(autofattura), QString(),     QString(), QString()};
            // Only a flag is raised for the caller; the row is kept all the same.
            if (nonesposta && d.iva != Importo()) esito_.ivanonesposta = true;
            break;
        case Lista::FattureRicevute:
            riga.celle = {nome,   c->partitaiva,      d.ultima.data,   imponibile,
                          iva,    spunta(nonesposta), spunta(reverse), spunta(autofattura),
                          numero, d.ultima.documento, QString(),       QString()};
            if (nonesposta && d.iva != Importo()) esito_.ivanonesposta = true;
            if (autofattura && reverse) esito_.reverseautofattura = true;
            break;
        case Lista::NoteEmesse:
            riga.celle = {nome,       c->partitaiva, codicefiscale, d.ultima.data, numero,
                          imponibile, iva,           QString(),     QString()};
            break;
        case Lista::NoteRicevute:
            riga.celle = {nome,   c->partitaiva,      d.ultima.data, imponibile, iva,
                          numero, d.ultima.documento, QString(),     QString()};
            break;
        default:
            return;
        }
        esito_.righe.push_back(std::move(riga));
    }

    Lista lista_;
    const CodiciIva& codici_;
    QString partitaivaazienda_;
    Conti conti_;
    Documento documento_;
    bool aperto_ = false;
    EsitoRaccolta esito_;
};

// Walks one register by its index 2 (number order) to its end, or to a read that fails, kept
// in esito.
template <typename R>
void percorri(int32_t handle, int16_t archivio, R& buffer, Raccolta& raccolta,
              EsitoLettura& esito) {
    // The position goes before the first row so that ModeNext starts from it. fallita is asked
    // before each read because aggiungi may have failed on an account through the same esito.
    if (!esito.letto(VmxBOF(handle, 2), archivio, PosizioneRegistro)) return;
    while (!esito.fallita() && esito.letto(leggirecord(handle, 2, vmx::ModeNext, QString(), buffer),
                                           archivio, PosizioneRegistro))
        raccolta.aggiungi(dariga(buffer));
}

} // namespace

bool codiciincoerenti(const CodiciIva& codici) {
    for (const QString& e : codici.esclusi) {
        // A blank exclusion would match a blank option and report a conflict that does not exist.
        if (e.isEmpty()) continue;
        for (const QString& m :
             {codici.nonesposta[0], codici.nonesposta[1], codici.reverse[0], codici.reverse[1]})
            if (e == m) return true;
    }
    return false;
}

EsitoRaccolta raccoglidocumenti(Lista lista, const CodiciIva& codici) {
    EsitoLettura esito;
    Raccolta raccolta(lista, codici, esito);
    switch (lista) {
    case Lista::FattureEmesse:
    case Lista::NoteEmesse:
        if (!esito.apri(apriiv)) break;
        percorri(hiv, 5, letturaiv, raccolta, esito);
        // Reached after a failed read too. fine() below can still look up the last document's
        // account, so "pc" has to stay open longer than the register.
        chiudiiv();
        break;
    case Lista::FattureRicevute:
    case Lista::NoteRicevute:
        if (!esito.apri(apriia)) break;
        percorri(hia, 6, letturaia, raccolta, esito);
        chiudiia();
        break;
    default:
        break;
    }
    // Rows short of what a read could not give are no list of the year.
    return dalettura(raccolta.fine(), esito);
}

QString domandasostituzione() {
    return QStringLiteral(
        "I dati caricati sostituiranno quelli già presenti. Confermare l'operazione ?");
}

QString messaggiocodiciincoerenti() {
    return QStringLiteral(
        "Nella scheda parametri iva sono stati inseriti dei codici da escludere che "
        "corrispondono a quelli che invece devono essere inclusi. Verificare i codici "
        "selezionati. I dati non saranno caricati.");
}

QString avvisoivanonesposta() {
    return QStringLiteral(
        "Risulta una fatture marcata con iva non esposta, ma l'importo dell'iva non è zero.");
}

QString avvisoreverseautofattura() {
    return QStringLiteral("Risulta una fatture marcata sia come reverse charge, sia come "
                          "autofattura. Non è ammesso.");
}

QString titoloavvisi() {
    return QStringLiteral("Attenziane");
}

// An empty list would leave the sentence ending at its colon.
QString messaggiosenzaconto(const QStringList& numeri) {
    return QStringLiteral("Documenti non caricati perché il cliente/fornitore non risulta nel "
                          "piano dei conti: ") +
           numeri.join(QStringLiteral(", "));
}
