#pragma once

#include <memory>
#include <string>

#include "platform/Atlas.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "table/PieceAtlas.h"

namespace chess {

// The look of the board in a theme of the catalogue: squares, their highlight, the labels, the
// frame, the legal-move markers and the pieces.
struct BoardTheme {
    struct SquareTheme {
        platform::Color lightNormal, lightHighlighted, darkNormal, darkHighlighted;
    };
    struct LegalMoveTheme {
        std::string legalCaptureSprite = "ring";
        std::string legalNonCaptureSprite = "dot";
        platform::Color legalCaptureColor{0.0f, 0.0f, 0.0f, 0.25f};
        platform::Color legalNonCaptureColor{0.0f, 0.0f, 0.0f, 0.25f};
    };
    struct AnnotationTheme {
        platform::FontStyle font = platform::FontStyle::Bold;
        platform::Color lightNormal, lightHighlighted, darkNormal, darkHighlighted;
    };
    struct FrontTheme {
        platform::Color front;  // the frame around the squares
    };

    std::string name;
    SquareTheme squares;
    AnnotationTheme annotations;
    FrontTheme frame;
    PieceColors pieces;

    // The board's look of a theme of the catalogue; an index out of range gives theme 0.
    static BoardTheme Get(int themeType);
    // The index of the theme the player has selected.
    static int InUse();
    static const LegalMoveTheme& LegalMoves();
    // The tint of a legal-move marker on a square of this colour: the markers' dark tint, made
    // stronger, or light on a square too dark for it, until it stands out at 3:1.
    static platform::Color MarkerColorOn(const platform::Color& square);
    // The piece sprites of a theme, drawn once per app.
    static std::shared_ptr<platform::SpriteAtlas> PieceAtlas(platform::FontCache& fonts,
                                                             int themeType);
};

}  // namespace chess
