#pragma once
// Reads the fuzzer's bytes as a stream of small choices; past the end every choice is zero, so any
// input, however short, describes one complete value.

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzzcheck {

class Bytes {
public:
    Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    bool Flag() { return (Byte() & 1) != 0; }
    // A number below `bound` (bound > 0).
    std::size_t Below(std::size_t bound) { return Unsigned(bound > 256 ? 2 : 1) % bound; }
    std::uint64_t Unsigned(int bytes) {
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i) {
            value = value << 8 | Byte();
        }
        return value;
    }
    bool Empty() const { return at_ >= size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

} // namespace fuzzcheck
