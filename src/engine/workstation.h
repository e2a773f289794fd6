// Who holds a file: this workstation's name and the system a process runs in, as the tags of
// what a process holds (a lock's announcement, a save's temporary) carry them.
#pragma once

#include <string>
#include <sys/types.h>

namespace vmx {

// This process's number, asked of the system once (and again in a forked child): the locks'
// calls ask it at every step of a save.
pid_t processNumber();

// The host's name, every character but letters, digits and '-' made '-', at most 32.
const std::string& workstationName();
// The system this process runs in, its boot and its process namespace, as 8 hex digits: a
// process number read from a tag is one of ours only where both match (a cloned workstation has
// the same name, a container on the same share the same name and numbers of its own).
const std::string& systemPrint();
// Whether the process of this system numbered pid is running; one not ours to signal is. A
// number no process can have above the system's is one that has ended; 0 or below names no
// process, so its holder is taken to stay.
bool processRunning(long long pid);

} // namespace vmx
