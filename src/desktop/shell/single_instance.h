#pragma once

#include <QLockFile>
#include <QString>
#include <memory>

#include "engine/platform/files.h"

namespace zor {

// Numbers the running copies of the program with lock files, each held for as long as its copy lives.
class InstanceLock {
 public:
  explicit InstanceLock(const Path& folder);

  bool IsFirst() const { return number_ == 1; }
  // "ZOR", or "ZOR(2)" for the second copy.
  QString InstanceTitle() const;

 private:
  std::unique_ptr<QLockFile> lock_;
  int number_ = 1;
};

// Asks a later copy's user whether to go on, unless told not to ask any more.
bool CheckSingleInstance(const InstanceLock& lock);

}  // namespace zor
