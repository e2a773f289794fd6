// The system's standard dialogs (colour, file, folder, font, printer) behind one replaceable
// service, so that every window asks them the same way and tests answer them without a person.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QPrinter;
class QWidget;

// What a file dialog shows: its title, the folder it starts in, the name filter ("Backup
// (*.zip)", several separated by ";;") and the suffix a typed name without one receives.
struct RichiestaFile {
    QString titolo;
    QString cartella;
    QString filtro;
    QString suffisso;
};

class Dialoghi {
public:
    virtual ~Dialoghi() = default;
    // Each answers nothing, an empty path or false when the user cancels. A null parent
    // stands for the active window.
    virtual std::optional<QColor> colore(QWidget* genitore, const QColor& iniziale);
    virtual QString apri(QWidget* genitore, const RichiestaFile& richiesta);
    virtual QString salva(QWidget* genitore, const RichiestaFile& richiesta);
    virtual QString cartella(QWidget* genitore, const QString& titolo, const QString& iniziale);
    virtual std::optional<QFont> carattere(QWidget* genitore, const QFont& iniziale);
    // The printer dialog on the printer given; true when confirmed, the printer set up.
    virtual bool stampante(QWidget* genitore, QPrinter& stampante);
};

// The dialogs in use: Qt's own unless another set was installed.
Dialoghi& dialoghi();
// Installs a set of dialogs, not owned; nullptr restores Qt's own.
void impostadialoghi(Dialoghi* altri);
