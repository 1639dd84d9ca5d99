#pragma once
#include <string>

namespace dv {

// An advisory lock on a folder, held for the life of the object, so that two
// running games never write the same save. The kernel drops it when the process
// dies, however it dies.
class FolderLock {
 public:
  static constexpr const char* kFileName = "drovanel.lock";

  FolderLock() = default;
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  enum class Result { Locked, HeldElsewhere, Failed };
  // Takes the lock without waiting. On Failed, `problem` says why.
  Result Acquire(const std::string& folder, std::string& problem);
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace dv
