#pragma once

#include <cstdint>

namespace chess {

// A fixed-capacity list of 16-bit moves, returned by value by the generators so that generation
// never touches the heap. No position has more than 218 legal moves. Copies copy only the moves
// held.
class MoveList {
public:
    static constexpr int CAPACITY = 256;

    MoveList() = default;
    MoveList(const MoveList& other) : size_(other.size_) { Copy(other); }
    MoveList& operator=(const MoveList& other) {
        size_ = other.size_;
        Copy(other);
        return *this;
    }

    // A full list drops further moves rather than overrun (legal lists never come close).
    void push_back(std::uint16_t move) {
        if (size_ < CAPACITY) moves_[size_++] = move;
    }
    void clear() { size_ = 0; }
    int size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::uint16_t& operator[](int i) { return moves_[i]; }
    std::uint16_t operator[](int i) const { return moves_[i]; }
    std::uint16_t* begin() { return moves_; }
    std::uint16_t* end() { return moves_ + size_; }
    const std::uint16_t* begin() const { return moves_; }
    const std::uint16_t* end() const { return moves_ + size_; }
    bool Contains(std::uint16_t move) const {
        for (int i = 0; i < size_; ++i) {
            if (moves_[i] == move) return true;
        }
        return false;
    }

private:
    void Copy(const MoveList& other) {
        for (int i = 0; i < size_; ++i) moves_[i] = other.moves_[i];
    }

    int size_ = 0;
    std::uint16_t moves_[CAPACITY];
};

}  // namespace chess
