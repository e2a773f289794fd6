#include "printing/rapporto.h"

#include "common/archivi.h"
#include "common/messaggio.h"
#include "common/rec_installazione.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "common/stato.h"
#include "printing/ANTEP.h"
#include "printing/superficie.h"

#include <QApplication>
#include <algorithm>

QString colonnasinistra(const QString& testo, int n) {
    return testo.leftJustified(n, QLatin1Char(' '), true);
}

QString colonnadestra(const QString& testo, int n) {
    return testo.left(n).rightJustified(n);
}

QString rigarapporto(int lunghezza) {
    return QString(std::max(0, lunghezza), QChar(0x00AF));
}

QString rigadatarapporto(const SchemaRapporto& schema, const QString& data, int pagina) {
    QString riga = QStringLiteral("Data: ") + data +
                   QString(std::max(0, schema.spaziprimatitolo), QLatin1Char(' ')) + schema.titolo;
    if (schema.numeropagina != NumeroPagina::Nessuno) {
        riga += QString(std::max(0, schema.spazidopotitolo), QLatin1Char(' '));
        riga += schema.numeropagina == NumeroPagina::ConSpazio ? QStringLiteral("Pag. ")
                                                               : QStringLiteral("Pag.");
        riga += QLatin1Char(' ') + QString::number(pagina); // the blank of the sign
    }
    return riga;
}

QStringList intestazionerapporto(const SchemaRapporto& schema, int pagina) {
    if (schema.intestazione) return schema.intestazione(pagina);
    const QString riga = rigarapporto(schema.lunghezzariga);
    return {riga, rigadatarapporto(schema, dataodierna, pagina), letturadataz.ragione_sociale, riga,
            schema.colonne};
}

std::vector<QStringList> impaginarapporto(const SchemaRapporto& schema, const QStringList& corpo,
                                          int righeperpagina) {
    const QString riga = rigarapporto(schema.lunghezzariga);
    std::vector<QStringList> pagine;
    int pagina = 1;
    pagine.push_back(intestazionerapporto(schema, pagina));
    int contatorerighe = 5;
    // The page breaks before the line after the one that passed the last line, so that the
    // closing rule and the final line never stand alone under a heading.
    for (const QString& linea : corpo) {
        if (contatorerighe > righeperpagina) {
            pagine.back().append(riga);
            pagine.push_back(intestazionerapporto(schema, ++pagina));
            contatorerighe = 5;
        }
        pagine.back().append(linea);
        ++contatorerighe;
    }
    if (schema.chiusurafinale) pagine.back().append(riga);
    if (schema.rigafinale) pagine.back().append(*schema.rigafinale);
    return pagine;
}

std::vector<QStringList> GruppiRapporto::pagine(const SchemaRapporto& schema,
                                                int righeperpagina) const {
    const QString regola = rigarapporto(schema.lunghezzariga);
    std::vector<QStringList> pagine{intestazionerapporto(schema, 1)};
    int contatore = 5;
    for (size_t i = 0; i < gruppi_.size(); ++i) {
        // A group of no lines (the one after the last salto) opens no page: the closing rule and
        // the final line stay under the last lines written.
        if (gruppi_[i].isEmpty()) continue;
        if (i > 0 && contatore > righeperpagina) {
            pagine.back().append(regola);
            pagine.push_back(intestazionerapporto(schema, static_cast<int>(pagine.size()) + 1));
            contatore = 5;
        }
        pagine.back() += gruppi_[i];
        contatore += static_cast<int>(gruppi_[i].size());
    }
    if (schema.chiusurafinale) pagine.back().append(regola);
    if (schema.rigafinale) pagine.back().append(*schema.rigafinale);
    return pagine;
}

OrientamentoAdatto orientamentoadatto(const std::vector<QStringList>& pagine) {
    // The page as iniziarapporto sets it up.
    Superficie prova;
    prova.impostamargini(Margine::Sinistro, marginesinistro);
    prova.impostacarattere(caratterestampa, dimensionecarattere);
    const auto entra = [&](int16_t orientamento) {
        const double larghezza = prova.larghezzautile(orientamento);
        return std::all_of(pagine.begin(), pagine.end(), [&](const QStringList& linee) {
            return entraallaminima(linee, larghezza, prova.carattere());
        });
    };
    const int16_t parametri = letturaparam.pg_orientamento == 1 ? 1 : 0;
    if (entra(parametri)) return {parametri, true};
    return {1, parametri == 0 && entra(1)};
}

namespace {

int lineepaginapiulunga(const std::vector<QStringList>& pagine) {
    qsizetype lunga = 0;
    for (const QStringList& pagina : pagine)
        lunga = std::max(lunga, pagina.size());
    return static_cast<int>(lunga);
}

} // namespace

int righefoglio(const QString& carattere, double dimensione, const QString& marginealto,
                int16_t orientamento, bool stretti) {
    Superficie prova;
    prova.impostamargini(Margine::Alto, marginealto);
    prova.impostamargini(Margine::Basso, bordofoglio);
    prova.impostaorientamento(orientamento);
    prova.impostacarattere(carattere, dimensione);
    return prova.righemassime(stretti);
}

int righefoglio(std::optional<int16_t> orientamento, bool stretti) {
    return righefoglio(caratterestampa, dimensionecarattere, marginealto,
                       orientamento.value_or(letturaparam.pg_orientamento), stretti);
}

std::vector<QStringList>
pagineadatte(const std::function<std::vector<QStringList>(int righe)>& impagina, int righe,
             std::optional<int16_t> orientamento) {
    const int massimo = righefoglio(orientamento);
    std::vector<QStringList> pagine = impagina(righe);
    int lunga = lineepaginapiulunga(pagine);
    if (lunga <= massimo) return pagine;
    // A page may pass its counted lines by a group and its closing rule, and a count above what
    // the sheet holds may not shorten a report that has fewer lines: from the sheet's own count
    // down, by what the longest page still has too many, the first layout that fits; where none
    // does (a heading that alone passes the sheet), the one of the shortest longest page.
    for (int meno = std::min(righe - (lunga - massimo), massimo); meno >= 1;) {
        std::vector<QStringList> altre = impagina(meno);
        const int altra = lineepaginapiulunga(altre);
        if (altra < lunga) {
            pagine = std::move(altre);
            lunga = altra;
        }
        if (altra <= massimo) break;
        meno -= altra - massimo;
    }
    return pagine;
}

void iniziarapporto(Superficie& superficie, const QString& titolo, bool anteprima,
                    std::optional<int16_t> orientamento, Fogli fogli) {
    superficie.impostamargini(Margine::Sinistro, marginesinistro);
    superficie.impostamargini(Margine::Alto, marginealto);
    superficie.impostaorientamento(orientamento.value_or(letturaparam.pg_orientamento));
    if (anteprima) superficie.impostaanteprima(true);
    // The edges hold for this document alone: the surface lays out other printouts after it.
    const double destro = superficie.margine(Margine::Destro);
    const double basso = superficie.margine(Margine::Basso);
    if (fogli != Fogli::Liberi) {
        superficie.impostamargini(Margine::Destro, std::max(destro, bordofoglio));
        superficie.impostamargini(Margine::Basso, std::max(basso, bordofoglio));
    }
    superficie.iniziadocumento(titolo);
    superficie.impostamargini(Margine::Destro, destro);
    superficie.impostamargini(Margine::Basso, basso);
    // Plain, as righefoglio measures it: a bold or underlined font that an earlier printout left
    // on the surface may need more room a line than the pages were laid out for.
    ModificaCarattere carattere;
    carattere.nome = caratterestampa;
    carattere.dimensione = dimensionecarattere;
    carattere.grassetto = carattere.corsivo = carattere.barrato = carattere.sottolineato = false;
    superficie.impostacarattere(carattere);
}

bool componipagine(Superficie& superficie, const QString& titolo,
                   const std::vector<QStringList>& pagine, bool anteprima,
                   std::optional<int16_t> orientamento, Fogli fogli) {
    if (fogli == Fogli::PaginaIntera) superficie.impostarighefoglio(lineepaginapiulunga(pagine));
    iniziarapporto(superficie, titolo, anteprima, orientamento, fogli);
    for (size_t i = 0; i < pagine.size(); ++i) {
        if (i > 0) superficie.nuovapagina();
        for (const QString& linea : pagine[i])
            superficie.scrivitesto(linea);
    }
    return superficie.chiudidocumento();
}

bool stampapagine(const QString& titolo, const std::vector<QStringList>& pagine, bool anteprima,
                  std::optional<int16_t> orientamento, Fogli fogli) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool uscito =
        componipagine(antep().superficie(), titolo, pagine, anteprima, orientamento, fogli);
    QApplication::restoreOverrideCursor();
    if (anteprima)
        mostraantep();
    else
        antep().superficie().impostaanteprima(false);
    return uscito;
}

namespace {

std::vector<QStringList> pagineschema(const SchemaRapporto& schema, const QStringList& corpo) {
    return pagineadatte([&](int righe) { return impaginarapporto(schema, corpo, righe); },
                        righepagina, schema.orientamento);
}

} // namespace

bool componirapporto(Superficie& superficie, const SchemaRapporto& schema, const QStringList& corpo,
                     bool anteprima) {
    return componipagine(superficie, schema.nomestampa, pagineschema(schema, corpo), anteprima,
                         schema.orientamento);
}

bool stamparapporto(const SchemaRapporto& schema, const QStringList& corpo, bool anteprima) {
    return stampapagine(schema.nomestampa, pagineschema(schema, corpo), anteprima,
                        schema.orientamento);
}

bool definitivadaregistrare(bool uscito) {
    if (uscito) return true;
    // A settlement tells it under its hourglass.
    const Freccia freccia;
    messaggio(QStringLiteral("La stampa definitiva non è stata registrata."), 48, QString());
    return false;
}
