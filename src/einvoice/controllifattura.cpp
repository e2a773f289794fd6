// The checks of "Generazione file xml": what the exchange system would discard is refused, with
// the first fault found, before anything is written.
#include "common/codicefiscale.h"
#include "common/controlli.h"
#include "einvoice/calcoli.h"
#include "einvoice/filexml.h"
#include "einvoice/tabelle.h"

#include <QDate>
#include <QRegularExpression>
#include <map>

namespace {

// The values count from 0 in the order in which FATTELETTR declares its page makers, and they
// travel in the refusal as plain integers. Inserting a page in the middle shifts the number of
// each later one.
enum Pagina {
    Cedente,
    Documento,
    Linee,
    Riferimentipag,
    Ritenute,
    Riepilogo,
    Pagamento,
    Ddt,
    File
};

// Carries a refusal from any depth of the checks up to controllafattura, so the helpers need no
// return status.
struct Fallito {
    Rifiuto r;
};

// Throwing ends the whole run at the first fault. Code after a call may rely on the refused
// condition being false, and the order of the checks decides which message the user sees.
[[noreturn]] void rifiuta(const QString& testo, int pagina) {
    throw Fallito{{testo, pagina}};
}
// The condition is evaluated before the call, so a test that applies only when a box is ticked
// must carry that tick inside the condition itself.
void se(bool rifiutato, const char* testo, int pagina) {
    if (rifiutato) rifiuta(QString::fromUtf8(testo), pagina);
}

// An index of -1 or beyond the list gives an empty text, so a single isEmpty test in the callers
// covers both "nothing chosen" and "out of range".
QString voce(const QStringList& voci, int indice) {
    return indice >= 0 && indice < voci.size() ? voci[indice] : QString();
}
// A row shorter than expected reads as if the missing cells were blank. The column number itself
// must not be negative.
QString cella(const QStringList& riga, int colonna) {
    return colonna < riga.size() ? riga[colonna].trimmed() : QString();
}
// The value is rounded to cents and then its decimals are cut: "12,99" gives 12, and "0,50" gives
// 0, which the callers treat as not entered.
qint64 intero(const QString& testo) {
    return valorecasella(testo).diecimillesimi() / 10000;
}
QString virgola(Importo v) {
    return testoimporto(v);
}

// A blank date, or one still showing the empty mask, passes because most dates here are optional.
// A caller that requires the date has to test for datavuota itself. A day missing from the
// calendar, such as 31 February, fails.
bool datavalida(const QString& testo) {
    const QString t = testo.trimmed();
    if (t.isEmpty() || t == datavuota) return true;
    return QDate::fromString(t, QStringLiteral("dd/MM/yyyy")).isValid();
}

// A tax code as the party card checks it: eleven digits with their check digit, or sixteen
// characters with their check letter (omocodia letters and a foreign town's code included).
bool codicefiscalevalido(const QString& testo) {
    const QString codice = testo.trimmed().toUpper();
    // Length alone picks the rule, and every length other than 11, zero included, goes to the
    // sixteen-character check. Callers with an optional code therefore test for an empty text
    // first.
    return codice.size() == 11 ? partitaivacorretta(codice) : codicefiscalecorretto(codice);
}

bool ibanvalido(const QString& testo) {
    const QString iban = QString(testo).remove(QLatin1Char(' ')).toUpper();
    // Besides fixing the length at 15 to 34 characters, this form guarantees that only A-Z and 0-9
    // reach the arithmetic below, where any other character would yield a meaningless value.
    static const QRegularExpression forma(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]{11,30}$"));
    if (!forma.match(iban).hasMatch()) return false;
    // The check is defined on the account with its first four characters, country and check
    // digits, moved to the end.
    const QString giro = iban.mid(4) + iban.left(4);
    int resto = 0;
    for (const QChar c : giro) {
        const int v = c.isDigit() ? c.digitValue() : c.unicode() - 'A' + 10;
        // The number is far too long for an integer, so the remainder is carried along character
        // by character. A letter stands for two digits and shifts by 100: with remainder 5, "A"
        // (10) gives 510, and 510 modulo 97 is 25.
        resto = (v > 9 ? resto * 100 + v : resto * 10 + v) % 97;
    }
    return resto == 1;
}

// The text is not trimmed, so a postcode with a blank beside it is refused.
bool capvalido(const QString& cap) {
    static const QRegularExpression f(QStringLiteral("^\\d{5}$"));
    return f.match(cap).hasMatch();
}
// The province is optional here; a caller that needs one must also refuse the empty text.
bool provinciavalida(const QString& p) {
    static const QRegularExpression f(QStringLiteral("^[A-Z]{2}$"));
    return p.isEmpty() || f.match(p).hasMatch();
}

// Characters and lengths: basic ASCII only, or Latin-1 too; never a control character.
void campo(const QString& nome, const QString& valore, int massimo, bool ascii, int pagina) {
    for (const QChar c : valore) {
        const char16_t u = c.unicode();
        // The gap from 0x7F to 0x9F holds control characters and is refused in both modes. "à"
        // (0xE0) passes only where Latin-1 is allowed, and "€" (0x20AC) passes nowhere. A control
        // character is shown by its code, a tab as \x09, since it would be invisible in the
        // message.
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u > (ascii ? 0x7E : 0xFF))
            rifiuta(QStringLiteral("Il campo %1 contiene il carattere \"%2\", che la fattura "
                                   "elettronica non ammette")
                        .arg(nome, u < 0x20
                                       ? QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'))
                                       : QString(c)),
                    pagina);
    }
    // size counts UTF-16 units. The loop above has let through nothing beyond 0xFF, so here a unit
    // is exactly one character.
    if (valore.size() > massimo)
        rifiuta(QStringLiteral("Il campo %1 supera la lunghezza ammessa (%2 caratteri)")
                    .arg(nome)
                    .arg(massimo),
                pagina);
}

// The forms the schema gives some codes, telephones and addresses.
void forme(const StatoFattura& s) {
    static const QRegularExpression codice(QStringLiteral("^[A-Z0-9]{11,16}$"));
    static const QRegularExpression email(QStringLiteral("^.+@.+\\..+$"));
    const auto cf = [](const QString& t, const char* testo, int pagina) {
        const QString c = t.trimmed().toUpper();
        // The pattern also admits 12 to 15 characters, so the two allowed sizes are tested apart.
        // Lower-case letters pass, because the code is raised to upper case first.
        se(!c.isEmpty() && (!codice.match(c).hasMatch() || (c.size() != 11 && c.size() != 16)),
           testo, pagina);
    };
    cf(s.text1, "Il codice fiscale del cedente deve essere di 11 cifre o di 16 caratteri", Cedente);
    // The buyer's box takes 11 digits only: its refusal says that much.
    cf(s.Text200, "Il codice fiscale del committente deve essere di 11 cifre", Documento);
    // The exchange system discards a code whose check character is wrong.
    const auto controllo = [](const QString& t, const char* testo, int pagina) {
        // Runs after the shape test on the same boxes, so a code of the wrong length is reported
        // for its length and not as an incorrect code.
        se(!t.trimmed().isEmpty() && !codicefiscalevalido(t), testo, pagina);
    };
    controllo(s.text1, "Il codice fiscale del cedente non è corretto", Cedente);
    controllo(s.Text200, "Il codice fiscale del committente non è corretto", Documento);
    // An empty VAT number is accepted here because the buyer may be identified by tax code alone;
    // controlli has already refused the case where both are missing.
    se(!s.Text200a.trimmed().isEmpty() && !partitaivacorretta(s.Text200a.trimmed()),
       "La partita IVA del committente non è valida", Documento);
    se(!provinciavalida(s.Text403), "La provincia dell'albo deve essere di 2 lettere maiuscole",
       Cedente);
    // Only the minimum is tested here; the maximum of 12 comes from the telephone entries in
    // campi.
    for (const auto& [t, testo] :
         {std::pair{&s.Text9a, "Il telefono del cedente deve avere da 5 a 12 caratteri"},
          std::pair{&s.Text9t, "Il telefono del trasmittente deve avere da 5 a 12 caratteri"}})
        se(!t->isEmpty() && t->size() < 5, testo, Cedente);
    // The pattern alone would accept an address of five characters, one for each part plus the "@"
    // and the dot, so the minimum of seven is tested as well.
    for (const auto& [t, testo] : {std::pair{&s.Text9b, "L'email del cedente non è valida"},
                                   std::pair{&s.Text9z, "L'email del trasmittente non è valida"}})
        se(!t->isEmpty() && (t->size() < 7 || !email.match(*t).hasMatch()), testo, Cedente);
}

// Shapes come first, then characters and lengths. Box texts are measured as typed, outer blanks
// included, while list cells are trimmed by cella before they are measured.
void campi(const StatoFattura& s) {
    forme(s);
    const auto latino = [](const char* n, const QString& v, int m, int p) {
        campo(QString::fromUtf8(n), v, m, false, p);
    };
    const auto ascii = [](const char* n, const QString& v, int m, int p) {
        campo(QString::fromUtf8(n), v, m, true, p);
    };
    // The names that do not apply to the chosen kind of person are passed as empty texts, which
    // satisfy every limit. Something left behind in an unused box therefore does not block the
    // invoice.
    latino("Denominazione del cedente", s.Option1 ? s.text3 : QString(), 80, Cedente);
    latino("Nome del cedente", s.Option1 ? QString() : s.text501, 60, Cedente);
    latino("Cognome del cedente", s.Option1 ? QString() : s.text500, 60, Cedente);
    latino("Indirizzo del cedente", s.Text4a, 60, Cedente);
    latino("Comune del cedente", s.text5, 60, Cedente);
    latino("Albo professionale", s.Text401, 60, Cedente);
    ascii("Numero iscrizione albo", s.Text402, 60, Cedente);
    ascii("Numero REA", s.Text451, 20, Cedente);
    ascii("Telefono del cedente", s.Text9a, 12, Cedente);
    latino("Email del cedente", s.Text9b, 256, Cedente);
    ascii("Riferimento amministrazione", s.Text9c, 20, Cedente);
    ascii("Telefono del trasmittente", s.Text9t, 12, Cedente);
    latino("Email del trasmittente", s.Text9z, 256, Cedente);
    latino("Denominazione del committente", s.Text201, 80, Documento);
    latino("Indirizzo del committente", s.Text202, 60, Documento);
    latino("Comune del committente", s.Text204, 60, Documento);
    latino("Causale", s.Text220, 200, Documento);
    // With Check2 the five zeros reserve room for five more characters after Text2n, so Text2n
    // itself may hold at most 15 of the 20.
    ascii("Numero", s.Check2 ? s.Text2n + QStringLiteral("00000") : s.Text1n, 20, Documento);
    // The attachment texts count only while the box is ticked; otherwise leftovers are ignored.
    if (s.Check750) {
        latino("Nome allegato", s.Text751, 60, Documento);
        ascii("Formato allegato", s.Text752, 10, Documento);
        latino("Descrizione allegato", s.Text753, 100, Documento);
    }
    for (size_t i = 0; i < s.XPLV4.size(); ++i) {
        const QStringList& r = s.XPLV4[i];
        // Rows are counted from 1 in the messages, while the vectors count from 0.
        const QString riga = QStringLiteral(" della riga fattura %1").arg(i + 1);
        campo(QStringLiteral("Descrizione") + riga, cella(r, 0), 1000, false, Linee);
        campo(QStringLiteral("U.M.") + riga, cella(r, 1), 10, true, Linee);
        campo(QStringLiteral("Rifer. amministrazione") + riga, cella(r, 12), 20, true, Linee);
    }
    // The four reference lists share one column layout, so a single loop serves them all. A change
    // of columns in one of them has to be made in all four or handled apart.
    const std::pair<const char*, const Righe*> elenchi[] = {{"ordine", &s.XPLV1},
                                                            {"contratto", &s.XPLV2},
                                                            {"convenzione", &s.XPLV3},
                                                            {"fattura collegata", &s.XPLV5}};
    for (const auto& [nome, righe] : elenchi)
        for (size_t i = 0; i < righe->size(); ++i) {
            const QStringList& r = (*righe)[i];
            const QString riga =
                QStringLiteral(" (%1, riga %2)").arg(QString::fromUtf8(nome)).arg(i + 1);
            campo(QStringLiteral("N. documento") + riga, cella(r, 1), 20, true, Riferimentipag);
            campo(QStringLiteral("NumItem") + riga, cella(r, 3), 20, true, Riferimentipag);
            campo(QStringLiteral("Codice commessa convenz.") + riga, cella(r, 4), 100, false,
                  Riferimentipag);
            campo(QStringLiteral("CodiceCUP") + riga, cella(r, 5), 15, true, Riferimentipag);
            campo(QStringLiteral("CodiceCIG") + riga, cella(r, 6), 15, true, Riferimentipag);
        }
    for (size_t i = 0; i < s.XPLV8.size(); ++i)
        campo(QStringLiteral("N. DDT (riga %1)").arg(i + 1), cella(s.XPLV8[i], 0), 20, true, Ddt);
    for (size_t i = 0; i < s.XPLV6.size(); ++i)
        campo(QStringLiteral("Rif. normativa della riga riepilogo %1").arg(i + 1),
              cella(s.XPLV6[i], 5), 100, false, Riepilogo);
    // The column numbers must match the payment list's layout, which controlli reads by number as
    // well.
    for (size_t i = 0; i < s.XPLV7.size(); ++i) {
        const QStringList& r = s.XPLV7[i];
        const QString riga = QStringLiteral(" del pagamento %1").arg(i + 1);
        campo(QStringLiteral("Beneficiario") + riga, cella(r, 1), 200, false, Pagamento);
        campo(QStringLiteral("Codice ufficio postale") + riga, cella(r, 6), 20, true, Pagamento);
        campo(QStringLiteral("Cognome quietanzante") + riga, cella(r, 7), 60, false, Pagamento);
        campo(QStringLiteral("Nome quietanzante") + riga, cella(r, 8), 60, false, Pagamento);
        campo(QStringLiteral("Titolo quietanzante") + riga, cella(r, 10), 10, true, Pagamento);
        campo(QStringLiteral("Codice pagamento") + riga, cella(r, 16), 60, true, Pagamento);
    }
}

// Shared by seller and buyer. Address, postcode and town are required, while an empty province
// passes; chi completes the sentence of each message.
void sede(const QString& chi, const QString& indirizzo, const QString& cap, const QString& comune,
          const QString& provincia, int pagina) {
    if (indirizzo.trimmed().isEmpty())
        rifiuta(QStringLiteral("Non è stato inserito l'indirizzo del ") + chi, pagina);
    if (!capvalido(cap))
        rifiuta(QStringLiteral("Il CAP del %1 deve essere di 5 cifre").arg(chi), pagina);
    if (comune.trimmed().isEmpty())
        rifiuta(QStringLiteral("Non è stato inserito il comune del ") + chi, pagina);
    if (!provinciavalida(provincia))
        rifiuta(QStringLiteral("La provincia del %1 deve essere di 2 lettere maiuscole").arg(chi),
                pagina);
}

// A line, a fund or a summary row as the computation checks see it.
struct Voce {
    QString nome; // "Riga fattura 2"
    Importo aliquota;
    QString natura; // the code
    int pagina;
};

// Rows, lines and funds that belong together get the same key: a rate of 22 gives "220000", a rate
// of 0 with natura N4 gives "N4". The key comes from the number and not from its text, so "22" and
// "22,00" meet.
QString chiave(const Voce& v) {
    return v.aliquota == Importo{} ? v.natura : QString::number(v.aliquota.diecimillesimi());
}
QString descrizionechiave(const Voce& v) {
    return v.aliquota == Importo{} ? QStringLiteral("natura ") + v.natura
                                   : QStringLiteral("aliquota ") + virgola(v.aliquota);
}

// Gathers lines, ticked funds and summary rows into one form, then checks them in numbered steps
// that build on each other: the keys of steps 7 and 8 make sense only once step 2 has tied natura
// to rate 0. linee and righe keep the index of XPLV4 and XPLV6, and the later steps use it to
// return to the cells.
void calcoli(const StatoFattura& s) {
    std::vector<Voce> linee, casse, righe;
    for (size_t i = 0; i < s.XPLV4.size(); ++i)
        linee.push_back({QStringLiteral("Riga fattura %1").arg(i + 1),
                         leggicella(cella(s.XPLV4[i], 6)), codicenatura(cella(s.XPLV4[i], 7)),
                         Linee});
    // Two members are references into the state, so the table copies no texts and must not outlive
    // s.
    struct C {
        bool spunta;
        const QString& aliquota;
        int natura;
        const QString& contributo;
        bool ritenuta;
    };
    const C c[] = {{s.Check5, s.Text323, s.Combo7, s.Text321, s.Check5a},
                   {s.Check5w, s.Text323w, s.Combo7w, s.Text321w, s.Check5aw}};
    std::vector<Importo> contributi;
    std::vector<bool> ritenutecasse;
    for (int i = 0; i < 2; ++i)
        if (c[i].spunta) {
            // The number in the name is the fund's place in the window, not its index in casse. If
            // only the second fund is ticked, casse[0] is called "Cassa previdenziale 2".
            casse.push_back({QStringLiteral("Cassa previdenziale %1").arg(i + 1),
                             valorecasella(c[i].aliquota),
                             codicenatura(voce(nature(), c[i].natura)), Ritenute});
            // Filled in step with casse, so the same index reads the contribution and the
            // withholding flag of the same fund.
            contributi.push_back(valorecasella(c[i].contributo));
            ritenutecasse.push_back(c[i].ritenuta);
        }
    for (size_t i = 0; i < s.XPLV6.size(); ++i)
        righe.push_back({QStringLiteral("Riga riepilogo %1").arg(i + 1),
                         leggicella(cella(s.XPLV6[i], 0)), codicenatura(cella(s.XPLV6[i], 1)),
                         Riepilogo});
    // Holds pointers into the three vectors, so none of them may grow from here on. Step 1 then
    // treats a rate between 0 and 1 as a fraction: 0,22 is refused with the hint 22,00.
    std::vector<const Voce*> tutte;
    for (const auto* l : {&linee, &casse, &righe})
        for (const Voce& v : *l)
            tutte.push_back(&v);

    // 1. Percentages.
    for (const Voce* v : tutte)
        if (v->aliquota > Importo{} && v->aliquota < Importo::dacentesimi(100))
            rifiuta(v->nome +
                        QStringLiteral(": l'aliquota IVA va indicata in percentuale (%1, non %2)")
                            .arg(virgola(Importo::dadouble(v->aliquota.adouble() * 100.0)),
                                 virgola(v->aliquota)),
                    v->pagina);
    // 2. Natura with rate 0 only.
    for (const Voce* v : tutte) {
        // An empty rate cell also reads as 0 and ends up here asking for a natura.
        if (v->aliquota == Importo{} && v->natura.isEmpty())
            rifiuta(v->nome + QStringLiteral(": con aliquota IVA 0 si deve indicare la natura"),
                    v->pagina);
        if (v->aliquota != Importo{} && !v->natura.isEmpty())
            rifiuta(v->nome +
                        QStringLiteral(
                            ": con aliquota IVA maggiore di 0 non si deve indicare la natura"),
                    v->pagina);
    }
    // 3. No bare N2, N3, N6.
    for (const Voce* v : tutte) {
        // The whole code is compared, so N2 is refused while N2.1 passes.
        const std::pair<const char*, const char*> generici[] = {{"N2", "scegliere N2.1 o N2.2"},
                                                                {"N3", "scegliere da N3.1 a N3.6"},
                                                                {"N6", "scegliere da N6.1 a N6.9"}};
        for (const auto& [codice, scelta] : generici)
            if (v->natura == QLatin1String(codice))
                rifiuta(v->nome + QStringLiteral(": la natura %1 non è più ammessa, %2")
                                      .arg(QLatin1String(codice), QLatin1String(scelta)),
                        v->pagina);
    }
    // 4. Line amounts.
    const Importo centesimo = Importo::dacentesimi(1);
    const auto distanza = [](Importo a, Importo b) { return a > b ? a - b : b - a; };
    for (size_t i = 0; i < s.XPLV4.size(); ++i) {
        const QStringList& r = s.XPLV4[i];
        // An empty quantity counts as 1, so the amount is expected to equal the unit price. A
        // written 0 stays 0 and makes the expected amount 0.
        const Importo quantita =
            cella(r, 2).isEmpty() ? Importo::dacentesimi(100) : leggicella(cella(r, 2));
        const double lordo = quantita.adouble() * leggicella(cella(r, 3)).adouble();
        const double percentuale = leggicella(cella(r, 4)).adouble() / 100.0;
        // Column 14 tells how the percentage applies: "1" as a discount, "2" as a surcharge,
        // anything else not at all. For 3 x 10,00 with 10 percent the expected amounts are 27,00,
        // 33,00 and 30,00.
        double atteso = lordo;
        if (cella(r, 14) == QLatin1String("1")) atteso = lordo * (1.0 - percentuale);
        if (cella(r, 14) == QLatin1String("2")) atteso = lordo * (1.0 + percentuale);
        const Importo a = Importo::dadouble(atteso).arrotondato();
        const Importo importo = leggicella(cella(r, 5));
        // A cent either way is tolerated for rounding: against 27,00, both 26,99 and 27,01 pass.
        if (distanza(importo, a) > centesimo)
            rifiuta(linee[i].nome +
                        QStringLiteral(": l'importo %1 non corrisponde a quantità × prezzo "
                                       "unitario con sconto/maggiorazione (%2)")
                            .arg(virgola(importo), virgola(a)),
                    Linee);
    }
    // 5. Withholding.
    if (!s.Check3) {
        // Without a withholding in the document, no line may be marked as subject to it; the funds
        // are held to the same rule below.
        for (size_t i = 0; i < s.XPLV4.size(); ++i)
            if (cella(s.XPLV4[i], 10) == QLatin1String("SI"))
                rifiuta(linee[i].nome + QStringLiteral(": l'importo è soggetto a ritenuta ma la "
                                                       "ritenuta d'acconto non è indicata"),
                        Linee);
        for (size_t i = 0; i < casse.size(); ++i)
            if (ritenutecasse[i])
                rifiuta(casse[i].nome + QStringLiteral(": l'importo è soggetto a ritenuta ma la "
                                                       "ritenuta d'acconto non è indicata"),
                        Ritenute);
    }
    // 6. Summary taxes.
    for (size_t i = 0; i < s.XPLV6.size(); ++i) {
        // Uses the same function as the summary builder, so a row it proposed agrees with the
        // check. The tolerance leaves room for a tax adjusted by one cent.
        const Importo atteso = imposta(leggicella(cella(s.XPLV6[i], 3)), righe[i].aliquota);
        const Importo iva = leggicella(cella(s.XPLV6[i], 4));
        if (distanza(iva, atteso) > centesimo)
            rifiuta(
                righe[i].nome +
                    QStringLiteral(": l'imposta %1 non corrisponde a imponibile × aliquota (%2)")
                        .arg(virgola(iva), virgola(atteso)),
                Riepilogo);
    }
    // 7. A summary row for every key.
    std::map<QString, size_t> primariga;
    // One key can have several summary rows, since costruisciriepilogo keeps accessory lines in a
    // row of their own. Their taxable amounts are therefore summed by key before being compared
    // with the lines.
    std::map<QString, Importo> imponibili, attesi;
    for (size_t i = 0; i < righe.size(); ++i) {
        // try_emplace leaves an existing entry alone, so the index kept is that of the first row
        // with this key.
        primariga.try_emplace(chiave(righe[i]), i);
        imponibili[chiave(righe[i])] += leggicella(cella(s.XPLV6[i], 3));
    }
    // This step looks in one direction only, from lines and funds to the summary. A row that no
    // line or fund supports has an expected amount of 0 and is left to step 8.
    for (const auto* l : {&linee, &casse})
        for (const Voce& v : *l)
            if (!primariga.contains(chiave(v)))
                rifiuta(v.nome + QStringLiteral(": manca la riga di riepilogo con ") +
                            descrizionechiave(v),
                        v.pagina);
    // 8. Taxable amounts per key.
    for (size_t i = 0; i < linee.size(); ++i)
        attesi[chiave(linee[i])] += leggicella(cella(s.XPLV4[i], 5));
    for (size_t i = 0; i < casse.size(); ++i)
        attesi[chiave(casse[i])] += contributi[i];
    for (size_t i = 0; i < righe.size(); ++i) {
        const QString k = chiave(righe[i]);
        // Each key is judged once, at its first row; the further rows are already part of the sum.
        if (primariga[k] != i) continue;
        // The tolerance is 1,00. With lines of 100,00 and a fund contribution of 4,00 at the same
        // rate, the summary may show from 103,00 to 105,00.
        if (distanza(imponibili[k], attesi[k]) > Importo::dacentesimi(100))
            rifiuta(righe[i].nome +
                        QStringLiteral(": l'imponibile con %1 è %2, ma righe fattura e contributi "
                                       "cassa fanno %3: ricaricare il riepilogo")
                            .arg(descrizionechiave(righe[i]), virgola(imponibili[k]),
                                 virgola(attesi[k])),
                    Riepilogo);
    }
    // 9. Split payment and reverse charge.
    if (s.Check10x)
        for (const Voce& v : righe)
            if (v.natura.startsWith(QLatin1String("N6.")))
                rifiuta(v.nome +
                            QStringLiteral(
                                ": lo split payment non si applica all'inversione contabile (%1)")
                                .arg(v.natura),
                        Riepilogo);
    // 10. A document (a credit note first of all) dated before an invoice it is linked to.
    const QDate giorno = QDate::fromString(s.Text210.trimmed(), QStringLiteral("dd/MM/yyyy"));
    // The form of the linked dates was checked before this runs, so one that cannot be read here
    // was left blank and is passed over. An invoice of the same day is accepted.
    for (size_t i = 0; i < s.XPLV5.size(); ++i) {
        const QString collegata = cella(s.XPLV5[i], 2);
        const QDate d = QDate::fromString(collegata, QStringLiteral("dd/MM/yyyy"));
        if (giorno.isValid() && d.isValid() && d > giorno)
            rifiuta(QStringLiteral("Fattura collegata, riga %1: la data %2 è successiva alla data "
                                   "del documento (%3)")
                        .arg(i + 1)
                        .arg(collegata, s.Text210.trimmed()),
                    Riferimentipag);
    }
}

// Runs from simple to derived: missing data, then the form of single fields, then each list, the
// dates, the texts and finally the arithmetic. Moving a check changes which fault is reported when
// there are several, and can break a later one that relies on it.
void controlli(const StatoFattura& s) {
    // The first ten, as the window always had them.
    se(intero(s.Text990) == 0, "Non è stato inserito il numero progressivo invio", File);
    se(s.Text900.trimmed().isEmpty(), "Non è stato inserito il c.f. del soggetto trasmittente",
       File);
    se(s.text2.trimmed().isEmpty(), "Non è stata inserita la p.iva del cedente", Cedente);
    se(s.Text250.trimmed().isEmpty(), "Non è stato inserito il codice destinatario", Documento);
    se(intero(s.Text1n) == 0, "Non è stato inserito il numero fattura", Documento);
    se(s.XPLV6.empty(), "Non sono stati inseriti i dati di riepilogo", Riepilogo);
    se(s.XPLV7.empty(), "Non sono stati inseriti i dati del pagamento", Pagamento);
    se(!s.Option1 && !s.Option2, "Non è stato selezionato persona giuridica/fisica", Cedente);
    se(s.Check750 && s.Text750.trimmed().isEmpty(), "Non è stato inserito il file da allegare",
       Documento);
    se(s.Check750 && s.Text751.trimmed().isEmpty(), "Non è stato inserito il nome dell'allegato",
       Documento);

    // The shape is tested before the check character, so a code that is too short gets the message
    // about its length. Lower-case letters are accepted.
    static const QRegularExpression trasmittente(QStringLiteral("^(\\d{11}|[A-Z0-9]{16})$"));
    se(!trasmittente.match(s.Text900.trimmed().toUpper()).hasMatch(),
       "Il c.f. del soggetto trasmittente deve essere di 11 cifre o di 16 caratteri", File);
    se(!codicefiscalevalido(s.Text900), "Il c.f. del soggetto trasmittente non è corretto", File);
    // Zero was refused above as missing, so the lower bound catches negative values.
    se(intero(s.Text990) < 1 || intero(s.Text990) > 99999,
       "Il progressivo invio deve essere compreso tra 1 e 99999", File);
    se(!partitaivacorretta(s.text2.trimmed()), "La partita IVA del cedente non è valida", Cedente);
    static const QRegularExpression destinatario(QStringLiteral("^[A-Z0-9]{6}$"));
    se(!destinatario.match(s.Text250.trimmed().toUpper()).hasMatch(),
       "Il codice destinatario deve essere di 6 caratteri, lettere o cifre", Documento);
    // The empty mask is tested apart because datavalida accepts it as an optional date left blank.
    se(s.Text210 == datavuota || !datavalida(s.Text210), "La data della fattura non è valida",
       Documento);
    // The entry's text starts with its code, which is why the RF03 test looks at the beginning. An
    // empty text means nothing was chosen.
    const QString regime = voce(regimifiscali(), s.Combo1);
    se(regime.isEmpty(), "Selezionare il regime fiscale", Cedente);
    se(regime.startsWith(QLatin1String("RF03")), "Il regime fiscale RF03 non è più ammesso",
       Cedente);
    // The case with neither option chosen was refused above, so the other branch is a natural
    // person, who needs both surname and first name.
    if (s.Option1)
        se(s.text3.trimmed().isEmpty(), "Non è stata inserita la denominazione del cedente",
           Cedente);
    else
        se(s.text500.trimmed().isEmpty() || s.text501.trimmed().isEmpty(),
           "Non sono stati inseriti cognome e nome del cedente", Cedente);
    sede(QStringLiteral("cedente"), s.Text4a, s.text4, s.text5, s.text6, Cedente);
    sede(QStringLiteral("committente"), s.Text202, s.Text203, s.Text204, s.Text205, Documento);
    se(s.Text201.trimmed().isEmpty(), "Non è stata inserita la denominazione del committente",
       Documento);
    se(s.Text200a.trimmed().isEmpty() && s.Text200.trimmed().isEmpty(),
       "Inserire la partita IVA o il codice fiscale del committente", Documento);
    // The registration is all or nothing: a number or an office makes number, office and
    // liquidation status all necessary. The office needs its own test for emptiness, since
    // provinciavalida accepts an empty text.
    if (!s.Text451.isEmpty() || !s.Text452.isEmpty())
        se(s.Text451.trimmed().isEmpty() || !provinciavalida(s.Text452) || s.Text452.isEmpty() ||
               voce(statoliquidazione(), s.Combo3).isEmpty(),
           "Per l'iscrizione REA indicare ufficio, numero e stato di liquidazione", Cedente);
    se(s.XPLV4.empty(), "Non sono state inserite righe fattura", Linee);
    for (size_t i = 0; i < s.XPLV4.size(); ++i) {
        const QStringList& r = s.XPLV4[i];
        const QString riga = QStringLiteral("Riga fattura %1: ").arg(i + 1);
        const Importo aliquota = leggicella(cella(r, 6));
        // These tests ask whether a cell is filled, not what it is worth: a price of 0,00 is
        // accepted, a blank one is not.
        if (cella(r, 0).isEmpty()) rifiuta(riga + QStringLiteral("manca la descrizione"), Linee);
        if (cella(r, 3).isEmpty())
            rifiuta(riga + QStringLiteral("manca il prezzo unitario"), Linee);
        if (cella(r, 5).isEmpty()) rifiuta(riga + QStringLiteral("manca l'importo"), Linee);
        // Both ends are allowed, 0 and 100,00 included. A blank rate reads as 0 and passes here,
        // and calcoli then requires a natura for it.
        if (aliquota < Importo{} || aliquota > Importo::dacentesimi(10000))
            rifiuta(riga + QStringLiteral("l'aliquota IVA deve essere compresa tra 0 e 100"),
                    Linee);
        // The sign is restricted for the quantity alone; this loop does not refuse a negative
        // price or amount.
        if (leggicella(cella(r, 2)) < Importo{})
            rifiuta(riga + QStringLiteral("la quantità non può essere negativa"), Linee);
    }
    for (size_t i = 0; i < s.XPLV6.size(); ++i) {
        const QString riga = QStringLiteral("Riga riepilogo %1: ").arg(i + 1);
        // Rate and taxable amount must be filled before calcoli uses them, because leggicella
        // would turn a blank into 0 and the fault would surface as a mismatch.
        if (cella(s.XPLV6[i], 0).isEmpty())
            rifiuta(riga + QStringLiteral("manca l'aliquota IVA"), Riepilogo);
        if (cella(s.XPLV6[i], 3).isEmpty())
            rifiuta(riga + QStringLiteral("manca l'imponibile"), Riepilogo);
    }
    if (s.Check3) {
        se(voce(tipiritenuta(), s.Combo5).isEmpty() || s.Text300.trimmed().isEmpty() ||
               s.text301.trimmed().isEmpty(),
           "Per la ritenuta d'acconto indicare tipo, importo, aliquota e causale del pagamento",
           Ritenute);
        // Built once and compared as whole codes with regard to case, so "A" is accepted and "a"
        // is not.
        static const QStringList causali =
            QStringLiteral("A B C D E G H I L M N O P Q R S T U V W X Y Z L1 M1 M2 O1 V1 ZO")
                .split(QLatin1Char(' '));
        se(!causali.contains(s.Text302.trimmed()),
           "La causale del pagamento della ritenuta non è valida", Ritenute);
    }
    // An unreadable amount has the value 0 and is refused together with an empty one.
    se(s.Check4 && valorecasella(s.Text311) == Importo{}, "Indicare l'importo del bollo", Ritenute);
    // Pointers into the state, so the texts are not copied. Rate and natura of the funds are not
    // looked at here but in calcoli.
    const std::tuple<bool, int, const QString*, const QString*> casse[] = {
        {s.Check5, s.Combo6, &s.Text320, &s.Text321},
        {s.Check5w, s.Combo6w, &s.Text320w, &s.Text321w}};
    for (int i = 0; i < 2; ++i) {
        const auto& [spunta, tipo, aliquota, contributo] = casse[i];
        if (spunta && (voce(casseprevidenza(), tipo).isEmpty() || aliquota->trimmed().isEmpty() ||
                       contributo->trimmed().isEmpty()))
            rifiuta(QStringLiteral(
                        "Cassa previdenziale %1: indicare tipo, aliquota e importo del contributo")
                        .arg(i + 1),
                    Ritenute);
    }
    const std::pair<const char*, const Righe*> elenchi[] = {{"Ordine", &s.XPLV1},
                                                            {"Contratto", &s.XPLV2},
                                                            {"Convenzione", &s.XPLV3},
                                                            {"Fattura collegata", &s.XPLV5}};
    // A blank reference names no particular line and is accepted. With three invoice lines "1" to
    // "3" pass, while "0", "4" and any text that is not a whole number are refused.
    const auto lineaesiste = [&s](const QString& t) {
        bool ok = false;
        const qlonglong n = t.toLongLong(&ok);
        return t.isEmpty() || (ok && n >= 1 && n <= static_cast<qlonglong>(s.XPLV4.size()));
    };
    for (const auto& [nome, righe] : elenchi)
        for (size_t i = 0; i < righe->size(); ++i) {
            const QStringList& r = (*righe)[i];
            const QString riga =
                QStringLiteral("%1, riga %2: ").arg(QString::fromUtf8(nome)).arg(i + 1);
            if (cella(r, 1).isEmpty())
                rifiuta(riga + QStringLiteral("manca il numero del documento"), Riferimentipag);
            if (!lineaesiste(cella(r, 0)))
                rifiuta(riga + QStringLiteral("la riga fattura %1 non esiste").arg(cella(r, 0)),
                        Riferimentipag);
        }
    for (size_t i = 0; i < s.XPLV8.size(); ++i) {
        const QStringList& r = s.XPLV8[i];
        const QString riga = QStringLiteral("DDT, riga %1: ").arg(i + 1);
        // A delivery note needs its date, so the empty mask is refused here, whereas the reference
        // lists above may leave theirs blank.
        if (cella(r, 1).isEmpty() || cella(r, 1) == datavuota)
            rifiuta(riga + QStringLiteral("manca la data"), Ddt);
        if (!lineaesiste(cella(r, 2)))
            rifiuta(riga + QStringLiteral("la riga fattura %1 non esiste").arg(cella(r, 2)), Ddt);
    }
    for (size_t i = 0; i < s.XPLV7.size(); ++i) {
        const QStringList& r = s.XPLV7[i];
        const QString riga = QStringLiteral("Pagamento %1: ").arg(i + 1);
        if (cella(r, 0).isEmpty())
            rifiuta(riga + QStringLiteral("manca la modalità di pagamento"), Pagamento);
        if (cella(r, 5).isEmpty()) rifiuta(riga + QStringLiteral("manca l'importo"), Pagamento);
        // What a saved file brings holds no more digits than the boxes take.
        const int interi = StatoFattura::cifreimportipagamento;
        // Each entry gives the column, its name in the message, the digits allowed before the
        // comma and whether a sign is accepted. Only the amount may be negative, and the discount
        // takes two digits.
        for (const auto& [colonna, nome, cifre, segno] :
             {std::tuple{5, "l'importo", interi, true}, std::tuple{12, "lo sconto", 2, false},
              std::tuple{14, "la penalità", interi, false}}) {
            const QRegularExpression forma(
                QRegularExpression::anchoredPattern(formanumero(cifre, 2, segno)));
            // Thousands separators are removed first, so they do not count as digits or spoil the
            // match.
            if (!forma.match(senzamigliaia(cella(r, colonna))).hasMatch())
                rifiuta(riga + QString::fromUtf8(nome) +
                            QStringLiteral(" accetta al massimo %1 cifre prima della virgola e 2 "
                                           "dopo")
                                .arg(cifre),
                        Pagamento);
        }
        if (!cella(r, 11).isEmpty() && !ibanvalido(cella(r, 11)))
            rifiuta(riga + QStringLiteral("l'IBAN non è valido"), Pagamento);
        // The person signing the receipt needs a personal code of 16 characters. Once this form
        // has passed, codicefiscalevalido takes its sixteen-character branch.
        static const QRegularExpression cf(QStringLiteral("^[A-Z0-9]{16}$"));
        if (!cella(r, 9).isEmpty() && !cf.match(cella(r, 9).toUpper()).hasMatch())
            rifiuta(riga + QStringLiteral("il c.f. del quietanzante deve essere di 16 caratteri"),
                    Pagamento);
        if (!cella(r, 9).isEmpty() && !codicefiscalevalido(cella(r, 9)))
            rifiuta(riga + QStringLiteral("il c.f. del quietanzante non è corretto"), Pagamento);
    }
    // Every date.
    const auto data = [](const QString& t, const QString& dove, int pagina) {
        // Names the place as well as the date, since the same check serves many lists. Blank dates
        // pass, through datavalida.
        if (!datavalida(t))
            rifiuta(QStringLiteral("%1: la data %2 non è valida").arg(dove, t), pagina);
    };
    data(s.Text405, QStringLiteral("Data iscrizione albo"), Cedente);
    for (size_t i = 0; i < s.XPLV4.size(); ++i)
        for (int c : {8, 9})
            data(cella(s.XPLV4[i], c), QStringLiteral("Riga fattura %1").arg(i + 1), Linee);
    for (const auto& [nome, righe] : elenchi)
        for (size_t i = 0; i < righe->size(); ++i)
            data(cella((*righe)[i], 2),
                 QStringLiteral("%1, riga %2").arg(QString::fromUtf8(nome)).arg(i + 1),
                 Riferimentipag);
    for (size_t i = 0; i < s.XPLV7.size(); ++i)
        for (int c : {2, 4, 13, 15})
            data(cella(s.XPLV7[i], c), QStringLiteral("Pagamento %1").arg(i + 1), Pagamento);
    for (size_t i = 0; i < s.XPLV8.size(); ++i)
        data(cella(s.XPLV8[i], 1), QStringLiteral("DDT, riga %1").arg(i + 1), Ddt);
    // Split payment ticked as the window opens does not disable deferred VAT, so both can arrive
    // here set together.
    se(s.Check10x && s.Check10,
       "Split payment e IVA ad esigibilità differita non possono essere indicati insieme",
       Documento);
    // Texts first, arithmetic last: by the time calcoli runs, the line and summary cells it
    // compares are known to be filled and the dates to be well formed.
    campi(s);
    calcoli(s);
}

} // namespace

// Returns the first refusal with the page it concerns, or nullopt when every check passed. Only
// Fallito is caught, so any other exception goes on to the caller, and the state is read without
// being changed.
std::optional<Rifiuto> controllafattura(const StatoFattura& s) {
    try {
        controlli(s);
    } catch (const Fallito& f) {
        return f.r;
    }
    return std::nullopt;
}
