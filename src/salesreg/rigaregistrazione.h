// The fixed-column line of one row of a VAT register, as the revision chooser and the
// registration browser list it, and the lists of either register.
#pragma once

#include <QString>
#include <QStringList>

struct RecIa;
struct RecIv;

enum class Registro { Acquisti, Vendite };

// Columns, counted from 1: registration date 1-10, number up to 18, document date 20-29,
// description 33-62, taxable from 63 (10 characters in sales lines, 11 in purchase lines),
// VAT code, VAT amount and other amount in 11-character columns, the eight-digit registration
// number as the last eight characters. An "&" is shown doubled, as a list item needs it. The
// browser lays purchase lines out with the sales lines' 10-character taxable column.
QString rigaregistrazione(const RecIa& riga, int larghezzaimponibile = 11);
QString rigaregistrazione(const RecIv& riga);

// The lines of every row of the register from the registration date dalla (yyyymmdd; empty:
// from the first), in the order of registration date and number. Opens and closes the
// register; a failed read ends the list.
QStringList elencoregistrazioni(Registro registro, const QString& dalla = QString(),
                                int larghezzaacquisti = 11);
