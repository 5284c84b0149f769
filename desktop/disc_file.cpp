/*
 * Wraps a read-only POSIX descriptor as a byte source. The constructor keeps the descriptor only
 * for a regular file and records its size. read uses pread at absolute offsets, so reads share no
 * file position.
 */
#include "desktop/disc_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace kro::desktop {

DiscFile::DiscFile(const std::filesystem::path& path) {
    // Non-blocking: opening a FIFO must not wait for a writer. Only a regular file is a disc image.
    fd_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) return;
    struct stat info {};
    if (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd_);
        fd_ = -1;
        return;
    }
    size_ = static_cast<uint64_t>(info.st_size);
}

DiscFile::~DiscFile() {
    if (fd_ >= 0) close(fd_);
}

uint64_t DiscFile::size() const { return size_; }

uint64_t DiscFile::read(uint64_t offset, uint8_t* destination, uint64_t count) const {
    if (fd_ < 0 || offset >= size_ || offset > static_cast<uint64_t>(std::numeric_limits<off_t>::max())) return 0;
    uint64_t done = 0;
    while (done < count) {
        // Each pread asks for at most 1 GiB, and a short or zero read ends the loop. Example: size
        // 100, offset 90, count 20 returns 10.
        size_t chunk = static_cast<size_t>(std::min<uint64_t>(count - done, 1u << 30));
        ssize_t n = pread(fd_, destination + done, chunk, static_cast<off_t>(offset + done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<uint64_t>(n);
    }
    return done;
}

}  // namespace kro::desktop
