// The script language of Automation: one command a line, looked up in one table.
#include <cmath>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

#include "platform/App.h"
#include "platform/Automation.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace chess::platform {

// inWord is kept apart from the collected letters so that an empty pair of quotes still makes a
// word. Quotes only switch grouping and do not end a word: a"b c"d becomes the single word ab cd.
std::vector<std::string> Automation::SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A backslash before any other character is kept as it is, so a path such as C:\temp needs
        // no doubling.
        if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
            word.push_back(line[++i]);
            inWord = true;
        } else if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word.push_back(c);
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// Names are matched exactly, including case; only F is also listed in lower case, and Escape is a
// second name for Back.
std::optional<Key> Automation::ParseKey(const std::string& name) {
    static const std::pair<const char*, Key> KEYS[] = {{"F", Key::F},
                                                       {"f", Key::F},
                                                       {"Back", Key::Back},
                                                       {"Escape", Key::Back},
                                                       {"Backspace", Key::Backspace},
                                                       {"Delete", Key::Delete},
                                                       {"Left", Key::Left},
                                                       {"Right", Key::Right},
                                                       {"Home", Key::Home},
                                                       {"End", Key::End},
                                                       {"Enter", Key::Enter},
                                                       {"Tab", Key::Tab}};
    for (const auto& [text, key] : KEYS) {
        if (name == text) return key;
    }
    return std::nullopt;
}

namespace {

// The rest of a line after `count` words, with surrounding quotes removed: the text argument of
// type and expect-text, which may hold spaces.
std::string RestAfterWords(const std::string& line, size_t count) {
    // Works on the raw line instead of the split words, so the spacing inside the text survives:
    // for "expect-text Title a  b" and a count of 2 the result is "a  b" with both spaces. Quotes
    // are followed while skipping, so a quoted node name with spaces counts as one word.
    size_t i = 0;
    for (size_t w = 0; w < count; ++w) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            if (line[i] == '\\' && i + 1 < line.size())
                ++i;
            else if (line[i] == '"')
                quoted = !quoted;
            ++i;
        }
    }
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    // With nothing left, i equals the length of the line, which substr accepts, and the result is
    // an empty text.
    std::string rest = line.substr(i);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t' || rest.back() == '\r'))
        rest.pop_back();
    // The quotes go only when they enclose the whole text as one word. "a" "b" splits into two
    // words and is returned with its quotes. Text that must end in a space has to be quoted, since
    // bare trailing blanks were just trimmed. Unquoted text is returned without any unescaping.
    if (rest.size() >= 2 && rest.front() == '"' && rest.back() == '"') {
        const auto words = Automation::SplitWords(rest);
        if (words.size() == 1) return words[0];
    }
    return rest;
}

// A finite number and nothing else: "inf", "nan" and "1x" are refused.
bool ParseFloat(const std::string& text, float& value) {
    // stof throws when there is no number or it is out of range, and otherwise stops at the first
    // character it cannot use: for "1x" it reads one of two characters, so the length test fails.
    // The value may already be overwritten when the result is false.
    try {
        size_t used = 0;
        value = std::stof(text, &used);
        return used == text.size() && std::isfinite(value);
    } catch (...) {
        return false;
    }
}

// A double quote that opens a group and is never closed (escaped quotes do not count).
bool HasOpenQuote(const std::string& line) {
    // Follows the same escape rule as SplitWords, so both agree on which quotes open and close a
    // group.
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
            ++i;
        else if (line[i] == '"')
            quoted = !quoted;
    }
    return quoted;
}

// Longer waits than this are a slip of the keyboard, and their frame count would not fit.
constexpr float MAX_WAIT_SECONDS = 24.0f * 3600.0f;

// An empty Outcome means success. When usage is set, RunScript prints the usage line and ignores
// the other two fields.
struct Failure {
    std::string message;
    std::string around;  // a node name whose neighbourhood the report shows
    bool usage = false;  // the arguments are wrong: the report is the command's usage line
};
using Outcome = std::optional<Failure>;

// One line being run.
struct Call {
    Automation& bot;
    App& app;
    const std::vector<std::string>& words;
    const std::string& line;
    std::ostream& out;
    // Neither this nor Number checks the index. They rely on RunScript having counted the words
    // against the command's table entry before it calls run.
    const std::string& Name() const { return words[1]; }
    bool Number(size_t index, float& value) const { return ParseFloat(words[index], value); }
};

Outcome Fail(std::string message, std::string around = {}) {
    return Failure{std::move(message), std::move(around)};
}

// The words of the script. A command that names a node fails when there is no such node, so an
// expectation about a node that never appeared cannot pass.
struct Command {
    const char* name;
    const char* usage;  // after the command's name
    // The least number of words after the command's name, or the exact number when exactly is set.
    // It must be at least 1 for an entry with namesNode, because RunScript then reads words[1].
    size_t arguments;
    bool exactly;  // commands with numbers take exactly their arguments: a stray word is a slip
    bool namesNode;
    Outcome (*run)(const Call&);  // nullopt: done
};

const Failure USAGE{{}, {}, true};

Outcome Wait(const Call& call, bool inRealTime) {
    float seconds = 0;
    // Both ends of the range are accepted, and zero still runs one frame. NaN needs no test here
    // because ParseFloat has refused it.
    if (!call.Number(1, seconds) || seconds < 0 || seconds > MAX_WAIT_SECONDS) return USAGE;
    if (inRealTime)
        call.bot.AdvanceInRealTime(seconds);
    else
        call.bot.Advance(seconds);
    return std::nullopt;
}

// An expectation about a node's state: "visible" or "interactable", or (wanted false) not.
Outcome ExpectState(const Call& call, bool actual, bool wanted, const char* state) {
    // The message tells what was found: a wanted state that is absent reads "is not visible", an
    // unwanted one "is visible". A failure returns before the step, so the report shows the tree
    // in the state that was tested.
    if (actual != wanted)
        return Fail("\"" + call.Name() + "\" is " + (wanted ? "not " : "") + state, call.Name());
    call.app.Step();
    return std::nullopt;
}

// RunScript does not step the app itself, so a new entry must take its frame in run, directly or
// through the bot. The functions are stored as plain pointers, so their lambdas cannot capture and
// get everything from the Call. Those that return both a failure and nullopt must name Outcome as
// their return type, since the two differ in type.
const Command COMMANDS[] = {
    {"tap", "X Y", 2, true, false,
     [](const Call& call) -> Outcome {
         float x = 0, y = 0;
         if (!call.Number(1, x) || !call.Number(2, y)) return USAGE;
         call.bot.Tap({x, y});
         return std::nullopt;
     }},
    {"tap-node", "NAME", 1, false, true,
     [](const Call& call) -> Outcome {
         std::string error;
         if (!call.bot.TapNode(call.Name(), &error)) return Fail(error, call.Name());
         return std::nullopt;
     }},
    {"drag", "X1 Y1 X2 Y2", 4, true, false,
     [](const Call& call) -> Outcome {
         float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
         if (!call.Number(1, x1) || !call.Number(2, y1) || !call.Number(3, x2) ||
             !call.Number(4, y2))
             return USAGE;
         call.bot.Drag({x1, y1}, {x2, y2});
         return std::nullopt;
     }},
    {"type", "TEXT", 0, false, false,
     [](const Call& call) -> Outcome {
         // Typing without a focused field fails the script here, before any text is injected. A
         // bare "type" passes the argument count and injects an empty text.
         if (call.app.Focused() == nullptr) return Fail("type: no text field has the focus");
         call.bot.Type(RestAfterWords(call.line, 1));
         return std::nullopt;
     }},
    {"key", "F|Back|Backspace|Delete|Left|Right|Home|End|Enter|Tab", 1, false, false,
     [](const Call& call) -> Outcome {
         const auto key = Automation::ParseKey(call.words[1]);
         if (!key) return USAGE;
         call.bot.PressKey(*key);
         return std::nullopt;
     }},
    {"wait", "SECONDS (0 to 86400)", 1, true, false,
     [](const Call& call) { return Wait(call, false); }},
    {"wait-real", "SECONDS (0 to 86400)", 1, true, false,
     [](const Call& call) { return Wait(call, true); }},
    {"time-scale", "S", 1, true, false,
     [](const Call& call) -> Outcome {
         float scale = 0;
         if (!call.Number(1, scale) || scale < 0) return USAGE;
         call.app.SetTimeScale(scale);
         call.app.Step();
         return std::nullopt;
     }},
    {"pause", "", 0, true, false,
     [](const Call& call) -> Outcome {
         call.app.SimulatePause(true);
         call.app.Step();
         return std::nullopt;
     }},
    {"resume", "", 0, true, false,
     [](const Call& call) -> Outcome {
         call.app.SimulatePause(false);
         call.app.Step();
         return std::nullopt;
     }},
    {"load-scene", "NAME", 1, false, false,
     [](const Call& call) -> Outcome {
         if (!call.app.LoadScene(call.words[1])) return Fail("no scene named " + call.words[1]);
         call.app.Step();
         return std::nullopt;
     }},
    {"screenshot", "FILE", 1, false, false,
     [](const Call& call) -> Outcome {
         // The picture is saved before this command takes its own frame, so it belongs to the
         // state the previous command left.
         if (!call.bot.Screenshot(call.words[1])) return Fail("cannot write " + call.words[1]);
         call.out << "screenshot " << call.words[1] << "\n";
         call.app.Step();
         return std::nullopt;
     }},
    {"expect-text", "NAME TEXT", 1, false, true,
     [](const Call& call) -> Outcome {
         // The text may be left out, as the table asks for the name only: "expect-text Title"
         // expects an empty text.
         const std::string expected = RestAfterWords(call.line, 2);
         const std::string actual = call.bot.ReadText(call.Name()).value_or("");
         // Either form passes, so a script can write the text with its markup or as a reader sees
         // it.
         if (actual != expected && StripMarkup(actual) != expected) {
             return Fail("expected text \"" + expected + "\" in \"" + call.Name() + "\", found \"" +
                             actual + "\"",
                         call.Name());
         }
         call.app.Step();
         return std::nullopt;
     }},
    {"expect-text-matches", "NAME PATTERN", 2, false, true,
     [](const Call& call) -> Outcome {
         const std::string pattern = RestAfterWords(call.line, 2);
         std::regex compiled;
         try {
             // The constructor throws on a malformed pattern; catching it turns a slip in the
             // script into an ordinary failure with a line number.
             compiled = std::regex(pattern, std::regex::ECMAScript);
         } catch (const std::regex_error&) {
             return Fail("not a pattern: " + pattern);
         }
         const std::string actual = StripMarkup(call.bot.ReadText(call.Name()).value_or(""));
         // regex_match needs the whole text to fit: "Score" does not match "Score 10", but
         // "Score.*" does. Only the text without markup is compared here, unlike in expect-text.
         if (!std::regex_match(actual, compiled)) {
             return Fail(
                 "text \"" + actual + "\" in \"" + call.Name() + "\" does not match " + pattern,
                 call.Name());
         }
         call.app.Step();
         return std::nullopt;
     }},
    {"expect-visible", "NAME", 1, false, true,
     [](const Call& call) {
         return ExpectState(call, call.bot.IsVisible(call.Name()), true, "visible");
     }},
    {"expect-hidden", "NAME", 1, false, true,
     [](const Call& call) {
         // A missing node does not count as hidden, because namesNode stops the command first;
         // expect-missing is the command for absence.
         return ExpectState(call, call.bot.IsVisible(call.Name()), false, "visible");
     }},
    {"expect-interactable", "NAME", 1, false, true,
     [](const Call& call) {
         return ExpectState(call, call.bot.IsInteractable(call.Name()), true, "interactable");
     }},
    {"expect-not-interactable", "NAME", 1, false, true,
     [](const Call& call) {
         return ExpectState(call, call.bot.IsInteractable(call.Name()), false, "interactable");
     }},
    {"expect-missing", "NAME", 1, false, false,
     [](const Call& call) -> Outcome {
         // namesNode is off for this entry, as RunScript would otherwise fail on the very absence
         // that is expected.
         if (call.bot.Find(call.Name()) != nullptr)
             return Fail("there is a node named \"" + call.Name() + "\"", call.Name());
         call.app.Step();
         return std::nullopt;
     }},
    {"expect-scene", "NAME", 1, false, false,
     [](const Call& call) -> Outcome {
         if (call.app.CurrentSceneName() != call.words[1])
             return Fail("expected scene " + call.words[1] + ", found " +
                         call.app.CurrentSceneName());
         call.app.Step();
         return std::nullopt;
     }},
    {"dump-tree", "", 0, true, false,
     [](const Call& call) -> Outcome {
         call.out << call.bot.DumpTree();
         call.app.Step();
         return std::nullopt;
     }},
};

const Command* FindCommand(const std::string& name) {
    for (const Command& command : COMMANDS) {
        if (name == command.name) return &command;
    }
    return nullptr;
}

}  // namespace

Automation::ScriptResult Automation::RunScript(std::istream& script, std::ostream& out) {
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& message, const std::string& around = {}) {
        out << "line " << number << ": " << message << "\n";
        if (!around.empty()) out << DescribeAround(around);
        return ScriptResult{false, number, message};
    };
    while (std::getline(script, line)) {
        // Blank lines and comments are counted too, so the reported number is the one an editor
        // shows.
        ++number;
        // getline removes only the line feed, and ReadScriptFile reads in binary, so a file with
        // Windows line ends still has its carriage return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto words = SplitWords(line);
        // Comes before the quote check, so a comment may hold a single double quote. Leading
        // blanks are already gone, so an indented # also starts a comment.
        if (words.empty() || words[0].starts_with("#")) continue;
        if (HasOpenQuote(line)) return fail("unterminated quote");
        const Command* command = FindCommand(words[0]);
        if (command == nullptr) return fail("unknown command \"" + words[0] + "\"");
        const std::string usage = std::string("usage: ") + command->name +
                                  (*command->usage != '\0' ? " " : "") + command->usage;
        // The command's own name is not counted: "tap 10" gives 1 where 2 are needed, and "tap 10
        // 20 30" gives 3, which is refused because tap takes exactly two.
        const size_t given = words.size() - 1;
        if (given < command->arguments || (command->exactly && given != command->arguments))
            return fail(usage);
        // Must follow the count check, which guarantees that words[1] exists.
        if (command->namesNode && Find(words[1]) == nullptr)
            return fail("no node named \"" + words[1] + "\"", words[1]);
        const Outcome failure = command->run(Call{*this, app_, words, line, out});
        if (failure) {
            if (failure->usage) return fail(usage);
            return fail(failure->message, failure->around);
        }
        // The remaining lines are skipped without making the script fail.
        if (app_.QuitRequested()) break;
    }
    return {};
}

std::optional<std::string> Automation::ReadScriptFile(const std::filesystem::path& file,
                                                      std::string& error) {
    // A folder opens as a stream that reads nothing, which would pass as an empty script.
    std::error_code ignored;
    // The overload with an error code does not throw. A missing file gives false here and is
    // reported when the stream fails to open.
    if (std::filesystem::is_directory(file, ignored)) {
        error = "cannot read script " + file.string() + ": it is a folder";
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    // Copying an empty file sets the fail bit on text, not on in, so an empty script is returned
    // as an empty string and not as an error.
    if (in) text << in.rdbuf();
    if (!in || in.bad()) {
        error = "cannot read script " + file.string();
        return std::nullopt;
    }
    return text.str();
}

Automation::ScriptResult Automation::RunScriptFile(const std::filesystem::path& file,
                                                   std::ostream& out) {
    std::string error;
    const std::optional<std::string> text = ReadScriptFile(file, error);
    if (!text) {
        out << error << "\n";
        return {false, 0, error};
    }
    std::istringstream in(*text);
    return RunScript(in, out);
}

}  // namespace chess::platform
