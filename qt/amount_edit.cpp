#include "qt/amount_edit.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPalette>
#include <sstream>
#include <string>

#include "coinfold/amount_field_text.h"
#include "coinfold/amount_speech.h"
#include "coinfold/amount_text.h"
#include "qt/engine_text.h"
#include "rtl/float_format.h"
#include "rtl/locale.h"

namespace coinfold::qt {
namespace {

bool g_locale_loaded = false;

void EnsureLocale() {
  if (!g_locale_loaded) AmountEdit::loadLocale();
}

rtl::Extended ValueOf(const QString& text) {
  return AmountValue(AmountEngineText(text), rtl::DecimalSeparator);
}

// What the field shows for TEXT when it does not have the focus.
QString DisplayTextOf(const rtl::FloatPattern& pattern, const QString& text) {
  return FromEngineText(DisplayText(pattern, ValueOf(text), rtl::LocaleSeparators()));
}

bool IsNegative(const QString& text) {
  return SignColor(ValueOf(text), 0, 1) == 1;
}

// The character a key types, as the keyboard's character message gives it: the event's text,
// or for Ctrl with a letter its control character (Ctrl+V is 22), which some platforms leave
// out of the text. Delete types nothing, although X11 gives it the text DEL.
// BackSpace, Return and Escape type their control characters on every platform.
QString TypedText(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  const int key = event.key();
  if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier) && key >= Qt::Key_A &&
      key <= Qt::Key_Z)
    return QString(QChar(char16_t(key - Qt::Key_A + 1)));
  switch (key) {
    case Qt::Key_Delete: return QString();
    case Qt::Key_Backspace: return QStringLiteral("\b");
    case Qt::Key_Return:
    case Qt::Key_Enter: return QStringLiteral("\r");
    case Qt::Key_Escape: return QStringLiteral("\x1b");
    default: return event.text();
  }
}

bool IsDialogKey(int key) {
  return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

}  // namespace

void AmountEdit::loadLocale(const QString& profile_path) {
  std::ostringstream complaints;
  rtl::InitLocale(profile_path.toStdString(), complaints);
  g_locale_loaded = true;
  std::istringstream lines(complaints.str());
  for (std::string line; std::getline(lines, line);) qWarning("%s", line.c_str());
}

AmountEdit::AmountEdit(QWidget* parent)
    : QLineEdit(parent), color_positive_(Qt::black), color_negative_(Qt::red) {
  EnsureLocale();
  setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // User edits (typing, deleting, pasting, undo) change the text without the assignment rule
  // and without recolouring.
  connect(this, &QLineEdit::textEdited, this, &AmountEdit::changed);
  connect(this, &QLineEdit::textChanged, this, &AmountEdit::updateAccessibleDescription);
  applySignColor();
  setFormat(kDefaultFormat);
}

// ---- Properties ---------------------------------------------------------------------------

void AmountEdit::setFormat(const QString& format) {
  const QString kept = format.left(qsizetype(kAmountTextLimit));
  const bool differs = kept != format_;
  format_ = kept;
  const std::string pattern = ToEngineText(format_, '?');
  if (FromEngineText(pattern) != format_)
    qWarning("AmountEdit: the pattern \"%s\" has characters Windows-1252 lacks; they show as ?",
             qUtf8Printable(format_));
  pattern_ = rtl::FloatPattern(pattern);
  setText(DisplayTextOf(pattern_, text()));
  if (differs) emit formatChanged(format_);
}

void AmountEdit::setColorPositive(const QColor& color) {
  const bool differs = color != color_positive_;
  color_positive_ = color;
  applySignColor();
  if (differs) emit colorPositiveChanged(color);
}

void AmountEdit::setColorNegative(const QColor& color) {
  const bool differs = color != color_negative_;
  color_negative_ = color;
  applySignColor();
  if (differs) emit colorNegativeChanged(color);
}

double AmountEdit::numericValue() const {
  return ValueOf(text()).ToDouble();
}

QColor AmountEdit::textColor() const {
  return palette().color(QPalette::Active, QPalette::Text);
}

// ---- Text assignment and colour ------------------------------------------------------------

void AmountEdit::setText(const QString& text) {
  if (text == QLineEdit::text()) return;
  // While the field has the focus the text is kept as given; it becomes display text when
  // the focus leaves.
  storeText(hasFocus() ? text : DisplayTextOf(pattern_, text));
  applySignColor();
  emit changed();
}

void AmountEdit::storeText(const QString& text) {
  QLineEdit::setText(text);
  setCursorPosition(0);
}

void AmountEdit::applySignColor() {
  const QColor color = IsNegative(text()) ? color_negative_ : color_positive_;
  // Repaints only when the colour really changes.
  if (color == textColor()) return;
  QPalette p = palette();
  p.setColor(QPalette::Active, QPalette::Text, color);
  p.setColor(QPalette::Inactive, QPalette::Text, color);
  setPalette(p);
}

void AmountEdit::updateAccessibleDescription() {
  setAccessibleDescription(FromEngineText(SpokenAmount(ValueOf(text()), rtl::LocaleSeparators())));
}

// ---- Focus ---------------------------------------------------------------------------------

void AmountEdit::focusInEvent(QFocusEvent* event) {
  const int caret = cursorPosition();
  QLineEdit::focusInEvent(event);
  if (editing_) return;  // back from another window or a popup menu: nothing changes
  editing_ = true;
  if (isReadOnly()) {
    // The text stays as it is and nothing is selected (the line edit selects all on Tab).
    deselect();
    setCursorPosition(caret);
    return;
  }
  // The field has the focus, so the assignment keeps this plain number as it is.
  setText(FromEngineText(EditingText(ValueOf(text()), rtl::LocaleSeparators())));
  selectAll();
}

void AmountEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  const Qt::FocusReason reason = event->reason();
  if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
  if (!editing_) return;
  editing_ = false;
  // The focus is elsewhere by now, so the assignment formats the text a second time.
  setText(DisplayTextOf(pattern_, text()));
  applySignColor();
}

// ---- Keystrokes ----------------------------------------------------------------------------

QChar AmountEdit::filterTypedCharacter(QChar typed) {
  QChar key = typed;
  if (key_press_handler_) key_press_handler_(key);
  char c = 0;
  if (key.isNull() || !ToEngineChar(key, c)) return QChar();
  return AcceptsTypedCharacter(c, rtl::DecimalSeparator) ? key : QChar();
}

void AmountEdit::keyPressEvent(QKeyEvent* event) {
  const QString typed = TypedText(*event);
  if (typed.isEmpty()) {
    // Left or Right alone ends a selection at its own edge, as in the platform's edit window
    // (a line edit would step one character from the caret instead).
    const bool arrow = event->key() == Qt::Key_Left || event->key() == Qt::Key_Right;
    if (arrow && hasSelectedText() && (event->modifiers() & ~Qt::KeypadModifier) == 0) {
      setCursorPosition(event->key() == Qt::Key_Left ? selectionStart() : selectionEnd());
      event->accept();
      return;
    }
    // Other keys that type nothing (Home, Delete, Shift+Insert...) work as in any line edit.
    QLineEdit::keyPressEvent(event);
    return;
  }
  QString kept;
  for (const QChar c : typed)
    if (const QChar k = filterTypedCharacter(c); !k.isNull()) kept += k;
  if (kept == typed && !IsDialogKey(event->key()) && !(event->modifiers() & Qt::ControlModifier)) {
    QLineEdit::keyPressEvent(event);
    return;
  }
  if (kept.isEmpty()) {
    // Refused. Return, Enter and Escape go on to the dialog around the field (its default and
    // cancel buttons), everything else stops here.
    if (IsDialogKey(event->key())) event->ignore();
    else event->accept();
    return;
  }
  // The handler changed what was typed: the line edit gets the characters it left.
  for (const QChar c : kept) {
    const bool backspace = c == QChar(u'\b');
    QKeyEvent changed_key(event->type(), backspace ? Qt::Key_Backspace : Qt::Key_unknown,
                          Qt::NoModifier, backspace ? QString() : QString(c),
                          event->isAutoRepeat());
    QLineEdit::keyPressEvent(&changed_key);
  }
  event->accept();
}

void AmountEdit::inputMethodEvent(QInputMethodEvent* event) {
  // Text an input method commits is typed text, and passes the same filter.
  const QString commit = event->commitString();
  QString kept;
  for (const QChar c : commit)
    if (const QChar k = filterTypedCharacter(c); !k.isNull() && k != QChar(u'\b')) kept += k;
  if (kept == commit) {
    QLineEdit::inputMethodEvent(event);
    return;
  }
  QInputMethodEvent filtered(event->preeditString(), event->attributes());
  filtered.setCommitString(kept, event->replacementStart(), event->replacementLength());
  QLineEdit::inputMethodEvent(&filtered);
}

}  // namespace coinfold::qt
