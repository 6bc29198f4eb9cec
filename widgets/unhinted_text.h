#pragma once

namespace widgets {
// Draws the program's text without hinting where FreeType draws it (Linux and the other fontconfig
// systems): FreeType's hinter reworks every glyph's outline the first time it is drawn, which is most of the
// cost of the first paint of a window or panel full of Korean text. At the program's sizes, with grey
// antialiasing, the glyphs differ from hinted ones by a fraction of a pixel. Windows keeps its own default.
void useUnhintedText();

}  // namespace widgets
