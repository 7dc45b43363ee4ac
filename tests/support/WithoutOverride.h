#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// Root reads and writes every file whatever its permissions, and tests run
// as root in CI: while one of these lives, the calling thread works without
// the two capabilities that let it (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH),
// so permissions bind it as they bind an ordinary user. For anyone else it
// changes nothing.
class WithoutOverride {
  public:
    WithoutOverride() {
        ok = syscall(SYS_capget, &header, saved) == 0;
        __user_cap_data_struct reduced[2] = {saved[0], saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        ok = ok && syscall(SYS_capset, &header, reduced) == 0;
    }
    ~WithoutOverride() {
        header.pid = 0;
        syscall(SYS_capset, &header, saved);
    }
    WithoutOverride(const WithoutOverride&) = delete;
    WithoutOverride& operator=(const WithoutOverride&) = delete;

    // Whether the capabilities could be dropped.
    bool ok = false;

  private:
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved[2]{};
};

}  // namespace testsupport
