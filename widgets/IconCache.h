#pragma once

#include <QIcon>
#include <functional>

// Pictures that many forms show (the stock OK and Cancel pictures, the
// calculate glyph) are made once per application: loading them again for
// each of the thirty forms made at start-up cost more than the forms did.
// The cache lives and dies with the application object, so no picture
// outlives it.
QIcon cachedIcon(const char *key, const std::function<QIcon()> &make);

// The stock pictures of the OK and Cancel buttons.
QIcon okButtonIcon();
QIcon cancelButtonIcon();
