// The modal list that an F5 lookup shows: Enter or a double click answers the chosen line in
// risultatoricerca (every "&&" back to "&"), Esc or closing answers "". A lookup with nothing to
// list is not shown: a message says what is missing and where it is registered.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class QLineEdit;
class QListWidget;
class QVBoxLayout;

// A list line as the answer: "&&" back to "&".
QString rispostaricerca(const QString& riga);

// What an empty lookup says: `voce` is what is missing ("nessun conto"), `dove` where it is
// registered ("i conti si registrano da ..."); `testo` the text typed before F5.
QString messaggioricercavuota(const QString& voce, const QString& dove, const QString& testo);

// The F5 lookup of a box: its text is the key (chiavericerca) and the box is empty while mostra
// runs the lookup; then the box holds the answer (risultatoricerca), or its text again when
// mostra answers that there was nothing to list.
void ricercadacasella(QLineEdit* casella, const std::function<bool()>& mostra);

class ListaRicerca : public QDialog {
    Q_OBJECT
public:
    QListWidget* List1;

    int exec() override;
    // Whether the lookup had anything to list: one that found nothing leaves the box as it was.
    bool elencata() const;

protected:
    // titolo says what it lists, for the window manager's title bar and task list.
    ListaRicerca(const char* nome, const QString& titolo, QWidget* parent);
    // The lines shown with the first chosen; risultatoricerca is emptied. vuota is what the
    // lookup says when there are none.
    void riempi(const QStringList& righe, const QString& vuota);
    QVBoxLayout* disposizione() const { return disposizione_; }
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void scegli();
    QVBoxLayout* disposizione_;
    QString vuota_;
};
