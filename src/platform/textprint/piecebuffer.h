#pragma once
// Where the kit's writers put their bytes together: a buffer of fixed size, handed on (to the
// output file, or to a string) each time it fills. A writer asks for room before a group of
// small pieces (keys, numbers, printer codes) and then writes them without a check each.

#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>

namespace textprint {

class PieceBuffer {
public:
    using HandOn = std::function<void(std::string_view)>;

    static constexpr std::size_t kSize = 256 * 1024;

    explicit PieceBuffer(HandOn handOn)
        : handOn_(std::move(handOn)), buffer_(std::make_unique_for_overwrite<char[]>(kSize)),
          next_(buffer_.get()), end_(buffer_.get() + kSize) {}

    // At least size bytes (at most kSize) can be written next without a check.
    void Room(std::size_t size) {
        if (static_cast<std::size_t>(end_ - next_) < size) {
            Flush();
        }
    }

    // Pieces that fit the room asked for.
    void Put(std::string_view bytes) {
        std::memcpy(next_, bytes.data(), bytes.size());
        next_ += bytes.size();
    }
    void Put(char c) { *next_++ = c; }
    void Number(long long value) { next_ = std::to_chars(next_, end_, value).ptr; }
    // Where the next byte goes, for a writer that fills the room itself, and the end of what it
    // wrote there.
    char* Next() { return next_; }
    void Advance(char* end) { next_ = end; }

    // Bytes of any length, repeated or not, in as many pieces as the buffer takes.
    void Bytes(std::string_view bytes) {
        while (bytes.size() > left()) {
            const std::size_t part = left();
            Put(bytes.substr(0, part));
            bytes.remove_prefix(part);
            Flush();
        }
        Put(bytes);
    }
    void Repeat(std::size_t count, char c) {
        while (count > left()) {
            const std::size_t part = left();
            std::memset(next_, c, part);
            next_ += part;
            count -= part;
            Flush();
        }
        std::memset(next_, c, count);
        next_ += count;
    }

    // Hands on what the buffer holds.
    void Flush() {
        handOn_(std::string_view(buffer_.get(), static_cast<std::size_t>(next_ - buffer_.get())));
        next_ = buffer_.get();
    }

private:
    std::size_t left() const { return static_cast<std::size_t>(end_ - next_); }

    HandOn handOn_;
    std::unique_ptr<char[]> buffer_;
    char* next_;
    char* const end_;
};

} // namespace textprint
