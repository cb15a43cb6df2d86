// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <utility>

#include "export/interruption.h"
#include "file_io/write_all.h"

namespace kalderino {

namespace {

std::string system_reason(int error) { return std::strerror(error); }

std::optional<std::string> written(int fd, std::string_view bytes) {
  if (const int error = write_all(fd, bytes)) return system_reason(error);
  return std::nullopt;
}

std::optional<std::string> refusal(mode_t mode) {
  if (S_ISREG(mode)) return std::nullopt;
  const char* what = S_ISLNK(mode)                    ? "a symbolic link"
                     : S_ISDIR(mode)                  ? "a folder"
                     : S_ISFIFO(mode)                 ? "a FIFO"
                     : S_ISSOCK(mode)                 ? "a socket"
                     : S_ISCHR(mode) || S_ISBLK(mode) ? "a device"
                                                      : "not a regular file";
  return std::string("it is ") + what + "; name a regular file or a new one";
}

// Closes the descriptor it holds when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // The error of close() counts: on some file systems it is the first to report a full disk.
  int release_and_close() { return ::close(std::exchange(fd_, -1)); }

 private:
  int fd_;
};

// Makes `make(name)` with names no one else uses until it has made one; its descriptor.
template <typename Make>
int under_new_name(std::string& name, const Make& make) {
  std::random_device seed;
  std::mt19937_64 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = ".kalderino-" + std::to_string(random() % 1000000000000ULL) + ".tmp";
    const int result = make(name);
    if (result >= 0 || errno != EEXIST) return result;
  }
  errno = EEXIST;
  return -1;
}

// A new file of our own in the folder, under a name no one else uses.
int create_temporary(int folder, std::string& name) {
  return under_new_name(name, [folder](const std::string& n) {
    return ::openat(folder, n.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
  });
}

// A new file in the folder without any name, so that nothing is left of it whatever ends the
// program, SIGKILL too; -1 where the file system cannot make one, or where /proc, through which
// it is given a name once it is complete, is not there.
int create_unnamed(int folder) {
  if (::access("/proc/self/fd", X_OK) != 0) return -1;
  return ::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Gives the unnamed file a name in the folder that no one else uses; false with errno set.
bool name_unnamed(int fd, int folder, std::string& name) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (under_new_name(name, [&](const std::string& n) {
        return ::linkat(AT_FDCWD, path.c_str(), folder, n.c_str(), AT_SYMLINK_FOLLOW);
      }) == 0)
    return true;
  name.clear();
  return false;
}

bool read_only(int folder, const std::string& base, mode_t mode) {
  return (mode & 0222) == 0 || (::faccessat(folder, base.c_str(), W_OK, AT_EACCESS) != 0 &&
                                (errno == EACCES || errno == EPERM));
}

std::optional<std::string> write_file(const std::string& name, std::string_view bytes, bool force) {
  const std::size_t slash = name.rfind('/');
  const std::string folder_name = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : name.substr(0, slash);
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.empty() || base == "." || base == "..") return refusal(S_IFDIR);

  // Everything below happens relative to this folder, so a folder link that is changed while
  // we write cannot send the file elsewhere.
  const Descriptor folder(::open(folder_name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return system_reason(errno);

  struct stat existing {};
  const bool exists = ::fstatat(folder.get(), base.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (!exists && errno != ENOENT) return system_reason(errno);
  if (exists) {
    if (auto refused = refusal(existing.st_mode)) return refused;
    if (!force && read_only(folder.get(), base, existing.st_mode))
      return std::string("file is read-only; --force replaces it");
  }

  // The new contents go to a file without a name where the file system can make one, else to
  // one under a temporary name, which an interruption removes; either is renamed over the name
  // once it is complete.
  std::string temporary;
  int fd = create_unnamed(folder.get());
  const bool unnamed = fd >= 0;
  if (!unnamed) {
    const SignalsHeld held;
    fd = create_temporary(folder.get(), temporary);
    if (fd < 0) return system_reason(errno);
    remove_file_on_interruption(folder.get(), temporary.c_str());
  }
  Descriptor file(fd);

  auto failure = written(file.get(), bytes);
  // A replaced file keeps its permissions, as an editor's save would.
  if (!failure && exists && ::fchmod(file.get(), existing.st_mode & 0777) != 0)
    failure = system_reason(errno);
  if (!failure && ::fsync(file.get()) != 0) failure = system_reason(errno);
  if (!failure && unnamed) {
    const SignalsHeld held;
    if (name_unnamed(file.get(), folder.get(), temporary))
      remove_file_on_interruption(folder.get(), temporary.c_str());
    else
      failure = system_reason(errno);
  }
  if (file.release_and_close() != 0 && !failure) failure = system_reason(errno);
  {
    const SignalsHeld held;
    if (!failure && ::renameat(folder.get(), temporary.c_str(), folder.get(), base.c_str()) != 0)
      failure = system_reason(errno);
    if (failure && !temporary.empty()) ::unlinkat(folder.get(), temporary.c_str(), 0);
    remove_file_on_interruption(-1, nullptr);
  }
  if (failure) return failure;
  // The file is complete and in place; a folder that cannot be synced (some file systems
  // refuse) does not make it less so.
  ::fsync(folder.get());
  return std::nullopt;
}

}  // namespace

std::optional<std::string> write_output(const std::string& name, std::string_view bytes,
                                        bool force) {
  std::signal(SIGXFSZ, SIG_IGN);
  std::signal(SIGPIPE, SIG_IGN);
  if (name == "-") return written(STDOUT_FILENO, bytes);
  return write_file(name, bytes, force);
}

}  // namespace kalderino
