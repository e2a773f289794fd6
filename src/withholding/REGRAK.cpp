/*
 * Builds the entry form for one withholding payment, checks the payee and hands the contents to
 * registraritenuta. Leaving the payee box looks its key up and remembers it with the name; leaving
 * a source amount box recomputes the taxable amount. Saving reuses the remembered key unless the
 * name has changed since, then either empties the form for the next payment or puts the focus on
 * the field that was refused.
 */
#include "withholding/REGRAK.h"

#include "common/allauscita.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/menupopup.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "tables/casellanome.h"
#include "withholding/caselle.h"
#include "withholding/causali.h"
#include "withholding/ritenute.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>

namespace {

// Each amount box starts from a formatted zero, the same text azzera() puts back. Only Text808
// passes consegno, to admit a negative amount.
QLineEdit* casellaimporto(QWidget* genitore, const char* nome, bool consegno = false) {
    QLineEdit* c = creanumero(genitore, nome, 11, 2, consegno);
    c->setText(formattaimporto(Importo()));
    installaformatoimporto(c);
    installamenumodifica(c);
    return c;
}

} // namespace

Importo importoritenuta(const QLineEdit* casella) {
    // A text that leggiimporto cannot read counts as zero too, so a zero from here does not prove
    // that the box was empty.
    return leggiimporto(casella->text()).value_or(Importo());
}

REGRAK::REGRAK(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("REGRAK"));
    setWindowTitle(QStringLiteral("Registrazione ritenuta d'acconto"));

    text1 = creadata(this, "text1");
    text50 = creacasella(this, "text50", 50);
    Combo801 = creacombocausali(this, "Combo801", ElencoCausali::Registrazione);
    Text804 = casellaimporto(this, "Text804");
    Text805 = casellaimporto(this, "Text805");
    Text807 = casellaimporto(this, "Text807");
    Combo806 =
        creacombo(this, "Combo806",
                  {QString(), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")});
    // The computed taxable amount may be negative, and the user may type over it.
    Text808 = casellaimporto(this, "Text808", true);
    Text809 = casellaimporto(this, "Text809");
    command1 = creapulsante(this, "command1", QStringLiteral("&Registra"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    // Enter presses the button that has the focus, as in the dialogs.
    command1->setAutoDefault(true);
    Command2->setAutoDefault(true);

    auto* g = new QGridLayout(this);
    aggiungiriga(g, 0, "Label1", QStringLiteral("Data"), text1);
    aggiungiriga(g, 1, "Label2", QStringLiteral("Fornitore"), text50, 0, 3);
    g->addWidget(creaetichetta(this, "Label3", QStringLiteral("Causale"), Combo801), 2, 0);
    g->addWidget(Combo801, 2, 1, 1, 3);
    aggiungiriga(g, 3, "Label804", QStringLiteral("Ammontare lordo corrisposto"), Text804);
    aggiungiriga(g, 4, "Label805", QStringLiteral("Somme non soggette per regime convenz."),
                 Text805);
    aggiungiriga(g, 5, "Label807", QStringLiteral("Altre somme non soggette"), Text807);
    aggiungiriga(g, 5, "Label806", QStringLiteral("Codice"), Combo806, 2);
    aggiungiriga(g, 6, "Label808", QStringLiteral("Imponibile"), Text808);
    aggiungiriga(g, 7, "Label809", QStringLiteral("Ritenute a titolo di acconto"), Text809);
    g->addLayout(rigapulsanti({command1, Command2}), 8, 0, 1, 4);

    QWidget* ordine[] = {text1,    text50,  Combo801, Text804,  Text805, Text807,
                         Combo806, Text808, Text809,  command1, Command2};
    for (size_t i = 1; i < std::size(ordine); ++i)
        setTabOrder(ordine[i - 1], ordine[i]);

    installaguida(this, QStringLiteral("REGRAK"));
    installamenumodifica(text1);
    installamenumodifica(text50);
    preparafinestra(this);

    Combo806->setCurrentIndex(0);
    // Set once, at opening: azzera() leaves the date alone, so a date typed for one payment stays
    // for the next.
    text1->setText(dataodierna);

    allauscita(text1, [this] { uscitadata(text1, true); });
    casella50 = new CasellaNome(text50, GenereNome::Fornitori);
    connect(casella50, &CasellaNome::uscita, this, [this] { controllafornitore(); });
    // These three boxes are the inputs of calcola(). Text809 is not among them because the tax
    // withheld is typed, not computed.
    for (QLineEdit* sorgente : {Text804, Text805, Text807})
        allauscita(sorgente, [this] { calcola(); });
    connect(command1, &QPushButton::clicked, this, &REGRAK::registra);
    pulsantechiusura(Command2, this);
}

// Looks up the payee's key and remembers it with the name it belongs to. An empty name is accepted
// here with an empty key; a name that is not found beeps and gets the focus back.
bool REGRAK::controllafornitore() {
    const QString nome = text50->text();
    // The old key goes before anything else, so a name that is refused or emptied can never be
    // saved with the previous payee's key.
    chiavefornitore_.clear();
    // The name is remembered even if the lookup then finds nothing, so registra() does not repeat
    // a lookup already decided for the same text.
    nomefornitore_ = nome;
    if (nome.isEmpty()) return true;
    // The lookup offers suppliers only, but an agent typed by its full name is accepted.
    chiavefornitore_ = chiavepercipiente(nome);
    if (!chiavefornitore_.isEmpty()) return true;
    // A failed read decided nothing: the save looks the name up again.
    if (statoarchivio != 0) nomefornitore_.clear();
    QApplication::beep();
    rimettifuoco(text50);
    return false;
}

// Always overwrites Text808. A taxable amount typed by hand therefore lasts only until Text804,
// Text805 or Text807 is left again, and should be typed after them.
void REGRAK::calcola() {
    Text808->setText(formattaimporto(calcolaimponibile(
        importoritenuta(Text804), importoritenuta(Text805), importoritenuta(Text807))));
}

// The key comes from the last lookup while the name is read from the box now; registra() makes
// sure the two agree before calling this.
DatiRitenuta REGRAK::dati() const {
    DatiRitenuta d;
    d.data = testodataritenuta(text1);
    d.fornitore = text50->text();
    d.chiavefornitore = chiavefornitore_;
    d.vocecausale = Combo801->currentText();
    d.lordo = importoritenuta(Text804);
    d.regimeconvenzionale = importoritenuta(Text805);
    d.altresomme = importoritenuta(Text807);
    d.codicealtre = Combo806->currentText();
    d.imponibile = importoritenuta(Text808);
    d.ritenuta = importoritenuta(Text809);
    return d;
}

void REGRAK::registra() {
    // Comes first so that nothing is looked up or saved while an amount on the window stands
    // refused.
    if (importorifiutato(this)) return;
    // A name typed after the box was last left is checked as its leaving would.
    if (text50->text() != nomefornitore_ && !controllafornitore()) return;
    const RisultatoRitenuta r = registraritenuta(dati());
    // The form is emptied only after a successful save; otherwise everything typed stays in place.
    if (r.esito == EsitoRitenuta::Registrata) {
        azzera();
        return;
    }
    // The result names the field at fault. For a field other than these three the focus stays
    // where it is.
    if (r.campo == CampoRitenuta::Data) text1->setFocus();
    if (r.campo == CampoRitenuta::Lordo) Text804->setFocus();
    if (r.campo == CampoRitenuta::Imponibile) Text808->setFocus();
}

// Prepares the next payment: the date and the causale are kept, everything else is emptied. The
// remembered key and name must go together with the box, or the next payment could start with the
// last payee's key.
void REGRAK::azzera() {
    text50->clear();
    chiavefornitore_.clear();
    nomefornitore_.clear();
    for (QLineEdit* c : {Text804, Text805, Text807, Text808, Text809})
        c->setText(formattaimporto(Importo()));
    Combo806->setCurrentIndex(0);
    text50->setFocus();
}
