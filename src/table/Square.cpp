/*
 * Draws one board square with its coordinate labels, move markers and check marker, and switches
 * how they look. The constructor takes the colours from the board's theme and creates only what
 * the board's settings ask for; later calls recolour or toggle those nodes. The check marker is
 * the exception, made when first needed. Markers hang from the square's quad, while labels sit on
 * a separate canvas.
 */
#include "table/Square.h"

#include <string>

#include "table/Board.h"

namespace chess {

namespace {

std::string Describe(const char* what, int file, int rank, int id) {
    return std::string(what) + " File:" + std::to_string(file) + " Rank:" + std::to_string(rank) +
           std::string(" ID:") + std::to_string(id);
}

}  // namespace

// The board's containers, theme, orientation and display switches must be set before its squares
// are made, as they are read here.
Square::Square(Board& board, int fileIndex, int rankIndex, int id)
    : parrentBoard(&board), file(fileIndex), rank(rankIndex), ID(id) {
    localCenter = GetLocalCenter(file, rank);
    const BoardTheme& theme = BoardTheme::Get(board.themeType);
    // Dark when file and rank are both even or both odd: a1 is (0, 0) and dark, h1 is (7, 0) and
    // light.
    const bool dark = (file % 2) == (rank % 2);
    if (dark) {
        squareColours = {theme.squares.darkNormal, theme.squares.darkHighlighted};
        // Labels take the opposite shade to stand out, light on a dark square and dark on a light
        // one.
        annotationColors = {theme.annotations.lightNormal, theme.annotations.lightHighlighted};
    } else {
        squareColours = {theme.squares.lightNormal, theme.squares.lightHighlighted};
        annotationColors = {theme.annotations.darkNormal, theme.annotations.darkHighlighted};
    }

    quad = board.squareParentContainer->Add<platform::Quad>(
        Describe("Quad", file, rank, ID), platform::Vec2{1, 1}, squareColours.normal);
    quad->position = localCenter;
    quad->drawOrder = 0;

    // With legal moves off, both marker pointers stay null and the methods that show them do
    // nothing.
    if (board.legalMovesOn) {
        const auto& markers = BoardTheme::LegalMoves();
        legalCaptureSprite = quad->Add<platform::Sprite>(
            Describe("Legal Capture Sprite", file, rank, ID),
            board.app.Shape(markers.legalCaptureSprite), platform::Vec2{0.96f, 0.96f});
        // Chosen against the normal square colour and kept when the square is highlighted.
        legalCaptureSprite->color = BoardTheme::MarkerColorOn(squareColours.normal);
        legalCaptureSprite->drawOrder = 10;
        legalCaptureSprite->active = false;
        legalNonCaptureSprite = quad->Add<platform::Sprite>(
            Describe("Legal Non-Capture Sprite", file, rank, ID),
            board.app.Shape(markers.legalNonCaptureSprite), platform::Vec2{0.32f, 0.32f});
        legalNonCaptureSprite->color = BoardTheme::MarkerColorOn(squareColours.normal);
        legalNonCaptureSprite->drawOrder = 10;
        legalNonCaptureSprite->active = false;
    }

    if (board.coordinatesOn) {
        // Labels run along the left and bottom edges as the player sees them. On a turned board
        // these are file 7 and rank 7, and the corner square gets both labels.
        if (board.whiteBottom) {
            if (file == 0) MakeLabel(Alligment::Rank);
            if (rank == 0) MakeLabel(Alligment::File);
        } else {
            if (file == 7) MakeLabel(Alligment::Rank);
            if (rank == 7) MakeLabel(Alligment::File);
        }
    }
}

Square::~Square() {
    if (quad != nullptr) quad->Destroy();
    // The labels are not children of the quad, so they have to be destroyed one by one.
    for (platform::Text* label : annotations) label->Destroy();
}

void Square::MakeLabel(Alligment alligment) {
    const bool isFile = alligment == Alligment::File;
    // File and rank index the annotation tables directly and must lie between 0 and 7.
    const std::string content = isFile ? Board::fileAnnotations[static_cast<size_t>(file)]
                                       : Board::rankAnnotations[static_cast<size_t>(rank)];
    const BoardTheme& theme = BoardTheme::Get(parrentBoard->themeType);
    // Sizes are in board units, where a square is 1 wide, so 22/120 makes the text about 0.18 of a
    // square.
    auto* label = parrentBoard->boardAnnotationCanvasTransform->Add<platform::Text>(
        Describe("Annotation", file, rank, ID) + " Content:" + content, content, 22.0f / 120.0f,
        annotationColors.normal);
    label->style = theme.annotations.font;
    // File letters sit in the lower right corner of the square, rank digits in the upper left.
    label->size = {0.9f, 0.9f};
    // Around this centre the 0.9 box leaves 0.05 free on each side, and the anchor pushes the text
    // into its corner.
    label->position = localCenter;
    label->anchor = isFile ? platform::TextAnchor::LowerRight : platform::TextAnchor::UpperLeft;
    label->drawOrder = 5;
    annotations.push_back(label);
}

void Square::Highlighted(bool highlighted) {
    highlighted_ = highlighted;
    quad->color = highlighted ? squareColours.highlighted : squareColours.normal;
    // Labels change with the square so that they keep their contrast against the highlight.
    for (platform::Text* label : annotations) {
        label->color = highlighted ? annotationColors.highlighted : annotationColors.normal;
    }
}

void Square::ResetColor() {
    highlighted_ = false;
    quad->color = squareColours.normal;
}

// Does nothing on a board built without legal move markers.
void Square::LegalCaptureSpriteVisible(bool visible) {
    if (legalCaptureSprite != nullptr) legalCaptureSprite->active = visible;
}

void Square::CheckMarkerVisible(bool visible) {
    if (checkMarker_ == nullptr) {
        // Hiding a marker that was never made needs no work, so squares that never show a check
        // get no extra sprite.
        if (!visible) return;
        checkMarker_ = quad->Add<platform::Sprite>(Describe("Check Marker", file, rank, ID),
                                                   parrentBoard->app.Shape("circle"),
                                                   platform::Vec2{0.94f, 0.94f});
        checkMarker_->color = platform::Color::Hex("#e03a3a").WithAlpha(0.75f);
        // Over the square, under the pieces and the move markers.
        checkMarker_->drawOrder = 8;
    }
    // Once made, the marker is kept and only switched on or off.
    checkMarker_->active = visible;
}

void Square::LegalNonCaptureSpriteVisible(bool visible) {
    if (legalNonCaptureSprite != nullptr) legalNonCaptureSprite->active = visible;
}

// Must agree with the same mapping in Piece, or pieces would stand beside their squares. Turning
// the board negates both coordinates: file 0, rank 0 moves from (-3.5, -3.5) to (3.5, 3.5).
platform::Vec2 Square::GetLocalCenter(int f, int r) const {
    if (parrentBoard->whiteBottom)
        return {static_cast<float>(f) - 3.5f, static_cast<float>(r) - 3.5f};
    return {3.5f - static_cast<float>(f), 3.5f - static_cast<float>(r)};
}

}  // namespace chess
