#include "platform/huge_pages.h"

#include <elf.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace platform {

namespace {
constexpr const char* kTunable = "glibc.malloc.hugetlb";
constexpr const char* kSwitch = "VELLUNA_HUGE_PAGES";
// The restarted image's mark, a value of the switch that no user sets by accident.
constexpr const char* kRestarted = "restarted";

// The program's interpreter (PT_INTERP) as the main program's headers name it.
int findInterpreter(dl_phdr_info* info, size_t, void* out) {
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_INTERP) {
            *static_cast<const char**>(out) = reinterpret_cast<const char*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
        }
    }
    return 1;  // the first object is the main program: stop there
}

// True when the running image is the dynamic loader itself (`ld-linux-x86-64.so.2 ./velluna`):
// exec'ing /proc/self/exe would then start the loader with the program's arguments.
bool startedByTheLoader() {
    const char* interpreter = nullptr;
    dl_iterate_phdr(findInterpreter, &interpreter);
    struct stat self {}, loader {};
    if (interpreter == nullptr || stat("/proc/self/exe", &self) != 0 || stat(interpreter, &loader) != 0) return false;
    return self.st_dev == loader.st_dev && self.st_ino == loader.st_ino;
}

// "0" turns the restart off, and the restarted image does not restart again.
bool restartWanted(const char* switchValue, bool startedByLoader) {
    if (switchValue != nullptr && (std::strcmp(switchValue, "0") == 0 || std::strcmp(switchValue, kRestarted) == 0)) {
        return false;
    }
    return !startedByLoader;
}

}  // namespace

std::string tunablesWithHugePages(const char* current) {
    if (current == nullptr || *current == '\0') return std::string(kTunable) + "=1";
    if (std::strstr(current, kTunable) != nullptr) return "";
    return std::string(current) + ":" + kTunable + "=1";
}

void restartWithHugePages(char** argv) {
    if (!restartWanted(std::getenv(kSwitch), startedByTheLoader())) return;
    const std::string tunables = tunablesWithHugePages(std::getenv("GLIBC_TUNABLES"));
    if (tunables.empty()) return;
    // The program's own path rather than /proc/self/exe, which would rename the process "exe".
    // A path that fills the buffer may be cut short: no restart then.
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path);
    if (n <= 0 || static_cast<size_t>(n) >= sizeof path) return;
    path[n] = '\0';
    if (setenv(kSwitch, kRestarted, 1) != 0 || setenv("GLIBC_TUNABLES", tunables.c_str(), 1) != 0) return;
    execv(path, argv);
    // The restart failed: go on without huge pages (the tunable set now would do nothing).
    std::printf("huge pages: cannot start %s again (%s); going on without them\n", path, std::strerror(errno));
    std::fflush(stdout);
}

}  // namespace platform
