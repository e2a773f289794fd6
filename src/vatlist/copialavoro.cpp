/*
 * Turns the header lines and the rows of the seven lists into text files and back. Saving takes
 * the rows through righelista and contenutocopia to scrivicopia; loading takes a file through
 * leggifilecopia and righecopia, then leggirighe cuts the lines into rows. The lines carry no
 * label telling their column, so both directions must agree on the block size of righeblocco.
 */
#include "vatlist/copialavoro.h"

#include "common/codifica.h"
#include "common/filesicuro.h"
#include "common/insiemefile.h"
#include "common/shared.h"
#include "vatfile/comunicazione.h"

#include <QFile>

namespace {

// Decides the file layout and is narrower than haconto: a row of Lista::NoteRicevute gets no
// account line, so it is read back with an empty conto.
bool conconto(Lista lista) {
    return lista == Lista::FattureEmesse || lista == Lista::FattureRicevute ||
           lista == Lista::NoteEmesse;
}

// The layout follows colonne(): a column added or removed there shifts the reading of copies saved
// before.
int numerocolonne(Lista lista) {
    return static_cast<int>(colonne(lista).size());
}

} // namespace

// The parts are joined as they stand, so cartelladati has to end with its own separator.
QString nomecopia(const QString& prefisso) {
    return cartelladati + prefisso + annolavoro + codiceazienda + QStringLiteral(".dat");
}

QString prefissolista(Lista lista) {
    return QStringLiteral("SP%1").arg(static_cast<int>(lista) + 1);
}

// Six columns without an account give 6 + 1 = 7 lines; twelve with one give 12 + 1 + 1 = 14.
int righeblocco(Lista lista) {
    return numerocolonne(lista) + 1 + (conconto(lista) ? 1 : 0);
}

QStringList righelista(Lista lista, const std::vector<RigaOperazione>& righe) {
    const int n = numerocolonne(lista);
    QStringList linee;
    for (const RigaOperazione& r : righe) {
        if (conconto(lista)) linee << r.conto;
        // value() answers an empty text for a cell the row lacks, so a short row still fills its
        // block.
        for (int c = 0; c < n; ++c)
            linee << r.celle.value(c);
        linee << QString();
    }
    return linee;
}

std::vector<RigaOperazione> leggirighe(Lista lista, const QStringList& righe, bool* incompleta) {
    const int blocco = righeblocco(lista);
    const int n = numerocolonne(lista);
    if (incompleta) *incompleta = righe.size() % blocco != 0;
    std::vector<RigaOperazione> lette;
    // With blocks of 14 and 30 lines, rows start at 0 and 14 and the last 2 lines are left out.
    // Stepping by the whole block also passes over the spare line, which i never reads.
    for (qsizetype inizio = 0; inizio + blocco <= righe.size(); inizio += blocco) {
        qsizetype i = inizio;
        RigaOperazione r;
        if (conconto(lista)) r.conto = righe[i++];
        for (int c = 0; c < n; ++c)
            r.celle << righe[i++];
        lette.push_back(std::move(r));
    }
    return lette;
}

QByteArray contenutocopia(const QStringList& righe) {
    QByteArray byte;
    for (const QString& r : righe) {
        // A pasted line break would shift every later line into the wrong box or column.
        byte += inwindows1252(composto(senzacontrollo(r)));
        byte += "\r\n";
    }
    return byte;
}

QStringList righecopia(const QByteArray& contenuto) {
    if (contenuto.isEmpty()) return {};
    QStringList righe = dawindows1252(contenuto).split(QStringLiteral("\r\n"));
    // The last line ends with CR LF too: what follows it is no line.
    if (righe.last().isEmpty()) righe.removeLast();
    return righe;
}

std::optional<CarattereNonSalvabile> caratterenonsalvabile(const QStringList& testata,
                                                           const DatiElenco& dati) {
    // The header's texts are the declarant's boxes, named by their captions there; the rest of
    // its lines are choices, in digits.
    if (const auto c = caratteredichiarante(dati.dichiarante, false)) return c;
    // Comes after the declarant's check, so that a text found in both is reported by its caption.
    for (const QString& t : testata)
        if (const auto c = primononrappresentabile(composto(t)))
            return CarattereNonSalvabile{QStringLiteral("Dati contribuente"), *c};
    for (Lista l : tutteleliste) {
        const std::vector<RigaOperazione>& righe = dati.righe(l);
        for (size_t r = 0; r < righe.size(); ++r) {
            const QStringList& celle = righe[r].celle;
            for (int k = 0; k <= celle.size(); ++k) {
                // The account code, after the cells, is named by the row alone.
                const QString& t = k < celle.size() ? celle[k] : righe[r].conto;
                if (const auto c = primononrappresentabile(composto(t)))
                    return CarattereNonSalvabile{
                        posizionecella(static_cast<int>(l), r, k < celle.size() ? k : -1), *c};
            }
        }
    }
    return std::nullopt;
}

QString messaggiocarattere(const CarattereNonSalvabile& c) {
    return messaggiocarattere(c.dove, c.carattere);
}

QStringList filecopia() {
    QStringList nomi{nomecopia(QStringLiteral("SPG"))};
    for (Lista l : tutteleliste)
        nomi.append(nomecopia(prefissolista(l)));
    return nomi;
}

std::optional<bool> copiasalvata(QString& errore) {
    return insiemesalvato(filecopia(), errore);
}

QString scrivicopia(const QStringList& testata, const DatiElenco& dati) {
    const QStringList nomi = filecopia();
    std::vector<std::pair<QString, QByteArray>> file;
    file.emplace_back(nomi[0], contenutocopia(testata));
    // The header's file holds position 0 of filecopia(), so each list stands one further on:
    // Lista::NoteEmesse, number 2, goes to nomi[3], the "SP3" file.
    for (Lista l : tutteleliste)
        file.emplace_back(nomi[static_cast<int>(l) + 1],
                          contenutocopia(righelista(l, dati.righe(l))));
    return scriviinsieme(file);
}

std::optional<QStringList> leggifilecopia(const QString& nome, const QString& percorso,
                                          QString& errore) {
    const FileLetto letto = leggifileproprio(nome, massimofilecopia, percorso);
    // A missing file and an empty one both give an empty list; nullopt is kept for a failed
    // reading.
    if (letto.mancante) return QStringList();
    if (!letto.dati) {
        errore = letto.errore;
        return std::nullopt;
    }
    return righecopia(*letto.dati);
}
