// A name box: a text box where the user types the name of a chart entry. It shows the F5 hint
// in the status line while it has the focus, opens the lookup list of its kind on F5 and,
// with the parameter "Completamento automatico descrizioni", completes the name while typing.
#pragma once

#include "common/allauscita.h"
#include "tables/ricerca.h"

#include <QObject>
#include <QString>

class QLineEdit;

// A box's text and selection, as the type-ahead sees them.
struct TestoCasella {
    QString testo;
    int inizio = 0;    // selection start, or the insertion point
    int lunghezza = 0; // selection length
};

// One typed character (its code: 8 Backspace, 9 Tab, 13 Enter, others as typed) through the
// type-ahead. True when the character was consumed and casella holds the text and selection
// to show; false when the box processes the key itself. The search for a name that begins with
// the text stops at the first name past those that begin with it (as typed, capitalised or in
// small letters); a box of one kind reads only its kind's letter of the kind-name index 58.
// The kind-then-name variant looks at one entry after the exact read (clients or suppliers
// only).
bool completadescrizione(TestoCasella& casella, int carattere, GenereNome genere,
                         bool indicetiponome = false);

// Once the box or its window is being deleted, the box does nothing more: it loses the focus
// then without a leave (uscita), as the window's own slots are gone.
class CasellaNome : public FiltroControllo {
    Q_OBJECT
public:
    CasellaNome(QLineEdit* casella, GenereNome genere);

    void impostagenere(GenereNome genere) { genere_ = genere; }
    GenereNome genere() const { return genere_; }
    void impostaindicetiponome(bool attivo) { indicetiponome_ = attivo; }
    // Esc typed in the box closes its window.
    void impostachiudeconesc(bool attivo) { chiudeconesc_ = attivo; }
    // Enter runs the focus-leave handling (uscita) before the type-ahead.
    void impostainviouscita(bool attivo) { inviouscita_ = attivo; }
    // The name chosen with F5 is checked at once: uscita follows ricercafatta.
    void impostaconvalidaimmediata(bool attivo) { convalidaimmediata_ = attivo; }
    // The boxes that show no hint on entry, or leave the status line as it is on leaving.
    void impostasuggerimento(bool entrando, bool uscendo) {
        suggerimentoentrata_ = entrando;
        suggerimentouscita_ = uscendo;
    }

    // F5: the box's text to chiavericerca, the box emptied, the list shown modally, the answer
    // written into the box; then ricercafatta.
    void apriricerca();

signals:
    void entrata();      // the box got the focus
    void uscita();       // the box lost the focus (after the status line was cleared)
    void ricercafatta(); // the answer of an F5 lookup is in the box

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    QLineEdit* casella_;
    GenereNome genere_;
    bool indicetiponome_ = false;
    bool chiudeconesc_ = false;
    bool inviouscita_ = false;
    bool convalidaimmediata_ = false;
    bool suggerimentoentrata_ = true;
    bool suggerimentouscita_ = true;
    bool altrafinestra_ = false; // the focus went to another window (a lookup, a message)
};
