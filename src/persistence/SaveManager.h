#pragma once

#include <cstdint>

namespace chess {

// Typed reads and writes of four counters of the settings store, each with its default.
class SaveManager {
public:
    static std::int32_t THEME_TYPE();
    static void THEME_TYPE(std::int32_t value);
    static std::int32_t GEMS();  // 100 on a fresh installation
    static void GEMS(std::int32_t value);
    static std::int32_t COUNTER_PUZZLE();
    static void COUNTER_PUZZLE(std::int32_t value);
    static std::int32_t INDEX_PUZZLE();
    static void INDEX_PUZZLE(std::int32_t value);
};

}  // namespace chess
