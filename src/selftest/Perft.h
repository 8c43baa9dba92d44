#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "rules/Constants.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"
#include "selftest/PseudoLegalMoveGenerator.h"

namespace chess {

// Developer harness of the rules core: counts the leaves of the legal move tree (optionally per
// root move and with the leaf moves classified), runs the reference files of the read-only data
// folder and compares the quiescence generation with full generation. Reports go to the log.
// A run started off the calling thread owns the harness until it has logged its elapsed time;
// Wait() (or destruction) joins it.
class Perft {
public:
    using Squares = ::chess::Squares;

    static constexpr const char* PERFT_FILE = "Perft Testing Position.json";
    static constexpr const char* QPERFT_FILE = "QPerft Testing Position.json";

    // What the last run found, for callers that must act on it (the perft tool, the tests).
    struct Results {
        int passed = 0;
        int total = 0;
        int passedWithChecks = 0;
        int passedWithoutChecks = 0;
        std::int64_t nodes = 0;  // the last count of StartTest or StartQuiescenceTest
        bool fileRead = false;
    };

    Perft() = default;
    ~Perft() { Wait(); }
    Perft(const Perft&) = delete;
    Perft& operator=(const Perft&) = delete;

    void Test(const std::string& fen, int initialDept, int destinationDept, bool divide,
              bool countMoveTypes, bool onMainThread);
    void BulkTest(bool onMainThread);
    void QuiescenceTest(const std::string& fen, int initialDept, int destinationDept, bool divide,
                        bool includeChecks, bool onMainThread);
    void BulkQuiescenceTest(bool onMainThread);
    void Wait();

    void StartTest(int initialDept, int destinationDept, bool divide);
    void StartBulkTest();
    void StartQuiescenceTest(int initialDept, int destinationDept, bool divide, bool includeChecks);
    void StartQuiescenceBulkTest();

    std::int64_t PerftTest(int dept);
    std::int64_t PerftQuiescenceTest(int dept, bool includeChecks);
    // The leaves the quiescence generation without checks must match: full generation where, at
    // the last ply, a side not in check keeps only captures, promotions, en passant and castling.
    std::int64_t PerftCapturesTest(int dept);
    void ClassifeMove(std::uint16_t move);
    void InitMoveTypeCount();

    // The reference files: readOnlyData/Testing unless set.
    static std::filesystem::path TestingFolder();

    Position position;
    MoveGenerator moveGenerator;
    PseudoLegalMoveGenerator pseudoLegalMoveGenerator;
    // 64-bit so that deep runs cannot overflow.
    std::int64_t captures = 0, ep = 0, castles = 0, promations = 0, checks = 0, checkmates = 0;
    bool countMoveTypes = false;
    Results results;

private:
    bool Load(const std::string& fen);
    void Run(bool onMainThread, std::function<void()> work);
    std::string CountersText() const;

    std::thread worker;
};

// Plays a fixed sequence of 27 moves (double pushes, en passant, castling on both sides, an under-
// and a capturing promotion) forward and back from the start, and logs per prefix whether the
// position returned exactly. Returns true when every item of every report passed.
struct MakeUnmakeMove {
    static bool Test();
};

}  // namespace chess
