#include "support/sistemafile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace sistemafile {

namespace {

GuastoRinomina guasto;
GuastoSincronizza guastosync;
GuastoLettura guastolett;
GuastoApertura guastoaper;
bool entratefdatasync = true;
std::string postazione;

// A fault asked from whichever thread makes the call (the engine renews and removes its
// announcements from one of its own): set and read under a lock, and the calls the fault
// itself makes go through. While none is set the lock is not taken, so that a child forked
// while another thread held it does not wait on it for ever.
template <typename F> struct Condiviso {
    std::mutex guardia;
    F guasto;
    std::atomic<bool> presente{false};
    void imposta(F g) {
        const std::lock_guard<std::mutex> chiuso(guardia);
        presente = static_cast<bool>(g);
        guasto = std::move(g);
    }
    bool impostato() const { return presente; }
    // Whether the call is to fail: then errno is set.
    template <typename... A> bool fallisce(const A&... argomenti) {
        thread_local bool dentro = false;
        if (dentro || !presente) return false;
        F g;
        {
            const std::lock_guard<std::mutex> chiuso(guardia);
            g = guasto;
        }
        if (!g) return false;
        dentro = true;
        const int e = g(argomenti...);
        dentro = false;
        if (e != 0) errno = e;
        return e != 0;
    }
};
Condiviso<GuastoRimozione> guastorim;
Condiviso<GuastoStato> guastostat;
Condiviso<GuastoScrittura> guastoscritt; // the writes at an offset
Condiviso<GuastoCollegamento> guastocoll;

Blocchi dallambiente() {
    const char* modo = std::getenv("TARVO_BLOCCHI");
    if (modo && std::string(modo) == "locali") return Blocchi::Locali;
    if (modo && std::string(modo) == "assenti") return Blocchi::Assenti;
    return Blocchi::Condivisi;
}
Blocchi modoblocchi = dallambiente();
Blocchi modoprocesso = Blocchi::Condivisi;
bool condivisione = false;

struct Voce {
    ino_t ino;
    bool cartella;
};
using Voci = std::map<std::string, Voce>;
using Cartelle = std::map<ino_t, Voci>;

// A rename within a followed folder since that folder's last sync.
struct Rinomina {
    ino_t cartella;
    std::string da, a;
    Voce voce;
};

struct Sorvegliata {
    std::string cartella; // real path; empty: none followed
    bool albero = false;  // its subfolders followed too
    ino_t radice = 0;
    Cartelle cartelle; // each folder's entries at its last sync
    std::map<ino_t, std::string> contenuti;
    std::vector<Rinomina> avanti; // in the order made
    std::vector<Immagine> immagini;
    Immagine base; // the last taken without the renames ahead
};
Sorvegliata sorvegliata;
bool dentro = false; // the layer's own calls are not followed

std::string leggi(const std::string& percorso) {
    std::ifstream f(percorso, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

Voci elenco(const std::string& cartella) {
    Voci voci;
    if (DIR* d = opendir(cartella.c_str())) {
        while (const dirent* e = readdir(d)) {
            const std::string nome = e->d_name;
            const std::string p = cartella + "/" + nome;
            struct stat info {
            }, proprio{};
            if (nome == "." || nome == ".." || stat(p.c_str(), &info) != 0) continue;
            if (S_ISREG(info.st_mode))
                voci[nome] = {info.st_ino, false};
            else if (sorvegliata.albero && lstat(p.c_str(), &proprio) == 0 &&
                     S_ISDIR(proprio.st_mode))
                voci[nome] = {proprio.st_ino, true};
        }
        closedir(d);
    }
    return voci;
}

// The folder as it stands now counts as on disk, its subfolders too when they are followed.
void registra(const std::string& cartella, ino_t ino) {
    Voci& voci = sorvegliata.cartelle[ino] = elenco(cartella);
    for (const auto& [nome, voce] : voci)
        if (voce.cartella)
            registra(cartella + "/" + nome, voce.ino);
        else
            sorvegliata.contenuti[voce.ino] = leggi(cartella + "/" + nome);
}

void aggiungi(Immagine& i, const Cartelle& cartelle, ino_t cartella, const std::string& prefisso) {
    const auto voci = cartelle.find(cartella);
    if (voci == cartelle.end()) return;
    for (const auto& [nome, voce] : voci->second) {
        if (voce.cartella) {
            i[prefisso + nome + "/"] = std::string();
            aggiungi(i, cartelle, voce.ino, prefisso + nome + "/");
            continue;
        }
        // A name whose file was never synced survives empty, as a journalling filesystem
        // leaves it.
        const auto c = sorvegliata.contenuti.find(voce.ino);
        i[prefisso + nome] = c == sorvegliata.contenuti.end() ? std::string() : c->second;
    }
}

// The folders' entries as at their last syncs with the renames made since on the disk ahead of
// the next sync, as a journalling filesystem may put them there (ext4 commits its journal on
// its own every few seconds), without the entries' other changes.
Immagine immagineavanti() {
    Cartelle cartelle = sorvegliata.cartelle;
    for (const Rinomina& r : sorvegliata.avanti) {
        Voci& voci = cartelle[r.cartella];
        voci.erase(r.da);
        voci[r.a] = r.voce;
    }
    Immagine i;
    aggiungi(i, cartelle, sorvegliata.radice, std::string());
    return i;
}

void conserva(const Immagine& i) {
    if (sorvegliata.immagini.empty() || sorvegliata.immagini.back() != i)
        sorvegliata.immagini.push_back(i);
}

// Every state a power cut now can leave: the renames since the last syncs on the disk, or not
// (the state without them once, when it changes).
void conservaadesso() {
    if (Immagine base = immagine(); base != sorvegliata.base) {
        conserva(base);
        sorvegliata.base = std::move(base);
    }
    if (!sorvegliata.avanti.empty()) conserva(immagineavanti());
}

std::string percorsodi(int fd) {
    char buffer[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : std::string();
}

// After a sync of fd went through (an fdatasync when solodati): what it made survive a power cut.
void sincronizzato(int fd, bool solodati) {
    if (sorvegliata.cartella.empty() || dentro) return;
    dentro = true;
    struct stat info {};
    bool cambiato = false;
    if (fstat(fd, &info) == 0) {
        const std::string percorso = percorsodi(fd);
        const bool dentroalbero = percorso.rfind(sorvegliata.cartella + "/", 0) == 0;
        if (S_ISDIR(info.st_mode) && (!solodati || entratefdatasync) &&
            (percorso == sorvegliata.cartella || (sorvegliata.albero && dentroalbero))) {
            sorvegliata.cartelle[info.st_ino] = elenco(percorso);
            std::erase_if(sorvegliata.avanti,
                          [&](const Rinomina& r) { return r.cartella == info.st_ino; });
            cambiato = true;
        } else if (S_ISREG(info.st_mode) && dentroalbero) {
            sorvegliata.contenuti[info.st_ino] = leggi("/proc/self/fd/" + std::to_string(fd));
            cambiato = true;
        }
    }
    if (cambiato) conservaadesso();
    dentro = false;
}

// Before a rename: the folder (followed) that it renames within, and what it moves.
std::optional<Rinomina> rinomina(const char* da, const char* a) {
    if (sorvegliata.cartella.empty() || dentro) return std::nullopt;
    const std::filesystem::path p(da), q(a);
    const auto cartelladi = [](const std::filesystem::path& x) {
        return x.has_parent_path() ? x.parent_path().string() : std::string(".");
    };
    struct stat origine {
    }, destinazione{}, voce{};
    if (stat(cartelladi(p).c_str(), &origine) != 0 ||
        stat(cartelladi(q).c_str(), &destinazione) != 0 || origine.st_ino != destinazione.st_ino ||
        origine.st_dev != destinazione.st_dev || !sorvegliata.cartelle.count(origine.st_ino))
        return std::nullopt;
    // What the folder's listing would show under the new name.
    if (stat(da, &voce) == 0 && S_ISREG(voce.st_mode))
        return Rinomina{
            origine.st_ino, p.filename().string(), q.filename().string(), {voce.st_ino, false}};
    if (sorvegliata.albero && lstat(da, &voce) == 0 && S_ISDIR(voce.st_mode))
        return Rinomina{
            origine.st_ino, p.filename().string(), q.filename().string(), {voce.st_ino, true}};
    return std::nullopt;
}

// After it went through.
void rinominato(const Rinomina& r) {
    dentro = true;
    sorvegliata.avanti.push_back(r);
    conservaadesso();
    dentro = false;
}

// Whether the sync of fd is to fail, and with which errno.
int guastodi(int fd) {
    if (!guastosync || dentro) return 0;
    struct stat info {};
    if (fstat(fd, &info) != 0) return 0;
    return guastosync(percorsodi(fd), S_ISDIR(info.st_mode));
}

template <typename F> F reale(const char* nome) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, nome));
}

// Whether the read of fd is to fail: then errno is set.
bool letturaguasta(int fd) {
    if (!guastolett || dentro) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return false;
    dentro = true;
    const int e = guastolett(percorsodi(fd), static_cast<long long>(lseek(fd, 0, SEEK_CUR)));
    dentro = false;
    if (e != 0) errno = e;
    return e != 0;
}

// Whether the look at the status of percorso is to fail: then errno is set.
bool statoguasto(const char* percorso) {
    return !dentro && guastostat.fallisce(std::string(percorso));
}

using Fcntl = int (*)(int, int, ...);

// A lock of a process's own: the same lock moved to a range of the file that only this process
// uses, far past any content, so that the system still sets it against the process's other
// open files of it (as a client does) and never against another process's.
int fcntlcon(Fcntl chiamata, int fd, int comando, void* argomento) {
    const bool blocco = comando == F_OFD_SETLK || comando == F_OFD_SETLKW || comando == F_OFD_GETLK;
    const bool diprocesso = comando == F_SETLK || comando == F_SETLKW || comando == F_GETLK;
    const Blocchi modo = blocco ? modoblocchi : diprocesso ? modoprocesso : Blocchi::Condivisi;
    if (modo == Blocchi::Condivisi) return chiamata(fd, comando, argomento);
    if (modo == Blocchi::Assenti) {
        errno = ENOLCK;
        return -1;
    }
    auto* originale = static_cast<struct flock*>(argomento);
    if (originale->l_whence != SEEK_SET) return chiamata(fd, comando, argomento);
    constexpr off_t inizio = off_t{1} << 40, ampiezza = off_t{1} << 20;
    struct flock proprio = *originale;
    proprio.l_start += inizio + static_cast<off_t>(getpid()) * ampiezza;
    if (proprio.l_len == 0) proprio.l_len = ampiezza;
    const int esito = chiamata(fd, comando, &proprio);
    if (esito == 0 && (comando == F_OFD_GETLK || comando == F_GETLK))
        originale->l_type = proprio.l_type;
    return esito;
}

} // namespace

void blocchi(Blocchi modo) {
    modoblocchi = modo;
}

Blocchi blocchi() {
    return modoblocchi;
}

void blocchiprocesso(Blocchi modo) {
    modoprocesso = modo;
}

void guastorimozione(GuastoRimozione g) {
    guastorim.imposta(std::move(g));
}

void nomepostazione(const std::string& nome) {
    postazione = nome;
}

void suunacondivisione(bool si) {
    condivisione = si;
}

void guastorinomina(GuastoRinomina g) {
    guasto = std::move(g);
}

void guastosincronizza(GuastoSincronizza g) {
    guastosync = std::move(g);
}

void guastostato(GuastoStato g) {
    guastostat.imposta(std::move(g));
}

void guastoscrittura(GuastoScrittura g) {
    guastoscritt.imposta(std::move(g));
}

void guastocollegamento(GuastoCollegamento g) {
    guastocoll.imposta(std::move(g));
}

void guastolettura(GuastoLettura g) {
    guastolett = std::move(g);
}

void guastoapertura(GuastoApertura g) {
    guastoaper = std::move(g);
}

void entrateconfdatasync(bool valgono) {
    entratefdatasync = valgono;
}

GuastoSincronizza dopolarimozione(const std::string& cartella, const std::string& prefisso,
                                  int errore, bool* colpito) {
    *colpito = false;
    auto sincronizzato = std::make_shared<std::string>(); // the last such file synced
    return [=](const std::string& p, bool eunacartella) {
        const std::filesystem::path percorso(p);
        std::error_code e;
        if (!eunacartella) {
            if (percorso.filename().string().rfind(prefisso, 0) == 0 &&
                std::filesystem::equivalent(percorso.parent_path(), cartella, e))
                *sincronizzato = p;
            return 0;
        }
        if (*colpito || sincronizzato->empty() || std::filesystem::exists(*sincronizzato) ||
            !std::filesystem::equivalent(percorso, cartella, e))
            return 0;
        *colpito = true;
        return errore;
    };
}

void sorveglia(const std::string& cartella, bool sottocartelle) {
    char* vero = realpath(cartella.c_str(), nullptr);
    sorvegliata = {};
    if (!vero) return;
    sorvegliata.cartella = vero;
    std::free(vero);
    sorvegliata.albero = sottocartelle;
    struct stat info {};
    if (stat(sorvegliata.cartella.c_str(), &info) != 0) return;
    sorvegliata.radice = info.st_ino;
    registra(sorvegliata.cartella, sorvegliata.radice);
    sorvegliata.base = immagine();
    sorvegliata.immagini.push_back(sorvegliata.base);
}

std::vector<Immagine> smetti() {
    std::vector<Immagine> immagini = std::move(sorvegliata.immagini);
    sorvegliata = {};
    return immagini;
}

Immagine immagine() {
    Immagine i;
    aggiungi(i, sorvegliata.cartelle, sorvegliata.radice, std::string());
    return i;
}

void ripristina(const std::string& cartella, const Immagine& immagine, bool sottocartelle) {
    for (const auto& voce : std::filesystem::directory_iterator(cartella))
        if (voce.is_regular_file() || (sottocartelle && voce.is_directory()))
            std::filesystem::remove_all(voce.path());
    for (const auto& [nome, contenuto] : immagine) {
        const std::filesystem::path p = std::filesystem::path(cartella) / nome;
        if (nome.back() == '/') {
            std::filesystem::create_directories(p);
            continue;
        }
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << contenuto;
    }
}

} // namespace sistemafile

// Over the C library's own, for every caller in the process.
extern "C" int fsync(int fd) {
    static const auto chiamata = sistemafile::reale<int (*)(int)>("fsync");
    if (const int e = sistemafile::guastodi(fd); e != 0) {
        errno = e;
        return -1;
    }
    const int r = chiamata(fd);
    if (r == 0) sistemafile::sincronizzato(fd, false);
    return r;
}

extern "C" int fdatasync(int fd) {
    static const auto chiamata = sistemafile::reale<int (*)(int)>("fdatasync");
    if (const int e = sistemafile::guastodi(fd); e != 0) {
        errno = e;
        return -1;
    }
    const int r = chiamata(fd);
    if (r == 0) sistemafile::sincronizzato(fd, true);
    return r;
}

extern "C" int rename(const char* da, const char* a) noexcept {
    static const auto chiamata = sistemafile::reale<int (*)(const char*, const char*)>("rename");
    if (sistemafile::guasto)
        if (const int e = sistemafile::guasto(da, a); e != 0) {
            errno = e;
            return -1;
        }
    const std::optional<sistemafile::Rinomina> r = sistemafile::rinomina(da, a);
    const int esito = chiamata(da, a);
    if (esito == 0 && r) sistemafile::rinominato(*r);
    return esito;
}

namespace sistemafile {
namespace {

// Whether the removal of percorso is to fail: then errno is set.
bool rimozioneguasta(const char* percorso) {
    return guastorim.fallisce(std::string(percorso));
}

} // namespace
} // namespace sistemafile

namespace sistemafile {
namespace {

// Whether the write of fd at posizione is to fail: then errno is set.
bool scritturaguasta(int fd, long long posizione) {
    return guastoscritt.impostato() && guastoscritt.fallisce(percorsodi(fd), posizione);
}

} // namespace
} // namespace sistemafile

// Both names of the C library's write at an offset.
#define TARVO_SCRITTURA(nome, tipo)                                                                \
    extern "C" ssize_t nome(int fd, const void* dati, size_t quanti, tipo posizione) {             \
        static const auto chiamata =                                                               \
            sistemafile::reale<ssize_t (*)(int, const void*, size_t, tipo)>(#nome);                \
        if (sistemafile::scritturaguasta(fd, posizione)) return -1;                                \
        return chiamata(fd, dati, quanti, posizione);                                              \
    }
TARVO_SCRITTURA(pwrite, off_t)
TARVO_SCRITTURA(pwrite64, off64_t)
#undef TARVO_SCRITTURA

extern "C" int unlink(const char* percorso) noexcept {
    static const auto chiamata = sistemafile::reale<int (*)(const char*)>("unlink");
    return sistemafile::rimozioneguasta(percorso) ? -1 : chiamata(percorso);
}

extern "C" int unlinkat(int cartella, const char* percorso, int opzioni) noexcept {
    static const auto chiamata = sistemafile::reale<int (*)(int, const char*, int)>("unlinkat");
    if (!(opzioni & AT_REMOVEDIR) && sistemafile::rimozioneguasta(percorso)) return -1;
    return chiamata(cartella, percorso, opzioni);
}

extern "C" int link(const char* da, const char* a) noexcept {
    static const auto chiamata = sistemafile::reale<int (*)(const char*, const char*)>("link");
    return sistemafile::guastocoll.fallisce(std::string(da), std::string(a)) ? -1 : chiamata(da, a);
}

extern "C" int uname(struct utsname* nomi) noexcept {
    static const auto chiamata = sistemafile::reale<int (*)(struct utsname*)>("uname");
    const int esito = chiamata(nomi);
    if (esito == 0 && !sistemafile::postazione.empty())
        std::snprintf(nomi->nodename, sizeof nomi->nodename, "%s", sistemafile::postazione.c_str());
    return esito;
}

extern "C" int gethostname(char* nome, size_t lunghezza) noexcept {
    static const auto chiamata = sistemafile::reale<int (*)(char*, size_t)>("gethostname");
    if (sistemafile::postazione.empty()) return chiamata(nome, lunghezza);
    if (lunghezza <= sistemafile::postazione.size()) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::snprintf(nome, lunghezza, "%s", sistemafile::postazione.c_str());
    return 0;
}

extern "C" ssize_t read(int fd, void* dati, size_t quanti) {
    static const auto chiamata = sistemafile::reale<ssize_t (*)(int, void*, size_t)>("read");
    return sistemafile::letturaguasta(fd) ? -1 : chiamata(fd, dati, quanti);
}

namespace sistemafile {
namespace {

// Whether an open with these flags is to fail: then errno is set.
bool aperturaguasta(const char* percorso, int opzioni) {
    if (!guastoaper || dentro) return false;
    dentro = true;
    const int e = guastoaper(percorso, opzioni);
    dentro = false;
    if (e != 0) errno = e;
    return e != 0;
}

} // namespace
} // namespace sistemafile

// Both names of the C library's open: the mode follows only when a file may be created.
#define TARVO_APERTURA(nome)                                                                       \
    extern "C" int nome(const char* percorso, int opzioni, ...) {                                  \
        static const auto chiamata = sistemafile::reale<int (*)(const char*, int, ...)>(#nome);    \
        mode_t modo = 0;                                                                           \
        if (opzioni & (O_CREAT | O_TMPFILE)) {                                                     \
            va_list argomenti;                                                                     \
            va_start(argomenti, opzioni);                                                          \
            modo = static_cast<mode_t>(va_arg(argomenti, int));                                    \
            va_end(argomenti);                                                                     \
        }                                                                                          \
        if (sistemafile::aperturaguasta(percorso, opzioni)) return -1;                             \
        return chiamata(percorso, opzioni, modo);                                                  \
    }
TARVO_APERTURA(open)
TARVO_APERTURA(open64)
#undef TARVO_APERTURA

// Each look at a status by path, under every name the C library gives it.
#define TARVO_STATO(nome, tipo)                                                                    \
    extern "C" int nome(const char* percorso, struct tipo* info) noexcept {                        \
        static const auto chiamata =                                                               \
            sistemafile::reale<int (*)(const char*, struct tipo*)>(#nome);                         \
        return sistemafile::statoguasto(percorso) ? -1 : chiamata(percorso, info);                 \
    }
TARVO_STATO(stat, stat)
TARVO_STATO(stat64, stat64)
TARVO_STATO(lstat, stat)
TARVO_STATO(lstat64, stat64)
#undef TARVO_STATO

extern "C" int fstatat(int cartella, const char* percorso, struct stat* info,
                       int opzioni) noexcept {
    static const auto chiamata =
        sistemafile::reale<int (*)(int, const char*, struct stat*, int)>("fstatat");
    return sistemafile::statoguasto(percorso) ? -1 : chiamata(cartella, percorso, info, opzioni);
}

extern "C" int fstatat64(int cartella, const char* percorso, struct stat64* info,
                         int opzioni) noexcept {
    static const auto chiamata =
        sistemafile::reale<int (*)(int, const char*, struct stat64*, int)>("fstatat64");
    return sistemafile::statoguasto(percorso) ? -1 : chiamata(cartella, percorso, info, opzioni);
}

extern "C" int statx(int cartella, const char* percorso, int opzioni, unsigned int campi,
                     struct statx* info) noexcept {
    static const auto chiamata =
        sistemafile::reale<int (*)(int, const char*, int, unsigned int, struct statx*)>("statx");
    // An empty path with AT_EMPTY_PATH looks at an open file, not at a name.
    if (*percorso != '\0' && sistemafile::statoguasto(percorso)) return -1;
    return chiamata(cartella, percorso, opzioni, campi, info);
}

extern "C" int fcntl(int fd, int comando, ...) {
    static const auto chiamata = sistemafile::reale<sistemafile::Fcntl>("fcntl");
    va_list argomenti;
    va_start(argomenti, comando);
    void* argomento = va_arg(argomenti, void*);
    va_end(argomenti);
    return sistemafile::fcntlcon(chiamata, fd, comando, argomento);
}

extern "C" int fcntl64(int fd, int comando, ...) {
    static const auto chiamata = sistemafile::reale<sistemafile::Fcntl>("fcntl64");
    va_list argomenti;
    va_start(argomenti, comando);
    void* argomento = va_arg(argomenti, void*);
    va_end(argomenti);
    return sistemafile::fcntlcon(chiamata, fd, comando, argomento);
}

// The filesystem of an open file, an NFS share's when the test says so.
#define TARVO_FILESYSTEM(nome, tipo)                                                               \
    extern "C" int nome(int fd, struct tipo* info) noexcept {                                      \
        static const auto chiamata = sistemafile::reale<int (*)(int, struct tipo*)>(#nome);        \
        const int esito = chiamata(fd, info);                                                      \
        if (esito == 0 && sistemafile::condivisione) info->f_type = 0x6969; /* NFS */              \
        return esito;                                                                              \
    }
TARVO_FILESYSTEM(fstatfs, statfs)
TARVO_FILESYSTEM(fstatfs64, statfs64)
#undef TARVO_FILESYSTEM
