// The window "Annullamento voce del piano dei conti" and its confirmation anpc1: deletes one
// chart entry that nothing uses.
#pragma once

#include <QDialog>

class CasellaNome;
class QLabel;
class QLineEdit;
class QPushButton;

class anpc : public QDialog {
    Q_OBJECT
public:
    explicit anpc(QWidget* parent = nullptr);
    ~anpc() override;

    QLineEdit* text1;
    QPushButton* command1; // "&Elimina"
    QPushButton* Command2; // "&Annulla"
    CasellaNome* casella1;

protected:
    void done(int risultato) override;

private:
    void controlla();
    void elimina();

    QString rifiutato_; // the predefined name the focus check has just refused
};

class anpc1 : public QDialog {
    Q_OBJECT
public:
    explicit anpc1(const QString& nome, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QPushButton* command1; // "OK"
    QPushButton* Command2; // "&Annulla"
};
