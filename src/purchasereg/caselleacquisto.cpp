/*
 * Gives the purchase windows their shared box behaviour, from building a row of boxes to reading
 * them back as an invoice. Focus events enter through fuocotestata, which passes the dates and the
 * protocol to their entry and exit functions. Those functions check the content and may send the
 * focus back through FuocoCasella, and they do no checking while such a return is under way. VAT
 * is computed twice over: silently at each key by the connections of seguiimponibile, and with
 * messages when the code box is left. A VAT box's read-only flag decides whether its amount is
 * computed or typed.
 */
#include "purchasereg/caselleacquisto.h"

#include "common/accesso.h"
#include "common/archivi.h"
#include "common/controlli.h"
#include "common/controllistampa.h"
#include "common/controllodata.h"
#include "common/errori.h"
#include "common/importi.h"
#include "common/messaggio.h"
#include "common/rec_conti.h"
#include "common/rec_installazione.h"
#include "common/rec_iva.h"
#include "common/shared.h"
#include "purchasereg/registrazione.h"
#include "salesreg/grigliavendita.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>
#include <utility>
#include <vector>

namespace {

// The zeros allow a digit without requiring one, so the mask lets a half-filled date through and
// the check on leaving has to catch it. The underscore is the blank that datacasellavuota
// recognises.
const QString mascheracasella = QStringLiteral("00/00/0000;_");

QString nomecasella(const char* nome, int riga) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(nome)).arg(riga);
}

} // namespace

// Under a mask, text() leaves the blanks out and an untouched box would give "//", which matches
// none of the empty forms. displayText() keeps the underscores.
QString testodatacasella(const QLineEdit* casella) {
    return casella->inputMask().isEmpty() ? casella->text() : casella->displayText();
}

// A date filled in part, such as 12/__/____, does not count as empty and so goes on to the date
// check instead of being replaced.
bool datacasellavuota(const QString& data) {
    return data.isEmpty() || data == mascheradata || data == QLatin1String("__/__/____");
}

void casellagrigia(QLineEdit* casella) {
    // This flag does more than block typing: seguiimponibile reads it to decide whether it may
    // overwrite the VAT.
    casella->setReadOnly(true);
    QPalette p = casella->palette();
    p.setColor(QPalette::Base, QColor(224, 224, 224));
    casella->setPalette(p);
}

void sbloccaiva(QLineEdit* casella) {
    casella->setReadOnly(false);
    // A default palette drops the grey set by casellagrigia and lets the box follow its parent
    // again.
    casella->setPalette(QPalette());
    casella->setFocusPolicy(Qt::StrongFocus);
}

// The event must be a key press, as the cast is not checked. Backspace carries a control character
// and the arrows carry no text, so they pass; a letter or a space is stopped.
bool solocifre(QEvent* evento) {
    const QString testo = static_cast<QKeyEvent*>(evento)->text();
    if (!testo.isEmpty() && testo.at(0).isPrint() && !testo.at(0).isDigit()) {
        QApplication::beep();
        return true;
    }
    return false;
}

void uscitadataregistrazione(QLineEdit* text1) {
    // Filled in before the guard below, so the box gets a date even while the focus is being sent
    // back.
    if (datacasellavuota(testodatacasella(text1))) text1->setText(dataodierna);
    QString data = testodatacasella(text1);
    // While a refused box is taking the focus back, another check here could raise a second
    // message and fight over the focus.
    if (FuocoCasella::inritorno()) return;
    if (!controlladataanno(data)) FuocoCasella::riporta(text1);
    controllastampagiornale(testodatacasella(text1));
}

void entratadatadocumento(QLineEdit* text3, bool mantienidata) {
    // Read before the mask is applied, because the mask changes both the box's content and the way
    // testodatacasella reads it.
    const QString data = testodatacasella(text3);
    text3->setInputMask(mascheracasella);
    text3->setText(mantienidata && !datacasellavuota(data) ? data : mascheradata);
    text3->setCursorPosition(0);
}

void uscitadatadocumento(QLineEdit* text3, const QLineEdit* text1) {
    // The registration date is copied first, so the check below also covers the date taken over.
    if (datacasellavuota(testodatacasella(text3))) text3->setText(testodatacasella(text1));
    QString data = testodatacasella(text3);
    if (!FuocoCasella::inritorno() && !controlladata(data)) FuocoCasella::riporta(text3);
}

void entrataprotocollo(QLineEdit* text7) {
    RecPr serie;
    serieprotocollo = QStringLiteral("prot1");
    statoarchivio = leggirecord(hpr, 0, vmx::ModeEqual, serieprotocollo, serie);
    // A missing series is normal and not reported: it counts as 0 and the proposal is 1. A stored
    // 41 proposes 42. Nothing is written to the series here, so the number is not reserved and has
    // to be checked on leaving.
    if (statoarchivio != vmx::NotFound) erroriarchivio(OpLettura, 4, 274);
    protocolloletto = statoarchivio == 0 ? serie.valore : 0;
    protocolloproposto = protocolloletto + 1;
    text7->setText(QString::number(protocolloproposto));
    // Selecting is put off until the current focus event is finished, since a mouse click would
    // otherwise place the cursor and drop the selection. Naming text7 as context cancels the call
    // if the box is destroyed first.
    QTimer::singleShot(0, text7, [text7] { text7->selectAll(); });
}

void uscitaprotocollo(QLineEdit* text7, const QLineEdit* text1, const QString& escludi) {
    if (FuocoCasella::inritorno()) return;
    apriia();
    if (statoarchivio != 0) return; // reported by the opener
    // The typed text is converted to its stored form before the search, and the register is closed
    // before any message waits for the user.
    const EsitoRicerca registrato =
        protocolloregistrato(protocollomemorizzato(text7->text()), escludi);
    chiudiia();
    // A read that failed tells nothing of the protocol: the disk's error, and the box kept.
    if (riportaricerca(registrato, 6, 267)) {
        FuocoCasella::riporta(text7);
        return;
    }
    if (registrato.trovata()) {
        QApplication::beep();
        messaggio(QStringLiteral("Protocollo già registrato"), 48, QString());
        FuocoCasella::riporta(text7);
        return;
    }
    // Reached once the protocol is known to be free, so a refused one does not raise the print
    // warning as well.
    controllastampaia(testodatacasella(text1));
}

// Messages belong here and not in the key-by-key computation, which would repeat them during
// typing.
EsitoIva uscitacodiva(QLineEdit* codiva, const QLineEdit* imponibile, QLineEdit* importoiva) {
    if (FuocoCasella::inritorno()) return EsitoIva::Rifiutato;
    if (codiva->text().isEmpty()) {
        importoiva->clear();
        return EsitoIva::Vuoto;
    }
    // The VAT is computed again from the taxable amount now in its box, so an amount typed by hand
    // in an unlocked VAT box is replaced when the code box is left.
    const IvaRiga iva = ivadacodice(codiva->text(), valorecasella(imponibile), RegoleIva::Acquisto);
    if (iva.esito == EsitoIva::Rifiutato) {
        // A failed read tells nothing of the code: the disk's error instead of the beep.
        if (!riportaricerca({iva.stato}, 9, 237)) QApplication::beep();
        FuocoCasella::riporta(codiva);
        return iva.esito;
    }
    const QString titolo = QStringLiteral("CODICE IVA");
    if (iva.indetraibile > 0) messaggio(QStringLiteral("Iva indetraibile"), 64, titolo);
    // The description comes from the shared letturaciva, so no other lookup of a VAT code may be
    // placed between ivadacodice and this line.
    if (iva.esito == EsitoIva::AliquotaZero) messaggio(letturaciva.descrizione, 64, titolo);
    importoiva->setText(iva.iva == Importo() ? QString() : testocalcolato(iva.iva));
    return iva.esito;
}

void seguiimponibile(QLineEdit* imponibile, const QLineEdit* codiva, QLineEdit* importoiva,
                     std::function<void()> totali) {
    // Typed only once its box is unlocked.
    QObject::connect(importoiva, &QLineEdit::textEdited, importoiva, totali);
    // The connection above copies totali and this capture moves it. In the opposite order that
    // connection would receive an emptied function.
    const auto segui = [imponibile, codiva, importoiva, totali = std::move(totali)] {
        // Once the box has been unlocked its amount belongs to the user, and typing in the other
        // boxes refreshes the totals alone.
        if (importoiva->isReadOnly()) {
            const IvaRiga iva =
                ivadacodice(codiva->text(), valorecasella(imponibile), RegoleIva::Acquisto);
            // A code not known (yet) leaves the VAT shown: the box or the save refuses it.
            if (iva.esito != EsitoIva::Rifiutato)
                importoiva->setText(iva.iva == Importo() ? QString() : testocalcolato(iva.iva));
        }
        totali();
    };
    // textEdited fires for typing and not for setText, so amounts written by the program do not
    // set off another round.
    QObject::connect(imponibile, &QLineEdit::textEdited, importoiva, segui);
    QObject::connect(codiva, &QLineEdit::textEdited, importoiva, segui);
}

Importo valorecasella(const QLineEdit* casella) {
    return leggiimporto(casella->text()).value_or(Importo());
}

QString testocalcolato(Importo importo) {
    return testoimportocasella(importo);
}

// Without an account box c.conto stays null, and code that walks the row has to allow for that.
CaselleRiga creacaselleriga(QWidget* finestra, int riga, bool conto) {
    CaselleRiga c;
    if (conto) {
        c.conto = creacasella(finestra, "", 30);
        c.conto->setObjectName(nomecasella("controp", riga));
    }
    c.imponibile = creanumero(finestra, "", 7, 2, true);
    installaformatoimporto(c.imponibile);
    c.imponibile->setObjectName(nomecasella("imponibile", riga));
    c.codiva = creacasella(finestra, "", 5);
    c.codiva->setObjectName(nomecasella("codiva", riga));
    c.iva = creanumero(finestra, "", 7, 2, true);
    installaformatoimporto(c.iva);
    c.iva->setObjectName(nomecasella("importoiva", riga));
    casellagrigia(c.iva);
    c.iva->setFocusPolicy(Qt::ClickFocus); // outside the tab order until unlocked
    return c;
}

void disponiriga(QWidget* finestra, QGridLayout* griglia, int riga, const CaselleRiga& caselle) {
    const std::pair<const char*, QLineEdit*> titoli[] = {{"Conto", caselle.conto},
                                                         {"Imponibile", caselle.imponibile},
                                                         {"Codice iva", caselle.codiva},
                                                         {"Importo iva", caselle.iva}};
    int colonna = 0;
    for (auto [titolo, compagno] : titoli) {
        const QString testo = QString::fromLatin1(titolo);
        if (riga == 0)
            griglia->addWidget(creaetichetta(finestra, "", testo, compagno), 0, colonna);
        else
            compagno->setAccessibleName(testo + QStringLiteral(" riga ") +
                                        QString::number(riga + 1));
        griglia->addWidget(compagno, riga + 1, colonna);
        ++colonna;
    }
}

// An empty or unreadable box still adds a zero, so both lists keep one entry per box and row r
// stays at position r.
TotaliRighe totalicaselle(std::span<QLineEdit* const> imponibili, std::span<QLineEdit* const> iva) {
    std::vector<Importo> a, b;
    for (const QLineEdit* c : imponibili)
        a.push_back(valorecasella(c));
    for (const QLineEdit* c : iva)
        b.push_back(valorecasella(c));
    return totalirighe(a, b);
}

FatturaAcquisto fatturadacaselle(const CaselleAcquisto& c) {
    FatturaAcquisto f;
    f.dataregistrazione = testodatacasella(c.text1);
    f.numero = c.text2->text();
    f.datadocumento = testodatacasella(c.text3);
    f.fornitore = c.text5->text();
    f.protocollo = c.text7->text();
    f.totale = c.text6->text();
    // Stops at the shorter of the window's rows and the invoice's rows. The code and VAT columns
    // must be at least as long as the taxable column, while the account column may be shorter or
    // hold nulls.
    for (size_t r = 0; r < c.imponibile.size() && r < f.righe.size(); ++r)
        f.righe[r] = {r < c.controp.size() && c.controp[r] ? c.controp[r]->text() : QString(),
                      c.imponibile[r]->text(), c.codiva[r]->text(), c.importoiva[r]->text()};
    return f;
}

QLineEdit* casellacampo(const CaselleAcquisto& c, CampoAcquisto campo, int riga) {
    // A negative row becomes a huge unsigned value, so it fails the bound in dellariga and gives
    // null like a row past the end.
    const auto i = static_cast<size_t>(riga);
    const auto dellariga = [i](std::span<QLineEdit* const> colonna) {
        return i < colonna.size() ? colonna[i] : nullptr;
    };
    switch (campo) {
    case CampoAcquisto::DataRegistrazione:
        return c.text1;
    case CampoAcquisto::DataDocumento:
        return c.text3;
    case CampoAcquisto::Fornitore:
        return c.text5;
    case CampoAcquisto::Protocollo:
        return c.text7;
    case CampoAcquisto::Totale:
        return c.text6;
    case CampoAcquisto::Conto:
        return dellariga(c.controp);
    case CampoAcquisto::Imponibile:
        return dellariga(c.imponibile);
    case CampoAcquisto::CodiceIva:
        return dellariga(c.codiva);
    case CampoAcquisto::Nessuno:
        break;
    }
    return nullptr;
}

bool fuocotestata(const CaselleAcquisto& c, QObject* casella, bool entra, bool& mantienidata) {
    if (casella == c.text1) {
        // The flag is read and cleared in one step, and only on entry: leaving the box does not
        // use it up. When it was set, neither branch runs and the date stays as shown.
        if (entra && !std::exchange(mantienidata, false))
            c.text1->setText(mascheradata);
        else if (!entra)
            uscitadataregistrazione(c.text1);
    } else if (casella == c.text3) {
        // The default arguments apply here and for the protocol: the date is emptied on entry and
        // no registration is excluded. A window that needs otherwise has to call those functions
        // itself.
        entra ? entratadatadocumento(c.text3) : uscitadatadocumento(c.text3, c.text1);
    } else if (casella == c.text7) {
        entra ? entrataprotocollo(c.text7) : uscitaprotocollo(c.text7, c.text1);
    } else {
        return false;
    }
    return true;
}
