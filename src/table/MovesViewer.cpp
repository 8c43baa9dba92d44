/*
 * Keeps a strip of move pairs that grows and shrinks one half-move at a time. An entry with only
 * its first move is currentMove; once the second arrives it goes to items, and an undo can bring
 * it back. Both are borrowed pointers into owned_, while lit_ remembers which entry to darken
 * before another is lit.
 */
#include "table/MovesViewer.h"

#include <algorithm>
#include <memory>

namespace chess {

namespace {

using platform::Color;
using platform::Vec2;

const Color HIGHLIGHT = Color::Hex("#629924").WithAlpha(0.55f);
constexpr float ENTRY_HEIGHT = 56.0f;

ItemMove::Element MakeElement(platform::Node& parent, const std::string& name, float x) {
    ItemMove::Element element;
    element.highlight = parent.Add<platform::Quad>(name, Vec2{130.0f, 48.0f}, HIGHLIGHT);
    element.highlight->cornerRadius = 10.0f;
    element.highlight->position = {x, 0.0f};
    element.highlight->active = true;
    // Switched off by alpha, not by active: the move text is a child of this quad and would vanish
    // with it.
    element.highlight->color = HIGHLIGHT.WithAlpha(0.0f);
    element.text = element.highlight->Add<platform::Text>(name + " Text", "", 28.0f);
    return element;
}

void SetHighlight(ItemMove::Element& element, bool on) {
    element.highlight->color = on ? HIGHLIGHT : HIGHLIGHT.WithAlpha(0.0f);
}

}  // namespace

ItemMove* MovesViewer::MakeEntry() {
    auto entry = std::make_unique<ItemMove>();
    const std::string name = std::string("StripEntry") + std::to_string(owned_.size() + 1);
    entry->root = root->Add<platform::Node>(name);
    entry->root->size = {350.0f, ENTRY_HEIGHT};
    entry->number = entry->root->Add<platform::Text>(name + " Number", "", 28.0f,
                                                     platform::palette::TEXT_SECONDARY);
    entry->number->position = {-130.0f, 0.0f};
    entry->moveWhite = MakeElement(*entry->root, name + " White", -20.0f);
    entry->moveBlack = MakeElement(*entry->root, name + " Black", 115.0f);
    ItemMove* raw = entry.get();
    owned_.push_back(std::move(entry));
    return raw;
}

// Frees the entry, so the caller must also drop its pointer from currentMove or items. lit_ is
// cleared first, or the next UpdateHighlight would write to freed memory.
void MovesViewer::DestroyEntry(ItemMove* entry) {
    if (lit_ == entry) lit_ = nullptr;
    entry->root->Destroy();
    auto it =
        std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == entry; });
    if (it != owned_.end()) owned_.erase(it);
}

void MovesViewer::Refresh() {
    if (holdLayout) return;
    // Layout comes first, because the scroll end depends on the new content width.
    platform::Node::UpdateLayout(*canvas);
    canvas->ScrollToEnd();
}

// The side follows from the calls taking turns, not from an argument: the first call opens an
// entry as White's, the second fills Black's half and closes it. UpdateMoveList writes to
// currentMove, so that is cleared only afterwards.
void MovesViewer::UpdateMove(int number, const std::string& move, bool isHumanWhite) {
    if (currentMove == nullptr) {
        currentMove = MakeEntry();
        UpdateMoveList(number, true, move, isHumanWhite);
    } else {
        UpdateMoveList(number, false, move, isHumanWhite);
        items.push_back(currentMove);
        currentMove = nullptr;
    }
}

void MovesViewer::UpdateMoveList(int number, bool white, const std::string& move,
                                 bool /*isHumanWhite*/) {
    ItemMove* entry = currentMove;
    if (white) {
        entry->number->text = std::to_string(number) + ".";
        entry->moveWhite.text->text = move;
    } else {
        entry->moveBlack.text->text = move;
    }
    UpdateHighlight(entry, false);
    Refresh();
}

// A null entry just darkens the strip. With isUndo Black's text is erased and White's move lit;
// otherwise Black's move is lit if there is one, else White's.
void MovesViewer::UpdateHighlight(ItemMove* entry, bool isUndo) {
    if (lit_ != nullptr) {
        SetHighlight(lit_->moveWhite, false);
        SetHighlight(lit_->moveBlack, false);
    }
    lit_ = entry;
    if (entry == nullptr) return;
    if (isUndo) {
        entry->moveBlack.text->text.clear();
        SetHighlight(entry->moveBlack, false);
        SetHighlight(entry->moveWhite, true);
        return;
    }
    SetHighlight(entry->moveWhite, !entry->moveWhite.text->text.empty());
    if (entry->moveBlack.text->text.empty()) {
        SetHighlight(entry->moveBlack, false);
    } else {
        SetHighlight(entry->moveWhite, false);
        SetHighlight(entry->moveBlack, true);
    }
}

// With 1. e4 e5 2. Nf3 shown, one step drops entry 2 and lights e5; two steps also reopen entry 1,
// erase e5 and light e4, so Black's reply comes next. With no open entry, one step reopens the
// last pair and two steps remove it whole.
void MovesViewer::RemoveMove(bool isTwoStep) {
    if (currentMove != nullptr) {
        DestroyEntry(currentMove);
        currentMove = nullptr;
        if (isTwoStep) {
            if (!items.empty()) {
                currentMove = items.back();
                items.pop_back();
                UpdateHighlight(currentMove, true);
            }
        } else if (!items.empty()) {
            UpdateHighlight(items.back(), false);
        }
    } else if (!items.empty()) {
        if (!isTwoStep) {
            currentMove = items.back();
            items.pop_back();
            UpdateHighlight(currentMove, true);
        } else {
            DestroyEntry(items.back());
            items.pop_back();
            if (!items.empty()) UpdateHighlight(items.back(), false);
        }
    }
    Refresh();
}

// The result is in neither items nor owned_, so Entries leaves it out and RemoveMove does not take
// it away.
void MovesViewer::ShowResult(const std::string& result) {
    auto* text = root->Add<platform::Text>("StripResult", result, 28.0f);
    text->size = {170.0f, ENTRY_HEIGHT};
    text->style = platform::FontStyle::Bold;
    Refresh();
}

std::vector<const ItemMove*> MovesViewer::Entries() const {
    std::vector<const ItemMove*> out(items.begin(), items.end());
    if (currentMove != nullptr) out.push_back(currentMove);
    return out;
}

}  // namespace chess
