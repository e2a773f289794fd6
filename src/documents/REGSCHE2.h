// Document schemas: named lists of up to 50 description lines in the installation archive
// "shh", kept by REGSCHE2 and loaded into a document through the chooser VISSH2.
#pragma once

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

inline constexpr int righeschema = 50;

// The names of every schema in key order; none when "shh" cannot be read.
QStringList nomischemi();
// The lines of the schema (its non-empty slots 0 to 49, in order); trovato tells whether the
// name has a schema.
QStringList leggischema(const QString& nome, bool* trovato = nullptr);
// Writes the schema under the name, adding it or replacing the one of that name. A failure (a
// missing archive among them) is reported: false, nothing saved.
bool registraschema(const QString& nome, const QStringList& righe);
// Deletes the schema of that name; a name without one deletes nothing and is not reported.
// false on any other failure, reported.
bool eliminaschema(const QString& nome);

class REGSCHE2 : public QWidget {
    Q_OBJECT
public:
    explicit REGSCHE2(QWidget* parent = nullptr);
    QComboBox* combo1;
    QListWidget* List1;
    QLineEdit* text1;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;
    QPushButton* Command5;
    QPushButton* Command4;

    void caricaschema(); // combo1 left
    void inserisci();
    void eliminariga();
    void registra();
    void eliminaschema();

protected:
    bool eventFilter(QObject* oggetto, QEvent* evento) override;

private:
    void caricanomi();
};
