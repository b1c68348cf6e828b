#pragma once

#include <utility>
#include <vector>

#include "system/kstat.h"

// An injected kstat chain: after use(), kstat_open hands out copies of the
// chain instead of reading the machine, until the holder is destroyed.
class ScopedKstatChain {
  public:
    ScopedKstatChain() = default;
    explicit ScopedKstatChain(std::vector<platform::KstatRecord> chain) { use(std::move(chain)); }
    ~ScopedKstatChain() { platform::set_kstat_chain(nullptr); }

    ScopedKstatChain(const ScopedKstatChain&) = delete;
    ScopedKstatChain& operator=(const ScopedKstatChain&) = delete;

    void use(std::vector<platform::KstatRecord> chain) {
        chain_ = std::move(chain);
        platform::set_kstat_chain(&chain_);
    }

  private:
    std::vector<platform::KstatRecord> chain_;
};
