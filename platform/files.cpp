/*
 * Locates the game's folders and reads or replaces whole files. The folder choices live in one
 * static FolderState that Configure fills; a getter called before that configures itself with the
 * defaults. Reads check the kind and size of the opened file before taking its text, and writes go
 * through a temporary file that is renamed over the target. FileRequest wraps a read, and its text
 * or error appears only once isDone has been polled and returned true.
 */
#include "platform/files.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine.hpp"
#include "platform/run_state.hpp"

namespace fs = std::filesystem;

namespace qy {
namespace {

struct FolderState {
  std::string user, assets, data, dataFile, exported;
  bool configured = false;
};
// Built on first use, so static initialisers elsewhere can reach it in any order. The getters hand
// out references into it, so a later Configure or reset changes the text a caller still holds by
// reference.
FolderState& F() {
  static FolderState f;
  return f;
}
// The reset clears configured too, so the next getter picks the defaults again unless Configure
// runs first.
const RunState::Entry kRunState{"Folders", [] { F() = FolderState{}; }};
void EnsureConfigured() {
  if (!F().configured) Folders::Configure("", "", "");
}

std::string ExeDir() {
  std::error_code ec;
  // The link names the running program itself, so the folders found from it don't depend on the
  // working directory.
  auto p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : p.parent_path().string();
}

}  // namespace

std::string Folders::DefaultUserDir() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/quimbly";
  if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/quimbly";
  return ".quimbly";
}

std::string Folders::DefaultAssetsDir() {
  if (const char* a = std::getenv("QUIMBLY_ASSETS"); a && *a) return a;
  // Installed: <prefix>/bin/quimbly with <prefix>/share/quimbly; in the build tree: the sources.
  std::string installed = ExeDir() + "/../share/quimbly";
  // A program at /usr/bin/quimbly looks in /usr/bin/../share/quimbly; data.qy must be in it, as
  // the folder alone doesn't prove an install.
  if (Files::Exists(installed + "/data.qy")) return installed;
#ifdef QY_SOURCE_ASSETS
  return QY_SOURCE_ASSETS;
#else
  return ExeDir() + "/assets";
#endif
}

namespace {

std::string DefaultExportedDir() {
  std::string installed = ExeDir() + "/../share/quimbly/exported";
  if (Files::Exists(installed + "/stamp")) return installed;
  return ExeDir() + "/exported";
}

}  // namespace

void Folders::Configure(const std::string& userDir, const std::string& assetsDir, const std::string& dataFile) {
  auto& f = F();
  f.user = userDir.empty() ? DefaultUserDir() : userDir;
  f.assets = assetsDir.empty() ? DefaultAssetsDir() : assetsDir;
  f.data = f.assets;
  f.dataFile = dataFile;
  f.exported = DefaultExportedDir();
  f.configured = true;
  Files::CreateDirectory(f.user);
}

const std::string& Folders::persistentData() { EnsureConfigured(); return F().user; }
const std::string& Folders::assets() { EnsureConfigured(); return F().assets; }
const std::string& Folders::exported() { EnsureConfigured(); return F().exported; }
const std::string& Folders::data() { EnsureConfigured(); return F().data; }
const std::string& Folders::dataFileOverride() { EnsureConfigured(); return F().dataFile; }

bool Files::Exists(const std::string& path) {
  std::error_code ec;
  // False for folders and on errors too; a symlink counts by its target.
  return fs::is_regular_file(path, ec);
}

bool Files::CreateDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // create_directories returns false for a folder that was already there, so the result is asked
  // for afresh.
  return fs::is_directory(path, ec);
}

std::optional<std::string> Files::ReadAllText(const std::string& path, std::string* error, size_t maxBytes) {
  auto fail = [&](const std::string& why) -> std::optional<std::string> {
    if (error) *error = why;
    return std::nullopt;
  };
  // Non-blocking, so opening a FIFO returns at once and its kind can be refused.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return fail(errno == ENOENT ? "no such file" : std::string("can't be opened: ") + std::strerror(errno));
  // Closes the descriptor on each return below.
  struct Closer { int fd; ~Closer() { ::close(fd); } } closer{fd};
  struct stat st{};
  if (::fstat(fd, &st) != 0) return fail(std::string("can't be read: ") + std::strerror(errno));
  if (S_ISDIR(st.st_mode)) return fail("is a directory, not a file");
  if (S_ISFIFO(st.st_mode)) return fail("is a FIFO, not a regular file");
  if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return fail("is a device, not a regular file");
  if (!S_ISREG(st.st_mode)) return fail("is not a regular file");
  auto tooLarge = [&](unsigned long long bytes) {
    // Whole megabytes are shown as such: 67108864 gives "64 MB", while 1500 gives "1500 bytes".
    std::string limit = maxBytes % (size_t{1} << 20) == 0 && maxBytes > 0
                            ? std::to_string(maxBytes >> 20) + " MB"
                            : std::to_string(maxBytes) + " bytes";
    return fail("is " + std::to_string(bytes) + " bytes, more than the " + limit + " a file may be");
  };
  if (static_cast<unsigned long long>(st.st_size) > maxBytes) return tooLarge(static_cast<unsigned long long>(st.st_size));

  std::string text;
  // Only a hint for the allocation, already known to be within maxBytes; the loop below reads to
  // the end of the file whatever size was reported. An empty file gives an empty string, not
  // nullopt.
  text.reserve(static_cast<size_t>(st.st_size));
  char buf[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(std::string("can't be read: ") + std::strerror(errno));
    if (n == 0) break;
    // The file may grow while it is read.
    if (text.size() + static_cast<size_t>(n) > maxBytes) return tooLarge(text.size() + static_cast<size_t>(n));
    text.append(buf, static_cast<size_t>(n));
  }
  return text;
}

namespace {

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes the whole buffer, resuming after interruptions and short writes.
bool WriteFully(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // If 4 of 10 bytes went out, the next round writes the remaining 6 from here.
    data += n;
    size -= size_t(n);
  }
  return true;
}

// Makes the rename itself durable: the folder's entry is on disk once this returns.
bool SyncFolder(const std::string& folder) {
  // A bare file name has an empty parent path, which means the working directory.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

}  // namespace

bool Files::WriteAllText(const std::string& path, const std::string& text, std::string* error) {
  // The old file stays whole until the rename, and the rename swaps in a complete new one:
  // a crash, a kill or a full disk at any moment leaves one or the other, never a mix.
  const std::string tmp = path + kTempMark + std::to_string(::getpid());
  // The reason is built before this body runs, so Errno reads errno before unlink can change it.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    ::unlink(tmp.c_str());
    return false;
  };
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return fail(Errno("cannot create " + tmp));
  if (!WriteFully(fd, text.data(), text.size())) {
    // Taken before close, which may change errno.
    std::string why = Errno("cannot write " + tmp);
    ::close(fd);
    return fail(why);
  }
  // Must come before the rename: otherwise the new name could reach the disk ahead of the text,
  // and a power cut could leave it empty or cut short.
  if (::fsync(fd) != 0) {
    std::string why = Errno("cannot flush " + tmp + " to disk");
    ::close(fd);
    return fail(why);
  }
  // Some file systems report a failed write only at close.
  if (::close(fd) != 0) return fail(Errno("cannot close " + tmp));
  if (::rename(tmp.c_str(), path.c_str()) != 0) return fail(Errno("cannot replace " + path));
  if (!SyncFolder(fs::path(path).parent_path().string())) {
    // The new text is in place; only its durability across a power cut is unsure.
    if (error) *error = Errno("cannot flush the folder of " + path + " to disk");
    return false;
  }
  return true;
}

void Files::RemoveLeftoverTemps(const std::string& path) {
  fs::path p(path);
  std::error_code ec;
  // For save.qy this is save.qy.tmp, which matches leftovers of any process id, such as
  // save.qy.tmp4242.
  const std::string prefix = p.filename().string() + kTempMark;
  fs::path folder = p.parent_path().empty() ? fs::path(".") : p.parent_path();
  for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
}

std::string Files::Join(const std::string& folder, const std::string& name) {
  // No slash here, since it would turn a relative name into one at the root.
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

std::shared_ptr<FileRequest> FileRequest::Get(const std::string& pathOrUrl) {
  auto r = std::make_shared<FileRequest>();
  r->path_ = pathOrUrl;
  // A package path may come as a file URL; the body is the file behind it.
  const std::string prefixes[] = {"jar:file://", "file://"};
  for (auto& p : prefixes)
    if (r->path_.rfind(p, 0) == 0) r->path_ = r->path_.substr(p.size());
  // Without an engine there are no frames to wait for, and isDone reads on its first call.
  r->issuedFrame_ = Engine::HasCurrent() ? Engine::Current().frame() : 0;
  return r;
}

bool FileRequest::isDone() const {
  if (loaded_) return true;
  // Completes on a frame after the one that issued it, like a real request.
  if (Engine::HasCurrent() && Engine::Current().frame() <= issuedFrame_) return false;
  std::string why;
  auto text = Files::ReadAllText(path_, &why);
  if (text) text_ = *text;
  else error_ = "cannot read " + path_ + ": " + why;
  // Set on failure as well, so a missing file is tried once and its error kept.
  loaded_ = true;
  return true;
}

}  // namespace qy
