// For the benchmarks that save on a share: while suunacondivisione is set, every open file's
// filesystem is told as an NFS share's, so that the engine announces its locks as there, without
// the network's round trips. Included by one file of each benchmark that uses it: it defines the
// system's fstatfs for the whole executable.
#pragma once

#include <dlfcn.h>
#include <sys/vfs.h>

namespace {

bool suunacondivisione = false;

} // namespace

extern "C" int fstatfs(int fd, struct statfs* info) noexcept {
    static const auto real =
        reinterpret_cast<int (*)(int, struct statfs*)>(dlsym(RTLD_NEXT, "fstatfs"));
    const int answer = real(fd, info);
    if (answer == 0 && suunacondivisione) info->f_type = 0x6969; // NFS
    return answer;
}
