#include "engine/platform/guarded_call.h"

#include <array>
#include <csetjmp>
#include <csignal>

#include "engine/platform/scoped_value.h"

namespace zor {
namespace {

constexpr std::array kFaults = {SIGSEGV, SIGBUS, SIGFPE, SIGILL};

sigjmp_buf* g_way_back = nullptr;

class FaultHandlers {
 public:
  FaultHandlers() {
    struct sigaction action = {};
    action.sa_handler = [](int) { siglongjmp(*g_way_back, 1); };
    for (size_t fault = 0; fault < kFaults.size(); ++fault)
      sigaction(kFaults[fault], &action, &previous_[fault]);
  }
  ~FaultHandlers() {
    for (size_t fault = 0; fault < kFaults.size(); ++fault)
      sigaction(kFaults[fault], &previous_[fault], nullptr);
  }

 private:
  std::array<struct sigaction, kFaults.size()> previous_ = {};
};

}  // namespace

bool CallGuarded(const std::function<void()>& call) {
  sigjmp_buf way_back;
  const ScopedValue target(g_way_back, &way_back);
  const FaultHandlers handlers;
  if (sigsetjmp(way_back, 1) != 0) return false;
  try {
    call();
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace zor
