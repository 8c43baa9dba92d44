#pragma once

#include <exception>
#include <string>

#include "persistence/PlayerDbReader.h"
#include "persistence/PlayerDbWriter.h"
#include "rules/DevLog.h"

namespace chess {

// Runs one piece of work on the players database; a failure is logged and given as false, so
// a screen can say so instead of going on as if it had worked.
template <typename F>
bool TryDatabase(const char* what, F&& work) {
    try {
        work();
        return true;
    } catch (const std::exception& error) {
        DevLog(std::string("Players database: ") + what + " failed: " + error.what());
        return false;
    }
}

// The same around an open reader or writer.
template <typename F>
bool TryReading(const char* what, F&& read) {
    return TryDatabase(what, [&] {
        PlayerDbReader reader;
        reader.OpenDB();
        read(reader);
        reader.CloseDB();
    });
}
template <typename F>
bool TryWriting(const char* what, F&& write) {
    return TryDatabase(what, [&] {
        PlayerDbWriter writer;
        writer.OpenDB();
        write(writer);
        writer.CloseDB();
    });
}

}  // namespace chess
