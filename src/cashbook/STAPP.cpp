/*
 * Asks for the page options of two printouts of the cash book and prints the one the window was
 * built for. The constructor's flag, kept in registro_, decides which controls exist and which
 * composer runs. "OK" runs stampa, which has opzioni check the boxes and fill an OpzioniStampa,
 * hands it to componiregistro or componinonpagate, and sends the composed pages to preview or
 * printer. The heading, page numbering and year/number ticks form a chain kept by signals, so
 * opzioni can read them without cross-checking. A definitive print of the register ends by storing
 * its last progressive number, from which the next opening makes its proposal.
 */
#include "cashbook/STAPP.h"

#include "cashbook/finestrecassa.h"
#include "cashbook/stampe.h"
#include "common/chiusura.h"
#include "common/controlli.h"
#include "common/controllodata.h"
#include "common/menupopup.h"
#include "common/messaggio.h"
#include "common/shared.h"
#include "common/stato.h"
#include "company/preparafinestra.h"
#include "printing/rapporto.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

StampaRegistro::StampaRegistro(bool registro, QWidget* parent)
    : QWidget(parent), registro_(registro) {
    // Set before installaguida below, which is given this name: the two variants differ there too.
    setObjectName(registro ? QStringLiteral("STAPP") : QStringLiteral("STAPP2"));
    setWindowTitle(registro ? QStringLiteral("Stampa registro incassi/pagamenti")
                            : QStringLiteral("Elenco fatture non pagate/incassate"));
    auto* g = new QGridLayout(this);
    int riga = 0;
    if (registro) {
        text1 = creadata(this, "text1");
        Text2 = creadata(this, "Text2");
        // riga is not advanced here: the second date goes on the same row, from column 2.
        aggiungiriga(g, riga, "Label1", QStringLiteral("Dalla data:"), text1);
        aggiungiriga(g, riga++, "Label4", QStringLiteral("Alla data:"), Text2, 2);
        cassa::installamascheraanno(text1);
        cassa::installamascheraanno(Text2);
    } else {
        auto* titolo = new QLabel(QStringLiteral("Stampa elenco fatture non pagate/incassate anno "
                                                 "in corso (nel registro incassi e pagamenti)"),
                                  this);
        titolo->setObjectName(QStringLiteral("Label1"));
        g->addWidget(titolo, riga++, 0, 1, 4);
    }
    text2x = creanumero(this, "text2x", 6);
    text40 = creanumero(this, "text40", 2);
    aggiungiriga(g, riga++, "Label3", QStringLiteral("Numero progressivo:"), text2x);
    aggiungiriga(g, riga++, "Label2", QStringLiteral("Salto righe iniziali:"), text40);
    Check4 = creaspunta(this, "Check4", QStringLiteral("Numerazione fogli dal n.:"));
    text10 = creanumero(this, "text10", 4);
    g->addWidget(Check4, riga, 0);
    g->addWidget(text10, riga++, 1);
    Check5 = creaspunta(this, "Check5",
                        QStringLiteral("Stampa: ") + annolavoro + QStringLiteral("/numero"));
    Check3 = creaspunta(this, "Check3", QStringLiteral("Intestazione azienda "));
    Check6 = creaspunta(this, "Check6", QStringLiteral("Stampa totali progressivi"));
    Check2 = creaspunta(this, "Check2", QStringLiteral("Anteprima di stampa"));
    for (QCheckBox* c : {Check5, Check3, Check6, Check2})
        g->addWidget(c, riga++, 0, 1, 2);
    // For the list Check1 stays null, as text1 and Text2 do, so code shared by the two variants
    // must test the pointer or registro_ first.
    if (registro) {
        Check1 = creaspunta(this, "Check1", QStringLiteral("Stampa definitiva"));
        g->addWidget(Check1, riga++, 0, 1, 2);
    }
    command1 = creapulsante(this, "command1", QStringLiteral("OK"));
    Command2 = creapulsante(this, "Command2", QStringLiteral("&Annulla"));
    g->addLayout(rigapulsanti({command1, Command2}), riga, 0, 1, 4);

    installaguida(this, objectName());
    installamenumodifica(text2x);
    installamenumodifica(text40);
    preparafinestra(this);

    // Proposes the number after the stored one: with 120 stored the box opens at 121. The user may
    // still change it.
    text2x->setText(QString::number(leggiregia9() + 1));
    text40->setText(QStringLiteral("0"));
    text10->setText(QStringLiteral("1"));
    // These ticks come before the connections, so no slot runs for them; aggiornanumerazione is
    // called by hand to bring text10 and Check5 in line with Check4.
    Check3->setChecked(true);
    Check6->setChecked(true);
    aggiornanumerazione();
    // Page numbers need the heading: removing its tick also removes Check4's, whose own signal
    // then runs aggiornanumerazione and drops Check5. Ticking the heading again enables Check4 but
    // does not restore its tick.
    connect(Check3, &QCheckBox::toggled, this, [this](bool spuntato) {
        if (!spuntato) Check4->setChecked(false);
        Check4->setEnabled(spuntato);
    });
    connect(Check4, &QCheckBox::toggled, this, &StampaRegistro::aggiornanumerazione);
    connect(command1, &QPushButton::clicked, this, &StampaRegistro::stampa);
    pulsantechiusura(Command2, this);
}

// Makes the first page number and the year/number tick follow Check4. It runs at opening and at
// each change of Check4.
void StampaRegistro::aggiornanumerazione() {
    const bool numerazione = Check4->isChecked();
    text10->setEnabled(numerazione);
    text10->setStyleSheet(numerazione ? QString()
                                      : QStringLiteral("background-color: rgb(224, 224, 224);"));
    // The tick is removed as well as disabled, because opzioni reads isChecked and would otherwise
    // pass on a disabled box's tick.
    if (!numerazione) Check5->setChecked(false);
    Check5->setEnabled(numerazione);
}

// Fills o from the boxes. On false, o may be filled only in part and the caller must drop it.
bool StampaRegistro::opzioni(OpzioniStampa& o) {
    if (registro_) {
        // The dates are checked in reading order and the first one refused takes the focus. testo
        // is a local copy; the period is read again from the boxes once both have passed.
        for (QLineEdit* data : {text1, Text2}) {
            QString testo = testodata(data);
            if (!controlladataanno(testo)) {
                data->setFocus();
                return false;
            }
        }
        o.dal = testodata(text1);
        o.al = testodata(Text2);
    }
    // Tested after rounding, so 0.4 is refused like 0. Without numbering the box is disabled and
    // its value does not stop the print.
    if (Check4->isChecked() && std::lround(valorenumero(text10)) == 0) {
        QApplication::beep();
        messaggio(QStringLiteral("Il numero di pagina iniziale non può essere zero"), 48,
                  QStringLiteral("Errore"));
        return false;
    }
    // The boxes give doubles: lround takes the nearest whole number, where a plain cast would cut
    // 2.9999 to 2.
    o.progressivo = static_cast<int>(std::lround(valorenumero(text2x)));
    o.saltorighe = static_cast<int>(std::lround(valorenumero(text40)));
    o.numerazione = Check4->isChecked();
    o.primapagina = static_cast<int>(std::lround(valorenumero(text10)));
    o.annonumero = Check5->isChecked();
    o.intestazione = Check3->isChecked();
    o.totali = Check6->isChecked();
    return true;
}

void StampaRegistro::stampa() {
    OpzioniStampa o;
    if (!opzioni(o)) return;
    StampaComposta composta;
    {
        // The inner block ends the Clessidra before the preview or a message opens.
        Clessidra clessidra;
        composta = registro_ ? componiregistro(o) : componinonpagate(o);
    }
    // A failed composition prints nothing and leaves the stored progressive number as it was.
    if (composta.fallita) return;
    // Read before the print, whose preview and messages the window may be closed under.
    const bool definitiva = Check1 && Check1->isChecked();
    // The title and the preview tick are read before the call starts; after it only local values
    // are used, so the step that follows does not depend on the window's controls. The result goes
    // to definitivadaregistrare, which has the last word on storing the number.
    const bool uscito =
        stampapagine(windowTitle(), composta.pagine, Check2->isChecked(), int16_t{1}); // landscape
    // After the preview is closed: the document is complete.
    if (definitiva && definitivadaregistrare(uscito)) registraregia9(composta.ultimoprogressivo);
}
