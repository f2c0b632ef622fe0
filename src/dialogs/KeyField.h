#pragma once
// The input fields of the key dialogs: key fields that show the name of the
// key released in them (typing never changes their text), and repeat-count
// fields that take up to four digits.
#include <QLineEdit>

#include <functional>

#include "platform/KeyCapture.h"

class QKeyEvent;

class TKeyField : public QLineEdit {
public:
    explicit TKeyField(QWidget* parent);

    // A key pressed in the field was released; `held` are the modifiers
    // that were held when it was pressed.
    std::function<void(const TKeyPress&, Qt::KeyboardModifiers held)> onKeyReleased;
    // The field was clicked.
    std::function<void()> onClicked;

    // Empties the field and shows that the key cannot be taken.
    void ShowRefused();
    // Shows `text` (and forgets an earlier refusal).
    void ShowKey(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // Tab is a key like any other here (Alt+Tab is a common combination).
    bool focusNextPrevChild(bool next) override;

private:
    int pressedKey_ = -1;
    Qt::KeyboardModifiers heldModifiers_;
};

// A field for a repeat count: digits only, at most four.
QLineEdit* NewRepeatCountField(QWidget* parent, const QString& name, const QString& place);
// The count in the field; 0 (cancel) when it is empty or no number.
int RepeatCountOf(const QLineEdit* field);

// Input field colours: white text on the dialog's grey, no border.
void StyleInputField(QLineEdit* field);

// The key from a Qt key event.
TKeyPress KeyPressOf(const QKeyEvent& event);

// The key code a virtual key gives in a key combination: -1 for a modifier
// (entered with the check boxes), 0 for a key that cannot be taken (unknown,
// or a code the two-digit packing cannot hold).
int CombinationKeyCode(int virtualKey);
// The key code a virtual key gives for a key rapid fire; modifiers are keys
// here and give their own codes (224..231). 0 for a key that cannot be taken.
int RapidFireKeyCode(int virtualKey);
