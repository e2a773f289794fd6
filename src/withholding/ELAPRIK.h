// "Apri comunicazione": the saved certifications by name, for "Apri". Answers in valorepassato
// the name chosen, or an empty text for "Annulla" (the close box leaves what the caller put).
#pragma once

#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

class ELAPRIK : public QDialog {
    Q_OBJECT
public:
    explicit ELAPRIK(QWidget* parent = nullptr);

    // "" when the saved certifications are listed; else why not, and the window is not to be
    // shown.
    const QString& errore() const { return errore_; }

    QListWidget* List1;
    QPushButton* command51;
    QPushButton* command52;

private:
    void scegli();
    QString errore_;
};
