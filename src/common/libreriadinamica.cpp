#include "common/libreriadinamica.h"

#include <cstdio>
#include <dlfcn.h>
#include <map>
#include <mutex>
#include <string>

void* LibreriaDinamica::simbolo(const char* funzione) const {
    // One handle for each library for the whole run; a library that cannot be loaded is tried
    // once and then reported missing at every call.
    static std::mutex guardia;
    static std::map<std::string, void*> aperte;
    void* handle = nullptr;
    {
        const std::lock_guard<std::mutex> chiave(guardia);
        const auto trovata = aperte.find(nome_);
        if (trovata != aperte.end()) {
            handle = trovata->second;
        } else {
            handle = dlopen(nome_, RTLD_NOW | RTLD_LOCAL);
            if (!handle) std::fprintf(stderr, "%s\n", dlerror());
            aperte.emplace(nome_, handle);
        }
    }
    return handle ? dlsym(handle, funzione) : nullptr;
}
