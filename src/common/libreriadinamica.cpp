#include "common/libreriadinamica.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

namespace {

struct Caricata {
    void* handle = nullptr;
    std::string errore; // the loader's, when it could not be loaded
};

std::mutex guardia;

// One handle for each library for the whole run; a library that cannot be loaded is tried once
// and then reported missing at every call.
Caricata caricata(const char* nome) {
    static std::map<std::string, Caricata> aperte;
    const std::lock_guard<std::mutex> chiave(guardia);
    auto trovata = aperte.find(nome);
    if (trovata == aperte.end()) {
        Caricata nuova;
        nuova.handle = dlopen(nome, RTLD_NOW | RTLD_LOCAL);
        if (!nuova.handle) {
            const char* errore = dlerror();
            nuova.errore = errore ? errore : nome;
            std::fprintf(stderr, "%s\n", nuova.errore.c_str());
        }
        trovata = aperte.emplace(nome, std::move(nuova)).first;
    }
    return trovata->second;
}

} // namespace

void* LibreriaDinamica::simbolo(const char* funzione) const {
    void* handle = caricata(nome_).handle;
    return handle ? dlsym(handle, funzione) : nullptr;
}

std::string LibreriaDinamica::motivo() const {
    return caricata(nome_).errore;
}

bool LibreriaDinamica::assente() const {
    // The loader says "<name>: cannot open shared object file: <the system's words for no such
    // file>" of the name asked for; a library it needs that is missing names that one instead.
    const std::string errore = motivo();
    const std::string inizio = std::string(nome_) + ": ";
    const std::string fine = std::string(": ") + std::strerror(ENOENT);
    return !errore.empty() && errore.starts_with(inizio) && errore.ends_with(fine);
}
