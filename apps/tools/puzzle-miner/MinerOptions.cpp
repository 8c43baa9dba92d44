/*
 * Turns command-line arguments into an Options record and stops at the first one it cannot use.
 * ParseOptions walks the list once, pairs each option name except --append with the argument after
 * it, and hands the numeric ones to ReadNumber. A repeated option overwrites its earlier value,
 * while --merge and --exclude collect theirs in order. After a failure the record keeps whatever
 * was set before the bad argument.
 */
#include "MinerOptions.h"

#include <charconv>
#include <limits>

namespace miner {

namespace {

// Parses into a local first, so a failed read leaves the default in `value` untouched.
template <typename T>
bool ReadNumber(const std::string& name, const std::string& text, T low, T& value,
                std::string& error) {
    T v{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character that does not fit, so comparing `end` with the end
    // of the text rejects "12x". Empty text, a leading space or plus sign, and a number too large
    // for T fail as well.
    if (ec != std::errc() || end != text.data() + text.size() || v < low) {
        error = name + " needs a whole number of at least " + std::to_string(low) + ", not \"" +
                text + "\"";
        return false;
    }
    value = v;
    return true;
}

}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--append") {
            o.append = true;
            continue;
        }
        // Names are checked before the value is looked for, so a misspelt last option is reported
        // as unknown and not as lacking a value. A new option must be added here and in the chain
        // below, whose final else takes whatever is left as --exclude.
        const bool known = a == "--seed" || a == "--count" || a == "--out" || a == "--engine" ||
                           a == "--openings" || a == "--confirm" || a == "--rate" ||
                           a == "--recheck" || a == "--merge" || a == "--exclude" ||
                           a == "--stop-after" || a == "--from" || a == "--first" ||
                           a == "--movetime" || a == "--scan-nodes" || a == "--verify-nodes" ||
                           a == "--alternative-nodes";
        if (!known) {
            error = "unknown option \"" + a + "\"";
            return false;
        }
        if (i + 1 >= args.size()) {
            error = a + " needs a value";
            return false;
        }
        // The next argument is taken as the value even if it starts with dashes.
        const std::string& v = args[++i];
        bool ok = true;
        // The type is spelled out for 64-bit fields because the literal 0 would deduce int and
        // clash with the field's type.
        if (a == "--seed")
            ok = ReadNumber<std::uint64_t>(a, v, 0, o.seed, error);
        else if (a == "--count")
            ok = ReadNumber(a, v, 1, o.count, error);
        else if (a == "--stop-after")
            ok = ReadNumber(a, v, 0, o.stopAfter, error);
        else if (a == "--from")
            ok = ReadNumber(a, v, 0, o.from, error);
        else if (a == "--first")
            ok = ReadNumber(a, v, 0, o.first, error);
        else if (a == "--movetime")
            ok = ReadNumber(a, v, 1, o.movetime, error);
        else if (a == "--scan-nodes")
            ok = ReadNumber<std::int64_t>(a, v, 1, o.budgets.scan, error);
        else if (a == "--verify-nodes")
            ok = ReadNumber<std::int64_t>(a, v, 1, o.budgets.verify, error);
        else if (a == "--alternative-nodes")
            ok = ReadNumber<std::int64_t>(a, v, 0, o.budgets.alternative, error);
        else if (a == "--out")
            o.out = v;
        else if (a == "--engine")
            o.engine = v;
        else if (a == "--openings")
            o.openings = v;
        else if (a == "--confirm")
            o.confirm = v;
        else if (a == "--rate")
            o.rate = v;
        else if (a == "--recheck")
            o.recheck = v;
        else if (a == "--merge")
            o.merge.push_back(v);
        else
            o.exclude.push_back(v);
        if (!ok) return false;
    }
    return true;
}

}  // namespace miner
