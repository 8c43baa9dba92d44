#pragma once

#include <vector>

#include "platform/Atlas.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace chess {

class Board;

// A normal and a highlighted colour.
struct ColorSet {
    platform::Color normal;
    platform::Color highlighted;
};

// One square of a board view: its coloured quad, its two legal-move markers and its labels. Owned
// by the board; its nodes go with it.
class Square {
public:
    enum class Alligment { File = 0, Rank = 1 };

    Square(Board& parrentBoard, int file, int rank, int ID);
    ~Square();
    Square(const Square&) = delete;
    Square& operator=(const Square&) = delete;

    void Highlighted(bool highlighted);
    void ResetColor();
    void LegalCaptureSpriteVisible(bool visible);
    // The red glow under a king in check.
    void CheckMarkerVisible(bool visible);
    void LegalNonCaptureSpriteVisible(bool visible);
    platform::Vec2 GetLocalCenter(int file, int rank) const;
    bool IsHighlighted() const { return highlighted_; }

    Board* parrentBoard;
    int file;
    int rank;
    int ID;
    platform::Vec2 localCenter;
    float localScale = 1.0f;
    ColorSet squareColours;
    ColorSet annotationColors;
    platform::Quad* quad = nullptr;
    platform::Sprite* legalCaptureSprite = nullptr;
    platform::Sprite* legalNonCaptureSprite = nullptr;
    std::vector<platform::Text*> annotations;

private:
    void MakeLabel(Alligment alligment);
    bool highlighted_ = false;
    platform::Sprite* checkMarker_ = nullptr;
};

}  // namespace chess
