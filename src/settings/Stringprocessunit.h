#pragma once
#include <QString>

// A rectangle as the layout texts describe it: inclusive right and bottom.
struct LayoutRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const LayoutRect&) const = default;
};

// The text without leading and trailing blanks and control characters.
QStringView TrimControls(QStringView text);

// Field `index` (0-based) of `text` cut at `separator`, trimmed; empty when
// there is no such field. A text ending in the separator keeps it in its
// last field.
QString GetField(const QString& text, QChar separator, int index);

// "rectWH,x,y,w,h" or "rectP,l,t,r,b" (any case); any other form gives the
// empty rectangle. A field that is not a number throws ConversionError.
LayoutRect ParseRect(const QString& spec);

// "RGB,r,g,b[,name]" as a colour value r + 256 g + 65536 b, each part cut to
// 8 bits; any other form gives 0 (black). Throws ConversionError on a
// non-numeric part.
unsigned ParseColor(const QString& spec);

QString CharText(QChar character);

// The one rule for texts from outside (the mouse's memory, a file) before
// they become names, file names, index values or XML text: control
// characters (C0, DEL, C1, tab and line ends included) and characters XML
// cannot carry (U+FFFE, U+FFFF, lone surrogates) are removed.
QString CleanText(QStringView text);

// The text with every control character (line ends included), lone
// surrogate and U+FFFE/U+FFFF shown as an escape (\n, \t, \e, \xHH,
// \u{HHHH}), for printing to a terminal.
QString EscapeControls(QStringView text);
