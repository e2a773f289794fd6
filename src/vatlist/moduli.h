// The entry forms of pages 7 to 9 of the communication window: the operations with residents
// without invoice, with non-residents, and the purchases from non-residents, typed one row at
// a time under their lists.
#pragma once

#include "vatlist/datielenco.h"

#include <QObject>
#include <array>
#include <optional>

class QComboBox;
class QEvent;
class QGridLayout;
class QLineEdit;
class QWidget;

// Page 7.
struct ModuloResidenti {
    QLineEdit *Text700 = nullptr, *Text702 = nullptr, *Text703 = nullptr, *Text705 = nullptr;
};

// Pages 8 and 9: anagrafe[0..10] are Text801..Text811 (Text901..Text911); Text920 only on
// page 9.
struct ModuloNonResidenti {
    std::array<QLineEdit*, 11> anagrafe{};
    QLineEdit* Text920 = nullptr;
    QLineEdit* numero = nullptr;     // text812, Text912
    QLineEdit* imponibile = nullptr; // Text813, Text913
    QLineEdit* imposta = nullptr;    // Text814, Text914
};

// A box left, or entered, by the user: moving to another window (a message, a lookup) and back
// is neither.
bool casellalasciata(QEvent* evento);
bool casellaentrata(QEvent* evento);

// The boxes of a form laid in griglia, in the tab order of their columns.
ModuloResidenti creamoduloresidenti(QWidget* pagina, QGridLayout* griglia);
ModuloNonResidenti creamodulononresidenti(QWidget* pagina, QGridLayout* griglia, bool acquisti);

// An amount box of pages 8 and 9 and of the insert dialogs: whole euros shown with the
// thousands point (a leading minus when consegno), read as digits ("" when empty).
QLineEdit* importomigliaia(QWidget* pagina, const char* nome, bool consegno = true);
QString cifreimporto(const QLineEdit* casella);
// A date box that takes the working year's empty date at every entry.
QLineEdit* dataoperazione(QWidget* pagina, const char* nome);

// The row of a form, after its checks (each tells the user and puts the focus where it goes);
// nullopt when one fails. noleggio is the rental choice's text (page 7 and 8).
std::optional<RigaOperazione> rigaresidenti(const ModuloResidenti& m, const QString& noleggio);
std::optional<RigaOperazione> riganonresidenti(const ModuloNonResidenti& m, bool acquisti,
                                               const QString& noleggio);
// Empties the form after an add; the focus to its first box.
void svuotamodulo(const ModuloResidenti& m);
void svuotamodulo(const ModuloNonResidenti& m);
