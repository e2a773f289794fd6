// The modal list that an F5 lookup shows: Enter or a double click answers the chosen line in
// risultatoricerca (every "&&" back to "&"), Esc or closing answers "".
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QVBoxLayout;

// A list line as the answer: "&&" back to "&".
QString rispostaricerca(const QString& riga);

class ListaRicerca : public QDialog {
    Q_OBJECT
public:
    QListWidget* List1;

protected:
    ListaRicerca(const char* nome, QWidget* parent);
    // The lines shown with the first chosen; risultatoricerca is emptied.
    void riempi(const QStringList& righe);
    QVBoxLayout* disposizione() const { return disposizione_; }
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void scegli();
    QVBoxLayout* disposizione_;
};
