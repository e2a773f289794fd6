// The sales and purchase VAT registers: the lines of every page of a month or of a range of
// registration dates, computed from "iv" or "ia" as plain data, then laid out on the page
// surface. A definitive print records how far the register has gone in its progress counter.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

// The choices of the print window, as its controls hold them.
struct OpzioniRegistro {
    QString nomestampa;         // the print job's name: the window's title
    int mese = 1;               // mese1..mese12
    bool periodo = false;       // Check25: the range dal..al instead of the month
    QString dal;                // text1x, "dd/mm/yyyy"
    QString al;                 // text2x
    bool intestazione = true;   // Check3: the company block
    bool numerazione = false;   // Check4: page numbers from pagina
    int pagina = 0;             // text10
    bool annopagina = false;    // Check5: "year/number"
    int righeiniziali = 0;      // text40: blank lines at the top of every page
    int progressivo = 1;        // text2: number of the first entry
    bool numeroanno = false;    // Check9 (sales): "number/year"
    bool sezionale = false;     // Check15 (sales): the separate register of the "2" series
    bool totaliseparati = true; // Check7 (purchases): the totals on a page of their own
};

struct RegistroComposto {
    std::vector<QStringList> pagine;
    int32_t ultimoprogressivo = 0; // of the last entry printed (progressivo - 1 when none)
    QStringList salti;             // the numbering gaps, as the user is told them
    bool fallita = false;          // a read or open failed, told: no page, nothing to record
};

// The register's lines; righeperpagina is the page's last counted line (righepagina). A read
// that fails is told once and makes no page.
RegistroComposto componiregistrovendite(const OpzioniRegistro& opzioni, int righeperpagina);
RegistroComposto componiregistroacquisti(const OpzioniRegistro& opzioni, int righeperpagina);

// Amounts as the entry columns write them: Italian decimals, no thousands ("-1234,50").
QString importoregistro(double importo);

// The whole print of a window: the page-number check ("Il numero di pagina iniziale non può
// essere zero"), the register composed, the gaps told, the preview or the printer, then for a
// definitive print its progress counter, recorded only when the pages were shown in the
// preview or went out. False when nothing was printed (a read that failed prints nothing).
bool stamparegistrovendite(const OpzioniRegistro& opzioni, bool anteprima, bool definitiva);
bool stamparegistroacquisti(const OpzioniRegistro& opzioni, bool anteprima, bool definitiva);
