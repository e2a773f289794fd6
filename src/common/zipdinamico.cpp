// libzip's functions the program calls, loaded on first use (see libreriadinamica.h).
#include "common/zipdinamico.h"

#include "common/libreriadinamica.h"

#include <zip.h>

namespace {

// Built at compile time, so it is ready before any static initializer runs; every function below
// looks its symbol up through it.
constexpr LibreriaDinamica libzip(TARVO_SONAME_LIBZIP);

} // namespace

// Looks up one symbol without opening an archive; null means the function could not be had.
bool libzipdisponibile() {
    return libzip.cerca<decltype(::zip_open)>("zip_open") != nullptr;
}

// Gives "manca la libreria libzip, che legge i file di backup" for uso "legge i file di backup".
// An empty reason takes this same wording, so the message never ends in a bare colon.
QString senzalibzip(const QString& uso) {
    const std::string motivo = libzip.motivo();
    if (motivo.empty() || libzip.assente())
        return QStringLiteral("manca la libreria libzip, che ") + uso;
    // The loader's words are bytes in the system's own encoding, hence fromLocal8Bit: accented
    // file names would otherwise be garbled.
    return QStringLiteral("non è stato possibile caricare la libreria libzip, che ") + uso +
           QStringLiteral(": ") + QString::fromLocal8Bit(motivo.c_str());
}

// Written out because failure must also set *c, which the macro's single fallback value cannot do;
// a caller reading its error code after null would otherwise find an unset int. The static pointer
// is looked up once, and a null is kept too, so later calls do not search again.
zip_t* zip_open(const char* a, int b, int* c) {
    static auto* const funzione = libzip.cerca<decltype(::zip_open)>("zip_open");
    if (funzione) return funzione(a, b, c);
    if (c) *c = ZIP_ER_INTERNAL;
    return nullptr;
}
// On success libzip takes over the descriptor a; on null it still belongs to the caller, who must
// close it.
zip_t* zip_fdopen(int a, int b, int* c) {
    static auto* const funzione = libzip.cerca<decltype(::zip_fdopen)>("zip_fdopen");
    if (funzione) return funzione(a, b, c);
    if (c) *c = ZIP_ER_INTERNAL;
    return nullptr;
}
// Changes reach the disk here, so -1 means the archive was not written. libzip keeps the archive
// open after a failed close, and zip_discard must then release it.
int zip_close(zip_t* a) {
    TARVO_INOLTRA(libzip, zip_close, -1, a);
}
void zip_discard(zip_t* a) {
    TARVO_INOLTRA(libzip, zip_discard, , a);
}
// Zero means no system error, in keeping with ZIP_ET_NONE from zip_error_system_type below.
int zip_error_code_system(const zip_error_t* a) {
    TARVO_INOLTRA(libzip, zip_error_code_system, 0, a);
}
// The fallback is an error code, since zero would read as success.
int zip_error_code_zip(const zip_error_t* a) {
    TARVO_INOLTRA(libzip, zip_error_code_zip, ZIP_ER_INTERNAL, a);
}
void zip_error_fini(zip_error_t* a) {
    TARVO_INOLTRA(libzip, zip_error_fini, , a);
}
void zip_error_init(zip_error_t* a) {
    TARVO_INOLTRA(libzip, zip_error_init, , a);
}
int zip_error_system_type(const zip_error_t* a) {
    TARVO_INOLTRA(libzip, zip_error_system_type, ZIP_ET_NONE, a);
}
int zip_fclose(zip_file_t* a) {
    TARVO_INOLTRA(libzip, zip_fclose, -1, a);
}
// Once added, the source belongs to the archive; on -1 the caller still owns it and must call
// zip_source_free.
zip_int64_t zip_file_add(zip_t* a, const char* b, zip_source_t* c, zip_flags_t d) {
    TARVO_INOLTRA(libzip, zip_file_add, -1, a, b, c, d);
}
zip_error_t* zip_file_get_error(zip_file_t* a) {
    TARVO_INOLTRA(libzip, zip_file_get_error, nullptr, a);
}
int zip_file_get_external_attributes(zip_t* a, zip_uint64_t b, zip_flags_t c, zip_uint8_t* d,
                                     zip_uint32_t* e) {
    TARVO_INOLTRA(libzip, zip_file_get_external_attributes, -1, a, b, c, d, e);
}
zip_file_t* zip_fopen(zip_t* a, const char* b, zip_flags_t c) {
    TARVO_INOLTRA(libzip, zip_fopen, nullptr, a, b, c);
}
zip_file_t* zip_fopen_index(zip_t* a, zip_uint64_t b, zip_flags_t c) {
    TARVO_INOLTRA(libzip, zip_fopen_index, nullptr, a, b, c);
}
// The fallback is -1 because 0 means end of file: a copy loop would take it for an entry read in
// full.
zip_int64_t zip_fread(zip_file_t* a, void* b, zip_uint64_t c) {
    TARVO_INOLTRA(libzip, zip_fread, -1, a, b, c);
}
zip_error_t* zip_get_error(zip_t* a) {
    TARVO_INOLTRA(libzip, zip_get_error, nullptr, a);
}
const char* zip_get_name(zip_t* a, zip_uint64_t b, zip_flags_t c) {
    TARVO_INOLTRA(libzip, zip_get_name, nullptr, a, b, c);
}
// The result is signed: a loop counting up to it in a signed type runs zero times on -1, while an
// unsigned one would run nearly without end.
zip_int64_t zip_get_num_entries(zip_t* a, zip_flags_t b) {
    TARVO_INOLTRA(libzip, zip_get_num_entries, -1, a, b);
}
// On null the source a stays with the caller, who must free it.
zip_t* zip_open_from_source(zip_source_t* a, int b, zip_error_t* c) {
    TARVO_INOLTRA(libzip, zip_open_from_source, nullptr, a, b, c);
}
int zip_register_progress_callback_with_state(zip_t* a, double b, zip_progress_callback c,
                                              void (*d)(void*), void* e) {
    TARVO_INOLTRA(libzip, zip_register_progress_callback_with_state, -1, a, b, c, d, e);
}
zip_source_t* zip_source_file(zip_t* a, const char* b, zip_uint64_t c, zip_int64_t d) {
    TARVO_INOLTRA(libzip, zip_source_file, nullptr, a, b, c, d);
}
zip_source_t* zip_source_file_create(const char* a, zip_uint64_t b, zip_int64_t c, zip_error_t* d) {
    TARVO_INOLTRA(libzip, zip_source_file_create, nullptr, a, b, c, d);
}
// Only for a source no archive has taken over; freeing one already added would release it twice.
void zip_source_free(zip_source_t* a) {
    TARVO_INOLTRA(libzip, zip_source_free, , a);
}
int zip_stat(zip_t* a, const char* b, zip_flags_t c, zip_stat_t* d) {
    TARVO_INOLTRA(libzip, zip_stat, -1, a, b, c, d);
}
int zip_stat_index(zip_t* a, zip_uint64_t b, zip_flags_t c, zip_stat_t* d) {
    TARVO_INOLTRA(libzip, zip_stat_index, -1, a, b, c, d);
}
void zip_stat_init(zip_stat_t* a) {
    TARVO_INOLTRA(libzip, zip_stat_init, , a);
}
