// Preloaded (LD_PRELOAD) into a program under test to make one system call
// fail where a test cannot make the file system fail on cue:
//   KALTIS_FAIL_RENAME=N  the N-th renameat2() fails with EIO
//   KALTIS_FAIL_WRITE=N   the N-th write() to a file (not to standard input,
//                         output or error) fails with ENOSPC, the disk full
// Every other call goes to the C library.

#include <dlfcn.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

bool is_the_call(const char* variable, int& calls) {
    const char* wanted = std::getenv(variable);
    return wanted != nullptr && ++calls == std::atoi(wanted);
}

int rename_calls = 0;
int write_calls = 0;

}  // namespace

extern "C" int renameat2(int old_dir, const char* old_path, int new_dir, const char* new_path, unsigned flags) {
    using Real = int (*)(int, const char*, int, const char*, unsigned);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "renameat2"));
    if (is_the_call("KALTIS_FAIL_RENAME", rename_calls)) {
        errno = EIO;
        return -1;
    }
    return real(old_dir, old_path, new_dir, new_path, flags);
}

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    using Real = ssize_t (*)(int, const void*, size_t);
    static const auto real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "write"));
    if (fd > 2 && is_the_call("KALTIS_FAIL_WRITE", write_calls)) {
        errno = ENOSPC;
        return -1;
    }
    return real(fd, bytes, size);
}
