// The registration of one imported row as a client (RCLIENTE) or a supplier (regforn): the row
// comes in through rigaimportazione, the account goes into "pc" under a code of counter "conto".
#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QWidget;

class RegistrazioneImportata : public QDialog {
    Q_OBJECT
public:
    explicit RegistrazioneImportata(bool fornitore, QWidget* parent = nullptr);

    // True once an account was written.
    bool registrato() const { return registrato_; }

    QTabWidget* TabPro1 = nullptr;
    QLineEdit *text1 = nullptr, *text2 = nullptr, *text3 = nullptr, *text5 = nullptr,
              *text6 = nullptr, *text4 = nullptr, *TEXT7 = nullptr, *text9 = nullptr,
              *text13 = nullptr, *text14 = nullptr, *text30 = nullptr;
    QLineEdit *text201 = nullptr, *text202 = nullptr, *text203 = nullptr;
    QTextEdit* RichTextBox1 = nullptr;
    QComboBox* combo1 = nullptr;
    QPushButton *command1 = nullptr, *Command2 = nullptr, *XPButton205 = nullptr;
    QPushButton *XPButton201 = nullptr, *XPButton202 = nullptr, *XPButton203 = nullptr,
                *XPButton204 = nullptr;

    void registra();
    void annulla();
    void termina();
    // Fills the payment terms again, no term chosen (the opening of the list).
    void riempipagamenti();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    void reject() override;

private:
    void caricapagamenti();
    void sceglipredefinito();
    bool giaregistrato(const QString& nome);
    bool uscitanome();
    bool uscitadata();
    void fontecolore();

    bool fornitore_;
    bool registrato_ = false;
    bool chiusuraprogramma_ = false;
};
