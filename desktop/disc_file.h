#pragma once
#include <cstdint>
#include <filesystem>

#include "extract/byte_source.h"

namespace kro::desktop {

// The user's disc image as the disc reader's byte source. A file that cannot be opened gives a
// source of size 0 that reads nothing.
class DiscFile final : public extract::ByteSource {
public:
    explicit DiscFile(const std::filesystem::path& path);
    ~DiscFile() override;
    DiscFile(const DiscFile&) = delete;
    DiscFile& operator=(const DiscFile&) = delete;

    uint64_t size() const override;
    uint64_t read(uint64_t offset, uint8_t* destination, uint64_t count) const override;

private:
    int fd_ = -1;
    uint64_t size_ = 0;
};

}  // namespace kro::desktop
