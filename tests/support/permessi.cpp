/*
 * Clears the overriding capabilities from the thread's effective set but leaves them in the
 * permitted one, which is what lets the destructor raise them again. Linux keeps capabilities per
 * thread, so the object must end on the thread that made it.
 */
#include "support/permessi.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

namespace {

// The capabilities of the calling thread (glibc has no wrapper; libcap is not needed for this).
bool leggicapacita(__user_cap_header_struct& testa, __user_cap_data_struct (&dati)[2]) {
    testa = {_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &testa, dati) == 0;
}

constexpr unsigned sovrapermessi =
    (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);

} // namespace

SoloPermessi::SoloPermessi() {
    __user_cap_header_struct testa;
    __user_cap_data_struct dati[2];
    // With nothing to drop, tolti stays false and the destructor changes nothing.
    if (!leggicapacita(testa, dati) || !(dati[0].effective & sovrapermessi)) return;
    dati[0].effective &= ~sovrapermessi;
    tolti = syscall(SYS_capset, &testa, dati) == 0;
}

SoloPermessi::~SoloPermessi() {
    if (!tolti) return;
    __user_cap_header_struct testa;
    __user_cap_data_struct dati[2];
    if (!leggicapacita(testa, dati)) return;
    dati[0].effective |= dati[0].permitted & sovrapermessi;
    syscall(SYS_capset, &testa, dati);
}

} // namespace testsupport
