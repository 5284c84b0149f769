#include "desktop/platform/whole_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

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

// Reads until the end or until `limit` bytes are in; nothing on a read error.
std::optional<std::string> read_up_to(int fd, size_t limit) {
    std::string bytes;
    char chunk[65536];
    while (bytes.size() < limit) {
        const size_t want = std::min(sizeof chunk, limit - bytes.size());
        ssize_t n = read(fd, chunk, want);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return bytes;
}

// The file a path finally names: symbolic links followed (a relative one from its own folder).
// Nothing for a chain that does not end.
std::optional<std::filesystem::path> link_target(std::filesystem::path path) {
    constexpr int max_links = 40;  // as the kernel allows
    for (int hop = 0; hop <= max_links; ++hop) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(path, ec)) return path;
        std::filesystem::path next = std::filesystem::read_symlink(path, ec);
        if (ec) return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
    Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return std::nullopt;
    struct stat info {};
    if (fstat(file.fd, &info) != 0 || S_ISDIR(info.st_mode)) return std::nullopt;
    return read_up_to(file.fd, SIZE_MAX);
}

std::optional<std::string> read_regular_file_prefix(const std::filesystem::path& path, size_t limit) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    Fd file{open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
    if (file.fd < 0) return std::nullopt;
    struct stat info {};
    if (fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return read_up_to(file.fd, limit);
}

bool replace_whole_file(const std::filesystem::path& link_or_file, const char* bytes, size_t length) {
    if (!link_or_file.has_filename()) return false;
    // Renaming over a link would replace the link itself with a plain file.
    const std::optional<std::filesystem::path> target = link_target(link_or_file);
    if (!target || !target->has_filename()) return false;
    const std::filesystem::path& path = *target;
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
