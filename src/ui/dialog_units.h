#pragma once
// Dialog units of a font: a horizontal unit is a quarter of the average letter width, a vertical
// unit an eighth of the line height. The input boxes are laid out in these units.

class QFont;

namespace ui {

class DialogUnits {
public:
    DialogUnits(int averageWidth, int lineHeight) : width_(averageWidth), height_(lineHeight) {}
    // Average width of "A".."Z" and "a".."z" and the line height of the font.
    static DialogUnits of(const QFont& font);

    int averageWidth() const { return width_; }
    int lineHeight() const { return height_; }
    int x(int units) const;
    int y(int units) const;

private:
    int width_;
    int height_;
};

} // namespace ui
