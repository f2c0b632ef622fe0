/*
 * Key fields take one key per press and release. keyPressEvent notes the Qt key and the modifiers
 * held, and only the release of that same key reaches onKeyReleased, whose handler then calls
 * ShowKey or ShowRefused. The free functions style input fields and make and read repeat-count
 * fields. They also turn a native virtual key into the key code a combination or a rapid fire may
 * store, with 0 for a key that cannot be taken.
 */
#include "dialogs/KeyField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QToolTip>

#include "app/App.h"
#include "profile/ButtonFunctions.h"
#include "profile/Mousekeyboardtable.h"
#include "settings/Stringprocessunit.h"
#include "skin/Placecontrol.h"

namespace {

constexpr char kFieldText[] = "RGB,255,255,255,白色";
constexpr char kFieldBackground[] = "RGB,36,36,36,灰色";
constexpr char kRefusedMark[] = "?";
// The modifier codes the virtual-key conversion gives lie 40 above the keys'
// own codes.
constexpr int kModifierOffset = KeyCodes::VirtualLeftCtrl - KeyCodes::LeftCtrl;

// Reads the packed value as red in the lowest byte, green in the next and blue in the third;
// higher bits are ignored.
QColor colourOf(const char* text)
{
    const unsigned value = ParseColor(QString::fromUtf8(text));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

bool isNamedKey(int code)
{
    const QString name = KeyName(code);
    return !name.isEmpty() && name != QLatin1String("Reserve");
}

bool isModifierVirtualKey(int virtualKey)
{
    const int code = KeyCodeFromVirtualKey(virtualKey);
    return code >= KeyCodes::VirtualLeftCtrl && code <= KeyCodes::VirtualRightWindows;
}

}  // namespace

TKeyField::TKeyField(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
    StyleInputField(this);
}

void TKeyField::ShowRefused()
{
    clear();
    setPlaceholderText(QLatin1String(kRefusedMark));
    // The tooltip stays set after the popup, so hovering the field shows the refusal again; the
    // popup itself appears only while the field is visible, just below its lower left corner.
    setToolTip(App().Translate(QStringLiteral("This key cannot be assigned")));
    QApplication::beep();
    if (isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), toolTip(), this);
}

void TKeyField::ShowKey(const QString& text)
{
    setPlaceholderText(QString());
    setToolTip(QString());
    setText(text);
}

void TKeyField::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // Auto-repeats are skipped, so a held key keeps the modifiers from its first press.
    if (!event->isAutoRepeat()) {
        pressedKey_ = event->key();
        heldModifiers_ = event->modifiers();
    }
}

void TKeyField::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    // Only a key pressed here counts: the release of the key that moved the
    // focus here belongs to the field it was pressed in.
    if (event->isAutoRepeat() || pressedKey_ != event->key())
        return;
    // Cleared before the callback, so a second release event of this key is not reported again.
    pressedKey_ = -1;
    if (onKeyReleased)
        onKeyReleased(KeyPressOf(*event), heldModifiers_);
}

void TKeyField::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    if (onClicked)
        onClicked();
}

bool TKeyField::focusNextPrevChild(bool)
{
    // Returning false keeps Tab and Backtab as key events instead of moving the focus.
    return false;
}

QLineEdit* NewRepeatCountField(QWidget* parent, const QString& name, const QString& place)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setMaxLength(4);
    // The pattern allows an empty text, which RepeatCountOf reads as 0.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), field));
    StyleInputField(field);
    PlaceControl(field, place);
    return field;
}

int RepeatCountOf(const QLineEdit* field)
{
    bool ok = false;
    const int count = field->text().trimmed().toInt(&ok);
    // Example: " 12 " gives 12, while "0" or a count above kMaxRepeatCount gives 0.
    return ok && count > 0 && count <= kMaxRepeatCount ? count : 0;
}

void StyleInputField(QLineEdit* field)
{
    field->setFrame(false);
    // A style sheet, as the program's own one would override a palette.
    const QColor text = colourOf(kFieldText);
    const QColor background = colourOf(kFieldBackground);
    field->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: %2; border: 0px; }")
                             .arg(text.name(), background.name()));
    QPalette palette = field->palette();
    palette.setColor(QPalette::PlaceholderText, QColor(230, 120, 120));
    field->setPalette(palette);
}

TKeyPress KeyPressOf(const QKeyEvent& event)
{
    return TKeyPress{event.key(), event.nativeVirtualKey(), event.nativeScanCode()};
}

int CombinationKeyCode(int virtualKey)
{
    if (virtualKey == 0)
        return 0;
    if (isModifierVirtualKey(virtualKey))
        return -1;
    const int code = KeyCodeFromVirtualKey(virtualKey);
    // Named codes above kMaxCombinationKey are refused too.
    return code >= 1 && code <= kMaxCombinationKey && isNamedKey(code) ? code : 0;
}

int RapidFireKeyCode(int virtualKey)
{
    if (virtualKey == 0)
        return 0;
    int code = KeyCodeFromVirtualKey(virtualKey);
    // Virtual modifier codes are moved down by kModifierOffset onto the modifiers' own codes
    // before the range check.
    if (code >= KeyCodes::VirtualLeftCtrl && code <= KeyCodes::VirtualRightWindows)
        code -= kModifierOffset;
    return code >= 1 && code <= kMaxRapidFireKey && isNamedKey(code) ? code : 0;
}
