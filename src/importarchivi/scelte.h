// What both import windows do to choose the target: the company and year lists, the company's
// password, and their refusals and questions.
#pragma once

#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QComboBox;
class QWidget;

namespace importa {

// The names of a company register's name index, in its order.
void elencaaziende(int32_t handle, QComboBox* lista);
// Opens the company register of cartella (ending with "/") in handle and lists its companies.
// A folder with no register, or an empty one, is no archive failure: "Nella cartella <cartella>
// non c'è " and seguito, which says what to do, are told. False when nothing is listed.
bool elencaaziendecartella(const QString& cartella, int32_t& handle, QComboBox* lista,
                           const QString& seguito);
// The companies of the program's folder, in hdataz, none chosen. A folder where the accounting
// program has made no company yet says so and what to do first. False when there is no company
// to import into.
bool elencaaziendedestinazione(QComboBox* lista);
// The code of the company of that name; "" when it cannot be read (reported at (5, 3, 1294)).
QString codicedinome(int32_t handle, const QString& nome);
// The years 1990 to 2050 whose marker "ct" opens in the folder: the current year chosen when
// listed, else the latest.
void elencaanni(const QString& cartella, const QString& codice, QComboBox* anni);

// The company password as typed, nullopt when the user gave up; tests put a hook in its place.
inline std::function<std::optional<QString>()> chiedipassword;
// True when the company codiceazienda of hdataz has no password or the one typed is its own;
// a wrong one says so. A company record that cannot be read is reported (5, 3, 1294) and
// answers false.
bool passwordaccettata(QWidget* genitore);

// A beep and the refusal with the exclamation icon.
void rifiuta(const QString& testo);
// The question that ends the program (Yes/No, No the default): true on Yes.
bool confermauscita(const QString& testo);

} // namespace importa
