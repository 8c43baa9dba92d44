/*
 * Plays the engine against itself and collects puzzles until the batch is full or the callback
 * ends the run. Each ply is scanned once, and that scan serves twice: it completes the candidate
 * saved one ply earlier and it offers the moves to play next. A candidate that looks promising is
 * mined into a line, rated by the second engine, and then has to fit the quotas kept in Spread.
 * One random generator drives the openings and the move choices, so adding or reordering draws
 * changes all later games of a seed.
 */
#include "SelfPlayMiner.h"

#include <cstdlib>
#include <map>
#include <random>

#include "Motifs.h"
#include "PuzzleRating.h"
#include "PuzzleRules.h"
#include "rules/Move.h"
#include "rules/MoveGenerator.h"
#include "rules/Position.h"

namespace miner {

// A phase not seen yet has room. With a count of 100, a phase closes once it holds 60.
bool Spread::PhaseHasRoom(const std::string& phase) const {
    const auto it = byPhase.find(phase);
    return it == byPhase.end() || it->second < count * 3 / 5;
}

bool Spread::Accepts(const MinedPuzzle& p) const {
    if (!PhaseHasRoom(p.phase)) return false;
    if (p.mate && mates >= count / 2) return false;
    for (const std::string& theme : p.themes) {
        const auto it = byMotif.find(theme);
        // Only themes that pass IsMotif are limited, and Add counts by the same test, so the two
        // must stay in step.
        if (IsMotif(theme) && it != byMotif.end() && it->second >= count / 3) return false;
    }
    const auto band = byBand.find(p.rating / 200);
    return band == byBand.end() || band->second < BandCap(p.rating / 200);
}

// Band 4 ends at rating 999. For a count of 500 the caps are 120 puzzles up to there and 130
// above.
int Spread::BandCap(int band) const {
    const int percent = band <= 4 ? 24 : 26;
    return count * percent / 100;
}

// Checks no quota itself: puzzles of an earlier run go in unconditionally and can fill a share
// past its cap, which then stays closed.
void Spread::Add(const MinedPuzzle& p) {
    ++byPhase[p.phase];
    mates += p.mate ? 1 : 0;
    for (const std::string& theme : p.themes)
        if (IsMotif(theme)) ++byMotif[theme];
    ++byBand[p.rating / 200];
}

void MineSelfPlay(Analyser& engine, Analyser& rater, const Budgets& budgets,
                  const OpeningStarts& openings, std::uint64_t seed, int count,
                  const std::function<bool(const MinedPuzzle&, const MiningStats&)>& onFound,
                  MiningStats& stats, const std::vector<MinedPuzzle>& already) {
    std::mt19937_64 rng(seed);
    Spread spread{count, {}, {}, {}, 0};
    for (const MinedPuzzle& p : already) spread.Add(p);
    int found = static_cast<int>(already.size());
    while (found < count) {
        ++stats.games;
        engine.NewGame();
        chess::MoveGenerator gen;
        int startPly = 0;
        chess::Position pos = openings.Pick(rng, startPly);
        // The -100 lets the first puzzle of a game pass the distance test below.
        int foundInGame = 0, lastFoundPly = -100, lopsided = 0;
        Candidate previous;
        bool havePrevious = false;
        chess::Position previousPos;
        for (int ply = startPly; ply < 180; ++ply) {
            if (gen.GenerateLegalMoves(pos, pos.ColorToMove()).empty()) break;
            if (pos.gameState != chess::Position::GameState::OnGoing) break;
            const std::string fen = pos.GetFEN();
            const auto scan = engine.AnalyseNodes(fen, 3, budgets.scan);
            if (scan.empty()) break;
            // A phase the batch has enough of is not worth the deep look.
            if (havePrevious && foundInGame < 3 && ply - lastFoundPly > 6 &&
                spread.PhaseHasRoom(PhaseOf(previousPos))) {
                // `previous` holds the position before the opponent's move, and this scan shows
                // what the move allowed.
                previous.after = scan;
                if (LooksLikePuzzle(previousPos, previous)) {
                    ++stats.candidates;
                    auto mined = MineLine(engine, budgets, previous);
                    // The rating has to come before Accepts, which looks up the rating band.
                    if (mined) mined->rating = RateLine(rater, mined->fen, mined->moves);
                    if (mined && spread.Accepts(*mined)) {
                        spread.Add(*mined);
                        ++foundInGame;
                        lastFoundPly = ply;
                        ++found;
                        if (!onFound(*mined, stats)) return;
                        // Leaves only this game; the outer loop then ends on the same count.
                        if (found >= count) break;
                    }
                }
            }
            // A lopsided game sets no more puzzles (the solver must not be winning already).
            lopsided = scan[0].mate != 0 || std::abs(scan[0].cp) > 600 ? lopsided + 1 : 0;
            // Needs four lopsided plies in a row, as one calmer score sets the counter back to 0.
            if (lopsided >= 4) break;
            // Mostly one of the engine's three best moves; in a balanced position now and then
            // the choice of a very shallow search, whose oversights set most puzzles, and
            // rarely any legal move.
            const int r = int(rng() % 100);
            // Draws 0-54 take the best move, 55-67 the second and the rest the third; with fewer
            // lines the last one is used. In balanced positions the draws from 75 up are replaced
            // below.
            std::string played = scan[std::min<size_t>(r < 55   ? 0
                                                       : r < 68 ? 1
                                                                : 2,
                                                       scan.size() - 1)]
                                     .move;
            const bool balanced = scan[0].mate == 0 && std::abs(scan[0].cp) <= 300;
            if (balanced && r >= 75 && r < 97) {
                // Depth 1 to 3, for 22 draws in 100. If the search returns nothing, the move from
                // the scan stands.
                const auto shallow = engine.AnalyseDepth(fen, 1, 1 + int(rng() % 3));
                if (!shallow.empty()) played = shallow[0].move;
            } else if (balanced && r >= 97) {
                const auto legal = gen.GenerateLegalMoves(pos, pos.ColorToMove());
                played = chess::Move::ToCoordinateText(legal[rng() % legal.size()]);
            }
            const std::uint16_t m = FindLegalMove(pos, played);
            if (!m) break;
            // Saved before the move is made, so that `previousPos` matches `fen` and the next ply
            // can judge `played`.
            previous = Candidate{fen, played, scan, {}, ply};
            previousPos = pos;
            havePrevious = true;
            pos.MakeMove(m);
        }
    }
}

}  // namespace miner
