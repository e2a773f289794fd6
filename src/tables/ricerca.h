// The F5 lookup lists of the chart of accounts: a caller puts the typed text into
// chiavericerca and shows the list modally; the list answers the chosen name in
// risultatoricerca, "" when it was left with Esc or closed.
#pragma once

#include "common/errori.h"
#include "common/listaricerca.h"

#include <QString>
#include <QStringList>
#include <cstdint>

// The entries a list (and the name box that opens it) takes.
enum class GenereNome {
    Tutti,       // ricerca1: every kind
    Clienti,     // ricerca2: "c"
    Fornitori,   // ricerca3: "f"
    Conti,       // ricerca5: "cc"
    MastriConti, // ricerca9: "m" and "cc"
};

bool generecomprende(GenereNome genere, const QString& tipo);
// Whether the name is an entry of the chart of that kind (a box's check when it is left): found,
// not (an entry of another kind is not), or a failed read, unreported.
EsitoRicerca nomedelgenere(const QString& nome, GenereNome genere);
// The letter that leads a list's kind in the kind-then-name index of "pc" (clients and
// accounts share "c"); "" for the lists of several kinds.
QString letteraunica(GenereNome genere);
// Characters of the name that the name index holds.
constexpr int larghezzanome = 30;

// The order a list or name box of one kind walks in "pc": the exact kind-then-name key with
// the kind as that key holds it ("c ", "f ", "cc"), so that accounts and clients are apart; on
// a chart that lacks that key, the kind's letter of the kind-then-name key. The lists of
// several kinds walk the name index with no prefix.
struct IndiceGenere {
    int16_t chiave;
    QString prefisso;
};
IndiceGenere indicegenere(GenereNome genere);
// Whether an entry read through the order, with its found key and kind, is still among the
// entries of the order's prefix.
bool nellindice(const IndiceGenere& indice, const QString& chiavetrovata, const QString& tipo);

// The lines of the list for the typed text, from the name index of "pc" (hpc): the names that
// follow the text, every "&" doubled. ricerca1 and ricerca9 make exactly 101 next-reads;
// the others read until 100 lines or the end of their kind, in the order of indicegenere. The
// first entry named exactly as the text (in the name index, whatever its kind) is passed over.
// Only names and kinds are read: the read buffer letturapc is left as it was.
QStringList righericerca(GenereNome genere, const QString& chiave);

// The title of the list of the kind.
QString titoloricerca(GenereNome genere);
// What the list of the kind says when it has nothing to show for the typed text.
QString ricercavuota(GenereNome genere, const QString& testo);

class Ricerca : public ListaRicerca {
    Q_OBJECT
protected:
    Ricerca(GenereNome genere, const char* nome, QWidget* parent);
};

class ricerca1 : public Ricerca {
    Q_OBJECT
public:
    explicit ricerca1(QWidget* parent = nullptr) : Ricerca(GenereNome::Tutti, "ricerca1", parent) {}
};

class ricerca2 : public Ricerca {
    Q_OBJECT
public:
    explicit ricerca2(QWidget* parent = nullptr)
        : Ricerca(GenereNome::Clienti, "ricerca2", parent) {}
};

class ricerca3 : public Ricerca {
    Q_OBJECT
public:
    explicit ricerca3(QWidget* parent = nullptr)
        : Ricerca(GenereNome::Fornitori, "ricerca3", parent) {}
};

class ricerca5 : public Ricerca {
    Q_OBJECT
public:
    explicit ricerca5(QWidget* parent = nullptr) : Ricerca(GenereNome::Conti, "ricerca5", parent) {}
};

class ricerca9 : public Ricerca {
    Q_OBJECT
public:
    explicit ricerca9(QWidget* parent = nullptr)
        : Ricerca(GenereNome::MastriConti, "ricerca9", parent) {}
};

// Loads the list of the kind at chiavericerca, runs it modally and unloads it; the answer is in
// risultatoricerca. False when there was nothing to list (the lookup said so instead).
bool mostraricerca(GenereNome genere, QWidget* parent = nullptr);
