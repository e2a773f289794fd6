/*
 * Looks up Qt's dialog texts in a fixed table and gives back the Italian for an exact match of
 * context and source text. Anything else gets a null string, which Qt takes as no translation and
 * passes on to the next installed translator.
 */
#include "mainwindow/traduzioni.h"

#include <cstring>

namespace {

// contesto is the Qt class name and testo the English source; both must match what Qt asks for
// byte for byte, or the entry is not found.
struct Traduzione {
    const char* contesto;
    const char* testo;
    const char* italiano;
};

// The file dialog's kind of entry and the printer dialog's options and their properties.
constexpr Traduzione traduzioni[] = {
    {"QAbstractFileIconProvider", "Folder", "Cartella"},
    {"QAbstractFileIconProvider", "Drive", "Unità"},
    {"QPrintSettingsOutput", "Pages", "Pagine"},
    {"QPrintSettingsOutput", "Double Sided Printing", "Stampa fronte/retro"},
    {"QPrintSettingsOutput", "Off", "No"},
    {"QPrintSettingsOutput", "Long side binding", "Rilegatura sul lato lungo"},
    {"QPrintSettingsOutput", "Short side binding", "Rilegatura sul lato corto"},
    {"QPrintSettingsOutput",
     "Specify pages or ranges separated by commas. Ranges are specified by two numbers "
     "separated by a hyphen. E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
     "Indicare le pagine o gli intervalli separati da virgole. Un intervallo è dato da due "
     "numeri separati da un trattino. Ad esempio 3,5-7,9 stampa le pagine 3, 5, 6, 7 e 9."},
    {"QPrintPropertiesWidget", "Advanced", "Avanzate"},
    {"QPrintPropertiesWidget", "There are conflicts in some options. Please fix them.",
     "Alcune opzioni sono in conflitto: correggerle."},
};

} // namespace

QString TraduzioniDialoghi::translate(const char* contesto, const char* testo, const char*,
                                      int) const {
    // strcmp must not be given a null pointer.
    if (!contesto || !testo) return {};
    for (const Traduzione& t : traduzioni)
        if (std::strcmp(t.contesto, contesto) == 0 && std::strcmp(t.testo, testo) == 0)
            return QString::fromUtf8(t.italiano);
    return {};
}
