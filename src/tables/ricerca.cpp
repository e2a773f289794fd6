#include "tables/ricerca.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/errori.h"
#include "common/rec_conti.h"
#include "common/shared.h"
#include "company/preparafinestra.h"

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

namespace {

// The lists of one kind walk that kind's letter only. The exact find in the name index tells
// which entry the name-index walk would pass over.
QStringList righediungenere(GenereNome genere, const QString& chiave) {
    QStringList righe;
    const QString lettera = letteraunica(genere);
    QString saltata;
    if (leggirecord(hpc, 1, vmx::ModeEqual, chiave, letturapc, nullptr, &saltata) != 0)
        saltata.clear();
    QString trovata, codice;
    const auto aggiungi = [&] {
        if (!generecomprende(genere, letturapc.tipo) || letturapc.descrizione.isEmpty() ||
            codice == saltata)
            return;
        QString riga = trovata.mid(lettera.size());
        righe.append(riga.replace(QLatin1Char('&'), QLatin1String("&&")));
    };
    statoarchivio = leggirecord(hpc, vmx::KeyKindName, vmx::ModeEqual, lettera + chiave, letturapc,
                                &trovata, &codice);
    if (statoarchivio == 0) aggiungi();
    while (righe.size() < 100) {
        statoarchivio = leggirecord(hpc, vmx::KeyKindName, vmx::ModeNext, QString(), letturapc,
                                    &trovata, &codice);
        if (statoarchivio != 0 || !letturapc.tipo.startsWith(lettera)) break;
        aggiungi();
    }
    return righe;
}

} // namespace

QStringList righericerca(GenereNome genere, const QString& chiave) {
    QStringList righe;
    statoarchivio = VmxBOF(hpc, 1);
    erroriarchivio(OpLettura, 1, posizionericerca(genere));
    if (!letturelimitate(genere)) return righediungenere(genere, chiave);
    // The exact find positions the index; a name equal to the text is passed over by the
    // first next-read.
    statoarchivio = leggirecord(hpc, 1, vmx::ModeEqual, chiave, letturapc, &chiavericerca);
    const auto aggiungi = [&] {
        QString riga = chiavericerca;
        righe.append(riga.replace(QLatin1Char('&'), QLatin1String("&&")));
    };
    for (int lettura = 0; lettura < 101; ++lettura) {
        statoarchivio = leggirecord(hpc, 1, vmx::ModeNext, QString(), letturapc, &chiavericerca);
        if (statoarchivio == 0 && generecomprende(genere, letturapc.tipo)) aggiungi();
    }
    return righe;
}

Ricerca::Ricerca(GenereNome genere, const char* nome, QWidget* parent)
    : ListaRicerca(nome, parent) {
    preparafinestra(this);
    riempi(righericerca(genere, chiavericerca));
}

void mostraricerca(GenereNome genere, QWidget* parent) {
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
    delete lista;
}
