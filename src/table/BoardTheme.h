#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/Atlas.h"
#include "platform/Graphics.h"
#include "platform/Math.h"
#include "table/PieceAtlas.h"

namespace chess {

// The look of the board per theme. The theme in use is the stored "_THEME_TYPE"; theme 0 is free.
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

    static constexpr int COUNT = 6;
    // The catalogue; an index out of range falls back to theme 0.
    static const BoardTheme& Get(int themeType);
    static int Clamp(int themeType) { return themeType >= 0 && themeType < COUNT ? themeType : 0; }
    static const LegalMoveTheme& LegalMoves();
    // The piece sprites of a theme, drawn once per font cache and kept for the run.
    static std::shared_ptr<platform::SpriteAtlas> PieceAtlas(platform::FontCache& fonts,
                                                             int themeType);
};

}  // namespace chess
