/*
 * Lets the player pick the piece a pawn becomes and passes the choice to the board input. The
 * buttons are built once, while each showing refreshes their icons, reads the move from the popup
 * data and allows one new choice. Choosing hides the popup and plays the move with a flag that
 * combines the piece with whether it captures.
 */
#include "table/PromotionPopup.h"

#include "platform/App.h"
#include "table/BoardInputManager.h"
#include "table/BoardTheme.h"

namespace chess {

void PromotionPopup::Build(platform::App& app) {
    MakeCard(420.0f, "Promote to");
    struct Slot {
        platform::Button** button;
        const char* name;
        Choice choice;
    };
    // Each slot holds the address of a button member, so the loop can fill the members as it
    // creates the buttons.
    const Slot slots[] = {{&btnQueen, "btnQueen", Choice::Queen},
                          {&btnKnight, "btnKnight", Choice::Knight},
                          {&btnRook, "btnRook", Choice::Rook},
                          {&btnBishop, "btnBishop", Choice::Bishop}};
    // Centres fall at -315, -105, 105 and 315, symmetric about the middle; 190 wide buttons at
    // steps of 210 leave gaps of 20.
    float x = -315.0f;
    for (const Slot& slot : slots) {
        auto* button = AddButton(slot.name, "", {x, 30.0f}, false, {190.0f, 190.0f});
        // Copied because the slot is gone once Build returns, while the click handler lives on.
        const Choice choice = slot.choice;
        button->onClick = [this, choice] { Choose(choice); };
        *slot.button = button;
        x += 210.0f;
    }
    // This already calls whitePieces_, so that function must work at build time and not just when
    // the popup is shown.
    SetIcons(app);
}

void PromotionPopup::SetIcons(platform::App& app) {
    // Fetched anew on each call, so a theme changed since the last showing is picked up.
    const auto atlas = BoardTheme::PieceAtlas(app.fonts(), BoardTheme::InUse());
    const std::string colour = whitePieces_() ? " W" : " B";
    const std::pair<platform::Button*, const char*> pieces[] = {
        {btnQueen, "Queen"}, {btnKnight, "Knight"}, {btnRook, "Rook"}, {btnBishop, "Bishop"}};
    for (const auto& [button, piece] : pieces) {
        const auto sprite = platform::SpriteRef::Named(atlas, piece + colour);
        // The first call creates the icon; later ones only swap its sprite, so icons do not pile
        // up.
        if (button->icon == nullptr)
            button->SetIcon(sprite, 160.0f);
        else
            button->icon->SetSprite(sprite);
    }
}

void PromotionPopup::OnShowing(platform::App& app, const platform::PopupData& data) {
    SetIcons(app);
    from = static_cast<int>(platform::PopupInt(data, 0));
    to = static_cast<int>(platform::PopupInt(data, 1));
    animated = platform::PopupBool(data, 2, true);
    isCapture = platform::PopupBool(data, 3);
    chosen_ = false;
}

void PromotionPopup::Choose(Choice choice) {
    // One choice per showing: a second press during the hide animation would play twice.
    if (chosen_) return;
    chosen_ = true;
    Hide(true);
    int flag = 11;
    // Without a capture the flags are 8 knight, 9 bishop, 10 rook and 11 queen, and a capture adds
    // 4: a rook that takes gives 14.
    switch (choice) {
        case Choice::Queen:
            flag = isCapture ? 15 : 11;
            break;
        case Choice::Knight:
            flag = isCapture ? 12 : 8;
            break;
        case Choice::Rook:
            flag = isCapture ? 14 : 10;
            break;
        case Choice::Bishop:
            flag = isCapture ? 13 : 9;
            break;
    }
    // Played at once: the board takes the next tap while the popup fades.
    switch (choice) {
        case Choice::Queen:
            input_.OnPromotionQueen(from, to, flag, animated);
            break;
        case Choice::Knight:
            input_.OnPromotionKnight(from, to, flag, animated);
            break;
        case Choice::Rook:
            input_.OnPromotionRook(from, to, flag, animated);
            break;
        case Choice::Bishop:
            input_.OnPromotionBishop(from, to, flag, animated);
            break;
    }
}

}  // namespace chess
