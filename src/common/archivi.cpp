#include "common/archivi.h"

#include "common/accesso.h"
#include "common/errori.h"
#include "common/rec_cassa.h"
#include "common/rec_catalogo.h"
#include "common/rec_conti.h"
#include "common/rec_documenti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/rec_param.h"
#include "common/rec_ufficio.h"
#include "common/shared.h"

#include <QFile>
#include <cstdint>
#include <cstring>
#include <string>

// The read and write buffers of archivi.h.
RecDataz letturadataz, scritturadataz;
RecCiva letturaciva, scritturaciva;
RecParam letturaparam, scritturaparam;
RecCpag letturacpag, scritturacpag;
RecParnot letturaparnot, scritturaparnot;
RecNn letturann, scritturann;
RecGg letturagg, scritturagg;
RecModulo2 letturamodulo2, scritturamodulo2;
RecModulo2c letturamodulo2c, scritturamodulo2c;
RecModulo2r letturamodulo2r, scritturamodulo2r;
RecShh letturashh, scritturashh;
RecCt scritturact;
RecPc letturapc, scritturapc;
RecPr letturapr, scritturapr;
RecIv letturaiv, scritturaiv;
RecIa letturaia, scritturaia;
RecIc letturaic;
RecPp letturapp, scritturapp;
RecTt letturatt, scritturatt;
RecXx letturaxx, scritturaxx;
RecSi letturasi, scritturasi;
RecSd letturasd, scritturasd;
RecSf letturasf, scritturasf;
RecCc letturacc, scritturacc;
RecCx letturacx, scritturacx;
RecBa letturaba, scritturaba;
RecKra letturakra, scritturakra;
RecBp letturabp;
RecNx letturanx, scritturanx;

namespace {

// The openers' own side of each archive: the report positions of their open and close, the
// shared handle and how many openers hold it. Scope and report number are the catalogue's.
struct Voce {
    const char* codice;
    int16_t posapertura;
    int16_t poschiusura;
    int32_t* handle;
    int aperture = 0;
    const DescrittoreArchivio* archivio = nullptr;
    std::string nome = {}; // as the engine takes it, for the names' generation below
    uint64_t generazione = 0;
};

Voce catalogo[] = {
    {"dataz", 0, 0, &hdataz},
    {"civa", 0, 0, &hciva},
    {"param", 1310, 1313, &hparam},
    {"cpag", 21, 40, &hcpag},
    {"parnot", 1310, 1313, &hparnot},
    {"modulo2", 29, 48, &hmodulo2},
    {"modulo2c", 29, 48, &hmodulo2c},
    {"modulo2r", 29, 48, &hmodulo2r},
    {"shh", 0, 0, &hshh},
    {"ct", 0, 0, &hct},
    {"pc", 0, 0, &hpc},
    {"pr", 0, 0, &hpr},
    {"pp", 23, 42, &hpp},
    {"ia", 23, 42, &hia},
    {"ic", 24, 43, &hic},
    {"iv", 25, 44, &hiv},
    {"sd", 32, 50, &hsd},
    {"sf", 33, 51, &hsf},
    {"si", 34, 52, &hsi},
    {"tt", 36, 54, &htt},
    {"xx", 37, 55, &hxx},
    {"cc", 1318, 1318, &hcc},
    {"cx", 1318, 1318, &hcx},
    {"ba", 9722, 3008, &hba},
    {"bp", 21721, 3008, &hbp},
    {"nx", 9721, 3008, &hnx},
    {"kra", 29, 1318, &hkra},
};

Voce* cerca(const char* codice) {
    // The openers name their archive by the same literal as the table, which is then found by
    // its address; another spelling of the code by its text.
    for (auto& v : catalogo)
        if (v.codice == codice) return &v;
    for (auto& v : catalogo)
        if (std::strcmp(v.codice, codice) == 0) return &v;
    std::abort(); // a code missing from the table is a programming error
}

Voce& voce(const char* codice) {
    Voce& v = *cerca(codice);
    if (!v.archivio) v.archivio = &archiviocatalogo(v.codice);
    return v;
}

QString nome(const Voce& v) {
    return nomearchivio(*v.archivio, cartelladati, annolavoro, codiceazienda);
}

// What the archives' names are made of, as last seen, and the archive password in the engine's
// UTF-8: an open made again with the same data folder, company and year takes the name its
// archive was given the last time.
struct Nomi {
    QString cartella, anno, azienda, password;
    std::string passwordutf8;
    uint64_t generazione = 1;
};

// A copy shares the text it was made from until either changes.
bool uguale(const QString& copia, const QString& testo) {
    return copia.isSharedWith(testo) || copia == testo;
}

Nomi& nomi() {
    static Nomi n;
    if (!uguale(n.cartella, cartelladati) || !uguale(n.anno, annolavoro) ||
        !uguale(n.azienda, codiceazienda)) {
        n.cartella = cartelladati;
        n.anno = annolavoro;
        n.azienda = codiceazienda;
        ++n.generazione;
    }
    if (!uguale(n.password, passwordarchivio)) {
        n.password = passwordarchivio;
        n.passwordutf8 = passwordarchivio.toStdString();
    }
    return n;
}

int16_t apriarchivio(Voce& v) {
    const Nomi& n = nomi();
    if (v.generazione != n.generazione) {
        v.nome = nome(v).toStdString();
        v.generazione = n.generazione;
    }
    return apriarchivioutf8(v.nome, *v.handle, n.passwordutf8);
}

void riporta(const Voce& v, int16_t operazione, int16_t posizione) {
    if (v.archivio->numero != 0) erroriarchivio(operazione, v.archivio->numero, posizione);
}

// Opens without reporting; an archive already held by another opener is only counted.
void aprisenzariporto(Voce& v) {
    if (v.aperture > 0) {
        ++v.aperture;
        statoarchivio = 0;
        return;
    }
    statoarchivio = apriarchivio(v);
    if (statoarchivio == 0) v.aperture = 1;
}

void apri(Voce& v, int16_t posizione) {
    aprisenzariporto(v);
    riporta(v, OpApertura, posizione);
}

void chiudi(Voce& v, int16_t posizione, bool riportare = true) {
    if (v.aperture > 1) {
        --v.aperture;
        statoarchivio = 0;
        return;
    }
    statoarchivio = VmxClose(*v.handle);
    v.aperture = 0;
    if (riportare) riporta(v, OpChiusura, posizione);
}

void apri(const char* codice) {
    Voce& v = voce(codice);
    apri(v, v.posapertura);
}

void chiudi(const char* codice) {
    Voce& v = voce(codice);
    chiudi(v, v.poschiusura);
}

// Opens the archive of the code, creating it first when it is missing (reported as a
// creation); the second open is not reported.
template <typename R> void apriocrea(const char* codice, int16_t poscreazione) {
    Voce& v = voce(codice);
    aprisenzariporto(v);
    if (statoarchivio != 13) {
        riporta(v, OpApertura, v.posapertura);
        return;
    }
    statoarchivio = creaarchivio<R>(nome(v));
    riporta(v, OpCreazione, poscreazione);
    aprisenzariporto(v);
}

// Creates the archive of the code for the current company and year, reported at the position.
void crea(const char* codice, int16_t posizione) {
    const DescrittoreArchivio& a = archiviocatalogo(codice);
    statoarchivio = creadalcatalogo(a, nomearchivio(a, cartelladati, annolavoro, codiceazienda));
    erroriarchivio(OpCreazione, a.numero, posizione);
}

// Probes an archive with a handle of its own: true when it is missing.
bool manca(const QString& nomearchivio) {
    int32_t handle = 0;
    statoarchivio = apriarchivio(nomearchivio, handle, passwordarchivio);
    if (statoarchivio == 13) return true;
    if (statoarchivio == 0) statoarchivio = VmxClose(handle);
    return false;
}

void azzeracontatore(const QString& nomecontatore) {
    scritturapr.valore = 0;
    scritturapr.testo.clear();
    statoarchivio = scrivirecord(hpr, nomecontatore, scritturapr, vmx::PutInsertOrReplace);
    erroriarchivio(OpRegistrazione, 4, 3200);
}

} // namespace

QString nomeinstallazione(const QString& codice) {
    return cartelladati + codice;
}
QString nomeazienda(const QString& codice) {
    return cartelladati + codiceazienda + codice;
}
QString nomeannoazienda(const QString& codice) {
    return nomeannoazienda(codice, annolavoro);
}

QString nomeannoazienda(const QString& codice, const QString& anno) {
    return cartelladati + anno + codiceazienda + codice;
}

int16_t numeroarchivio(const int32_t* handle) {
    for (Voce& v : catalogo)
        if (v.handle == handle) return voce(v.codice).archivio->numero;
    return 0;
}

void apriparam() {
    apri("param");
}
void chiudiparam() {
    chiudi("param");
}
void apricpag() {
    apri("cpag");
}
void chiudicpag() {
    chiudi("cpag");
}
void apriparnot() {
    apri("parnot");
}
void chiudiparnot() {
    chiudi("parnot");
}
void aprimodulo2() {
    apri("modulo2");
    apri("modulo2c");
    apri("modulo2r");
}
void chiudimodulo2() {
    chiudi("modulo2");
    chiudi("modulo2c");
    chiudi("modulo2r");
}
void aprishh() {
    apri("shh");
}
void chiudishh() {
    chiudi("shh");
}
void apripp() {
    apri("pp");
}
void chiudipp() {
    chiudi("pp");
}
void apriia() {
    apri("ia");
}
void chiudiia() {
    chiudi("ia");
}
void apriic() {
    apri("ic");
}
void chiudiic() {
    chiudi("ic");
}
void apriiv() {
    apri("iv");
}
void chiudiiv() {
    chiudi("iv");
}
void aprisd() {
    apri("sd");
}
void chiudisd() {
    chiudi("sd");
}
void aprisf() {
    apri("sf");
}
void chiudisf() {
    chiudi("sf");
}
void aprisi() {
    apri("si");
}
void chiudisi() {
    chiudi("si");
}
void apritt() {
    apri("tt");
}
void chiuditt() {
    chiudi("tt");
}
void aprixx() {
    apri("xx");
}
void chiudixx() {
    chiudi("xx");
}

namespace {

// An archive of the bank pair is opened first and the pair probed only when it is missing:
// the open answers 13 exactly where the probe, an open of its own, would, and the partner
// missing beside a kept archive is created by its own opener.
void apricassa(const char* codice) {
    Voce& v = voce(codice);
    aprisenzariporto(v);
    if (statoarchivio == 13) {
        creacccx();
        aprisenzariporto(v);
    }
    riporta(v, OpApertura, v.posapertura);
}

} // namespace

void apricc() {
    apricassa("cc");
}
void chiudicc() {
    chiudi("cc");
}
void apricx() {
    apricassa("cx");
}
void chiudicx() {
    chiudi("cx");
}
void apriba() {
    creabara();
    apri("ba");
}
void chiudiba() {
    chiudi("ba");
}
void apribp() {
    apriocrea<RecBp>("bp", 21340);
}
void chiudibp() {
    chiudi("bp");
}
void aprinx() {
    apriocrea<RecNx>("nx", 4338);
}
void chiudinx() {
    chiudi("nx");
}

void aprikra() {
    Voce& v = voce("kra");
    aprisenzariporto(v);
    if (statoarchivio == 13) {
        statoarchivio = creaarchivio<RecKra>(nome(v));
        // Made, though the disk reported an error: the open below would hide its warning.
        if (statoarchivio == vmx::StoredDiskError) riporta(v, OpCreazione, v.posapertura);
        aprisenzariporto(v);
    }
    riporta(v, OpApertura, v.posapertura);
}
void chiudikra() {
    chiudi("kra");
}

void apridataz(int16_t posizione) {
    apri(voce("dataz"), posizione);
}
void chiudidataz(int16_t posizione) {
    chiudi(voce("dataz"), posizione);
}
void apriciva(int16_t posizione) {
    apri(voce("civa"), posizione);
}
void chiudiciva(int16_t posizione) {
    chiudi(voce("civa"), posizione);
}
void aprict(int16_t posizione) {
    apri(voce("ct"), posizione);
}
void chiudict(int16_t posizione) {
    chiudi(voce("ct"), posizione);
}
void apripc(int16_t posizione) {
    apri(voce("pc"), posizione);
}
void chiudipc(int16_t posizione) {
    chiudi(voce("pc"), posizione);
}
void apripr(int16_t posizione) {
    apri(voce("pr"), posizione);
}
void chiudipr(int16_t posizione) {
    chiudi(voce("pr"), posizione);
}

void creacccx() {
    // An archive an opener holds is there: only the others are probed.
    const bool mancacc = voce("cc").aperture == 0 && manca(nomeannoazienda(QStringLiteral("cc")));
    const bool mancacx = voce("cx").aperture == 0 && manca(nomeannoazienda(QStringLiteral("cx")));
    if (mancacc) {
        crea("cc", 678);
    }
    if (mancacx) {
        crea("cx", 679);
    }
    // A counter starts again only with its whole pair: one archive kept means its numbers are
    // in use.
    if (mancacc && mancacx) azzeracontatore(QStringLiteral("mcc"));
    if (!mancacc) return;
    int32_t handle = 0;
    statoarchivio = apriarchivio(nomeannoazienda(QStringLiteral("cc")), handle, passwordarchivio);
    if (statoarchivio != 0) return;
    scritturacc.descrizione = QStringLiteral("Cassa contante");
    for (QString* testo : {&scritturacc.indirizzo, &scritturacc.citta, &scritturacc.numero_conto,
                           &scritturacc.abi, &scritturacc.cab, &scritturacc.telefono,
                           &scritturacc.testo_libero, &scritturacc.fax, &scritturacc.note})
        testo->clear();
    scritturacc.saldo = 0.0;
    statoarchivio = scrivirecord(handle, QStringLiteral("99999"), scritturacc, vmx::PutInsert);
    statoarchivio = VmxClose(handle);
}

void creabara() {
    const bool mancaba = manca(nomeazienda(QStringLiteral("ba")));
    const bool mancara = manca(nomeannoazienda(QStringLiteral("ra")));
    if (mancaba) {
        crea("ba", 2339);
    }
    if (mancara) {
        crea("ra", 2340);
    }
    if (mancaba && mancara) {
        azzeracontatore(QStringLiteral("mra"));
        azzeracontatore(QStringLiteral("ba"));
    }
}

void leggidocumentoxx() {
    aprixx();
    esitodocumento = leggirecord(hxx, indicedocumento, vmx::ModeEqual, valorepassato, letturaxx);
    chiudixx();
}

int apertearchivio(const char* codice) {
    return voce(codice).aperture;
}

ArchiviAperti::ArchiviAperti(const std::vector<Passo>& passi) {
    for (auto [apri, chiudi] : passi) {
        apri();
        aperti_.push_back(chiudi);
        if (statoarchivio != 0) {
            ok_ = false;
            return;
        }
    }
}

ArchiviAperti::~ArchiviAperti() {
    const int16_t stato = statoarchivio;
    for (auto it = aperti_.rbegin(); it != aperti_.rend(); ++it)
        (*it)();
    statoarchivio = stato;
}
