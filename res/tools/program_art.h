#pragma once
// The program icon and the splash picture, drawn with anti-aliased vector
// shapes (the buttons, pixel by pixel, are in make_art.cpp).
#include <QImage>

// The program icon: a page of tablature on a warm, guitar-coloured tile.
QImage ProgramIcon(int size);
// The splash picture: the name over a stave of tablature.
QImage Splash();
