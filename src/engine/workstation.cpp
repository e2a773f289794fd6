/*
 * Gives a process the identity it puts on what it holds, and tests whether a holder read back from
 * such a tag still runs. The process number is cached, and the host name is kept with the number
 * it was computed under. A fork clears the cached number in the child, so the next call for either
 * one computes it afresh.
 */
#include "engine/workstation.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <pthread.h>
#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace vmx {

namespace {

// 0 until asked; a forked child's is asked again.
std::atomic<pid_t> asked{0};

// Runs in the child only; without it the child would go on answering with its parent's number.
void forked() {
    asked.store(0, std::memory_order_relaxed);
}

} // namespace

pid_t processNumber() {
    pid_t pid = asked.load(std::memory_order_relaxed);
    if (pid == 0) {
        static const bool registered = pthread_atfork(nullptr, nullptr, forked) == 0;
        static_cast<void>(registered);
        pid = getpid();
        asked.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

// Asked once a process (a forked child asks again): a save's cost stays its writes and syncs.
const std::string& workstationName() {
    static pid_t of = 0;
    static std::string name;
    if (of == processNumber()) return name;
    of = processNumber();
    name = [] {
        std::string host;
        struct utsname u {};
        if (uname(&u) == 0) host = u.nodename;
        if (host.empty()) {
            char buffer[256] = {};
            // The last byte is held back so that the zeroed buffer stays terminated even when a
            // long name fills it.
            if (gethostname(buffer, sizeof buffer - 1) == 0) host = buffer;
        }
        // "lab_3.local" becomes "lab-3-local"; a character of several bytes gives one '-' for each
        // byte.
        for (char& c : host)
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
                c = '-';
        return host.substr(0, 32);
    }();
    return name;
}

const std::string& systemPrint() {
    static const std::string print = [] {
        std::string data;
        if (FILE* f = std::fopen("/proc/sys/kernel/random/boot_id", "re")) {
            char buffer[128];
            data.assign(buffer, std::fread(buffer, 1, sizeof buffer, f));
            std::fclose(f);
        }
        struct stat space {};
        if (::stat("/proc/self/ns/pid", &space) == 0) data += std::to_string(space.st_ino);
        uint32_t h = 2166136261u; // FNV-1a: the same in every process
        for (const unsigned char c : data)
            h = (h ^ c) * 16777619u;
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08x", h);
        return std::string(hex);
    }();
    return print;
}

bool processRunning(long long pid) {
    if (pid > std::numeric_limits<pid_t>::max()) return false;
    // Numbers up to 0 are answered first because kill would take them as process groups. Signal 0
    // delivers nothing, and EPERM proves that the process exists.
    return pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

} // namespace vmx
