/*
 * Computes a player's new rating, deviation and volatility from one period of games. Glicko2Update
 * moves the rating onto the internal scale, sums over the games how far each score departs from
 * its expected value, has NewVolatility solve for the volatility, then widens and narrows the
 * deviation before scaling back. The functions keep no state, so the caller must hold on to the
 * returned rating.
 */
#include "puzzles/Glicko2.h"

#include <cmath>
#include <numbers>

namespace chess {

namespace {

// The factor between the Glicko and the Glicko-2 scale.
constexpr double SCALE = 173.7178;
constexpr double CONVERGENCE = 0.000001;

// Falls from 1 towards 0 as the opponent's deviation grows, so a game against an uncertain rating
// counts for less.
double G(double phi) {
    return 1.0 / std::sqrt(1.0 + 3.0 * phi * phi / (std::numbers::pi * std::numbers::pi));
}

double Expected(double mu, double muj, double phij) {
    return 1.0 / (1.0 + std::exp(-G(phij) * (mu - muj)));
}

// The new volatility, by the Illinois method on f(x) = 0 with x = ln(sigma^2).
double NewVolatility(double sigma, double phi, double v, double delta, double tau) {
    const double a = std::log(sigma * sigma);
    auto f = [&](double x) {
        const double ex = std::exp(x);
        const double d = phi * phi + v + ex;
        return ex * (delta * delta - phi * phi - v - ex) / (2.0 * d * d) - (x - a) / (tau * tau);
    };
    double A = a;
    double B = 0.0;
    // A and B must enclose the root. With a large delta, B is where the first term of f vanishes;
    // otherwise the loop steps down from a by tau until f is no longer negative.
    if (delta * delta > phi * phi + v) {
        B = std::log(delta * delta - phi * phi - v);
    } else {
        int k = 1;
        while (f(a - k * tau) < 0.0) ++k;
        B = a - k * tau;
    }
    double fA = f(A);
    double fB = f(B);
    while (std::abs(B - A) > CONVERGENCE) {
        const double C = A + (A - B) * fA / (fB - fA);
        const double fC = f(C);
        if (fC * fB <= 0.0) {
            A = B;
            fA = fB;
        } else {
            // The root stayed on the same side, so A is kept and its value halved; without this
            // one end could stall and convergence would slow.
            fA /= 2.0;
        }
        B = C;
        fB = fC;
    }
    return std::exp(A / 2.0);
}

}  // namespace

Glicko2Rating Glicko2Update(const Glicko2Rating& player, const std::vector<Glicko2Game>& games,
                            double tau) {
    const double mu = (player.rating - 1500.0) / SCALE;
    const double phi = player.deviation / SCALE;
    // With no games, v would be a division by zero. A 350 deviation with volatility 0.06 grows to
    // about 350.16.
    if (games.empty()) {
        Glicko2Rating idle = player;
        idle.deviation = SCALE * std::sqrt(phi * phi + player.volatility * player.volatility);
        return idle;
    }
    double inverseV = 0.0;
    double sum = 0.0;
    for (const Glicko2Game& game : games) {
        const double muj = (game.opponentRating - 1500.0) / SCALE;
        const double phij = game.opponentDeviation / SCALE;
        const double e = Expected(mu, muj, phij);
        inverseV += G(phij) * G(phij) * e * (1.0 - e);
        sum += G(phij) * (game.score - e);
    }
    const double v = 1.0 / inverseV;
    const double sigma = NewVolatility(player.volatility, phi, v, v * sum, tau);
    const double phiStar = std::sqrt(phi * phi + sigma * sigma);
    const double newPhi = 1.0 / std::sqrt(1.0 / (phiStar * phiStar) + 1.0 / v);
    Glicko2Rating next;
    next.rating = 1500.0 + SCALE * (mu + newPhi * newPhi * sum);
    next.deviation = SCALE * newPhi;
    next.volatility = sigma;
    return next;
}

}  // namespace chess
