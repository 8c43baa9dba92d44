#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace chess {

// A short text (up to 8 characters) written by one thread and read by others without a lock:
// the characters are packed into one atomic word, so a reader always sees a whole text.
class PublishedText {
public:
    void Set(std::string_view text) {
        std::uint64_t packed = 0;
        for (std::size_t i = 0; i < text.size() && i < 8; ++i) {
            packed |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        }
        packed_.store(packed, std::memory_order_release);
    }
    std::string Get() const {
        std::uint64_t packed = packed_.load(std::memory_order_acquire);
        std::string text;
        for (; packed != 0; packed >>= 8) text += static_cast<char>(packed & 0xFF);
        return text;
    }
    operator std::string() const { return Get(); }
    bool operator==(std::string_view text) const { return Get() == text; }

private:
    std::atomic<std::uint64_t> packed_{0};
};

}  // namespace chess
