/*
 * Fills the popup menus from constant tables and carries out the chosen entry by its key, which
 * must be spelled alike in the tables and in the dispatch. Editing keys go to the control with the
 * focus, whereas the font and print entries of the notes work on the pane that riquadronote
 * selects. Sheet keys pass a check of their form before comandofoglio takes them and opens a
 * window or changes the open sheet.
 */
#include "mainwindow/popup.h"

#include "common/archivi.h"
#include "common/menupopup.h"
#include "common/rec_param.h"
#include "common/shared.h"
#include "mainwindow/MDIForm1.h"
#include "mainwindow/finestre.h"
#include "mainwindow/pulsanti.h"
#include "office/Foglio.h"
#include "office/operazioni.h"
#include "printing/ANTEP.h"

#include <QFontDialog>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <optional>

namespace {

struct VocePopup {
    const char* didascalia; // nullptr: a separator
    const char* chiave;
};

constexpr VocePopup modifica[] = {
    {"Taglia", "popa"}, {"Copia", "popb"},           {"Incolla", "popc"},
    {nullptr, nullptr}, {"Seleziona tutto", "popd"},
};

// The last letter carries meaning: comandofoglio turns a to d and e to h into operation numbers 1
// to 4, so a key must stay with its caption. The letters j, k and q have no entry, and
// eseguivocepopup refuses them.
constexpr VocePopup foglio[] = {
    {"Inserisci cella (sposta a destra)", "pop3a"},
    {"Inserisci cella (sposta in basso)", "pop3b"},
    {"Inserisci riga", "pop3c"},
    {"Inserisci colonna", "pop3d"},
    {nullptr, nullptr},
    {"Elimina cella (sposta a sinistra)", "pop3e"},
    {"Elimina cella (sposta in alto)", "pop3f"},
    {"Elimina riga", "pop3g"},
    {"Elimina colonna", "pop3h"},
    {nullptr, nullptr},
    {"Altezza riga", "pop3i"},
    {"Larghezza colonna", "pop3l"},
    {"Larghezza colonna automatica", "pop3m"},
    {nullptr, nullptr},
    {"Formato numero", "pop3n"},
    {"Ordinamento", "pop3o"},
    {"Somma automatica", "pop3p"},
    {nullptr, nullptr},
    {"Impostazioni stampa", "pop3r"},
};

constexpr VocePopup note[] = {
    {"Taglia", "pop7a"}, {"Copia", "pop7b"}, {"Incolla", "pop7c"}, {"Seleziona tutto", "pop7d"},
    {nullptr, nullptr},  {"Font", "pop7e"},  {"Stampa", "pop7f"},  {"Parametri", "pop7g"},
};

template <size_t N>
void aggiungi(MenuPopup* controllo, const char* nome, const VocePopup (&voci)[N]) {
    const QString menu = QString::fromLatin1(nome);
    controllo->aggiungimenu(menu);
    for (const VocePopup& v : voci) {
        if (!v.didascalia)
            controllo->aggiungiseparatore(menu);
        else
            controllo->aggiungivoce(menu, QString::fromUtf8(v.didascalia),
                                    QString::fromLatin1(v.chiave));
    }
}

QTableWidget* sheet() {
    Foglio* f = foglioaperto();
    return f ? f->F1Book1 : nullptr;
}

// One value of an attribute over the selection, or none when it mixes several.
template <typename T, typename Leggi>
std::optional<T> unico(const QTextCursor& cursore, Leggi leggi) {
    if (!cursore.hasSelection()) return leggi(cursore.charFormat());
    const int inizio = cursore.selectionStart(), fine = cursore.selectionEnd();
    std::optional<T> valore;
    QTextBlock blocco = cursore.document()->findBlock(inizio);
    for (; blocco.isValid() && blocco.position() < fine; blocco = blocco.next()) {
        for (auto it = blocco.begin(); !it.atEnd(); ++it) {
            const QTextFragment pezzo = it.fragment();
            // Fragments that only touch the selection are skipped. With a selection from 5 to 10,
            // one at 2 of length 3 ends at 5 and is left out, while one at 4 of length 3 counts.
            if (pezzo.position() + pezzo.length() <= inizio || pezzo.position() >= fine) continue;
            const T letto = leggi(pezzo.charFormat());
            if (valore && *valore != letto) return std::nullopt;
            valore = letto;
        }
    }
    // Still empty when the selection covers no text fragment, such as a lone paragraph break;
    // caratterenote treats that like mixed values.
    return valore;
}

void stampanote(QTextEdit* riquadro) {
    Superficie& s = antep().superficie();
    s.impostamargini(Margine::Sinistro, marginesinistro);
    s.impostamargini(Margine::Alto, marginealto);
    s.impostaorientamento(letturaparam.pg_orientamento);
    s.impostaanteprima(false);
    // Named by the window of the notes.
    const QWidget* finestra = riquadro;
    while (finestra->windowTitle().isEmpty() && finestra->parentWidget())
        finestra = finestra->parentWidget();
    s.iniziadocumento(finestra->windowTitle());
    s.scrivirtf(riquadro->toHtml());
    s.chiudidocumento();
}

// The parameter is compared as a number after trimming, so " 1", "01" and "1.0" open PARNOTE1 just
// like an empty one. Text that is no number, or another number such as 3, opens nothing.
void parametrinote() {
    const QString parametro = letturaparam.pg_notes.trimmed();
    bool numero = false;
    const double valore = parametro.toDouble(&numero);
    if (parametro.isEmpty() || (numero && valore == 1.0))
        aprifinestra(QStringLiteral("PARNOTE1"));
    else if (numero && valore == 2.0)
        aprifinestra(QStringLiteral("PARNOTE2"));
}

QFontDialog* dialogocarattere() {
    MDIForm1* principale = MDIForm1::istanza();
    return principale ? principale->dialogocarattere() : nullptr;
}

// Needs a key of at least five characters, since position 4 is read before anything else. The
// entries that open a window come first and return, so they do not depend on an open sheet here.
void comandofoglio(const QString& chiave) {
    const QChar lettera = chiave.at(4);
    if (chiave == u"pop3i" || chiave == u"pop3l") {
        // Set before fogliod1 opens, to tell the row height (1) from the column width (2), which
        // share this window.
        tipodimensionefoglio = chiave == u"pop3i" ? 1 : 2;
        aprifinestra(QStringLiteral("fogliod1"));
        return;
    }
    if (chiave == u"pop3n") return void(aprifinestra(QStringLiteral("fogliod2")));
    if (chiave == u"pop3o") return void(aprifinestra(QStringLiteral("fogliod3")));
    if (chiave == u"pop3r") return void(aprifinestra(QStringLiteral("FOGLIO2")));
    QTableWidget* f = sheet();
    if (!f) return;
    // The letter's distance from the start of its group, plus 1, is the operation: "pop3c" gives
    // 'c' - 'a' + 1 = 3, and "pop3h" gives 'h' - 'e' + 1 = 4.
    if (lettera >= u'a' && lettera <= u'd') inseriscicelle(*f, lettera.unicode() - u'a' + 1);
    if (lettera >= u'e' && lettera <= u'h') eliminacelle(*f, lettera.unicode() - u'e' + 1);
    if (chiave == u"pop3m") larghezzaautomatica(*f);
    if (chiave == u"pop3p") inseriscisomma(*f);
}

} // namespace

void costruiscimenupopup(MenuPopup* controllo) {
    aggiungi(controllo, "PopMenu1", modifica);
    aggiungi(controllo, "PopMenu3", foglio);
    aggiungi(controllo, "PopMenu7", note);
}

// Values 1 and 2 are the two panes of NOTES, 3 is RichTextBox1 of NOTES2. A closed window is not
// opened for the purpose, so callers must test for nullptr.
QTextEdit* riquadronotes() {
    const char* finestra = riquadronote == 3 ? "NOTES2" : "NOTES";
    const char* riquadro = riquadronote == 2 ? "RichTextBox2" : "RichTextBox1";
    if (riquadronote < 1 || riquadronote > 3) return nullptr;
    QWidget* w = finestraaperta(QString::fromLatin1(finestra));
    return w ? w->findChild<QTextEdit*>(QString::fromLatin1(riquadro)) : nullptr;
}

// An attribute that varies within the selection keeps the dialog's last value and is then applied
// to all of it: with text partly bold and a dialog last left at bold, the whole selection turns
// bold. The colour travels beside the font in the dialog's property "colore".
void caratterenote(QTextEdit* riquadro, QFontDialog* dialogo) {
    if (!riquadro || !dialogo) return;
    const QTextCursor cursore = riquadro->textCursor();
    QFont carattere = dialogo->currentFont();
    QColor colore = dialogo->property("colore").value<QColor>();
    using F = QTextCharFormat;
    if (auto v = unico<QString>(cursore, [](const F& f) { return f.font().family(); }))
        carattere.setFamily(*v);
    // A font sized in pixels answers -1 here, which setPointSizeF would reject.
    if (auto v = unico<double>(cursore, [](const F& f) { return f.font().pointSizeF(); });
        v && *v > 0)
        carattere.setPointSizeF(*v);
    if (auto v = unico<bool>(cursore, [](const F& f) { return f.font().bold(); }))
        carattere.setBold(*v);
    if (auto v = unico<bool>(cursore, [](const F& f) { return f.font().italic(); }))
        carattere.setItalic(*v);
    if (auto v = unico<bool>(cursore, [](const F& f) { return f.font().strikeOut(); }))
        carattere.setStrikeOut(*v);
    if (auto v = unico<bool>(cursore, [](const F& f) { return f.font().underline(); }))
        carattere.setUnderline(*v);
    if (auto v = unico<QRgb>(cursore, [](const F& f) { return f.foreground().color().rgba(); }))
        colore = QColor::fromRgba(*v);
    carattere.setStyleName(QString()); // the dialog would take a style name over weight and slant
    dialogo->setCurrentFont(carattere);
    dialogo->setProperty("colore", colore);
    dialogo->exec();
    // The choice goes to the selection whether the dialog was confirmed or not.
    const QFont scelto = dialogo->currentFont();
    F formato;
    formato.setFontFamilies({scelto.family()});
    if (scelto.pointSizeF() > 0) formato.setFontPointSize(scelto.pointSizeF());
    formato.setFontWeight(scelto.bold() ? QFont::Bold : QFont::Normal);
    formato.setFontItalic(scelto.italic());
    formato.setFontStrikeOut(scelto.strikeOut());
    formato.setFontUnderline(scelto.underline());
    formato.setForeground(colore.isValid() ? colore : QColor(Qt::black));
    // textCursor gives a copy, so the pane takes the changed cursor only through setTextCursor.
    // The merge touches just the properties set above and leaves the others in place.
    QTextCursor applica = riquadro->textCursor();
    applica.mergeCharFormat(formato);
    riquadro->setTextCursor(applica);
}

void eseguivocepopup(const QString& chiave) {
    static const struct {
        const char* chiave;
        Modifica comando;
    } modifiche[] = {{"popa", Modifica::Taglia},   {"popb", Modifica::Copia},
                     {"popc", Modifica::Incolla},  {"popd", Modifica::SelezionaTutto},
                     {"pop7a", Modifica::Taglia},  {"pop7b", Modifica::Copia},
                     {"pop7c", Modifica::Incolla}, {"pop7d", Modifica::SelezionaTutto}};
    // The a to d keys of the edit and notes menus share these commands, and both act on what
    // controllofocus answers, not on riquadronote's pane.
    for (const auto& m : modifiche) {
        if (chiave == QLatin1String(m.chiave)) {
            eseguimodifica(controllofocus(), m.comando);
            return;
        }
    }
    if (chiave == u"pop7e") return caratterenote(riquadronotes(), dialogocarattere());
    if (chiave == u"pop7f") {
        if (QTextEdit* riquadro = riquadronotes()) stampanote(riquadro);
        return;
    }
    if (chiave == u"pop7g") return parametrinote();
    // Lets through exactly five characters ending in a letter of the sheet table, so comandofoglio
    // can read position 4; "pop3" alone or "pop3q" is dropped.
    if (chiave.size() == 5 && chiave.startsWith(u"pop3") && chiave.at(4) >= u'a' &&
        chiave.at(4) <= u'r' && chiave.at(4) != u'j' && chiave.at(4) != u'k' &&
        chiave.at(4) != u'q')
        comandofoglio(chiave);
}
