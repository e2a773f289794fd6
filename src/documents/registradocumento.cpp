#include "documents/registradocumento.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/contatori.h"
#include "common/date.h"
#include "common/errori.h"
#include "common/letturacampi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "documents/rimozionedocumento.h"
#include "salesreg/contiricordati.h"
#include "salesreg/registrazione.h"

#include <QApplication>
#include <array>
#include <map>
#include <optional>

namespace {

enum class Suono { Prima, Dopo, Nessuno };

RisultatoDocumento rifiuto(const QString& testo, Suono suono = Suono::Prima,
                           CampoDocumento campo = CampoDocumento::Nessuno, int riga = 0) {
    if (suono == Suono::Prima) QApplication::beep();
    messaggio(testo, 48, QString());
    if (suono == Suono::Dopo) QApplication::beep();
    RisultatoDocumento r;
    r.campo = campo;
    r.riga = riga;
    return r;
}

const QString messaggioregistrata =
    QStringLiteral("Fattura già registrata nel registro iva vendite");
const QString messaggioproforma = QStringLiteral("Fattura proforma già emessa con questo numero");

QString messaggiopreso(TipoDocumento tipo) {
    return tipo == TipoDocumento::Proforma ? messaggioproforma : messaggioregistrata;
}

// Of a chart entry the checks read the type alone (field 11), and the registration its term
// (field 14).
constexpr int16_t campotipo = 11;
constexpr int16_t campopagamento = 14;

// What the checks read, inside the save's transaction after its locks: whether the number is
// taken (when asked), the chart entries they name, each once (absent names map to nullopt),
// the rows' VAT codes, and what the registration writes with of them.
struct Letture {
    EsitoRicerca preso;
    std::map<QString, std::optional<RecPc>> voci; // their type and term
    std::map<QString, QString> codiciconti;       // their codes, by name
    EsitoRicerca voce; // the first lookup of the chart that failed, if one did
    std::array<CodiceIvaVendita, righeimporti> codice{}; // of the rows with a taxable
    bool aperto = true; // the terms' archive (its opener reported a failure)
    LettureRegistrazione registrazione;

    // The first lookup that failed, told as the disk's error; false when none did.
    bool riportafallita(TipoDocumento tipo) const {
        if (!aperto || riportaricerca(preso, tipo == TipoDocumento::Proforma ? 12 : 5, 1205) ||
            riportaricerca(voce, 1, 1206))
            return true;
        for (const CodiceIvaVendita& c : codice)
            if (riportaricerca(c.letto, 9, 237)) return true;
        return false;
    }
};

void leggivoce(Letture& l, const QString& nome) {
    if (l.voci.count(nome) || l.voce.fallita()) return;
    RecPc voce;
    QString codice;
    const EsitoRicerca letta{leggicampi(hpc, 1, vmx::ModeEqual, nome, {campotipo, campopagamento},
                                        voce, nullptr, &codice)};
    if (letta.fallita()) l.voce = letta;
    l.voci[nome] = letta.trovata() ? std::optional<RecPc>(voce) : std::nullopt;
    if (letta.trovata()) l.codiciconti[nome] = codice;
}

// All in the turn's transaction, whose archives are open; the installation's records (the rows'
// VAT codes and, when the registration writes due dates, the client's term) under one read lock
// of that database, termini opened for the term before it.
Letture leggicontrolli(const DatiDocumento& d, bool numero, std::optional<CartaTermini>& termini) {
    Letture l;
    if (numero) l.preso = numerodocumentopreso(d, true);
    for (const RigaVendita& r : d.righe)
        if (!r.conto.trimmed().isEmpty()) leggivoce(l, r.conto);
    if (!d.cliente.isEmpty()) leggivoce(l, d.cliente);
    // What the registration and the document's record write with.
    CodiciLetti& codici = l.registrazione.codici;
    const auto cliente = l.voci.find(d.cliente);
    if (cliente != l.voci.end() && cliente->second) {
        codici.cliente = d.cliente;
        codici.codicecliente = l.codiciconti[d.cliente];
        codici.terminecliente = cliente->second->pagamento;
    }
    for (size_t k = 0; k < static_cast<size_t>(righeimporti); ++k)
        if (const auto trovato = l.codiciconti.find(d.righe[k].conto);
            trovato != l.codiciconti.end())
            codici.conti[k] = {d.righe[k].conto, trovato->second};
    const bool scadenze = registrabile(d.tipo) && !codici.terminecliente.isEmpty() &&
                          importocasella(d.totale) != Importo();
    std::array<bool, righeimporti> codiciiva{};
    for (size_t k = 0; k < static_cast<size_t>(RigaRitenuta); ++k)
        codiciiva[k] =
            importocasella(d.righe[k].imponibile) != Importo() && !d.righe[k].codiceiva.isEmpty();
    l.aperto = leggiinstallazione(d.righe, codiciiva, scadenze,
                                  scadenze ? cliente->second->tipo : QString(), l.codice,
                                  l.registrazione, termini);
    return l;
}

// A check's refusal, told once the turn has given its locks and transaction back.
struct Rifiuto {
    QString testo;
    Suono suono = Suono::Prima;
    CampoDocumento campo = CampoDocumento::Nessuno;
    int riga = 0;
};

// A box of the amount rows, as the document's refusals name it.
CampoDocumento campodocumento(CampoFattura campo) {
    switch (campo) {
    case CampoFattura::Imponibile:
        return CampoDocumento::Imponibile;
    case CampoFattura::Iva:
        return CampoDocumento::Iva;
    case CampoFattura::Importo:
        return CampoDocumento::Importo;
    case CampoFattura::Totale:
        return CampoDocumento::Totale;
    default:
        return CampoDocumento::Nessuno;
    }
}

// The texts and amounts the archives could not keep as typed, whatever reached the function,
// named as their boxes are.
std::optional<RisultatoDocumento> controllacampi(const DatiDocumento& d) {
    std::vector<TestoSalvato> campi{{&d.cliente}};
    campi.reserve(1 + 2 * lineedocumento + 3 * righeimporti + 2);
    for (const LineaTesto& l : d.linee) {
        campi.push_back({&l.descrizione});
        campi.push_back({&l.importo, true});
    }
    const size_t finelinee = campi.size();
    const std::vector<TestoSalvato> importi = importivendita(d.righe, d.totale, d.totaleiva);
    campi.insert(campi.end(), importi.begin(), importi.end());
    const auto campo = campononvalido(campi, [finelinee](size_t i) {
        if (i == 0) return QStringLiteral("Cliente");
        if (i >= finelinee) return nomeimportovendita(i - finelinee);
        return nomecasellalinea(i % 2 == 1 ? QStringLiteral("Descrizione")
                                           : QStringLiteral("Importo"),
                                static_cast<int>((i + 1) / 2));
    });
    if (!campo) return std::nullopt;
    if (campo->indice == 0) return rifiuto(campo->messaggio, Suono::Prima, CampoDocumento::Cliente);
    if (campo->indice < finelinee)
        return rifiuto(campo->messaggio, Suono::Prima,
                       campo->indice % 2 == 1 ? CampoDocumento::Descrizione : CampoDocumento::Linea,
                       static_cast<int>((campo->indice + 1) / 2));
    const auto [casella, riga] = campoimportovendita(campo->indice - finelinee);
    return rifiuto(campo->messaggio, Suono::Prima, campodocumento(casella), riga);
}

// The checks that need no archive, before anything is locked.
std::optional<RisultatoDocumento> controlla(const DatiDocumento& d) {
    if (auto refuso = controllacampi(d)) return refuso;
    if (importocasella(d.totale) <= Importo())
        return rifiuto(QStringLiteral("Totale fattura zero"), Suono::Dopo);
    if (d.numero.toInt() == 0)
        return rifiuto(QStringLiteral("Non è stato inserito il numero del documento"));
    if (d.cliente.isEmpty()) return rifiuto(QStringLiteral("Non è stata inserito il cliente"));
    return std::nullopt;
}

// The checks of what the turn read, in the order the user is told them.
std::optional<Rifiuto> controllaletture(const DatiDocumento& d, const Letture& letture) {
    const Importo zero;
    const int numero = d.numero.toInt();
    if (letture.preso.trovata()) return Rifiuto{messaggiopreso(d.tipo)};
    if (importocasella(d.righe[RigaRicavi].imponibile) == zero)
        return Rifiuto{QStringLiteral("Non è stato inserito imponibile ricavi"), Suono::Nessuno};
    for (int k = 0; k < righeimporti; ++k) {
        const RigaVendita& r = d.righe[static_cast<size_t>(k)];
        const auto dellariga = [k](const char* testo, CampoDocumento campo) {
            return Rifiuto{testorigavendita(QString::fromUtf8(testo), k), Suono::Prima, campo, k};
        };
        const Importo imponibile = importocasella(r.imponibile);
        const Importo iva = importocasella(r.iva);
        if (k < RigaRitenuta && imponibile > zero && r.conto.isEmpty())
            return dellariga("E' stato inserito l'imponibile ma non il conto ",
                             CampoDocumento::Conto);
        if (k < RigaRitenuta && imponibile > zero && r.codiceiva.isEmpty())
            return dellariga("E' stato inserito l'imponibile ma non il codice iva",
                             CampoDocumento::CodiceIva);
        if (iva > zero && r.conto.isEmpty())
            return dellariga("E' stato inserito un importo ma non il conto", CampoDocumento::Conto);
        if (iva > zero && r.codiceiva.isEmpty())
            return dellariga("E' stato inserito un importo iva ma non il codice iva",
                             CampoDocumento::CodiceIva);
        // The box refuses a code with non-deductible VAT, keeping the VAT of the one before.
        if (k < RigaRitenuta && imponibile != zero && !r.codiceiva.isEmpty() &&
            !letture.codice[static_cast<size_t>(k)].ammesso())
            return Rifiuto{rifiutocodiceiva(r.codiceiva, letture.codice[static_cast<size_t>(k)]),
                           Suono::Prima, CampoDocumento::CodiceIva, k};
    }
    const bool incasso = d.tipo == TipoDocumento::Fattura && d.incasso;
    if (incasso && !d.contanti && (d.testobanca.isEmpty() || d.banca.isEmpty()))
        return Rifiuto{QStringLiteral("Non è stato inserito il conto corrente")};
    if (numero > 99999)
        return Rifiuto{QStringLiteral("Il numero del documento non può essere maggiore di 99999")};
    if (registrabile(d.tipo) && !d.sezionale && numero > numeromassimoprincipale)
        return Rifiuto{QStringLiteral("Nel registro principale il numero del documento non può "
                                      "superare 19999")};
    if (registrabile(d.tipo) && d.sezionale && numero > 9999)
        return Rifiuto{QStringLiteral("Nel registro sezionale il numero del documento non può "
                                      "superare 9999")};
    for (const RigaVendita& r : d.righe)
        if (!r.conto.trimmed().isEmpty() && !letture.voci.at(r.conto))
            return Rifiuto{QStringLiteral("La contropartita non risulta registrata nel piano dei "
                                          "conti. Il presente documento non può essere emesso. "
                                          "Registrare la contropartita."),
                           Suono::Nessuno};
    if (d.data.isEmpty() || d.data == QLatin1String("__/__/____"))
        return Rifiuto{QStringLiteral("Non è stata inserita la data del documento"), Suono::Prima,
                       CampoDocumento::Data};
    QString data = d.data;
    if (!datadellanno(data, annolavoro))
        return Rifiuto{QStringLiteral("La data inserita non è valida"), Suono::Nessuno,
                       CampoDocumento::Data};
    if (d.modulo.isEmpty())
        return Rifiuto{QStringLiteral("Non è stato selezionato il modulo di stampa")};
    // The client box refuses another name when it is left, but "&Registra" may follow at once.
    const std::optional<RecPc>& voce = letture.voci.at(d.cliente);
    if (!voce || voce->tipo != QLatin1String("c"))
        return Rifiuto{QStringLiteral("Il cliente indicato non risulta registrato")};
    return std::nullopt;
}

// A fresh key of counter "xx", past any document stored under it meanwhile.
bool chiavelibera(QString& chiave) {
    for (;;) {
        if (!prendichiave(QStringLiteral("xx"), 1210, chiave, true)) return false;
        chiavepassata = chiave;
        const EsitoRicerca presa{leggirecord(hxx, 0, vmx::ModeEqual, chiavepassata, letturaxx)};
        if (riportaricerca(presa, 12, 1210)) return false;
        if (presa.assente()) return true;
    }
}

// The series' counter keeps the highest number issued and the date of its document.
bool alzaultimonumero(const DatiDocumento& d) {
    const QString nome = contatoreserie(d.tipo, d.sezionale);
    if (nome.isEmpty()) return true;
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, nome, letturapr);
    erroriarchivio(OpLettura, 4, 1261);
    if (statoarchivio != 0) return false;
    const int numero = d.numero.toInt();
    if (numero <= letturapr.valore) return true;
    scritturapr = letturapr;
    scritturapr.valore = numero;
    scritturapr.testo = dataaaaammgg(d.data);
    statoarchivio = scrivirecord(hpr, nome, scritturapr, vmx::PutReplace);
    erroriarchivio(OpRegistrazione, 4, 1262);
    return statoarchivio == 0;
}

// The layout remembered beside the rows: the document's kind and the layout chosen.
RicordoAggiunto moduloricordato(const DatiDocumento& d) {
    return {chiavemodulodocumento(d.tipo), d.modulo};
}

} // namespace

bool registradocumentoxx(const DatiDocumento& d, const RegistrazioneScritta& scritta,
                         QString& chiave) {
    QString cliente;
    RecPc voce; // the client's code and term, as the registration read them if it did
    if (!scritta.letti.cliente.isEmpty() && scritta.letti.cliente == d.cliente) {
        cliente = scritta.letti.codicecliente;
        voce.pagamento = scritta.letti.terminecliente;
    } else {
        statoarchivio = leggicampi(hpc, 1, vmx::ModeEqual, d.cliente, {campopagamento}, voce,
                                   nullptr, &cliente);
        erroriarchivio(OpLettura, 1, 1212);
        if (statoarchivio != 0) return false;
    }
    if (!chiavelibera(chiave)) return false;
    scritturaxx = recorddocumento(d, cliente, voce.pagamento);
    scritturaxx.numero_registrazione = scritta.registrazione;
    scritturaxx.chiave_pp = scritta.incasso;
    statoarchivio = scrivirecord(hxx, chiave, scritturaxx, vmx::PutInsert);
    erroriarchivio(OpRegistrazione, 12, 1568);
    return statoarchivio == 0;
}

void svuotacontisenzaimponibile(DatiDocumento& d) {
    for (int k = RigaSpese; k < righeimporti; ++k) {
        RigaVendita& r = d.righe[static_cast<size_t>(k)];
        if (importocasella(r.imponibile) == Importo()) r.conto.clear();
    }
}

EsitoRicerca numerodocumentopreso(const DatiDocumento& d, bool aperti) {
    const QString numero = numerodocumento(d);
    if (registrabile(d.tipo)) {
        if (!aperti) apriiv();
        const EsitoRicerca preso = numeroregistrato(numero);
        if (!aperti) chiudiiv();
        return preso;
    }
    if (d.tipo != TipoDocumento::Proforma) return {};
    if (!aperti) aprixx();
    RecXx letto;
    QString trovato;
    EsitoRicerca preso{leggirecord(hxx, 3, vmx::ModeEqual, numero, letto, &trovato)};
    if (preso.trovata() && trovato != numero) preso.stato = vmx::NotFound;
    if (!aperti) chiudixx();
    return preso;
}

RisultatoDocumento registradocumento(DatiDocumento& d, const Sostituzione* sostituisce) {
    svuotacontisenzaimponibile(d);
    if (sostituisce) d.incasso = false;
    // A document typed by hand in the revision window replaces nothing: its number is checked
    // as any other's, so that it is never registered twice.
    const bool rimpiazza = sostituisce && !sostituisce->chiave.isEmpty();
    if (auto refuso = controlla(d)) return *refuso;

    const bool registra = registrabile(d.tipo);
    const FatturaVendita f = fatturadadocumento(d);
    RisultatoDocumento risultato;
    risultato.esito = EsitoDocumento::Fallito;
    ContiDaRicordare ricordo;
    std::optional<Rifiuto> rifiutata;
    {
        // A revision takes back the movement of the collection it deletes.
        const bool movimenti =
            f.incasso || (sostituisce && !sostituisce->revisione.movimento.isEmpty());
        TurnoRegistrazione turno(movimenti, registra && importocasella(d.totale) != Importo(),
                                 {{aprixx, chiudixx}}, rimpiazza);
        if (!turno.ok()) return risultato;
        // What other workstations could make untrue is checked here, after the locks, on one
        // fresh read that the save then writes with; the number of a document replaced once
        // that is deleted.
        std::optional<CartaTermini> termini;
        const Letture letture = leggicontrolli(d, !rimpiazza, termini);
        if (letture.riportafallita(d.tipo)) return risultato;
        rifiutata = controllaletture(d, letture);
        if (!rifiutata && rimpiazza) {
            if (!cancelladocumento(sostituisce->chiave, sostituisce->revisione, turno.successivo()))
                return risultato;
            const EsitoRicerca preso = numerodocumentopreso(d, true);
            if (riportaricerca(preso, d.tipo == TipoDocumento::Proforma ? 12 : 5, 1205))
                return risultato;
            if (preso.trovata()) rifiutata = Rifiuto{messaggiopreso(d.tipo)};
        }
        if (!rifiutata) {
            RegistrazioneScritta scritta;
            scritta.letti = letture.registrazione.codici;
            const ModoRegistrazione modo{2.0, false, true};
            if (registra) {
                const QString banca = f.contanti ? QStringLiteral("99999") : f.banca;
                if (!scriviregistrazione(f, d.data, banca, modo, scritta, turno.successivo(),
                                         letture.registrazione))
                    return risultato;
                // The accounts the registration did not write with, as the checks read them.
                for (size_t k = 0; k < static_cast<size_t>(righeimporti); ++k)
                    if (scritta.letti.conti[k].first.isEmpty())
                        scritta.letti.conti[k] = letture.registrazione.codici.conti[k];
            }
            QString chiave;
            if (!registradocumentoxx(d, scritta, chiave)) return risultato;
            if (!sostituisce && !alzaultimonumero(d)) return risultato;
            // What the defaults remembered after the commit need from the chart, read under the
            // transaction's lock rather than under a read lock of its own afterwards.
            if (!sostituisce) ricordo = leggiconticliente(d.cliente, d.righe, &scritta.letti);
            if (!turno.commit()) return risultato;
            risultato.chiave = chiave;
            risultato.registrazione = scritta.registrazione;
            risultato.incasso = scritta.incasso;
        }
    }
    if (rifiutata)
        return rifiuto(rifiutata->testo, rifiutata->suono, rifiutata->campo, rifiutata->riga);
    risultato.esito = EsitoDocumento::Registrato;
    chiavedocumento = risultato.chiave;
    if (!sostituisce) scriviconticliente(ricordo, d.righe, moduloricordato(d));
    return risultato;
}

void salvapredefiniti(const DatiDocumento& d) {
    ricordaconticliente(d.cliente, d.righe, moduloricordato(d));
}
