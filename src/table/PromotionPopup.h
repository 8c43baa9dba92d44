#pragma once

#include <functional>

#include "platform/Popups.h"
#include "table/SceneNames.h"

namespace chess {

class BoardInputManager;

// "promotion_popup": the four pieces a pawn may become, in the player's colour. Shown with
// [from, to, animated, isCapture]; there is no cancel, the move waits for a choice.
class PromotionPopup : public platform::Popup {
public:
    static constexpr const char* ID = PopupIds::PROMOTION;

    // whitePieces tells, at each showing, which colour the pieces are drawn in.
    PromotionPopup(BoardInputManager& input, std::function<bool()> whitePieces)
        : input_(input), whitePieces_(std::move(whitePieces)) {}

    void Build(platform::App& app) override;
    void OnShowing(platform::App& app, const platform::PopupData& data) override;

    platform::Button* btnQueen = nullptr;
    platform::Button* btnKnight = nullptr;
    platform::Button* btnRook = nullptr;
    platform::Button* btnBishop = nullptr;
    int from = 0;
    int to = 0;
    bool animated = true;
    bool isCapture = false;

private:
    enum class Choice { Queen, Knight, Rook, Bishop };
    void Choose(Choice choice);
    BoardInputManager& input_;
    std::function<bool()> whitePieces_;
    void SetIcons(platform::App& app);
    bool chosen_ = false;
};

}  // namespace chess
