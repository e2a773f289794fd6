/*
 * Fills the modal lookup lists of the chart and tells which entries belong to a kind.
 * mostraricerca creates the list of the wanted kind; its constructor takes the text in
 * chiavericerca, has righericerca collect the lines and passes them to riempi with a message for
 * the empty case. Lists of several kinds walk the name index for a fixed number of reads, while
 * single-kind lists walk the range that indicegenere selects and stop at its end or at 100 lines.
 * Both filter through generecomprende, as does nomedelgenere, the check of a single name.
 */
#include "tables/ricerca.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "company/preparafinestra.h"
#include "engine/vmx.h"

namespace {

// Position of the rewind's error report, by list.
int16_t posizionericerca(GenereNome genere) {
    switch (genere) {
    case GenereNome::Clienti:
        return 1106;
    case GenereNome::Fornitori:
        return 1107;
    case GenereNome::Conti:
        return 1109;
    case GenereNome::Tutti:
    case GenereNome::MastriConti:
        return 1105;
    }
    return 1105;
}

// ricerca1 and ricerca9 bound the reads; the others bound the lines.
bool letturelimitate(GenereNome genere) {
    return genere == GenereNome::Tutti || genere == GenereNome::MastriConti;
}

} // namespace

bool generecomprende(GenereNome genere, const QString& tipo) {
    switch (genere) {
    case GenereNome::Tutti:
        return true;
    case GenereNome::Clienti:
        // The comparison is exact: cc is not c, so accounts stay out of the clients' list.
        return tipo == QLatin1String("c");
    case GenereNome::Fornitori:
        return tipo == QLatin1String("f");
    case GenereNome::Conti:
        return tipo == QLatin1String("cc");
    case GenereNome::MastriConti:
        return tipo == QLatin1String("m") || tipo == QLatin1String("cc");
    }
    return false;
}

EsitoRicerca nomedelgenere(const QString& nome, GenereNome genere) {
    RecPc voce;
    EsitoRicerca letto{leggirecord(hpc, 1, vmx::ModeEqual, nome, voce)};
    // An entry of the wrong kind is turned into NotFound, while a failed read keeps its own
    // status, so a caller can still tell the two apart.
    if (letto.trovata() && !generecomprende(genere, voce.tipo)) letto.stato = vmx::NotFound;
    return letto;
}

QString letteraunica(GenereNome genere) {
    switch (genere) {
    case GenereNome::Clienti:
    case GenereNome::Conti:
        return QStringLiteral("c");
    case GenereNome::Fornitori:
        return QStringLiteral("f");
    case GenereNome::Tutti:
    case GenereNome::MastriConti:
        break;
    }
    return QString();
}

IndiceGenere indicegenere(GenereNome genere) {
    const QString lettera = letteraunica(genere);
    if (lettera.isEmpty()) return {1, QString()};
    // The rewind also serves as a probe: a nonzero status sends the walk to the kind-then-name
    // key, where the kind is a single letter.
    if (VmxBOF(hpc, vmx::KeyExactKindName) != 0) return {vmx::KeyKindName, lettera};
    switch (genere) {
    case GenereNome::Fornitori:
        return {vmx::KeyExactKindName, QStringLiteral("f ")};
    case GenereNome::Conti:
        return {vmx::KeyExactKindName, QStringLiteral("cc")};
    default:
        // The blank fills the kind to two characters, so that the prefix for clients does not
        // match keys starting with cc.
        return {vmx::KeyExactKindName, QStringLiteral("c ")};
    }
}

bool nellindice(const IndiceGenere& indice, const QString& chiavetrovata, const QString& tipo) {
    if (indice.chiave == vmx::KeyExactKindName) return chiavetrovata.startsWith(indice.prefisso);
    // Here cc starts with c as well, so a walk for clients stays in range on accounts too;
    // generecomprende removes them later.
    return tipo.startsWith(indice.prefisso);
}

namespace {

// What a list needs of an entry: the 41 fields of "pc" are not decoded for it.
struct Voce {
    QString chiave; // the found key value
    QString codice;
    bool nominata = false;
    QString tipo;
};

int16_t leggivoce(int16_t chiave, int16_t modo, const QString& valore, Voce& voce) {
    std::string trovata, primaria;
    vmx::Record campi;
    // Asks for fields 1 and 11, the name and the kind, which arrive in that order as campi[0] and
    // campi[1]. On failure voce keeps the values of the previous read, so callers look at the
    // status first.
    const int16_t stato =
        VmxGetFields(hpc, chiave, modo, valore.toStdString(), {1, 11}, trovata, primaria, campi);
    if (stato == 0) {
        voce.chiave = QString::fromStdString(trovata);
        voce.codice = QString::fromStdString(primaria);
        voce.nominata = !std::get<std::string>(campi[0]).empty();
        voce.tipo = QString::fromStdString(std::get<std::string>(campi[1]));
    }
    return stato;
}

QString riga(const QString& nome) {
    QString testo = nome;
    return testo.replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The lists of one kind walk that kind's entries only. The exact find in the name index tells
// which entry the name-index walk would pass over.
QStringList righediungenere(GenereNome genere, const QString& chiave) {
    QStringList righe;
    const IndiceGenere indice = indicegenere(genere);
    Voce voce;
    const QString saltata =
        leggivoce(1, vmx::ModeEqual, chiave, voce) == 0 ? voce.codice : QString();
    const auto aggiungi = [&] {
        // The entry is left out by code, not by name: if the exact find met a supplier, a client
        // with the same name still appears in the clients' list. The prefix is cut from the found
        // key, so "c Alfa" is listed as "Alfa".
        if (generecomprende(genere, voce.tipo) && voce.nominata && voce.codice != saltata)
            righe.append(riga(voce.chiave.mid(indice.prefisso.size())));
    };
    // Moves to the place of the text within the kind. A miss does not end the search: the
    // next-reads go on from there.
    statoarchivio = leggivoce(indice.chiave, vmx::ModeEqual, indice.prefisso + chiave, voce);
    if (statoarchivio == 0) aggiungi();
    // Counts lines, not reads, so filtered entries do not use up the limit.
    while (righe.size() < 100) {
        statoarchivio = leggivoce(indice.chiave, vmx::ModeNext, QString(), voce);
        if (statoarchivio != 0 || !nellindice(indice, voce.chiave, voce.tipo)) break;
        aggiungi();
    }
    return righe;
}

} // namespace

QStringList righericerca(GenereNome genere, const QString& chiave) {
    QStringList righe;
    // The list's reads see one state of the chart and take its lock once.
    const vmx::Snapshot lettura(hpc);
    statoarchivio = VmxBOF(hpc, 1);
    erroriarchivio(OpLettura, 1, posizionericerca(genere));
    if (!letturelimitate(genere)) return righediungenere(genere, chiave);
    // The exact find positions the index; a name equal to the text is passed over by the
    // first next-read.
    Voce voce;
    statoarchivio = leggivoce(1, vmx::ModeEqual, chiave, voce);
    // The constructor passes chiavericerca itself as chiave, by reference, so from here on chiave
    // changes too and may no longer hold the typed text.
    if (statoarchivio == 0) chiavericerca = voce.chiave;
    for (int lettura = 0; lettura < 101; ++lettura) {
        statoarchivio = leggivoce(1, vmx::ModeNext, QString(), voce);
        // A failed read, the end of the index included, uses up its turn without ending the loop.
        if (statoarchivio != 0) continue;
        // Moved on before the filter, so it ends at the last name read even when that entry was
        // not listed.
        chiavericerca = voce.chiave;
        if (generecomprende(genere, voce.tipo)) righe.append(riga(chiavericerca));
    }
    return righe;
}

QString ricercavuota(GenereNome genere, const QString& testo) {
    const QString piano = QStringLiteral("si registrano da Piano conti > Registrazione");
    switch (genere) {
    case GenereNome::Clienti:
        return messaggioricercavuota(
            QStringLiteral("nessun cliente"),
            QStringLiteral("i clienti si registrano da Clienti > Registrazione"), testo);
    case GenereNome::Fornitori:
        return messaggioricercavuota(
            QStringLiteral("nessun fornitore"),
            QStringLiteral("i fornitori si registrano da Fornitori > Registrazione"), testo);
    case GenereNome::Conti:
        // A new company's chart holds its masters already: the accounts are what it lacks.
        return messaggioricercavuota(
            QStringLiteral("nessun conto di ricavo o di costo nel piano dei conti"),
            QStringLiteral("i conti si registrano sotto il loro mastro da Piano conti > "
                           "Registrazione"),
            testo);
    case GenereNome::MastriConti:
        return messaggioricercavuota(QStringLiteral("nessun mastro o conto nel piano dei conti"),
                                     QStringLiteral("mastri e conti ") + piano, testo);
    case GenereNome::Tutti:
        break;
    }
    return messaggioricercavuota(
        QStringLiteral("nessuna voce nel piano dei conti"),
        QStringLiteral("mastri e conti ") + piano +
            QStringLiteral(", clienti e fornitori da Clienti > Registrazione e da Fornitori > "
                           "Registrazione"),
        testo);
}

QString titoloricerca(GenereNome genere) {
    switch (genere) {
    case GenereNome::Clienti:
        return QStringLiteral("Ricerca clienti");
    case GenereNome::Fornitori:
        return QStringLiteral("Ricerca fornitori");
    case GenereNome::Conti:
        return QStringLiteral("Ricerca conti");
    case GenereNome::MastriConti:
        return QStringLiteral("Ricerca mastri e conti");
    case GenereNome::Tutti:
        break;
    }
    return QStringLiteral("Ricerca conti, clienti e fornitori");
}

Ricerca::Ricerca(GenereNome genere, const char* nome, QWidget* parent)
    : ListaRicerca(nome, titoloricerca(genere), parent) {
    preparafinestra(this);
    // The lines are read from the typed text, which the reading may move on.
    const QString testo = chiavericerca;
    // The language leaves open which argument is evaluated first; the copy in testo gives the
    // message the typed text in either order.
    riempi(righericerca(genere, chiavericerca), ricercavuota(genere, testo));
}

bool mostraricerca(GenereNome genere, QWidget* parent) {
    Ricerca* lista = nullptr;
    switch (genere) {
    case GenereNome::Tutti:
        lista = new ricerca1(parent);
        break;
    case GenereNome::Clienti:
        lista = new ricerca2(parent);
        break;
    case GenereNome::Fornitori:
        lista = new ricerca3(parent);
        break;
    case GenereNome::Conti:
        lista = new ricerca5(parent);
        break;
    case GenereNome::MastriConti:
        lista = new ricerca9(parent);
        break;
    }
    lista->exec();
    // Read before the delete, since the answer lives in the list object.
    const bool elencata = lista->elencata();
    delete lista;
    return elencata;
}
