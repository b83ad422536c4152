#pragma once

#include <QString>

namespace vexalo {

// The colour a colour button starts from when it holds none.
QString fallbackButtonColor();

// A stored colour text in the form the settings keep: a hash sign and six lower-case hexadecimal
// digits. An empty text stands for the fallback colour; a text that is no colour gives "#000000".
QString normalizedColorName(const QString& colorText);

// The text colour readable on a button of this colour: "#000" when its lightness is above 128,
// else "#fff".
QString buttonTextColorFor(const QString& colorName);

// The style sheet of a colour button showing colorName.
QString colorButtonStyleSheet(const QString& colorName);

} // namespace vexalo
