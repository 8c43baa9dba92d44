#pragma once

#include <stdexcept>
#include <string>

namespace chess {

// An error reported by SQLite (missing table, locked or damaged file, full disk), carrying
// SQLite's own message. Thrown inside persistence and caught by the screens at their edge.
class SqlError : public std::runtime_error {
public:
    SqlError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    // SQLite's extended result code; 0 when the error did not come from SQLite itself.
    int Code() const { return code_; }

private:
    int code_;
};

}  // namespace chess
