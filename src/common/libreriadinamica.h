// Libraries that only a few windows use (the backup's zip archives, the spreadsheet's workbooks,
// the spooler's answers to a print), loaded when first called instead of at start: each brings
// dependencies of its own, among them a cryptography library, whose loading and relocation cost
// every start of the program.
//
// The program is not linked against them: their functions are defined in this folder with the
// libraries' own declarations, and each definition calls the library's function through
// TARVO_INOLTRA. When the library cannot be loaded the call returns the failure value given to
// the macro, which the callers already handle as a failed open or save.
#pragma once

#include <string>

class LibreriaDinamica {
public:
    // `nome` is the library's soname, as the build found it.
    explicit constexpr LibreriaDinamica(const char* nome) : nome_(nome) {}

    // The library's function of that name, nullptr when the library or the function is missing.
    template <typename Funzione> Funzione* cerca(const char* funzione) const {
        return reinterpret_cast<Funzione*>(simbolo(funzione));
    }

    // Why the library could not be loaded, in the loader's words (the file and the reason);
    // empty when it is loaded.
    std::string motivo() const;
    // Whether it could not be loaded because no file of its name is found: not when one is
    // found that cannot be read or is no library, nor when a library it needs is missing.
    bool assente() const;

private:
    void* simbolo(const char* funzione) const;

    const char* nome_;
};

// The body of a function of `libreria` defined in our code: calls the library's own `nome` with
// the arguments, or returns `errore` (nothing for a void function) when it cannot be loaded.
#define TARVO_INOLTRA(libreria, nome, errore, ...)                                                 \
    static auto* const funzione = (libreria).cerca<decltype(::nome)>(#nome);                       \
    if (!funzione) return errore;                                                                  \
    return funzione(__VA_ARGS__)
