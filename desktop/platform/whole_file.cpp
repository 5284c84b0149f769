#include "desktop/platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace kro::desktop::platform {
namespace {

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) close(fd);
    }
};

bool write_all(int fd, const char* bytes, size_t length) {
    while (length > 0) {
        ssize_t n = write(fd, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    struct stat info {};
    if (fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    for (;;) {
        ssize_t n = read(file.fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

bool replace_whole_file(const std::filesystem::path& path, const char* bytes, size_t length) {
    if (!path.has_filename()) return false;
    std::filesystem::path temp = path;
    temp.replace_filename("." + path.filename().string() + ".tmp-" + std::to_string(getpid()));

    // Replacing a file someone already had: make the new bytes durable before the rename,
    // so not even a power loss can leave an empty file in its place.
    struct stat existing {};
    bool replacing = stat(path.c_str(), &existing) == 0;

    Fd file{open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)};
    if (file.fd < 0) return false;
    bool ok = write_all(file.fd, bytes, length) && (!replacing || fsync(file.fd) == 0);
    ok = close(file.fd) == 0 && ok;
    file.fd = -1;
    if (ok && rename(temp.c_str(), path.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

}  // namespace kro::desktop::platform
