// layout — the screen areas of the program, named once. Coordinates are screen pixels,
// inclusive at both ends. Every module that draws into or hit-tests an area uses these.
#pragma once

// Magnified view: 40x40 cells of 6x6 pixels on an 8-pixel pitch.
constexpr int kMagFrameX1 = 29, kMagFrameY1 = 17, kMagFrameX2 = 353, kMagFrameY2 = 341;
constexpr int kMagX1 = 32, kMagY1 = 20, kMagX2 = 351, kMagY2 = 339;
constexpr int kMagCells = 40, kMagCellSize = 6, kMagPitch = 8;

// The work dialog covers the magnified view and its frame.
constexpr int kWorkX1 = 29, kWorkY1 = 17, kWorkX2 = 353, kWorkY2 = 341;
constexpr int kWorkCenterX = 191;

// Window area (the canvas) and its frame.
constexpr int kWinX1 = 362, kWinY1 = 20, kWinX2 = 616, kWinY2 = 274;
constexpr int kWinSize = 255;
constexpr int kWinFrameX1 = 359, kWinFrameY1 = 17, kWinFrameX2 = 619, kWinFrameY2 = 277;

// Coordinate read-outs above the magnified view.
constexpr int kAbsKoorX = 29, kAbsKoorY = 7, kAbsKoorX2 = 85, kAbsKoorY2 = 14;
constexpr int kRelKoorX = 99, kRelKoorY = 7, kRelKoorX2 = 171, kRelKoorY2 = 14;

// Sub-menu panel, separator and main menu.
constexpr int kMenyX1 = 365, kMenyY1 = 287, kMenyX2 = 614, kMenyY2 = 407;
constexpr int kSepX1 = 362, kSepY = 415, kSepX2 = 617;

// Palette panel under the magnified view: colour-number read-out, the block strip (16
// swatches of 16x16 on a 17-pixel pitch inside its frame) and the mouse-button colour boxes.
constexpr int kPalNrX1 = 10, kPalNrY1 = 350, kPalNrX2 = 34, kPalNrY2 = 357;
constexpr int kPalStripX1 = 54, kPalStripY1 = 344, kPalStripX2 = 328, kPalStripY2 = 363;
constexpr int kPalBoxX1 = 36, kPalBoxY1 = 366, kPalBoxX2 = 89, kPalBoxY2 = 385;
constexpr int kPalRutaPitch = 17, kPalRutaSize = 16, kPalStripRutor = 16;

// Draw-command panel.
constexpr int kRKPanelX1 = 47, kRKPanelY1 = 393, kRKPanelX2 = 334, kRKPanelY2 = 470;

// Centred box of the start-up notice and the graphics-mode error screens.
constexpr int kBoxX1 = 191, kBoxY1 = 180, kBoxX2 = 449, kBoxY2 = 300;
