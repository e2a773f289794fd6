#include "support/sistemafile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace sistemafile {

namespace {

GuastoRinomina guasto;

struct Sorvegliata {
    std::string cartella; // real path; empty: none followed
    std::map<std::string, ino_t> voci;
    std::map<ino_t, std::string> contenuti;
    std::vector<Immagine> immagini;
};
Sorvegliata sorvegliata;
bool dentro = false; // the layer's own calls are not followed

std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::map<std::string, ino_t> elenco(const std::string& cartella) {
    std::map<std::string, ino_t> voci;
    if (DIR* d = opendir(cartella.c_str())) {
        while (const dirent* e = readdir(d)) {
            struct stat info {};
            const std::string p = cartella + "/" + e->d_name;
            if (stat(p.c_str(), &info) == 0 && S_ISREG(info.st_mode)) voci[e->d_name] = info.st_ino;
        }
        closedir(d);
    }
    return voci;
}

std::string percorsodi(int fd) {
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// After a sync of fd went through: what it made survive a power cut.
void sincronizzato(int fd) {
    if (sorvegliata.cartella.empty() || dentro) return;
    dentro = true;
    struct stat info {};
    bool cambiato = false;
    if (fstat(fd, &info) == 0) {
        const std::string percorso = percorsodi(fd);
        if (S_ISDIR(info.st_mode) && percorso == sorvegliata.cartella) {
            sorvegliata.voci = elenco(sorvegliata.cartella);
            cambiato = true;
        } else if (S_ISREG(info.st_mode) && percorso.rfind(sorvegliata.cartella + "/", 0) == 0) {
            sorvegliata.contenuti[info.st_ino] = leggi("/proc/self/fd/" + std::to_string(fd));
            cambiato = true;
        }
    }
    if (cambiato) {
        const Immagine adesso = immagine();
        if (sorvegliata.immagini.empty() || sorvegliata.immagini.back() != adesso)
            sorvegliata.immagini.push_back(adesso);
    }
    dentro = false;
}

template <typename F> F reale(const char* nome) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

} // namespace

void guastorinomina(GuastoRinomina g) {
    guasto = std::move(g);
}

void sorveglia(const std::string& cartella) {
    char* vero = realpath(cartella.c_str(), nullptr);
    sorvegliata = {};
    if (!vero) return;
    sorvegliata.cartella = vero;
    std::free(vero);
    sorvegliata.voci = elenco(sorvegliata.cartella);
    for (const auto& [nome, ino] : sorvegliata.voci)
        sorvegliata.contenuti[ino] = leggi(sorvegliata.cartella + "/" + nome);
    sorvegliata.immagini.push_back(immagine());
}

std::vector<Immagine> smetti() {
    std::vector<Immagine> immagini = std::move(sorvegliata.immagini);
    sorvegliata = {};
    return immagini;
}

Immagine immagine() {
    Immagine i;
    // A name whose file was never synced survives empty, as a journalling filesystem leaves it.
    for (const auto& [nome, ino] : sorvegliata.voci) {
        const auto c = sorvegliata.contenuti.find(ino);
        i[nome] = c == sorvegliata.contenuti.end() ? std::string() : c->second;
    }
    return i;
}

void ripristina(const std::string& cartella, const Immagine& immagine) {
    for (const auto& [nome, ino] : elenco(cartella))
        std::remove((cartella + "/" + nome).c_str());
    for (const auto& [nome, contenuto] : immagine)
        std::ofstream(cartella + "/" + nome, std::ios::binary) << contenuto;
}

} // namespace sistemafile

// Over the C library's own, for every caller in the process.
extern "C" int fsync(int fd) {
    static const auto chiamata = sistemafile::reale<int (*)(int)>("fsync");
    const int r = chiamata(fd);
    if (r == 0) sistemafile::sincronizzato(fd);
    return r;
}

extern "C" int fdatasync(int fd) {
    static const auto chiamata = sistemafile::reale<int (*)(int)>("fdatasync");
    const int r = chiamata(fd);
    if (r == 0) sistemafile::sincronizzato(fd);
    return r;
}

extern "C" int rename(const char* da, const char* a) noexcept {
    static const auto chiamata = sistemafile::reale<int (*)(const char*, const char*)>("rename");
    if (sistemafile::guasto)
        if (const int e = sistemafile::guasto(da, a); e != 0) {
            errno = e;
            return -1;
        }
    return chiamata(da, a);
}
